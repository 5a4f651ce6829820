#pragma once
// A named block of memory shared between the programs of one user: POSIX shared memory
// (shm_open + mmap), mode 0600, named "/<name>.<uid>" so that users never share a block. The
// catalogue block's name also carries the program folder's key, so that two installations of
// one user never share (or remove) each other's block.
//
// Unlike a Windows mapping, a POSIX block outlives the processes that use it until it is
// unlinked; whoever creates it resets its contents as needed.
#include <cstddef>
#include <cstdint>
#include <string>

namespace rbshm {

// The block through which the programs share the bending-shape catalogue: a 32-bit record count
// followed by up to 1000 records of 4780 bytes.
inline constexpr char kTypeCodeAreaName[] = "type_code_area";
inline constexpr std::size_t kTypeCodeCountBytes = 4;
inline constexpr std::size_t kTypeCodeRecordBytes = 4780;
inline constexpr std::size_t kTypeCodeMaxRecords = 1000;
inline constexpr std::size_t kTypeCodeAreaBytes =
    kTypeCodeCountBytes + kTypeCodeMaxRecords * kTypeCodeRecordBytes;
static_assert(kTypeCodeAreaBytes == 4780004);

// The system name of the block `name` for the current user: "/type_code_area.<key>.1000".
std::string SharedObjectName(const std::string& name);

// The name of the catalogue block of the installation in `programFolder`:
// "type_code_area.<FolderKey>". Without an argument, the current directory's: every program of
// the suite runs with its program folder as current directory.
std::string TypeCodeAreaName(const std::string& programFolder);
std::string TypeCodeAreaName();

class CSharedBlock {
 public:
  // Which step failed, so callers can show the matching message.
  enum class Failure {
    kNone,
    kOpen,  // the block could not be created or opened (absent, not ours, too small ...)
    kMap,   // it exists but could not be mapped into memory
  };

  CSharedBlock() = default;
  ~CSharedBlock() { Close(); }
  CSharedBlock(const CSharedBlock&) = delete;
  CSharedBlock& operator=(const CSharedBlock&) = delete;
  CSharedBlock(CSharedBlock&& other) noexcept;
  CSharedBlock& operator=(CSharedBlock&& other) noexcept;

  // Creates the block, or opens it when it already exists (its contents are kept), makes it at
  // least `size` bytes and maps `size` bytes read/write. A new block is filled with zeros.
  bool Create(const std::string& name, std::size_t size);

  // Opens a block that must exist already, read/write. Fails when it is smaller than `size`
  // (touching memory past its end would kill the process) or belongs to another user.
  bool OpenExisting(const std::string& name, std::size_t size);

  // Unmaps the block (it stays in the system until unlinked). Done by the destructor as well.
  void Close();

  // Removes the name: processes that have it mapped keep their memory, later opens fail. For
  // tests, and for a launcher that wants no stale block to outlive it.
  static bool Unlink(const std::string& name);

  bool IsValid() const { return data_ != nullptr; }
  void* Data() const { return data_; }
  std::size_t Size() const { return size_; }
  Failure LastFailure() const { return failure_; }
  int LastError() const { return error_; }  // errno value of the failed step

  // The record count in the first 32-bit word. Load has acquire ordering and Store has release
  // ordering: a program that writes the records and then the count, and one that reads the count
  // and then the records, see complete records. Both require a valid block of at least 4 bytes.
  std::int32_t LoadCount() const;
  void StoreCount(std::int32_t count);

 private:
  bool Map(int fd, std::size_t size);
  bool Fail(Failure failure, int error);

  void* data_ = nullptr;
  std::size_t size_ = 0;
  Failure failure_ = Failure::kNone;
  int error_ = 0;
};

}  // namespace rbshm
