#include "common/platform/sharedmem.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <utility>

#include "common/platform/files.h"

namespace rbshm {

static_assert(std::atomic_ref<std::int32_t>::is_always_lock_free,
              "the count is shared between processes and must not need a lock");

std::string SharedObjectName(const std::string& name) {
  return "/" + name + "." + std::to_string(geteuid());
}

std::string TypeCodeAreaName(const std::string& programFolder) {
  return std::string(kTypeCodeAreaName) + "." + rbfs::FolderKey(programFolder);
}

std::string TypeCodeAreaName() { return TypeCodeAreaName(rbfs::CurrentDirectory()); }

namespace {

// Opens the shared object of `name` with the flags and mode of shm_open and gives its size. A
// block of our name made by someone else would let that user read and change our data, so it is
// refused. The descriptor, or -1 with `error` set.
int OpenOwnedObject(const std::string& name, int flags, mode_t mode, off_t& objectSize,
                    int& error) {
  const int fd = shm_open(SharedObjectName(name).c_str(), flags, mode);
  if (fd < 0) {
    error = errno;
    return -1;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    error = errno;
    close(fd);
    return -1;
  }
  if (st.st_uid != geteuid()) {
    close(fd);
    error = EACCES;
    return -1;
  }
  objectSize = st.st_size;
  return fd;
}

}  // namespace

CSharedBlock::CSharedBlock(CSharedBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      failure_(other.failure_),
      error_(other.error_) {}

CSharedBlock& CSharedBlock::operator=(CSharedBlock&& other) noexcept {
  if (this != &other) {
    Close();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    failure_ = other.failure_;
    error_ = other.error_;
  }
  return *this;
}

bool CSharedBlock::Fail(Failure failure, int error) {
  failure_ = failure;
  error_ = error;
  return false;
}

bool CSharedBlock::Create(const std::string& name, std::size_t size) {
  Close();
  failure_ = Failure::kNone;
  error_ = 0;
  if (size == 0) return Fail(Failure::kOpen, EINVAL);
  off_t objectSize = 0;
  int error = 0;
  const int fd = OpenOwnedObject(name, O_RDWR | O_CREAT | O_CLOEXEC, 0600, objectSize, error);
  if (fd < 0) return Fail(Failure::kOpen, error);
  // Only ever grow: a process that has the block mapped at its old size must not lose memory.
  if (static_cast<std::size_t>(objectSize) < size &&
      ftruncate(fd, static_cast<off_t>(size)) != 0) {
    int e = errno;
    close(fd);
    return Fail(Failure::kOpen, e);
  }
  return Map(fd, size);
}

bool CSharedBlock::OpenExisting(const std::string& name, std::size_t size) {
  Close();
  failure_ = Failure::kNone;
  error_ = 0;
  if (size == 0) return Fail(Failure::kOpen, EINVAL);
  off_t objectSize = 0;
  int error = 0;
  const int fd = OpenOwnedObject(name, O_RDWR | O_CLOEXEC, 0, objectSize, error);
  if (fd < 0) return Fail(Failure::kOpen, error);
  // Memory past the end of the object is not backed: touching it raises SIGBUS.
  if (static_cast<std::size_t>(objectSize) < size) {
    close(fd);
    return Fail(Failure::kOpen, EINVAL);
  }
  return Map(fd, size);
}

bool CSharedBlock::Map(int fd, std::size_t size) {
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  int e = errno;
  close(fd);  // the mapping keeps the object alive; the descriptor is not needed any more
  if (p == MAP_FAILED) return Fail(Failure::kMap, e);
  data_ = p;
  size_ = size;
  return true;
}

void CSharedBlock::Close() {
  if (data_ != nullptr) munmap(data_, size_);
  data_ = nullptr;
  size_ = 0;
}

bool CSharedBlock::Unlink(const std::string& name) {
  return shm_unlink(SharedObjectName(name).c_str()) == 0;
}

std::int32_t CSharedBlock::LoadCount() const {
  return std::atomic_ref<std::int32_t>(*static_cast<std::int32_t*>(data_))
      .load(std::memory_order_acquire);
}

void CSharedBlock::StoreCount(std::int32_t count) {
  std::atomic_ref<std::int32_t>(*static_cast<std::int32_t*>(data_))
      .store(count, std::memory_order_release);
}

}  // namespace rbshm
