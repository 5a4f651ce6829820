#include "takeoff/barmerge.h"

#include <limits>

#include <cstddef>
#include <cstring>
#include <type_traits>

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

CBarMerger::CBarMerger(bool mergedMode)
    : m_merged(mergedMode), m_index(16, CHash{this}, CEqual{this}) {}

size_t CBarMerger::CHash::operator()(std::uint32_t i) const {
  std::int32_t v[kComparedValues];
  std::memcpy(v, Bytes(m->m_rows[i], 0), sizeof v);
  std::uint64_t h = 1469598103934665603ull;
  for (int k = m->m_merged ? kPlaceValues : 0; k < kComparedValues; ++k) {
    h ^= static_cast<std::uint32_t>(v[k]);
    h *= 1099511628211ull;
  }
  return static_cast<size_t>(h ^ (h >> 29));
}

bool CBarMerger::CEqual::operator()(std::uint32_t a, std::uint32_t b) const {
  return IsSameBar(m->m_rows[a], m->m_rows[b], m->m_merged);
}

bool CBarMerger::Merge(const CAmountDataRecord& row) {
  if (row.SumPiece < 0 || row.CutCount < 0 || row.PressJoiuntCount < 0 || row.WeldCount < 0)
    return false;
  // Equality of the compared values is an equivalence, so the rows of a cell are pairwise
  // distinct and the lookup finds the one row a scan in order of creation would find first.
  // The new row is put at the end to be looked up, and taken back when it has an equal.
  m_rows.push_back(row);
  const auto newIndex = static_cast<std::uint32_t>(m_rows.size() - 1);
  auto [it, added] = m_index.insert(newIndex);
  if (added) return true;
  m_rows.pop_back();
  CAmountDataRecord& r = m_rows[*it];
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

void CBarMerger::DropIndex() {
  std::unordered_set<std::uint32_t, CHash, CEqual> empty(0, CHash{this}, CEqual{this});
  m_index.swap(empty);
}

void CBarMerger::Clear() {
  m_rows.clear();
  m_rows.shrink_to_fit();
  DropIndex();
}
