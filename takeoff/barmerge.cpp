#include "takeoff/barmerge.h"

#include <cstddef>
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
  m_fold.clear();
  std::unordered_map<std::int32_t, std::int32_t> customOfMain;  // first shape per MainCode
  for (const auto& s : shapes) customOfMain.emplace(s.MainCode, s.CustomCode);
  std::unordered_map<std::int32_t, bool> seen;  // the first shape of a CustomCode decides
  for (const auto& s : shapes) {
    if (!seen.emplace(s.CustomCode, true).second) continue;
    if (s.SameCode == 0) continue;
    auto it = customOfMain.find(s.SameCode);
    if (it != customOfMain.end()) m_fold.emplace(s.CustomCode, it->second);
  }
}

std::int32_t CShapeFolding::Fold(std::int32_t typeCode) const {
  auto it = m_fold.find(typeCode);
  return it == m_fold.end() ? typeCode : it->second;
}

bool CBarMerger::IsSameBar(const CAmountDataRecord& a, const CAmountDataRecord& b,
                           bool mergedMode) {
  const int first = mergedMode ? kPlaceValues : 0;
  return std::memcmp(Bytes(a, first), Bytes(b, first),
                     sizeof(std::int32_t) * (kComparedValues - first)) == 0;
}

void* CRowBlocks::Take(std::size_t bytes) {
  constexpr std::size_t kAlign = 64;
  bytes = (bytes + kAlign - 1) & ~(kAlign - 1);
  if (m_blocks.empty() || m_size - m_used < bytes) {
    // Huge pages are 2 MB: a block aligned to that is backed by whole ones where the system
    // offers them, and by ordinary pages where it does not.
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    const std::size_t size = bytes > kBlockBytes ? (bytes + kHugePage - 1) & ~(kHugePage - 1)
                                                 : kBlockBytes;
    m_blocks.reserve(m_blocks.size() + 1);
    void* block = nullptr;
    if (posix_memalign(&block, kHugePage, size) != 0) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(block, size, MADV_HUGEPAGE);  // a refusal leaves ordinary pages
#endif
    m_blocks.push_back(block);
    m_size = size;
    m_used = 0;
  }
  void* p = static_cast<char*>(m_blocks.back()) + m_used;
  m_used += bytes;
  return p;
}

void CRowBlocks::Release() {
  for (void* block : m_blocks) std::free(block);
  m_blocks.clear();
  m_blocks.shrink_to_fit();
  m_used = m_size = 0;
}

CBarMerger::CBarMerger(bool mergedMode, CRowBlocks* blocks)
    : m_merged(mergedMode), m_blocks(blocks) {}

std::uint32_t CBarMerger::HashOf(const CAmountDataRecord& row) const {
  std::int32_t v[kComparedValues];
  std::memcpy(v, Bytes(row, 0), sizeof v);
  std::uint64_t h = 1469598103934665603ull;
  for (int k = m_merged ? kPlaceValues : 0; k < kComparedValues; ++k) {
    h ^= static_cast<std::uint32_t>(v[k]);
    h *= 1099511628211ull;
  }
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

void CBarMerger::Grow() {
  std::size_t size = m_slots.empty() ? 64 : m_slots.size() * 2;
  const std::size_t rows = RowCount();
  while (size < (rows + 1) * 2) size *= 2;
  std::vector<CSlot> slots(size, CSlot{0, 0});
  const std::size_t mask = size - 1;
  auto place = [&](const CSlot& s) {
    std::size_t i = s.hash & mask;
    while (slots[i].row != 0) i = (i + 1) & mask;
    slots[i] = s;
  };
  if (m_slots.empty()) {
    // A lookup dropped earlier is built again from the rows.
    for (std::size_t k = 0; k < rows; ++k)
      place(CSlot{HashOf(At(k)), static_cast<std::uint32_t>(k + 1)});
  } else {
    for (const CSlot& s : m_slots)
      if (s.row != 0) place(s);
  }
  m_slots.swap(slots);
}

bool CBarMerger::Merge(const CAmountDataRecord& row) {
  if (row.SumPiece < 0 || row.CutCount < 0 || row.PressJoiuntCount < 0 || row.WeldCount < 0)
    return false;
  // Equality of the compared values is an equivalence, so the rows of a cell are pairwise
  // distinct and the lookup finds the one row a scan in order of creation would find first.
  const std::size_t rows = RowCount();
  if ((rows + 1) * 2 > m_slots.size()) Grow();
  const std::uint32_t hash = HashOf(row);
  const std::size_t mask = m_slots.size() - 1;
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
      return false;
    if (r.StandardLengthCodeA == -1) r.StandardLengthCodeA = row.StandardLengthCodeA;
    r.SumPiece += row.SumPiece;
    r.CutCount += row.CutCount;
    r.PressJoiuntCount += row.PressJoiuntCount;
    r.WeldCount += row.WeldCount;
    return true;
  }
  if (m_pieces.empty() || m_pieces.back().size() == kPieceRows) {
    m_pieces.emplace_back(CRowAllocator<CAmountDataRecord>(m_blocks));
    m_pieces.back().reserve(kPieceRows);
  }
  m_pieces.back().push_back(row);
  m_slots[i] = CSlot{hash, static_cast<std::uint32_t>(rows + 1)};
  return true;
}

std::vector<CAmountDataRecord> CBarMerger::Rows() const {
  std::vector<CAmountDataRecord> rows;
  for (const auto& piece : m_pieces) rows.insert(rows.end(), piece.begin(), piece.end());
  return rows;
}

void CBarMerger::DropIndex() {
  std::vector<CSlot> empty;
  m_slots.swap(empty);
}

void CBarMerger::Clear() {
  CPieces().swap(m_pieces);
  DropIndex();
}
