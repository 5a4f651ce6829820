#include "members/wall/wallcheck.h"

#include <cstdio>
#include <string>
#include <type_traits>

#include "common/rebar/membercheck.h"
#include "common/rebar/plausible.h"
#include "members/wall/wallbartables.h"
#include "members/wall/wallregister.h"

namespace {

// Collects the first fault; later checks are passed over once one failed. A field is named by
// a text or by a callable giving it, called only for a value that fails: every wall of a batch
// is checked, and nearly all of them pass.
class CWallFieldCheck {
 public:
  template <class Name>
  void Need(const Name& field, double value, EPlausible kind, int control = 0) {
    if (Failed() || IsPlausible(value, kind)) return;
    Take(CheckPlausible(FieldNameOf(field), value, kind), control);
  }
  // A value that may stay 0 (not used).
  template <class Name>
  void Optional(const Name& field, double value, EPlausible kind, int control = 0) {
    if (value != 0) Need(field, value, kind, control);
  }
  template <class Name>
  void Within(const Name& field, double value, std::int64_t minimum, std::int64_t maximum,
              int control = 0) {
    if (Failed() ||
        (value >= static_cast<double>(minimum) && value <= static_cast<double>(maximum)))
      return;
    Take(CheckWithin(FieldNameOf(field), value, minimum, maximum), control);
  }
  void Take(const std::string& why, int control) {
    if (m_fault.Why.empty() && !why.empty()) m_fault = CWallFault{why, control};
  }
  bool Failed() const { return !m_fault.Why.empty(); }
  const CWallFault& Fault() const { return m_fault; }

 private:
  CWallFault m_fault;
};

// A registration value the dialog edits in one field.
struct CWallRegField {
  int Control;
  const char* Column;
  const char* Label;
  std::int32_t CSingleWallRecord::*Member;
  EPlausible Kind;
  bool Optional;
};

const CWallRegField kRegFields[] = {
    {1008, "[Multiple]", "倍数", &CSingleWallRecord::Multiple, EPlausible::Count, false},
    {1016, "[UpperThickness]", "上部構造の厚さ", &CSingleWallRecord::UpperThickness,
     EPlausible::SectionSize, true},
    {1017, "[UpperLevel]", "上部構造のレベル", &CSingleWallRecord::UpperLevel,
     EPlausible::Offset, false},
    {1018, "[Height]", "階高", &CSingleWallRecord::Height, EPlausible::Length, false},
    {1020, "[LowerThickness]", "下部構造の厚さ", &CSingleWallRecord::LowerThickness,
     EPlausible::SectionSize, true},
    {1026, "[LowerLevel]", "下部構造のレベル", &CSingleWallRecord::LowerLevel,
     EPlausible::Offset, false},
    {1029, "[SpanLength]", "スパン", &CSingleWallRecord::SpanLength, EPlausible::Length, false},
};

void CheckRegField(CWallFieldCheck& c, const CWallRegField& f, const CSingleWallRecord& wall,
                   EWallNames names) {
  const char* name = names == EWallNames::Column ? f.Column : f.Label;
  if (f.Optional)
    c.Optional(name, wall.*f.Member, f.Kind, f.Control);
  else
    c.Need(name, wall.*f.Member, f.Kind, f.Control);
}

// The anchorage lists: top and bottom offer five kinds, left and right four.
struct CWallAnchorage {
  int Control;
  const char* Column;
  const char* Label;
  std::int32_t CSingleWallRecord::*Member;
  int Kinds;
};

const CWallAnchorage kAnchorages[] = {
    {1009, "[UpperEstTypeIndex]", "上部定着基準", &CSingleWallRecord::UpperEstTypeIndex, 5},
    {1010, "[LowerEstTypeIndex]", "下部定着基準", &CSingleWallRecord::LowerEstTypeIndex, 5},
    {1012, "[LeftEstTypeIndex]", "左定着基準", &CSingleWallRecord::LeftEstTypeIndex, 4},
    {1013, "[RightEstTypeIndex]", "右定着基準", &CSingleWallRecord::RightEstTypeIndex, 4},
};

// The bars a pitch lays over a length (both ends included).
std::int64_t BarsAtPitch(std::int64_t length, std::int64_t pitch) {
  return (length < 0 ? 0 : length) / pitch + 1;
}

std::string TooManyBars(const std::string& field, std::int64_t pitch, std::int64_t length,
                        std::int64_t bars) {
  return field + " " + std::to_string(pitch) + ": " + GroupedNumber(length) + " mm を " +
         std::to_string(pitch) + " mm ピッチで配筋すると " + GroupedNumber(bars) +
         " 本になり、上限の " + GroupedNumber(CWallBarTables::kBars) + " 本を超えます";
}

// The pitch field of main-bar group g (0 vertical outer, 1 vertical inner, 2 horizontal outer,
// 3 horizontal inner) as the section editor labels it: "横筋 外 ピッチ".
std::string LayerPitchLabel(int g) { return WallMainBarLabel(g / 2, g % 2, "ピッチ"); }

}  // namespace

CWallOpeningNames WallOpeningNames(int index, EWallNames names) {
  const std::string n = std::to_string(index + 1);
  if (names == EWallNames::Column)
    return {"[Width](" + n + ")", "[Height](" + n + ")", "[Horiz](" + n + ")",
            "[Vert](" + n + ")", "[Type](" + n + ")"};
  const std::string o = "開口" + n + " ";
  return {o + "開口幅", o + "開口高", o + "水平位置", o + "垂直位置", o + "モード"};
}

std::string CheckWallOpening(const CWallOpeningEntry& o, std::int64_t span,
                             std::int64_t clearHeight, const CWallOpeningNames& names) {
  CWallFieldCheck c;
  c.Need(names.Width, o.Width, EPlausible::Clearance);
  c.Need(names.Height, o.Height, EPlausible::Clearance);
  c.Need(names.Horiz, o.Horiz, EPlausible::Clearance);
  c.Need(names.Vert, o.Vert, EPlausible::Clearance);
  c.Within(names.Type, o.Type, 0, 1);
  if (span > 0)
    c.Within([&] { return names.Horiz + "＋" + names.Width; },
             static_cast<double>(o.Horiz) + o.Width, 0, span);
  if (clearHeight > 0 && o.Type == 0)
    c.Within([&] { return names.Vert + "＋" + names.Height; },
             static_cast<double>(o.Vert) + o.Height, 0, clearHeight);
  // A storey-high opening runs from its lower edge to the storey above: that edge must lie
  // within the wall, or its bars run up past the storey.
  if (clearHeight > 0 && o.Type == 1) c.Within(names.Vert, o.Vert, 0, clearHeight);
  return c.Fault().Why;
}

std::int64_t WallClearHeight(const CSingleWallRecord& w) {
  return static_cast<std::int64_t>(w.Height) + w.UpperLevel - w.UpperThickness - w.LowerLevel;
}

CWallFault CheckWallDetail(const CWallDetailEntry& d, EWallNames names, int end) {
  CWallFieldCheck c;
  auto name = [&](const char* column, const char* label) {
    if (names == EWallNames::Column) return "[Detail" + std::to_string(end) + column + "]";
    const std::string side =
        end == 0 ? "左定着基準の詳細設定 " : end == 1 ? "右定着基準の詳細設定 " : "";
    return side + label;
  };
  c.Optional([&] { return name("Thickness", "側方の幅"); }, d.Thickness, EPlausible::SectionSize,
             1040);
  c.Optional([&] { return name("Size", "径"); }, d.Size, EPlausible::SectionSize, 1042);
  c.Need([&] { return name("Piece", "本数"); }, d.Piece, EPlausible::BarCount, 1041);
  c.Need([&] { return name("Pitch", "ピッチ"); }, d.Pitch, EPlausible::Pitch, 1043);
  // The bars stand in pairs, one on each face, the pairs a pitch apart: from a second pair on,
  // a pitch below the diameter (0 among them) stands one pair in the other.
  if (!c.Failed() && d.Piece > 2 && !IsLayablePitch(d.Pitch, d.Size, false))
    c.Take(PitchBelowBarText(name("Pitch", "ピッチ"), d.Pitch, d.Size), 1043);
  return c.Fault();
}

CWallFault CheckWallRegistration(const CSingleWallRecord& w, EWallNames names) {
  const bool columns = names == EWallNames::Column;
  CWallFieldCheck c;
  c.Within(columns ? "[Floor]" : "階層", w.Floor, kWallLowestFloor, kWallHighestFloor, 1003);
  for (const CWallRegField& f : kRegFields) CheckRegField(c, f, w, names);
  c.Need(columns ? "内法高さ（[Height]+[UpperLevel]-[UpperThickness]-[LowerLevel]）"
                 : "内法高さ（階高＋上部構造のレベル－上部構造の厚さ－下部構造のレベル）",
         static_cast<double>(WallClearHeight(w)), EPlausible::Length, 1018);
  for (const CWallAnchorage& a : kAnchorages)
    c.Within(columns ? a.Column : a.Label, w.*a.Member, 0, a.Kinds - 1, a.Control);
  for (int end = 0; end < 2; ++end)
    c.Take(CheckWallDetail(w.Detail[end], names, end).Why, end == 0 ? 1028 : 1030);
  c.Within(columns ? "[OpenCount]" : "開口数", w.OpenCount, 0, kWallOpenings, 1021);
  // An opening is checked first without its names (what fails does not depend on them); only
  // one that fails is checked again to be named.
  if (!c.Failed())
    for (int i = 0; i < w.OpenCount; ++i)
      if (!CheckWallOpening(w.Openings[i], w.SpanLength, WallClearHeight(w), {}).empty())
        c.Take(CheckWallOpening(w.Openings[i], w.SpanLength, WallClearHeight(w),
                                WallOpeningNames(i, names)),
               1021);
  return c.Fault();
}

std::string CheckWallField(const CSingleWallRecord& wall, int controlId) {
  CWallFieldCheck c;
  for (const CWallRegField& f : kRegFields)
    if (f.Control == controlId) CheckRegField(c, f, wall, EWallNames::Label);
  return c.Fault().Why;
}

std::string CheckWallPitches(const CSingleWallRecord& wall, const CPartWallRecord& s) {
  const std::int64_t span = wall.SpanLength, clear = WallClearHeight(wall);
  // The column is named only for a pitch that fails: the check runs for every wall.
  auto check = [&](auto&& field, std::int64_t pitch, std::int64_t length) -> std::string {
    if (pitch <= 0) return {};
    const std::int64_t bars = BarsAtPitch(length, pitch);
    return bars > CWallBarTables::kBars ? TooManyBars(field(), pitch, length, bars)
                                        : std::string();
  };
  for (int g = 0; g < 4; ++g)
    if (std::string why = check([g] { return LayerPitchLabel(g); },
                                s.VerHorType[g / 2][g % 2][2], g < 2 ? span : clear);
        !why.empty())
      return why;
  for (int i = 0; i < 4; ++i) {
    if (std::string why =
            check([i] { return WallTopBarLabel(true, i, "ピッチ"); }, s.TopVertical[i][1], span);
        !why.empty())
      return why;
    if (std::string why =
            check([i] { return WallTopBarLabel(false, i, "ピッチ"); }, s.TopHorizon[i][1], clear);
        !why.empty())
      return why;
  }
  return {};
}

std::string CheckWallInput(const CSingleWallRecord& wall, const CPartWallRecord& section) {
  return CheckWallInput(wall, section, CheckWallSection(section, EFieldNames::Labels));
}

std::string CheckWallInput(const CSingleWallRecord& wall, const CPartWallRecord& section,
                           const std::string& sectionFault) {
  std::string why = CheckWallRegistration(wall, EWallNames::Label).Why;
  if (why.empty()) why = sectionFault;
  if (why.empty()) why = CheckWallPitches(wall, section);
  return why;
}

std::string FullWallList(const CWallBarTables& t) {
  const std::string limit = GroupedNumber(CWallBarTables::kBars);
  auto full = [&](const std::string& list, const std::string& fields) {
    return list + "の本数が上限の " + limit + " 本に達しました（" + fields + " を見直してください）";
  };
  static const char* const kLayers[4] = {"縦筋（外）", "縦筋（内）", "横筋（外）", "横筋（内）"};
  for (int g = 0; g < CWallBarTables::kGroups; ++g) {
    if (t.MainCount[g] >= CWallBarTables::kBars)
      return full(kLayers[g], LayerPitchLabel(g) + "、スパン、階高");
    if (t.TopCount[g] >= CWallBarTables::kBars)
      return full(std::string("トップ筋の") + kLayers[g],
                  g < 2 ? "トップ筋 縦筋 の各ピッチ" : "トップ筋 横筋 の各ピッチ");
  }
  if (t.OpeningCount >= CWallBarTables::kOpeningBarLimit)
    return "補強筋の本数が上限の " + GroupedNumber(CWallBarTables::kOpeningBarLimit) +
           " 本に達しました（開口補強筋と追加補強筋の本数 を見直してください）";
  if (t.WidthStopCount >= CWallBarTables::kBars)
    return full("幅止め筋", "巾止 横 ピッチ、巾止 縦 ピッチ");
  if (t.CapCount >= CWallBarTables::kBars)
    return full("開口端部の補強筋", "開口部(かぶせ) 横 ピッチ、開口部(かぶせ) 縦 ピッチ");
  for (int z = 0; z < 2; ++z)
    if (t.EndCount[z] >= CWallBarTables::kBars) {
      const std::string detail = z == 0 ? "左定着基準の詳細設定 " : "右定着基準の詳細設定 ";
      return full(z == 0 ? "左端部の補強筋" : "右端部の補強筋",
                  detail + "本数、" + detail + "ピッチ");
    }
  return {};
}
