#include "takeoff/barmerge.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

#include <sys/mman.h>

namespace {

// PartCode .. PartLength20 are the first 32 values of the record; the first seven of them
// (PartCode, FloorIndex, the date and AnyCode) identify the place and time of the line.
constexpr int kComparedValues = 32;
constexpr int kPlaceValues = 7;

static_assert(std::is_standard_layout_v<CAmountDataRecord> &&
              offsetof(CAmountDataRecord, PartLength) + sizeof(std::int32_t) * 20 ==
                  kComparedValues * sizeof(std::int32_t),
              "PartCode .. PartLength20 must be the first 32 values of the record");

// The bytes of the compared values, from value `first` on.
const unsigned char* Bytes(const CAmountDataRecord& r, int first) {
  return reinterpret_cast<const unsigned char*>(&r) + first * sizeof(std::int32_t);
}

}  // namespace

void CShapeFolding::Build(const std::vector<CShapeCodeEntry>& shapes) {
  Clear();
  std::unordered_map<std::int32_t, std::int32_t> customOfMain;  // first shape per MainCode
  for (const auto& s : shapes) customOfMain.emplace(s.MainCode, s.CustomCode);
  std::unordered_map<std::int32_t, bool> seen;  // the first shape of a CustomCode decides
  for (const auto& s : shapes) {
    if (!seen.emplace(s.CustomCode, true).second) continue;
    if (s.SameCode == 0) continue;
    auto it = customOfMain.find(s.SameCode);
    if (it != customOfMain.end()) m_fold.emplace(s.CustomCode, it->second);
  }
  m_direct.resize(static_cast<size_t>(kDirectCodes));
  for (std::int32_t code = 0; code < kDirectCodes; ++code)
    m_direct[static_cast<size_t>(code)] = code;
  for (const auto& [from, to] : m_fold)
    if (from >= 0 && from < kDirectCodes) m_direct[static_cast<size_t>(from)] = to;
}

std::int32_t CShapeFolding::Fold(std::int32_t typeCode) const {
  if (typeCode >= 0 && typeCode < kDirectCodes && !m_direct.empty())
    return m_direct[static_cast<size_t>(typeCode)];
  auto it = m_fold.find(typeCode);
  return it == m_fold.end() ? typeCode : it->second;
}

bool CBarMerger::IsSameBar(const CAmountDataRecord& a, const CAmountDataRecord& b,
                           bool mergedMode) {
  const int first = mergedMode ? kPlaceValues : 0;
  return std::memcmp(Bytes(a, first), Bytes(b, first),
                     sizeof(std::int32_t) * (kComparedValues - first)) == 0;
}

CRowBlocks::CBlock CRowBlocks::Map(std::size_t size) {
  // Huge pages are 2 MB: a block aligned to that is backed by whole ones where the system
  // offers them, and by ordinary pages where it does not. The mapping is made 2 MB larger than
  // the block and the parts outside the aligned block are given back.
  constexpr std::size_t kHugePage = std::size_t{2} << 20;
  void* mapped =
      mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  char* const raw = static_cast<char*>(mapped);
  const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(raw);
  char* const block = raw + (((at + kHugePage - 1) & ~(kHugePage - 1)) - at);
  if (block > raw) munmap(raw, static_cast<std::size_t>(block - raw));
  char* const after = block + size;
  if (after < raw + size + kHugePage)
    munmap(after, static_cast<std::size_t>(raw + size + kHugePage - after));
#ifdef MADV_HUGEPAGE
  madvise(block, size, MADV_HUGEPAGE);  // a refusal leaves ordinary pages
#endif
  return CBlock{block, size};
}

void* CRowBlocks::Take(std::size_t bytes) {
  constexpr std::size_t kAlign = 64;
  bytes = (bytes + kAlign - 1) & ~(kAlign - 1);
  if (m_blocks.empty() || m_blocks.back().size - m_used < bytes) {
    m_blocks.reserve(m_blocks.size() + 1);
    CBlock block;
    if (bytes <= kBlockBytes) {
      if (m_thread.joinable()) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_ready.empty()) {
          block = m_ready.front();
          m_ready.pop_front();
        }
      }
      if (m_thread.joinable()) m_wake.notify_one();
    }
    if (!block.start) {
      constexpr std::size_t kHugePage = std::size_t{2} << 20;
      block = Map(bytes > kBlockBytes ? (bytes + kHugePage - 1) & ~(kHugePage - 1) : kBlockBytes);
    }
    m_blocks.push_back(block);
    m_used = 0;
    if (m_ahead > 0 && !m_thread.joinable() && m_blocks.size() >= kAheadAfter) {
      m_stop = false;
      m_thread = std::thread([this] { PrepareAhead(); });
    }
  }
  void* p = static_cast<char*>(m_blocks.back().start) + m_used;
  m_used += bytes;
  return p;
}

void CRowBlocks::PrepareAhead() {
  std::unique_lock<std::mutex> lock(m_mutex);
  while (!m_stop) {
    if (m_ready.size() >= m_ahead) {
      m_wake.wait(lock);
      continue;
    }
    lock.unlock();
    CBlock block;
    try {
      block = Map(kBlockBytes);
    } catch (const std::bad_alloc&) {
      return;  // the taker maps its blocks itself, and tells when there is no memory
    }
    // A write to every page has the system back it (and zero it) now.
    constexpr std::size_t kPage = 4096;
    char* const start = static_cast<char*>(block.start);
    for (std::size_t at = 0; at < block.size && !m_stop; at += kPage)
      *static_cast<volatile char*>(start + at) = 0;
    lock.lock();
    m_ready.push_back(block);
  }
}

void CRowBlocks::StartAhead(std::size_t blocks) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ahead = blocks;
  }
  m_wake.notify_one();  // a running thread may now keep more ready
}

void CRowBlocks::StopAhead() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ahead = 0;
    m_stop = true;
  }
  if (m_thread.joinable()) {
    m_wake.notify_one();
    m_thread.join();
  }
  for (const CBlock& b : m_ready) munmap(b.start, b.size);
  m_ready.clear();
}

void CRowBlocks::Release() {
  StopAhead();
  for (const CBlock& b : m_blocks) munmap(b.start, b.size);
  m_blocks.clear();
  m_blocks.shrink_to_fit();
  m_used = 0;
}

CBarMerger::CBarMerger(bool mergedMode, CRowBlocks* blocks)
    : m_merged(mergedMode), m_own(blocks ? nullptr : std::make_unique<CRowBlocks>()),
      m_store(blocks ? blocks : m_own.get()) {}

std::uint32_t CBarMerger::HashOf(const CAmountDataRecord& row) const {
  // The 32 compared values as 16 words, each multiplied by a constant of its own and summed:
  // the multiplications do not wait for one another. In the merged mode the first seven values
  // count as 0. A final mix spreads the sum over the low bits the table uses.
  static_assert(std::endian::native == std::endian::little);
  static constexpr std::uint64_t kMul[kComparedValues / 2] = {
      0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull, 0xD6E8FEB86659FD93ull,
      0xFF51AFD7ED558CCDull, 0xC4CEB9FE1A85EC53ull, 0x94D049BB133111EBull, 0xBF58476D1CE4E5B9ull,
      0x8CB92BA72F3D8DD7ull, 0xA0761D6478BD642Full, 0xE7037ED1A0B428DBull, 0x8EBC6AF09C88C6E3ull,
      0x589965CC75374CC3ull, 0x1D8E4E27C47D124Full, 0xDB4F0B9175AE2165ull, 0xA8A0A39C3BB3D3F1ull};
  std::uint64_t w[kComparedValues / 2];
  std::memcpy(w, Bytes(row, 0), sizeof w);
  if (m_merged) {
    w[0] = w[1] = w[2] = 0;
    w[3] &= ~std::uint64_t{0xFFFFFFFFu};  // value 6 (AnyCode); value 7 stays
  }
  std::uint64_t h = 0;
  for (int k = 0; k < kComparedValues / 2; ++k) h += (w[k] ^ (w[k] >> 29)) * kMul[k];
  h ^= h >> 32;
  h *= 0x9E3779B97F4A7C15ull;
  h ^= h >> 29;
  return static_cast<std::uint32_t>(h);
}

void CBarMerger::Grow() {
  std::size_t size = m_slotCount == 0 ? 64 : m_slotCount * 2;
  while (size < (m_count + 1) * 2) size *= 2;
  // Fresh storage from the blocks is zeroed: every slot starts empty.
  CSlot* slots = static_cast<CSlot*>(m_store->Take(size * sizeof(CSlot)));
  const std::size_t mask = size - 1;
  auto place = [&](const CSlot& s) {
    std::size_t i = s.hash & mask;
    while (slots[i].row != 0) i = (i + 1) & mask;
    slots[i] = s;
  };
  if (m_slotCount == 0) {
    // A lookup dropped earlier is built again from the rows.
    SyncLastPiece();
    for (std::size_t k = 0; k < m_count; ++k)
      place(CSlot{HashOf(At(k)), static_cast<std::uint32_t>(k + 1)});
  } else {
    for (std::size_t k = 0; k < m_slotCount; ++k)
      if (m_slots[k].row != 0) place(m_slots[k]);
  }
  m_slots = slots;
  m_slotCount = size;
}

void CBarMerger::SyncLastPiece() {
  if (!m_pieces.empty() && m_slotCount != 0)
    m_pieces.back().count = m_count - (m_pieces.size() - 1) * kPieceRows;
}

const CAmountDataRecord* CBarMerger::Merge(const CAmountDataRecord& row, std::uint32_t hash) {
  if (row.SumPiece < 0 || row.CutCount < 0 || row.PressJoiuntCount < 0 || row.WeldCount < 0)
    return nullptr;
  // Equality of the compared values is an equivalence, so the rows of a cell are pairwise
  // distinct and the lookup finds the one row a scan in order of creation would find first.
  if ((m_count + 1) * 2 > m_slotCount) Grow();
  const std::size_t mask = m_slotCount - 1;
  std::size_t i = hash & mask;
  for (; m_slots[i].row != 0; i = (i + 1) & mask) {
    if (m_slots[i].hash != hash) continue;
    CAmountDataRecord& r = At(m_slots[i].row - 1);
    if (!IsSameBar(r, row, m_merged)) continue;
    constexpr long long kMax = std::numeric_limits<std::int32_t>::max();
    const auto fits = [&](std::int32_t a, std::int32_t b) {
      return static_cast<long long>(a) + b <= kMax;
    };
    if (!fits(r.SumPiece, row.SumPiece) || !fits(r.CutCount, row.CutCount) ||
        !fits(r.PressJoiuntCount, row.PressJoiuntCount) || !fits(r.WeldCount, row.WeldCount))
      return nullptr;
    if (r.StandardLengthCodeA == -1) r.StandardLengthCodeA = row.StandardLengthCodeA;
    r.SumPiece += row.SumPiece;
    r.CutCount += row.CutCount;
    r.PressJoiuntCount += row.PressJoiuntCount;
    r.WeldCount += row.WeldCount;
    return &r;
  }
  const std::size_t inPiece = m_count % kPieceRows;
  if (inPiece == 0) {
    if (!m_pieces.empty()) m_pieces.back().count = kPieceRows;
    m_tail = static_cast<CAmountDataRecord*>(
        m_store->Take(kPieceRows * sizeof(CAmountDataRecord)));
    m_pieces.push_back(CRowPiece{m_tail, 0});
  }
  m_tail[inPiece] = row;
  m_slots[i] = CSlot{hash, static_cast<std::uint32_t>(++m_count)};
  return &m_tail[inPiece];
}

std::vector<CAmountDataRecord> CBarMerger::Rows() {
  std::vector<CAmountDataRecord> rows;
  for (const auto& piece : Pieces()) rows.insert(rows.end(), piece.begin(), piece.end());
  return rows;
}

void CBarMerger::DropIndex() {
  SyncLastPiece();
  // The table's storage stays with the blocks it was cut from.
  m_slots = nullptr;
  m_slotCount = 0;
}

void CBarMerger::Clear() {
  CPieces().swap(m_pieces);
  m_count = 0;
  m_tail = nullptr;
  m_slots = nullptr;
  m_slotCount = 0;
}
