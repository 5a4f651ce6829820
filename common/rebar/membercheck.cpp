#include "common/rebar/membercheck.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/rebar/plausible.h"
#include "common/rebar/singlelayer.h"

namespace {

// A field's name as a check is given it; made into text only for a message, so the many
// fields that pass cost no text (a column run checks over a hundred).
class CFieldName {
 public:
  CFieldName(const char* text) : m_text(text) {}
  CFieldName(const std::string& text) : m_text(text) {}
  // The name of entry `index` (from 0) of a repeated field: "[ChainHeight](3)" for index 2.
  CFieldName(std::string_view text, int index) : m_text(text), m_index(index) {}
  std::string Text() const {
    std::string text(m_text);
    if (m_index >= 0) text += "(" + std::to_string(m_index + 1) + ")";
    return text;
  }

 private:
  std::string_view m_text;
  int m_index = -1;
};

// Collects the first message, naming the field by its column or by its label; later checks are
// passed over once one failed. With a scope only the fields of the labels it holds are checked:
// a section editor's sub-dialog checks its own fields as the editor's 登録 will. Every pitch
// field of bars given a diameter but laid at 0 is noted as well (NotLaid), fault or none.
class CFieldCheck {
 public:
  explicit CFieldCheck(EFieldNames names = EFieldNames::Columns,
                       const std::vector<std::string>* scope = nullptr,
                       const CFieldsShownAs* shownAs = nullptr)
      : m_names(names), m_scope(scope), m_shownAs(shownAs) {}
  void Need(const CFieldName& column, const CFieldName& label, double value, EPlausible kind) {
    if (m_fault.Why.empty() && !IsPlausible(value, kind) && InScope(label))
      Fail(column, label,
           [&](const std::string& field) { return CheckPlausible(field, value, kind); });
  }
  // A field that may stay empty (0).
  void Optional(const CFieldName& column, const CFieldName& label, double value,
                EPlausible kind) {
    if (value != 0) Need(column, label, value, kind);
  }
  // A pitch laying bars of `diameter` (0: none given, or the pitch lays none): within the
  // pitch range and not below the diameter (CheckPitchOfBar).
  void Pitch(const CFieldName& column, const CFieldName& label, double pitch, double diameter) {
    if (pitch == 0 && diameter > 0) m_notLaid.push_back(Name(column, label));
    Need(column, label, pitch, EPlausible::Pitch);
    if (m_fault.Why.empty() && !IsLayablePitch(pitch, diameter) && InScope(label))
      Fail(column, label,
           [&](const std::string& field) { return CheckPitchOfBar(field, pitch, diameter); });
  }
  // A value refused by a rule of its own: `message(the field's name)` gives the message.
  template <class Message>
  void Refuse(const CFieldName& column, const CFieldName& label, const Message& message) {
    if (m_fault.Why.empty() && InScope(label)) Fail(column, label, message);
  }
  // A field as the messages name it.
  std::string NameOf(const CFieldName& column, const CFieldName& label) const {
    return Name(column, label);
  }
  // A registration's floor (kLowestFloor..kHighestFloor).
  void Floor(const CFieldName& column, const CFieldName& label, double value) {
    if (m_fault.Why.empty() && InScope(label))
      Fail(column, label, [&](const std::string& field) { return CheckFloor(field, value); });
  }
  std::string Why() const { return m_fault.Why; }
  const CFieldFault& Fault() const { return m_fault; }
  // The pitch fields of bars given a diameter and laid at a pitch of 0, in the check's order.
  std::vector<std::string> NotLaid() { return std::move(m_notLaid); }

 private:
  bool InScope(const CFieldName& label) const {
    return m_scope == nullptr ||
           std::find(m_scope->begin(), m_scope->end(), ShownAs(label.Text())) != m_scope->end();
  }
  // The label of the field a dialog shows the value in: the check's own unless told another.
  std::string ShownAs(std::string label) const {
    if (m_shownAs)
      for (const auto& [checked, shown] : *m_shownAs)
        if (checked == label) return shown;
    return label;
  }
  // The field as messages name it: by its column, or by the label it is shown under.
  std::string Name(const CFieldName& column, const CFieldName& label) const {
    return m_names == EFieldNames::Labels ? ShownAs(label.Text()) : column.Text();
  }
  // Takes the message `message(field name)` gives, when it gives one, with the field it names.
  template <class Message>
  void Fail(const CFieldName& column, const CFieldName& label, const Message& message) {
    std::string field = Name(column, label);
    std::string why = message(field);
    if (why.empty()) return;
    m_fault = CFieldFault{std::move(why), std::move(field)};
  }

  EFieldNames m_names;
  const std::vector<std::string>* m_scope;
  const CFieldsShownAs* m_shownAs;
  CFieldFault m_fault;
  std::vector<std::string> m_notLaid;
};

// Used only inside the call that checks the field: the text named must outlive it.
CFieldName Indexed(std::string_view field, int i) { return CFieldName(field, i); }

// Labels as the wall editor and its two sub-dialogs show the fields: the row's words, then the
// column's ("縦筋 外 ピッチ").
const char* const kWallDirection[2] = {"縦筋", "横筋"};
const char* const kWallFace[2] = {"外", "内"};

// Main-bar layer a (0 vertical, 1 horizontal) of face b (0 outer, 1 inner): "縦筋 外 ".
std::string WallLayerLabel(int a, int b) {
  return std::string(kWallDirection[a]) + " " + kWallFace[b] + " ";
}

// The rows of トップ筋設定 by group: horizontal bars at the ends and in the middle, vertical
// bars below and above, outer face first: "トップ筋 横筋 外 トップ（端） ".
std::string WallTopLabel(int v, int i) {
  static const char* const kTopPlace[2][4] = {
      {"外 トップ（端）", "外 トップ（中）", "内 トップ（端）", "内 トップ（中）"},
      {"外 トップ（下）", "外 トップ（上）", "内 トップ（下）", "内 トップ（上）"}};
  return std::string("トップ筋 ") + kWallDirection[v == 1 ? 0 : 1] + " " + kTopPlace[v][i] + " ";
}

// Position p (0, 2 the ends, 1 the centre) of a girder section, followed by a space: "中央 ".
std::string GirderPlaceLabel(int p) {
  static const char* const kPlace[3] = {"端部(1)", "中央", "端部(2)"};
  return std::string(kPlace[p]) + " ";
}

// Entry `side` (0..7) of footing detail group `group` (0, 1 base bars along and across a side;
// 2, 3 skirt bars), followed by a space: "ベース筋 Ｂ部直交 ".
std::string FootingDetailName(int group, int side) {
  static const char* const kSides[8] = {"Ａ", "Ｂ", "Ｃ", "Ｄ", "Ｅ", "Ｆ", "Ｇ", "Ｈ"};
  return std::string(group < 2 ? "ベース筋 " : "袴筋 ") + kSides[side] + "部" +
         (group % 2 == 1 ? "直交 " : " ");
}

}  // namespace

int FootingSidesLaid(int shape) {
  // The outline's edges (three for the triangle .. eight for the octagon), the circle's one
  // setting, the strip's rectangle.
  static const int kCount[9] = {3, 4, 5, 5, 6, 6, 8, 1, 4};
  return shape >= 0 && shape <= 8 ? kCount[shape] : 0;
}

bool FootingDetailLaid(const CPartBaseRecord& s, int group, int side) {
  if (group < 0 || group > 3 || side < 0 || side > 7) return false;
  if (!s.Details[group][side].Used || side >= FootingSidesLaid(s.TypeIndex)) return false;
  // Common skirt bars are laid at the skirt pitch along the base bars' sides; only the
  // circle reads its skirt entries' positions then.
  return group < 2 || s.SkirtType != 0 || s.TypeIndex == 7;
}

bool WallForceSplitUsed(int forceTypeIndex) { return forceTypeIndex >= 1 && forceTypeIndex <= 3; }

std::string CheckFootingRegistration(const CSingleBaseRecord& reg, EFieldNames names) {
  CFieldCheck c(names);
  c.Floor("[Floor]", "登録階層", reg.Floor);
  c.Need("[Multiple]", "倍数", reg.Multiple, EPlausible::Count);
  c.Optional("[Length]", "長さ", reg.Length, EPlausible::Length);
  return c.Why();
}

namespace {

// The checks of each section kind, run by its Check<Kind>Section and its CheckSectionFields.
void CheckSection(CFieldCheck& c, const CPartBaseRecord& s) {
  for (int i = 0; i < 8; ++i)
    c.Optional(Indexed("[Size]", i), Indexed("寸法", i), s.Size[i], EPlausible::SectionSize);
  c.Optional("[Height]", "高さ", s.Height, EPlausible::SectionSize);
  c.Optional("[SubHeight]", "傾高", s.SubHeight, EPlausible::SectionSize);
  // The bar fields as the editor labels them: the row's title and the sign before the field.
  c.Optional("[CenterSize]", "松葉筋 Ｄ", s.CenterSize, EPlausible::SectionSize);
  c.Pitch("[CenterPitch]", "松葉筋 ＠", s.CenterPitch, s.CenterSize);
  c.Optional("[DiaSize]", "斜筋 Ｄ", s.DiaSize, EPlausible::SectionSize);
  c.Need("[DiaPiece]", "斜筋 本", s.DiaPiece, EPlausible::BarCount);
  c.Optional("[SideSize]", "組立筋 Ｄ", s.SideSize, EPlausible::SectionSize);
  c.Need("[SidePiece]", "組立筋 本", s.SidePiece, EPlausible::BarCount);
  // The erection bars are laid at their pitch only when no number of layers is given.
  c.Pitch("[SidePitch]", "組立筋 ＠", s.SidePitch, s.SidePiece == 0 ? s.SideSize : 0);
  c.Optional("[SkirtSize]", "袴筋 Ｄ", s.SkirtSize, EPlausible::SectionSize);
  // The common skirt pitch lays bars only while the skirt bars are common to every side.
  c.Pitch("[SkirtPitch]", "袴筋 ＠", s.SkirtPitch, s.SkirtType == 0 ? s.SkirtSize : 0);
  for (int g = 0; g < 4; ++g)
    for (int e = 0; e < 8; ++e) {
      const CPartBaseDetailEntry& d = s.Details[g][e];
      if (!FootingDetailLaid(s, g, e)) continue;
      // An entry by its kind and its side, as its bar dialog shows them ("ベース筋 Ｂ部直交").
      const std::string at = FootingDetailName(g, e);
      c.Need("[StartPos0]", at + "開始位置", d.StartPos0, EPlausible::Offset);
      c.Need("[EndPos0]", at + "終了位置", d.EndPos0, EPlausible::Offset);
      c.Optional("[Size0]", at + "Ｄ", d.Size0, EPlausible::SectionSize);
      c.Need("[Piece0]", at + "本", d.Piece0, EPlausible::BarCount);
      // A count of two or more spreads the bars evenly; the pitch lays them otherwise.
      c.Pitch("[Pitch0]", at + "＠", d.Pitch0, d.Piece0 < 2 ? d.Size0 : 0);
      c.Need("[StartPos1]", at + "開始位置(2)", d.StartPos1, EPlausible::Offset);
      c.Need("[EndPos1]", at + "終了位置(2)", d.EndPos1, EPlausible::Offset);
      c.Optional("[Size1]", at + "Ｄ(2)", d.Size1, EPlausible::SectionSize);
      c.Need("[Piece1]", at + "本(2)", d.Piece1, EPlausible::BarCount);
      c.Pitch("[Pitch1]", at + "＠(2)", d.Pitch1, d.Piece1 < 2 ? d.Size1 : 0);
    }
  for (int i = 0; i < 8; ++i) {
    if (!s.PointFlags[i]) continue;
    const std::string n = std::to_string(i);
    const std::string point = "外形 点" + std::to_string(i + 1);
    c.Need("[Point" + n + "0]", point + " X", s.Points[2 * i], EPlausible::OutlinePoint);
    c.Need("[Point" + n + "1]", point + " Y", s.Points[2 * i + 1], EPlausible::OutlinePoint);
  }
  // Multiplied by a bar diameter: factors and lengths both stay within 100,000.
  const struct {
    const char* factorColumn;
    const char* lengthColumn;
    std::int32_t factor, length;
  } anchors[3] = {{"[AnchStdType0]", "[AnchStdType1]", s.AnchStdType0, s.AnchStdType1},
                  {"[AnchPartialType0]", "[AnchPartialType1]", s.AnchPartialType0,
                   s.AnchPartialType1},
                  {"[SkirtEdgeLength0]", "[SkirtEdgeLength1]", s.SkirtEdgeLength0,
                   s.SkirtEdgeLength1}};
  for (int k = 0; k < 3; ++k) {
    c.Need(anchors[k].factorColumn, FootingAnchorLabel(k, false), anchors[k].factor,
           EPlausible::Clearance);
    c.Need(anchors[k].lengthColumn, FootingAnchorLabel(k, true), anchors[k].length,
           EPlausible::Offset);
  }
}

}  // namespace

std::string SlabBarLabel(int direction, int face, int position, int value) {
  static const char* const kDirectionLabel[2] = {"短辺", "長辺"};
  static const char* const kFaceLabel[2] = {"上端筋", "下端筋"};
  static const char* const kPositionLabel[3] = {"端部", "中央", "柱列帯"};
  static const char* const kValueLabel[3] = {"径", "径(2)", "ピッチ"};
  return std::string(kDirectionLabel[direction]) + " " + kFaceLabel[face] + " " +
         kPositionLabel[position] + " " + kValueLabel[value];
}

namespace {

void CheckSection(CFieldCheck& c, const CPartSlabRecord& s) {
  c.Need("[Thickness]", "床厚", s.Thickness, EPlausible::SectionSize);
  static const char* const kDirection[2] = {"Short", "Long"};
  static const char* const kFace[2] = {"Upper", "Lower"};
  for (int d = 0; d < 2; ++d)
    for (int f = 0; f < 2; ++f)
      for (int z = 0; z < 3; ++z) {
        const std::string column =
            std::string("[") + kDirection[d] + kFace[f] + std::to_string(z);
        const std::int32_t* bar = s.Bar[d][f][z];
        c.Optional(column + "Size0]", SlabBarLabel(d, f, z, 0), bar[0], EPlausible::SectionSize);
        c.Optional(column + "Size1]", SlabBarLabel(d, f, z, 1), bar[1], EPlausible::SectionSize);
        // The position's bars alternate between its two diameters at the pitch.
        c.Pitch(column + "Pitch]", SlabBarLabel(d, f, z, 2), bar[2], std::max(bar[0], bar[1]));
      }
  struct Field {
    const char* name;
    const char* label;
    std::int32_t value;
  };
  for (const Field& f : {Field{"[Force0SholderSize]", "補強筋 肩筋 径", s.Force0SholderSize},
                         {"[Force0UpperSize]", "補強筋 端部補強 上 径", s.Force0UpperSize},
                         {"[Force0LowerSize]", "補強筋 端部補強 下 径", s.Force0LowerSize},
                         {"[Force1SholderSize]", "補強筋 肩筋 径(2)", s.Force1SholderSize},
                         {"[Force1UpperSize]", "補強筋 端部補強 上 径(2)", s.Force1UpperSize},
                         {"[Force1LowerSize]", "補強筋 端部補強 下 径(2)", s.Force1LowerSize},
                         {"[Size0]", "馬設定 径", s.Size0},
                         {"[Size1]", "巾止設定 径", s.Size1}})
    c.Optional(f.name, f.label, f.value, EPlausible::SectionSize);
  for (const Field& f :
       {Field{"[Force0UpperPiece]", "補強筋 端部補強 上 本数", s.Force0UpperPiece},
        {"[Force0LowerPiece]", "補強筋 端部補強 下 本数", s.Force0LowerPiece},
        {"[Force1UpperPiece]", "補強筋 端部補強 上 本数(2)", s.Force1UpperPiece},
        {"[Force1LowerPiece]", "補強筋 端部補強 下 本数(2)", s.Force1LowerPiece}})
    c.Need(f.name, f.label, f.value, EPlausible::BarCount);
  // Chairs of "[Size0]" and width stops of "[Size1]", each at two pitches.
  c.Pitch("[Pitch00]", "馬設定 ピッチ", s.Pitch00, s.Size0);
  c.Pitch("[Pitch01]", "馬設定 ピッチ(2)", s.Pitch01, s.Size0);
  c.Pitch("[Pitch10]", "巾止設定 ピッチ", s.Pitch10, s.Size1);
  c.Pitch("[Pitch11]", "巾止設定 ピッチ(2)", s.Pitch11, s.Size1);
}

}  // namespace

std::string CheckPedestalRegistration(const CSingleBaseChainRecord& reg, EFieldNames names) {
  CFieldCheck c(names);
  c.Floor("[Floor]", "登録階層", reg.Floor);
  c.Need("[Height]", "高さ", reg.Height, EPlausible::Length);
  c.Need("[Multiple]", "倍数", reg.Multiple, EPlausible::Count);
  c.Need("[UpperSpace]", "上部かぶり", reg.UpperSpace, EPlausible::Clearance);
  c.Need("[LowerSpace]", "下部かぶり", reg.LowerSpace, EPlausible::Clearance);
  c.Optional("[TopSize]", "帯筋(ﾄｯﾌﾟ) 径", reg.TopSize, EPlausible::SectionSize);
  c.Need("[TopPiece]", "帯筋(ﾄｯﾌﾟ) 本数", reg.TopPiece, EPlausible::BarCount);
  c.Need("[AnchorD]", "定着長", reg.AnchorD, EPlausible::Clearance);
  c.Need("[AnchorM]", "定着長（最小）", reg.AnchorM, EPlausible::Clearance);
  return c.Why();
}

std::string CheckColumnRun(const CSingleChainRecord& run, EFieldNames names) {
  CFieldCheck c(names);
  c.Floor("[HeadFloor]", "立上階層", run.Floor);
  c.Need("[HeadMultiple]", "倍数", run.Multiple, EPlausible::Count);
  c.Need("[UnderAddLength]", "柱脚 追加長さ", run.UnderAddLength, EPlausible::Clearance);
  for (int k = 0; k < kSingleChainColumns; ++k) {
    const CSingleChainChainEntry& e = run.Chains[k];
    if (e.ChainMark.empty()) continue;
    c.Need(Indexed("[ChainHeight]", k), Indexed("柱 高さ", k), e.ChainHeight, EPlausible::Length);
    for (double v : {e.ChainStdPos0, e.ChainStdPos1, e.ChainPosXY00, e.ChainPosXY01,
                     e.ChainPosXY10, e.ChainPosXY11})
      c.Need(Indexed("[ChainPosXY]", k), Indexed("柱 位置", k), v, EPlausible::Offset);
    for (const CChainAddEntry& a : e.Add) {
      if (!a.Status) continue;
      c.Need(Indexed("[AddLevel]", k), Indexed("増し打ち レベル", k), a.Level, EPlausible::Offset);
      c.Need(Indexed("[AddWidth]", k), Indexed("増し打ち 幅", k), a.Width, EPlausible::Clearance);
      c.Need(Indexed("[AddHeight]", k), Indexed("増し打ち 高さ", k), a.Height,
             EPlausible::Clearance);
    }
  }
  for (int k = 0; k < kSingleChainGirders; ++k) {
    const CSingleChainGirderEntry& g = run.Girders[k];
    if (g.GirderMark.empty()) continue;
    c.Optional(Indexed("[GirderHeight]", k), Indexed("梁 成", k), g.GirderHeight,
               EPlausible::SectionSize);
    c.Need(Indexed("[GirderLevel]", k), Indexed("梁 レベル", k), g.GirderLevel, EPlausible::Offset);
  }
  return c.Why();
}

namespace {

void CheckSection(CFieldCheck& c, const CPartChainRecord& s) {
  c.Optional("[SizeX]", "B", s.SizeX, EPlausible::SectionSize);
  c.Optional("[SizeY]", "D", s.SizeY, EPlausible::SectionSize);
  c.Optional("[SizeXX]", "B'", s.SizeXX, EPlausible::SectionSize);
  c.Optional("[SizeYY]", "D'", s.SizeYY, EPlausible::SectionSize);
  struct Field {
    const char* column;
    const char* label;
    std::int32_t value;
  };
  for (const Field& v : {
           Field{"[MainSizeX]", "主筋 B 径", s.MainSizeX},
           {"[MainSizeY]", "主筋 D 径", s.MainSizeY},
           {"[MainSizeXX]", "主筋 B' 径", s.MainSizeXX},
           {"[MainSizeYY]", "主筋 D' 径", s.MainSizeYY},
           {"[FMainSizeX]", "基礎梁内 主筋 B 径", s.FMainSizeX},
           {"[FMainSizeY]", "基礎梁内 主筋 D 径", s.FMainSizeY},
           {"[FMainSizeXX]", "基礎梁内 主筋 B' 径", s.FMainSizeXX},
           {"[FMainSizeYY]", "基礎梁内 主筋 D' 径", s.FMainSizeYY},
           {"[HoopMainSize]", "フープ(一般部) 径", s.HoopMainSize},
           {"[HoopMainSizeSub]", "フープ(一般部) 径(2)", s.HoopMainSizeSub},
           {"[HoopMainSizeP]", "フープ(仕口部) 径", s.HoopMainSizeP},
           {"[HoopMainSizeSubP]", "フープ(仕口部) 径(2)", s.HoopMainSizeSubP},
           {"[HoopMainSizeF]", "基礎梁内 フープ 径", s.HoopMainSizeF},
           {"[HoopMainSizeSubF]", "基礎梁内 フープ 径(2)", s.HoopMainSizeSubF},
           {"[SubSize]", "補助筋 径", s.SubSize},
           {"[DiaSize]", "ﾀﾞｲﾔ筋 径", s.DiaSize}})
    c.Optional(v.column, v.label, v.value, EPlausible::SectionSize);
  for (const Field& v : {
           Field{"[MainPieceX]", "主筋 B 本数", s.MainPieceX},
           {"[MainPieceY]", "主筋 D 本数", s.MainPieceY},
           {"[MainPieceXX]", "主筋 B' 本数", s.MainPieceXX},
           {"[MainPieceYY]", "主筋 D' 本数", s.MainPieceYY},
           {"[FMainPieceX]", "基礎梁内 主筋 B 本数", s.FMainPieceX},
           {"[FMainPieceY]", "基礎梁内 主筋 D 本数", s.FMainPieceY},
           {"[FMainPieceXX]", "基礎梁内 主筋 B' 本数", s.FMainPieceXX},
           {"[FMainPieceYY]", "基礎梁内 主筋 D' 本数", s.FMainPieceYY},
           {"[HoopMainPieceX]", "フープ(一般部) 本数 B", s.HoopMainPieceX},
           {"[HoopMainPieceY]", "フープ(一般部) 本数 D", s.HoopMainPieceY},
           {"[HoopMainPieceXP]", "フープ(仕口部) 本数 B", s.HoopMainPieceXP},
           {"[HoopMainPieceYP]", "フープ(仕口部) 本数 D", s.HoopMainPieceYP},
           {"[HoopMainPieceXF]", "基礎梁内 フープ 本数 B", s.HoopMainPieceXF},
           {"[HoopMainPieceYF]", "基礎梁内 フープ 本数 D", s.HoopMainPieceYF},
           {"[SubPieceX]", "補助筋 本数 B", s.SubPieceX},
           {"[SubPieceY]", "補助筋 本数 D", s.SubPieceY},
           {"[DiaPieceX]", "ﾀﾞｲﾔ筋 本数 B", s.DiaPieceX},
           {"[DiaPieceY]", "ﾀﾞｲﾔ筋 本数 D", s.DiaPieceY}})
    c.Need(v.column, v.label, v.value, EPlausible::BarCount);
  // Each pitch with the diameter of the hoops or ties it lays.
  const struct PitchField {
    const char* column;
    const char* label;
    std::int32_t value, diameter;
  } pitches[] = {
      {"[HoopMainPitch]", "フープ(一般部) ピッチ", s.HoopMainPitch, s.HoopMainSize},
      {"[HoopMainPitchSub]", "フープ(一般部) ピッチ(2)", s.HoopMainPitchSub, s.HoopMainSizeSub},
      {"[HoopMainPitchP]", "フープ(仕口部) ピッチ", s.HoopMainPitchP, s.HoopMainSizeP},
      {"[HoopMainPitchSubP]", "フープ(仕口部) ピッチ(2)", s.HoopMainPitchSubP,
       s.HoopMainSizeSubP},
      {"[HoopMainPitchF]", "基礎梁内 フープ ピッチ", s.HoopMainPitchF, s.HoopMainSizeF},
      {"[HoopMainPitchSubF]", "基礎梁内 フープ ピッチ(2)", s.HoopMainPitchSubF,
       s.HoopMainSizeSubF},
      {"[SubPitch]", "補助筋 ピッチ", s.SubPitch, s.SubSize},
      {"[DiaPitch]", "ﾀﾞｲﾔ筋 ピッチ", s.DiaPitch, s.DiaSize}};
  for (const PitchField& v : pitches) c.Pitch(v.column, v.label, v.value, v.diameter);
}

void CheckSection(CFieldCheck& c, const CPartGirderRecord& s) {
  for (int p = 0; p < 3; ++p) {
    const std::string n = std::to_string(p);
    const std::string at = GirderPlaceLabel(p);
    c.Optional("[SizeX" + n + "]", at + "幅", s.SizeX[p], EPlausible::SectionSize);
    c.Optional("[SizeY" + n + "]", at + "成", s.SizeY[p], EPlausible::SectionSize);
    for (int l = 0; l < 3; ++l) {
      // The columns as the girder table names them: "[MainSizeU1]" for the first layer's
      // diameter at the centre, "[MainSizeU21]" for the third layer's, "[MainPieceU12]" for
      // the third layer's count there.
      const std::string size = (l == 0 ? "" : std::to_string(l)) + n + "]";
      const std::string piece = n + std::to_string(l) + "]";
      c.Optional("[MainSizeU" + size, GirderMainBarLabel(p, false, l, "径"), s.MainSizeUL[l][p],
                 EPlausible::SectionSize);
      c.Optional("[MainSizeD" + size, GirderMainBarLabel(p, true, l, "径"), s.MainSizeDL[l][p],
                 EPlausible::SectionSize);
      c.Need("[MainPieceU" + piece, GirderMainBarLabel(p, false, l, "本数"), s.MainPieceU[p][l],
             EPlausible::BarCount);
      c.Need("[MainPieceD" + piece, GirderMainBarLabel(p, true, l, "本数"), s.MainPieceD[p][l],
             EPlausible::BarCount);
    }
    c.Optional("[STPSize" + n + "]", at + "あばら筋 径", s.STPSize[p], EPlausible::SectionSize);
    c.Pitch("[STPPitch" + n + "]", at + "あばら筋 ピッチ", s.STPPitch[p], s.STPSize[p]);
    c.Optional("[STPSubSize" + n + "]", at + "中子筋 径", s.STPSubSize[p],
               EPlausible::SectionSize);
    c.Pitch("[STPSubPitch" + n + "]", at + "中子筋 ピッチ", s.STPSubPitch[p],
            s.STPSubSize[p]);
    c.Need("[STPSubPiece" + n + "]", at + "中子筋 本数", s.STPSubPiece[p],
           EPlausible::BarCount);
    c.Optional("[BerrySize" + n + "]", at + "腹筋 径", s.BerrySize[p], EPlausible::SectionSize);
    c.Need("[BerryPiece" + n + "]", at + "腹筋 本数", s.BerryPiece[p], EPlausible::BarCount);
    c.Optional("[BerryFSize" + n + "]", at + "幅止め筋 径", s.BerryFSize[p],
               EPlausible::SectionSize);
    c.Pitch("[BerryFPitch" + n + "]", at + "幅止め筋 ピッチ", s.BerryFPitch[p],
            s.BerryFSize[p]);
  }
}

void CheckSection(CFieldCheck& c, const CPartWallRecord& s) {
  c.Need("[Thickness]", "壁厚", s.Thickness, EPlausible::SectionSize);
  char name[40];
  for (int a = 0; a < 2; ++a)
    for (int b = 0; b < 2; ++b) {
      const std::int32_t* layer = s.VerHorType[a][b];
      const std::string at = WallLayerLabel(a, b);
      std::snprintf(name, sizeof name, "[VerHorType%d%dSize0]", a, b);
      c.Optional(name, at + "径", layer[0], EPlausible::SectionSize);
      std::snprintf(name, sizeof name, "[VerHorType%d%dSize1]", a, b);
      c.Optional(name, at + "径(2)", layer[1], EPlausible::SectionSize);
      std::snprintf(name, sizeof name, "[VerHorType%d%dPitch]", a, b);
      c.Pitch(name, at + "ピッチ", layer[2], std::max(layer[0], layer[1]));
    }
  for (int v = 0; v < 2; ++v)
    for (int i = 0; i < 4; ++i) {
      const std::int32_t* top = v == 1 ? s.TopVertical[i] : s.TopHorizon[i];
      const std::string at = WallTopLabel(v, i);
      // The size and pitch of vertical entries 1..3 are stored as "[TopVertica<n>...]".
      const char* word = v == 0 ? "TopHorizon" : i == 0 ? "TopVertical" : "TopVertica";
      std::snprintf(name, sizeof name, "[%s%dSize]", word, i);
      c.Optional(name, at + "径", top[0], EPlausible::SectionSize);
      std::snprintf(name, sizeof name, "[%s%dPitch]", word, i);
      c.Pitch(name, at + "ピッチ", top[1], top[0]);
      std::snprintf(name, sizeof name, "[%s%dLength]", v == 0 ? "TopHorizon" : "TopVertical", i);
      c.Need(name, at + "固定", top[3], EPlausible::Clearance);
    }
  // Opening bars: the editor's (set 0) and the additional ones (set 1), by kind and by opening
  // size below or from the split.
  // 全範囲 (or no split the engine knows) lays the bars below the split for every opening:
  // the 以上 bars are laid only for a split of 1,000, 1,500 or 2,000 mm.
  const int ranges = WallForceSplitUsed(s.ForceTypeIndex) ? 2 : 1;
  for (int set = 0; set < 2; ++set)
    for (int kind = 0; kind < 3; ++kind)
      for (int range = 0; range < ranges; ++range) {
        const std::int32_t* force = s.Force[set * 6 + kind * 2 + range];
        std::snprintf(name, sizeof name, "[Force%d%d%dSize]", set, kind, range);
        c.Optional(name, WallForceBarLabel(set, kind, range, "径"), force[0],
                   EPlausible::SectionSize);
        std::snprintf(name, sizeof name, "[Force%d%d%dPiece]", set, kind, range);
        c.Need(name, WallForceBarLabel(set, kind, range, "本数"), force[1], EPlausible::BarCount);
      }
  c.Optional("[RestFSizeH1]", "開口部(かぶせ) 横 径", s.RestFSizeH1, EPlausible::SectionSize);
  c.Optional("[RestFSizeH2]", "開口部(かぶせ) 横 径(2)", s.RestFSizeH2, EPlausible::SectionSize);
  c.Pitch("[RestFPitchH]", "開口部(かぶせ) 横 ピッチ", s.RestFPitchH,
          std::max(s.RestFSizeH1, s.RestFSizeH2));
  c.Optional("[RestFSizeV1]", "開口部(かぶせ) 縦 径", s.RestFSizeV1, EPlausible::SectionSize);
  c.Optional("[RestFSizeV2]", "開口部(かぶせ) 縦 径(2)", s.RestFSizeV2, EPlausible::SectionSize);
  c.Pitch("[RestFPitchV]", "開口部(かぶせ) 縦 ピッチ", s.RestFPitchV,
          std::max(s.RestFSizeV1, s.RestFSizeV2));
  c.Need("[RestFLength]", "開口部(かぶせ) 呑込", s.RestFLength, EPlausible::Clearance);
  c.Optional("[RSize]", "巾止 径", s.RSize, EPlausible::SectionSize);
  c.Pitch("[RHPitch]", "巾止 横 ピッチ", s.RHPitch, s.RSize);
  c.Pitch("[RVPitch]", "巾止 縦 ピッチ", s.RVPitch, s.RSize);
  // The wall program lays width ties wherever both their pitches are given, and a tie needs a
  // diameter; none are laid with a pitch of 0.
  if (LaysSecondLayer(s.SW) && s.RSize == 0 && s.RHPitch != 0 && s.RVPitch != 0) {
    const std::string across = c.NameOf("[RHPitch]", "巾止 横 ピッチ");
    const std::string up = c.NameOf("[RVPitch]", "巾止 縦 ピッチ");
    c.Refuse("[RSize]", "巾止 径", [&](const std::string& field) {
      // The particles follow their words without a blank, so that a broken line never begins
      // with one ("で巾止めを…", "にしてください").
      return field + " 0: " + across + " " + std::to_string(s.RHPitch) + "、" + up + " " +
             std::to_string(s.RVPitch) + "で巾止めを配筋するため、径を入力してください。\n" +
             "巾止めを入れない場合は、" + across + "と" + up + "を0にしてください。";
    });
  }
}

template <class Section>
CFieldFault SectionFault(const Section& s, EFieldNames names,
                         const std::vector<std::string>* scope = nullptr,
                         const CFieldsShownAs* shownAs = nullptr) {
  CFieldCheck c(names, scope, shownAs);
  CheckSection(c, s);
  return c.Fault();
}

}  // namespace

std::string CheckFootingSection(const CPartBaseRecord& s, EFieldNames names) {
  return SectionFault(s, names).Why;
}
std::string CheckSlabSection(const CPartSlabRecord& s, EFieldNames names) {
  return SectionFault(s, names).Why;
}
std::string CheckColumnSection(const CPartChainRecord& s, EFieldNames names,
                               const CFieldsShownAs& shownAs) {
  return SectionFault(s, names, nullptr, &shownAs).Why;
}
const CFieldsShownAs& ColumnSectionTypedIn() {
  static const CFieldsShownAs kTypedIn = {{"B'", "B"},
                                          {"D'", "D"},
                                          {"主筋 B 径", "主筋 D 径"},
                                          {"主筋 B' 径", "主筋 D 径"},
                                          {"主筋 D' 径", "主筋 D 径"},
                                          {"主筋 B' 本数", "主筋 B 本数"},
                                          {"主筋 D' 本数", "主筋 D 本数"},
                                          {"基礎梁内 主筋 B 径", "基礎梁内 主筋 径"},
                                          {"基礎梁内 主筋 D 径", "基礎梁内 主筋 径"},
                                          {"基礎梁内 主筋 B' 径", "基礎梁内 主筋 径"},
                                          {"基礎梁内 主筋 D' 径", "基礎梁内 主筋 径"}};
  return kTypedIn;
}
std::string CheckGirderSection(const CPartGirderRecord& s, EFieldNames names) {
  return SectionFault(s, names).Why;
}
std::string CheckWallSection(const CPartWallRecord& s, EFieldNames names) {
  return SectionFault(s, names).Why;
}

CFieldFault CheckSectionFields(const CPartBaseRecord& s, const std::vector<std::string>& labels,
                               const CFieldsShownAs& shownAs) {
  return SectionFault(s, EFieldNames::Labels, &labels, &shownAs);
}
CFieldFault CheckSectionFields(const CPartSlabRecord& s, const std::vector<std::string>& labels,
                               const CFieldsShownAs& shownAs) {
  return SectionFault(s, EFieldNames::Labels, &labels, &shownAs);
}
CFieldFault CheckSectionFields(const CPartChainRecord& s, const std::vector<std::string>& labels,
                               const CFieldsShownAs& shownAs) {
  return SectionFault(s, EFieldNames::Labels, &labels, &shownAs);
}
CFieldFault CheckSectionFields(const CPartGirderRecord& s, const std::vector<std::string>& labels,
                               const CFieldsShownAs& shownAs) {
  return SectionFault(s, EFieldNames::Labels, &labels, &shownAs);
}
CFieldFault CheckSectionFields(const CPartWallRecord& s, const std::vector<std::string>& labels,
                               const CFieldsShownAs& shownAs) {
  return SectionFault(s, EFieldNames::Labels, &labels, &shownAs);
}

std::string FootingDetailLabel(int group, int side, const std::string& value) {
  return FootingDetailName(group, side) + value;
}

std::vector<std::string> FootingDetailLabels(int group, int side) {
  std::vector<std::string> labels;
  for (const char* second : {"", "(2)"})
    for (const char* value : {"開始位置", "終了位置", "Ｄ", "本", "＠"})
      labels.push_back(FootingDetailLabel(group, side, std::string(value) + second));
  return labels;
}

std::string FootingAnchorLabel(int kind, bool length) {
  static const char* const kAnchorKind[3] = {"定着 標準 ", "定着 部分 ", "袴筋 端部 "};
  return std::string(kAnchorKind[kind]) + (length ? "長さ" : "倍数");
}

std::string WallMainBarLabel(int direction, int face, const std::string& value) {
  return WallLayerLabel(direction, face) + value;
}

std::string WallTopBarLabel(bool vertical, int group, const std::string& value) {
  return WallTopLabel(vertical ? 1 : 0, group) + value;
}

std::string GirderMainBarLabel(int position, bool bottom, int layer, const std::string& value) {
  static const char* const kLayer[3] = {"", "二段 ", "三段 "};
  return GirderPlaceLabel(position) + (bottom ? "下端筋 " : "上端筋 ") + kLayer[layer] + value;
}

std::string WallForceBarLabel(int set, int kind, int range, const std::string& value) {
  static const char* const kForceSet[2] = {"開口補強筋", "追加補強筋"};
  static const char* const kForceKind[3] = {"縦補強", "横補強", "斜補強"};
  static const char* const kForceRange[2] = {"未満", "以上"};
  return std::string(kForceSet[set]) + " " + kForceKind[kind] + " " + kForceRange[range] + " " +
         value;
}

namespace {

// The pitch fields the section's check notes as laying no bar (CFieldCheck::NotLaid).
template <class Section>
std::vector<std::string> BarsNotLaid(const Section& s, EFieldNames names) {
  CFieldCheck c(names);
  CheckSection(c, s);
  return c.NotLaid();
}

std::string Joined(const std::vector<std::string>& fields, const char* separator) {
  std::string text;
  for (const std::string& f : fields) text += (text.empty() ? "" : separator) + f;
  return text;
}

}  // namespace

std::vector<std::string> FootingBarsNotLaid(const CPartBaseRecord& s, EFieldNames names) {
  return BarsNotLaid(s, names);
}
std::vector<std::string> WallBarsNotLaid(const CPartWallRecord& s, EFieldNames names) {
  return BarsNotLaid(s, names);
}

std::string BarsNotLaidNote(const std::vector<std::string>& pitchFields) {
  return "ピッチが 0 のため、次の鉄筋は配筋されません。\n" + Joined(pitchFields, "\n");
}

std::string BarsNotLaidLogText(const std::vector<std::string>& pitchFields) {
  if (pitchFields.empty()) return {};
  return "（ピッチ 0 で配筋なし: " + Joined(pitchFields, ", ") + "）";
}
