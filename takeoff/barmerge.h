#pragma once
// Merging of equal bars into take-off result rows, and the folding of bending-shape codes that
// name another shape as their same shape.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "common/db/shapetables.h"
#include "common/db/takeofftables.h"

// Maps a shape code (CustomCode) to the code it is taken off under: a shape whose SameCode names
// another shape's MainCode is recorded under that shape's CustomCode.
class CShapeFolding {
 public:
  void Build(const std::vector<CShapeCodeEntry>& shapes);
  std::int32_t Fold(std::int32_t typeCode) const;
  void Clear() { m_fold.clear(); }

 private:
  std::unordered_map<std::int32_t, std::int32_t> m_fold;
};

// Storage for the rows of every cell of one run: their pieces are cut in turn from blocks of
// 4 MB that the system is asked to back with huge pages. A million rows take 172 MB; touched
// 4 KB page by page they cost some 43,000 page faults, which on a virtual machine took as long
// as reading the lines. Nothing is given back before Release (or the end of the storage).
class CRowBlocks {
 public:
  CRowBlocks() = default;
  ~CRowBlocks() { Release(); }
  CRowBlocks(const CRowBlocks&) = delete;
  CRowBlocks& operator=(const CRowBlocks&) = delete;

  // `bytes` of storage aligned for any record; throws std::bad_alloc when there is none.
  void* Take(std::size_t bytes);
  // Frees every block: no row cut from them may be used after.
  void Release();

 private:
  static constexpr std::size_t kBlockBytes = std::size_t{4} << 20;
  std::vector<void*> m_blocks;
  std::size_t m_used = 0;  // bytes taken from the last block
  std::size_t m_size = 0;  // bytes of the last block
};

// An allocator that cuts from a CRowBlocks (and gives back nothing), or without one uses the
// ordinary heap.
template <class T>
class CRowAllocator {
 public:
  using value_type = T;
  using propagate_on_container_move_assignment = std::true_type;
  using propagate_on_container_swap = std::true_type;

  CRowAllocator() = default;
  explicit CRowAllocator(CRowBlocks* blocks) : m_blocks(blocks) {}
  template <class U>
  CRowAllocator(const CRowAllocator<U>& other) : m_blocks(other.Blocks()) {}

  T* allocate(std::size_t n) {
    if (!m_blocks) return std::allocator<T>().allocate(n);
    return static_cast<T*>(m_blocks->Take(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) {
    if (!m_blocks) std::allocator<T>().deallocate(p, n);
  }
  CRowBlocks* Blocks() const { return m_blocks; }
  friend bool operator==(const CRowAllocator& a, const CRowAllocator& b) {
    return a.m_blocks == b.m_blocks;
  }

 private:
  CRowBlocks* m_blocks = nullptr;
};

// Keeps the result rows of one cell (member kind and floor, or the whole project in the merged
// mode) in order of creation; a row equal to an existing one adds its counts to it.
class CBarMerger {
 public:
  // The rows in order of creation, in pieces of at most kPieceRows rows each. A piece never
  // moves its rows once written, so a cell of a million rows grows without copying them.
  using CRows = std::vector<CAmountDataRecord, CRowAllocator<CAmountDataRecord>>;
  using CPieces = std::vector<CRows>;
  static constexpr std::size_t kPieceRows = 256;

  // Equal bars: the first 32 values (PartCode through PartLength20) agree; in the merged mode
  // the first seven (PartCode, FloorIndex, date, AnyCode) are not compared.
  static bool IsSameBar(const CAmountDataRecord& a, const CAmountDataRecord& b, bool mergedMode);

  // The pieces are cut from `blocks` when given (it must outlive them), else from the heap.
  explicit CBarMerger(bool mergedMode = false, CRowBlocks* blocks = nullptr);
  CBarMerger(const CBarMerger&) = delete;
  CBarMerger& operator=(const CBarMerger&) = delete;

  // Merges a row formed from one detail line (its counts and stock code as carried by the line).
  // False, with nothing changed, when a count is negative or a sum of counts would pass the
  // 32-bit range: the caller reports the line.
  bool Merge(const CAmountDataRecord& row);
  // Once the lookup is dropped, a caller may shorten or take the pieces.
  CPieces& Pieces() { return m_pieces; }
  const CPieces& Pieces() const { return m_pieces; }
  // A copy of the rows in order, as one list.
  std::vector<CAmountDataRecord> Rows() const;
  bool Empty() const { return m_pieces.empty(); }
  // Frees the lookup once no more rows will be merged; the rows stay.
  void DropIndex();
  void Clear();

 private:
  std::uint32_t HashOf(const CAmountDataRecord& row) const;
  // The rows merged so far: every piece but the last is full while rows are merged.
  std::size_t RowCount() const {
    return m_pieces.empty() ? 0 : (m_pieces.size() - 1) * kPieceRows + m_pieces.back().size();
  }
  CAmountDataRecord& At(std::size_t i) { return m_pieces[i / kPieceRows][i % kPieceRows]; }
  void Grow();

  bool m_merged;
  CRowBlocks* m_blocks;
  CPieces m_pieces;
  // The lookup: open addressing over a power-of-two table of slots, each the hash of a row and
  // its position plus one (0: empty), never more than half full. A million distinct bars cost
  // 16 bytes each beside the rows, and a line costs no allocation of its own.
  struct CSlot {
    std::uint32_t hash;
    std::uint32_t row;  // position + 1
  };
  std::vector<CSlot> m_slots;
};
