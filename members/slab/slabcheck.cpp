#include "members/slab/slabcheck.h"

#include <algorithm>
#include <string>
#include <type_traits>
#include <utility>

#include "common/rebar/plausible.h"
#include "members/slab/slabregister.h"

namespace {

// The reasons of the slab's own ranges, worded as the range table's.
constexpr char kReasonPointCount[] = "外形の点数は 3～8 の範囲で登録してください";
constexpr char kReasonAnchorKind[] = "定着タイプは 0～5（上部定着～固定値）から選んでください";

// Collects the first message; later checks are passed over once one failed. A field is named by
// a text or by a callable giving it, called only for a value that fails: every slab of a batch
// is checked, and nearly all of them pass.
class CSlabFieldCheck {
 public:
  template <class Name>
  void Need(const Name& field, double value, EPlausible kind) {
    if (m_why.empty() && !IsPlausible(value, kind))
      m_why = CheckPlausible(FieldNameOf(field), value, kind);
  }
  // A field with a range of its own.
  template <class Name>
  void Within(const Name& field, std::int32_t value, std::int32_t min, std::int32_t max,
              const char* reason) {
    if (m_why.empty() && (value < min || value > max))
      m_why = FieldNameOf(field) + " " + std::to_string(value) + ": " + reason;
  }
  void Add(std::string why) {
    if (m_why.empty()) m_why = std::move(why);
  }
  const std::string& Why() const { return m_why; }

 private:
  std::string m_why;
};

struct CPlanPoint {
  std::int64_t X, Y;
};

// Twice the signed area of the triangle o, a, b; coordinates within +-1,000,000 mm keep every
// product far inside 64 bits.
std::int64_t Cross(CPlanPoint o, CPlanPoint a, CPlanPoint b) {
  return (a.X - o.X) * (b.Y - o.Y) - (a.Y - o.Y) * (b.X - o.X);
}

int Sign(std::int64_t v) { return (v > 0) - (v < 0); }

// Whether r, on the line through p and q, lies between them (ends included).
bool Between(CPlanPoint p, CPlanPoint q, CPlanPoint r) {
  return std::min(p.X, q.X) <= r.X && r.X <= std::max(p.X, q.X) && std::min(p.Y, q.Y) <= r.Y &&
         r.Y <= std::max(p.Y, q.Y);
}

// Whether segments p1-p2 and q1-q2 cross or touch.
bool SegmentsMeet(CPlanPoint p1, CPlanPoint p2, CPlanPoint q1, CPlanPoint q2) {
  const int d1 = Sign(Cross(q1, q2, p1)), d2 = Sign(Cross(q1, q2, p2));
  const int d3 = Sign(Cross(p1, p2, q1)), d4 = Sign(Cross(p1, p2, q2));
  if (d1 * d2 < 0 && d3 * d4 < 0) return true;
  return (d1 == 0 && Between(q1, q2, p1)) || (d2 == 0 && Between(q1, q2, p2)) ||
         (d3 == 0 && Between(p1, p2, q1)) || (d4 == 0 && Between(p1, p2, q2));
}

// The outline dialog's coordinate field of point `point` (0..7), x (`axis` 0) or y: "点3 ｙ".
std::string PointLabel(int point, int axis) {
  return "点" + std::to_string(point + 1) + (axis == 0 ? " ｘ" : " ｙ");
}

// A field of the anchorage dialog's row of edge `edge` (0..7): "定着Ｂ部 幅".
std::string EdgeLabel(int edge, const char* field) {
  return std::string("定着") + kSlabEdgeLetters[edge & 7] + "部 " + field;
}

std::string EdgeName(int edge) { return std::string("辺 ") + kSlabEdgeLetters[edge]; }

}  // namespace

std::string CheckSlabOutline(const std::int32_t points[16], std::int32_t count) {
  CSlabFieldCheck c;
  c.Within("有効辺数", count, 3, 8, kReasonPointCount);
  if (!c.Why().empty()) return c.Why();
  for (int i = 0; i < count; ++i)
    for (int axis = 0; axis < 2; ++axis)
      c.Need([=] { return PointLabel(i, axis); }, points[2 * i + axis],
             EPlausible::OutlinePoint);
  if (!c.Why().empty()) return c.Why();

  CPlanPoint p[8];
  for (int i = 0; i < count; ++i) p[i] = {points[2 * i], points[2 * i + 1]};
  auto next = [count](int i) { return (i + 1) % count; };
  for (int i = 0; i < count; ++i)
    if (p[i].X == p[next(i)].X && p[i].Y == p[next(i)].Y)
      return "外形の" + EdgeName(i) + " の長さが 0 です（点 " + std::to_string(i + 1) + " と点 " +
             std::to_string(next(i) + 1) + " が同じ位置です）";
  std::int64_t area2 = 0;
  for (int i = 0; i < count; ++i) area2 += p[i].X * p[next(i)].Y - p[next(i)].X * p[i].Y;
  if (area2 == 0) return "外形の面積が 0 です（点が一直線上に並んでいます）";

  auto crossing = [](int a, int b) {
    return "外形の" + EdgeName(a) + " と" + EdgeName(b) + " が交差しています";
  };
  for (int i = 0; i < count; ++i) {
    // An edge that turns straight back runs over the edge before it.
    const CPlanPoint a = p[i], b = p[next(i)], d = p[next(next(i))];
    if (Cross(a, b, d) == 0 && (b.X - a.X) * (d.X - b.X) + (b.Y - a.Y) * (d.Y - b.Y) < 0)
      return crossing(i, next(i));
  }
  for (int i = 0; i < count; ++i)
    for (int j = i + 2; j < count; ++j) {
      if (i == 0 && j == count - 1) continue;  // adjacent through the closing point
      if (SegmentsMeet(p[i], p[next(i)], p[j], p[next(j)])) return crossing(i, j);
    }
  return {};
}

std::string CheckSlabRegistration(const CStructSlabRecord& reg) {
  CSlabFieldCheck c;
  c.Add(CheckFloor("登録階層", reg.Floor));
  c.Need("倍数", reg.Multiple, EPlausible::Count);
  c.Need("短辺", reg.ShortLength, EPlausible::Clearance);
  c.Need("長辺", reg.LongLength, EPlausible::Clearance);
  c.Add(CheckSlabOutline(reg.Points, reg.EnableNumber));
  if (!c.Why().empty()) return c.Why();
  // The bars are laid out from the base edge's direction: an edge past the outline's points
  // would run from a cleared point (0, 0) and turn every bar by its angle.
  if (reg.Basis < 0 || reg.Basis >= reg.EnableNumber)
    return "割付基準 " + std::to_string(reg.Basis) + ": 外形の辺 Ａ～" +
           kSlabEdgeLetters[reg.EnableNumber - 1] + " から選んでください";
  for (int k = 0; k < reg.EnableNumber; ++k) {
    const CSlabEdgeEntry& e = reg.EstData[k];
    auto label = [k](const char* field) { return [k, field] { return EdgeLabel(k, field); }; };
    c.Need(label("幅"), e.StdLength, EPlausible::Clearance);
    c.Within(label("上筋定着タイプ"), e.EstTypeUpperIndex, 0, 5, kReasonAnchorKind);
    c.Within(label("下筋定着タイプ"), e.EstTypeLowerIndex, 0, 5, kReasonAnchorKind);
  }
  return c.Why();
}

std::string CheckSlabField(ESlabField field, std::int32_t value) {
  switch (field) {
    case ESlabField::Short: return CheckPlausible("短辺", value, EPlausible::Clearance);
    case ESlabField::Long: return CheckPlausible("長辺", value, EPlausible::Clearance);
    case ESlabField::Multiple: return CheckPlausible("倍数", value, EPlausible::Count);
  }
  return {};
}

std::string CheckSlabPointField(int point, int axis, std::int32_t value) {
  return CheckPlausible(PointLabel(point, axis), value, EPlausible::OutlinePoint);
}

std::string CheckSlabEdgeWidth(int edge, std::int32_t value) {
  return CheckPlausible(EdgeLabel(edge, "幅"), value, EPlausible::Clearance);
}
