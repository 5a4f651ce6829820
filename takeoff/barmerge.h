#pragma once
// Merging of equal bars into take-off result rows, and the folding of bending-shape codes that
// name another shape as their same shape.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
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
  void Clear() {
    m_fold.clear();
    m_direct.clear();
  }

 private:
  std::unordered_map<std::int32_t, std::int32_t> m_fold;
  // The codes below kDirectCodes folded by position (every line of a take-off asks).
  static constexpr std::int32_t kDirectCodes = 10000;
  std::vector<std::int32_t> m_direct;
};

// Storage for the rows of every cell of one run: their pieces are cut in turn from blocks of
// 4 MB mapped straight from the system and asked to be backed with huge pages. A million rows
// take 172 MB; touched 4 KB page by page they cost some 43,000 page faults, which on a virtual
// machine took as long as reading the lines. What Take returns comes zeroed (the blocks are
// fresh mappings and nothing is handed out twice). Nothing is given back before Release (or the
// end of the storage).
//
// Even in huge pages the system zeroes every fresh page on its first touch, which on a virtual
// machine costs about a quarter of the time of reading the lines. While the storage is in heavy
// use (StartAhead) a thread of its own maps the next blocks and touches their pages before they
// are needed, so the zeroing is done beside the work instead of in its way. The thread starts
// with the first block the storage takes while it is asked to prepare ahead: every run that
// merges a row has it from its first block on (a run that would wait for a second block before
// starting it zeroes that block in its own way), and a run that merges none never starts it.
class CRowBlocks {
 public:
  CRowBlocks() = default;
  ~CRowBlocks() { Release(); }
  CRowBlocks(const CRowBlocks&) = delete;
  CRowBlocks& operator=(const CRowBlocks&) = delete;

  // `bytes` of zeroed storage aligned for any record; throws std::bad_alloc when there is none.
  // Called from one thread only.
  void* Take(std::size_t bytes);
  // Frees every block (ends the thread that prepares blocks, if any): no row cut from them may
  // be used after.
  void Release();

  // From now on keeps up to `blocks` blocks prepared ahead of use; the thread starts when the
  // storage next takes a block and holds at least kAheadAfter.
  void StartAhead(std::size_t blocks);
  // Ends the preparing thread and gives back the prepared blocks that were not used.
  void StopAhead();

 private:
  static constexpr std::size_t kBlockBytes = std::size_t{4} << 20;
  // From the first block: the second one's zeroing is already worth doing beside the work.
  static constexpr std::size_t kAheadAfter = 1;
  struct CBlock {
    void* start = nullptr;
    std::size_t size = 0;
  };
  static CBlock Map(std::size_t size);
  void PrepareAhead();

  std::vector<CBlock> m_blocks;
  std::size_t m_used = 0;  // bytes taken from the last block

  std::mutex m_mutex;
  std::condition_variable m_wake;  // the thread: a prepared block was taken, or the end
  std::deque<CBlock> m_ready;      // blocks prepared by the thread, touched and zeroed
  // How many the thread keeps ready: written under m_mutex, which the thread reads it under; the
  // taking thread, its only writer, also reads it without the lock.
  std::size_t m_ahead = 0;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

// The rows of one piece of a cell: storage for CBarMerger::kPieceRows rows that never moves,
// of which the first `count` are rows.
struct CRowPiece {
  CAmountDataRecord* rows = nullptr;
  std::size_t count = 0;

  CAmountDataRecord* data() const { return rows; }
  std::size_t size() const { return count; }
  bool empty() const { return count == 0; }
  CAmountDataRecord* begin() const { return rows; }
  CAmountDataRecord* end() const { return rows + count; }
  CAmountDataRecord& operator[](std::size_t i) const { return rows[i]; }
  // Keeps the first `n` rows (n <= size()).
  void Shorten(std::size_t n) { count = n; }
};

// Keeps the result rows of one cell (member kind and floor, or the whole project in the merged
// mode) in order of creation; a row equal to an existing one adds its counts to it.
class CBarMerger {
 public:
  // The rows in order of creation, in pieces of at most kPieceRows rows each. A piece never
  // moves its rows once written, so a cell of a million rows grows without copying them.
  using CPieces = std::vector<CRowPiece>;
  static constexpr std::size_t kPieceRows = 256;

  // Equal bars: the first 32 values (PartCode through PartLength20) agree; in the merged mode
  // the first seven (PartCode, FloorIndex, date, AnyCode) are not compared.
  static bool IsSameBar(const CAmountDataRecord& a, const CAmountDataRecord& b, bool mergedMode);

  // The pieces and the lookup are cut from `blocks` when given (it must outlive the merger);
  // without them the merger keeps storage of its own.
  explicit CBarMerger(bool mergedMode = false, CRowBlocks* blocks = nullptr);
  CBarMerger(const CBarMerger&) = delete;
  CBarMerger& operator=(const CBarMerger&) = delete;

  // Merges a row formed from one detail line (its counts and stock code as carried by the line).
  // False, with nothing changed, when a count is negative or a sum of counts would pass the
  // 32-bit range: the caller reports the line.
  bool Merge(const CAmountDataRecord& row) { return Merge(row, HashOf(row)) != nullptr; }
  // As Merge(row), with `hash` the row's HashOf, found ahead (see Prefetch). Returns the row the
  // line went into (it stays where it is until Clear), none when it was refused.
  const CAmountDataRecord* Merge(const CAmountDataRecord& row, std::uint32_t hash);
  // The hash under which the lookup files a row.
  std::uint32_t HashOf(const CAmountDataRecord& row) const;
  // Asks for the lookup's slot of `hash` to be brought into the cache: a caller that merges
  // many lines finds their hashes a few lines ahead, so the slots of several lines are fetched
  // from memory at once rather than one after the other.
  void Prefetch(std::uint32_t hash) const {
    if (m_slotCount != 0) __builtin_prefetch(&m_slots[hash & (m_slotCount - 1)]);
  }
  // Once the lookup is dropped, a caller may shorten or take the pieces (and merges no more
  // rows after).
  CPieces& Pieces() {
    SyncLastPiece();
    return m_pieces;
  }
  // A copy of the rows in order, as one list.
  std::vector<CAmountDataRecord> Rows();
  bool Empty() const { return m_count == 0; }
  // Drops the lookup once no more rows will be merged (its storage stays with the blocks); the
  // rows stay.
  void DropIndex();
  void Clear();

 private:
  CAmountDataRecord& At(std::size_t i) { return m_pieces[i / kPieceRows].rows[i % kPieceRows]; }
  void Grow();
  // Writes the count of the last piece, which Merge keeps only in m_count.
  void SyncLastPiece();

  bool m_merged;
  std::unique_ptr<CRowBlocks> m_own;  // the storage of a merger given none
  CRowBlocks* m_store;
  CPieces m_pieces;
  // The rows merged so far; while merging, every piece but the last is full and the count of
  // the last is kept here only.
  std::size_t m_count = 0;
  CAmountDataRecord* m_tail = nullptr;  // the last piece's storage
  // The lookup: open addressing over a power-of-two table of slots, each the hash of a row and
  // its position plus one (0: empty), never more than half full. A million distinct bars cost
  // 16 bytes each beside the rows, and a line costs no allocation of its own. Its storage is cut
  // from the blocks and comes zeroed; a table that grows leaves the old one there.
  struct CSlot {
    std::uint32_t hash;
    std::uint32_t row;  // position + 1
  };
  CSlot* m_slots = nullptr;
  std::size_t m_slotCount = 0;
};
