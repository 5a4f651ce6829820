/*
 * Describes the overall, column, footing, wall and slab settings tables as lists of editable
 * fields, and loads, checks and saves the one row of each that counts. SpecTables builds the
 * descriptions once; the two find functions look one up by program or by table name, and the other
 * functions take it from there. Values travel as doubles matched by position alone, so a field's
 * place in its list has to be its column's place in the recordset. SaveSpecRow tests no ranges
 * itself: a caller that wants them kept calls CheckSpecValues or NegativeSpecValue first.
 */
#include "common/db/methodspectables.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "common/db/database.h"
#include "common/db/dbexception.h"
#include "common/db/locations.h"
#include "common/db/settingsdefaults.h"
#include "common/db/takeoffsettings.h"
#include "common/platform/files.h"
#include "common/platform/text.h"

namespace rbsettings {
namespace {

// Four columns per row of the overall method: grade class and concrete strength.
constexpr const char* kGradeConcrete[4] = {"SD345以下・Fc21以上", "SD345以下・Fc21未満",
                                           "SD390以上・Fc21以上", "SD390以上・Fc21未満"};

// Labels live as long as the program: the table is built once.
const char* Keep(const std::string& text) {
  // Fields hold bare char pointers, so the texts built at run time need an owner. Each string has
  // its own allocation because a growing vector of plain strings would move them, and a short
  // string's characters lie inside the string object. Only the table builders call this, within
  // the one-time set-up of SpecTables.
  static std::vector<std::unique_ptr<std::string>> kept;
  kept.push_back(std::make_unique<std::string>(text));
  return kept.back()->c_str();
}

// A field in multiples of the bar diameter, from 0 to 99.
CSpecField Multiple(const char* column, const char* label) {
  return {column, label, "d", 0, 99};
}

CSpecTable OverallTable() {
  // False for lastRowCounts: the first row of this table is the one that counts, while the other
  // four tables take the last, as LoadLastRow does in membermethods.cpp.
  CSpecTable t{"OverallSpecs", kSettingOverallSpec, "[MethodAll]", false, {}, nullptr};
  t.fields.push_back({"[Upper270]", "Fc27以上で定着長・継手長を5d減ずる", "", 0, 1,
                      {"減じない", "減ずる"}});
  const char* rows[3] = {"定着長 L1", "定着長 L2", "定着長 L3（小梁下端筋）"};
  // The column name is the row from 1, a zero and the grade class: r = 1, c = 2 gives "[EstL202]",
  // labelled L2 for SD390 and above with Fc21 and above.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c)
      t.fields.push_back(Multiple(Keep("[EstL" + std::to_string(r + 1) + "0" + std::to_string(c) + "]"),
                                  Keep(std::string(rows[r]) + "（" + kGradeConcrete[c] + "）")));
  // Here the grade class comes before the hook case, and the class is the outer loop: c = 2, h = 1
  // gives "[EstL421]", the L2h of the third class.
  for (int c = 0; c < 4; ++c)
    for (int h = 0; h < 2; ++h)
      t.fields.push_back(Multiple(
          Keep("[EstL4" + std::to_string(c) + std::to_string(h) + "]"),
          Keep(std::string(h == 0 ? "フック付き定着長 L1h" : "フック付き定着長 L2h") + "（" +
               kGradeConcrete[c] + "）")));
  for (int c = 0; c < 4; ++c)
    t.fields.push_back(Multiple(Keep("[S10" + std::to_string(c) + "]"),
                                Keep(std::string("重ね継手長（") + kGradeConcrete[c] + "）")));
  const char* hooks[3] = {"180°", "135°", "90°"};
  // The bar size group is the outer loop and the hook angle the inner one: s = 1, h = 2 gives
  // "[Rem1902]", the 90° hook of D19 and above.
  for (int s = 0; s < 2; ++s)
    for (int h = 0; h < 3; ++h)
      t.fields.push_back(Multiple(
          Keep(std::string(s == 0 ? "[Rem160" : "[Rem190") + std::to_string(h) + "]"),
          Keep(std::string("フック余長 ") + hooks[h] + (s == 0 ? "（D16以下）" : "（D19以上）"))));
  return t;
}

CSpecTable ColumnTable() {
  CSpecTable t{"ColumnSpecs", kSettingColumnMethod, "[MethodChain]", true, {}, nullptr};
  // The order is that of CCtrlDBChainMethod::DoFieldExchange. Where a field lists choices, the
  // stored value is the position in the list, so the maximum is one less than their number: 0 to 2
  // for D13, D16 and D19. The trailing 1 on "[PanelPicth]" and "[SpiralEnd]", the two Double
  // columns, is their number of decimals.
  t.fields = {
      {"[UpperJointIndex]", "柱頭継手の区分", "", 0, 9},
      {"[UpperJointLength]", "柱頭継手の位置", "mm", 0, 9999},
      {"[UnderJointLength]", "主筋継手の位置（床から）", "mm", 0, 9999},
      {"[PanelPicth]", "パネルゾーン帯筋のピッチ（一般部ピッチの倍率）", "倍", 0, 9.9, {}, 1},
      {"[ForceTypeIndex]", "テーパー筋", "", 0, 1, {"設けない", "設ける"}},
      {"[ForceTypeLimitIndex]", "テーパー筋の上限径", "", 0, 2, {"D13", "D16", "D19"}},
      {"[StickIndex]", "差し筋の区分", "", 0, 9},
      {"[HookRemain]", "柱頭フック・フック付き定着の余長", "d", 0, 99},
      {"[AnchorLengthD]", "主筋の定着長", "d", 0, 99},
      {"[AnchorLengthM]", "主筋の定着長（最小）", "mm", 0, 9999},
      {"[UnderLimitIndex]", "継手位置の決め方", "", 0, 1, {"内法高さの1/2", "固定長さ"}},
      {"[UnderLimitLength]", "継手位置の固定長さ", "mm", 0, 9999},
      {"[UnderLimitRemain]", "継手位置の余長", "mm", 0, 9999},
      {"[UpperIndex]", "柱頭の区分", "", 0, 9},
      {"[UnderIndex]", "柱脚の区分", "", 0, 9},
      {"[UpperRemain]", "立上り階の柱脚延長（最小）", "d", 0, 99},
      {"[UnderRemain]", "上階梁への定着（梁成に加える長さ）", "d", 0, 99},
      {"[StdSpace]", "柱のかぶり", "mm", 0, 999},
      {"[UpperSpace]", "柱頭のかぶり", "mm", 0, 999},
      {"[LowerSpace]", "柱脚のかぶり", "mm", 0, 999},
      {"[MainHookIndex]", "主筋フックの区分", "", 0, 9},
      {"[SpiralEnd]", "スパイラル端部の巻き数", "回", 0, 9, {}, 1},
      {"[SpiralJointD]", "スパイラルの重ね継手長", "d", 0, 99},
      {"[SpiralJointLength]", "スパイラルの重ね継手長（最小）", "mm", 0, 9999},
  };
  return t;
}

CSpecTable WallTable() {
  // The fields follow kWallMethodColumns position by position. Those that allow -1 have an empty
  // unit, which keeps NegativeSpecValue from rejecting them.
  CSpecTable t{"PanelSpecs", kSettingWallMethod, "[MethodWall]", true, {}, nullptr};
  // The index columns choose a row of the overall method's anchorage or lap table; -1 leaves
  // the wall's own multiple (35d or 40d, as the label says).
  t.fields = {
      {"[VertEstIndex]", "縦筋・トップ筋の定着長の区分（-1：35d）", "", -1, 2},
      {"[HorizEstIndex]", "横筋の定着長の区分（-1：35d）", "", -1, 2},
      {"[UpperVertJointIndex]", "継手・開口差し筋の重ね継手長の区分（-1：40d）", "", -1, 3},
      {"[VertForceIndex]", "開口補強筋（縦）の定着長の区分（-1：40d）", "", -1, 2},
      {"[HorizForceIndex]", "開口補強筋（横）の定着長の区分（-1：40d）", "", -1, 2},
      {"[DiaForceIndex]", "開口補強筋（斜）の定着長の区分（-1：40d）", "", -1, 2},
      {"[DiaForceLimitLength]", "開口補強筋（斜）の長さ", "mm", 0, 9999},
      {"[VertJointL1Index]", "差し筋の隣接部材側の長さの区分（-1：35d）", "", -1, 2},
      {"[VertJointS1Index]", "差し筋の壁側の長さの区分（-1：40d）", "", -1, 3},
      {"[InnerSpace]", "壁の内側のかぶり", "mm", 0, 999},
      {"[OuterSpace]", "壁の外側のかぶり", "mm", 0, 999},
      {"[BaseStdUpperInnerEstIndex]", "地下壁：上端の定着長の区分（内側）", "", -1, 3},
      {"[BaseStdUpperOuterEstIndex]", "地下壁：上端の定着長の区分（外側）", "", -1, 3},
      {"[BaseHorizEstIndex]", "地下壁：横筋の定着長の区分", "", -1, 3},
      {"[BaseHozSideTypeIndex]", "地下壁：横筋端部のタイプ", "", 0, 9},
      {"[BaseVertUnderTypeIndex]", "地下壁：縦筋下端のタイプ", "", 0, 9},
      {"[BaseHorzSideLength]", "地下壁：横筋端部の長さ", "mm", 0, 9999},
      {"[BaseVertSideLength]", "地下壁：縦筋端部の長さ", "mm", 0, 9999},
      {"[BaseUpAnchorD]", "縦筋上端の余長（最小）", "d", 0, 99},
      {"[BaseUpAnchorLength]", "縦筋上端の余長（加算）", "mm", 0, 9999},
      {"[BaseUnderAnchorD]", "地下壁差し筋の足元の長さ", "d", 0, 99},
      {"[BaseUnderAnchorLength]", "地下壁差し筋の足元の長さ（加算）", "mm", 0, 9999},
      {"[BaseStdInnerTypePos]", "断面タイプ1の内側の筋", "", 0, 1, {"一般の筋", "地下壁の筋"}},
      {"[BaseStdOuterTypePos]", "断面タイプ1の外側の筋", "", 0, 1, {"一般の筋", "地下壁の筋"}},
      {"[BaseInnerSpace]", "地下壁の内側のかぶり", "mm", 0, 999},
      {"[BaseOuterSpace]", "地下壁の外側のかぶり", "mm", 0, 999},
  };
  return t;
}

CSpecTable FootingTable() {
  CSpecTable t{"FootingSpecs", kSettingFootingMethod, "[MethodBase]", true, {}, nullptr};
  // The order is that of CCtrlDBBaseMethod::DoFieldExchange.
  t.fields = {
      {"[ProcessType]", "はかま筋の加工タイプ", "", 0, 4,
       {"タイプ０", "タイプ１", "タイプ２", "タイプ３", "タイプ４"}},
      {"[SkirtAnchorLengthD]", "はかま筋の定着長", "d", 0, 99},
      {"[SkirtAnchorLengthM]", "はかま筋の定着長（加算）", "mm", 0, 9999},
      {"[BaseSideJoint]", "ベース筋側面の継手長", "d", 0, 99},
      {"[SkirtSideJoint]", "はかま組立筋の継手脚長", "d", 0, 99},
      {"[UpperSpace]", "はかま筋上部のかぶり", "mm", 0, 999},
      {"[SideSpace]", "基礎側面のかぶり", "mm", 0, 999},
      {"[UnderSpace]", "はかま筋下部のかぶり", "mm", 0, 999},
  };
  return t;
}

// "[MethodSlab]": the foundation-slab values first (sections of type 1), then the others. An
// anchorage index of -1 takes the slab program's fixed multiple (35d; 25d for the lower anchorage
// of shoulder and reinforcement bars).
CSpecTable SlabTable() {
  CSpecTable t{"DeckSpecs", kSettingSlabMethod, "[MethodSlab]", true, {}, nullptr};
  const std::vector<const char*> allocation = {"1/4", "1/3", "1/5", "長さ指定"};
  // These helpers append fields for one half of the table. The prefix goes inside the bracket:
  // "Base" gives "[BaseShortAssIndex]", an empty one "[ShortAssIndex]". Names and labels are put
  // together here, so they go through Keep.
  auto group = [&](const char* prefix, const char* what) {
    const std::string p = prefix, w = what;
    t.fields.push_back({Keep("[" + p + "ShortAssIndex]"), Keep(w + "短辺方向の柱列帯の幅"), "", 0,
                        3, allocation});
    t.fields.push_back({Keep("[" + p + "LongAssIndex]"), Keep(w + "長辺方向の柱列帯の幅"), "", 0,
                        3, allocation});
    t.fields.push_back({Keep("[" + p + "ShortAssLength]"), Keep(w + "短辺方向の柱列帯の長さ"),
                        "mm", 0, 99999});
    t.fields.push_back({Keep("[" + p + "LongAssLength]"), Keep(w + "長辺方向の柱列帯の長さ"),
                        "mm", 0, 99999});
  };
  // Kept apart from `group` because the two halves hold these blocks in a different order.
  auto joints = [&](const char* prefix, const char* what) {
    const std::string p = prefix, w = what;
    t.fields.push_back({Keep("[" + p + "UpperJointPosIndex]"), Keep(w + "上端筋の継手位置"), "",
                        0, 9});
    t.fields.push_back({Keep("[" + p + "LowerJointPosIndex]"), Keep(w + "下端筋の継手位置"), "",
                        0, 9});
  };
  auto ends = [&](const char* prefix, const char* what) {
    const std::string p = prefix, w = what;
    t.fields.push_back({Keep("[" + p + "UpperEstIndex]"),
                        Keep(w + "上端筋の定着長の区分（-1：35d）"), "", -1, 3});
    t.fields.push_back({Keep("[" + p + "LowerEstIndex]"),
                        Keep(w + "下端筋の定着長の区分（-1：35d）"), "", -1, 3});
    t.fields.push_back({Keep("[" + p + "CenterTopD]"), Keep(w + "中央筋端部の延長"), "d", 0, 99});
    t.fields.push_back({Keep("[" + p + "CenterTopM]"), Keep(w + "中央筋端部の延長（加算）"),
                        "mm", 0, 9999});
    t.fields.push_back({Keep("[" + p + "SideTopD]"), Keep(w + "端部筋先端の延長"), "d", 0, 99});
    t.fields.push_back({Keep("[" + p + "SideTopM]"), Keep(w + "端部筋先端の延長（加算）"), "mm",
                        0, 9999});
  };
  // Four, two and six fields fill positions 0 to 11; the two covers below take 12 and 13, and the
  // anchor pair 14 and 15.
  group("Base", "基礎スラブ：");
  joints("Base", "基礎スラブ：");
  ends("Base", "基礎スラブ：");
  t.fields.push_back({"[BaseUnderSpace]", "基礎スラブ：下端のかぶり", "mm", 0, 999});
  t.fields.push_back({"[BaseUpperSpace]", "基礎スラブ：上端のかぶり", "mm", 0, 999});
  t.fields.push_back({"[AnchorFlag]", "基礎スラブの定着長に最小値を設ける", "", 0, 1,
                      {"設けない", "設ける"}});
  t.fields.push_back({"[AnchorD]", "基礎スラブの定着長の最小値", "d", 0, 99});
  // In this half the joint positions come first, at 16 and 17, and the strip widths follow at 18
  // to 21. Calling the helpers in the order used above would shift these six values against the
  // columns of kSlabMethodColumns.
  joints("", "");
  group("", "");
  ends("", "");
  t.fields.push_back({"[UnderSpace]", "下端のかぶり", "mm", 0, 999});
  t.fields.push_back({"[UpperSpace]", "上端のかぶり", "mm", 0, 999});
  return t;
}

// Changes ASCII letters only, whatever the locale, so the bytes of a multi-byte character stay as
// they are.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Rounds to the field's decimals: 9.9 with one decimal gives "9.9", 99 with none gives "99". The
// buffer cuts a text longer than 63 characters.
std::string NumberText(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

std::unique_ptr<CRecordset> OpenTable(const std::shared_ptr<CDbConnection>& db,
                                      const CSpecTable& table) {
  // Gives null for a table name it has no recordset for, which becomes an exception here, so
  // callers get an open recordset or none.
  auto rs = MakeProjectRecordset(table.table);
  if (!rs) throw CDBException(std::string("no table ") + table.table);
  // Set before Open so that the rows are read on the caller's connection; SaveSpecRow relies on
  // this to stay within its transaction.
  rs->UseConnection(db);
  rs->Open();
  return rs;
}

// Moves to the row the member programs read; false when the table has no row.
bool MoveToReadRow(CRecordset& rs, const CSpecTable& table) {
  // Emptiness is tested before any move, so MoveLast and MoveFirst run only on a table with a row.
  if (rs.IsEOF() && rs.IsBOF()) return false;
  if (rs.GetRecordCount() == 0) return false;
  if (table.lastRowCounts)
    rs.MoveLast();
  else
    rs.MoveFirst();
  return !rs.IsEOF();
}

// Gives one number for each column. Anything that is neither an integer nor a double becomes 0
// instead of being skipped, since a gap would shift all later values against their fields.
CSpecValues ToSpecValues(const std::vector<CDbValue>& row) {
  CSpecValues values;
  for (const CDbValue& v : row) {
    if (const auto* i = std::get_if<std::int64_t>(&v))
      values.push_back(static_cast<double>(*i));
    else if (const auto* d = std::get_if<double>(&v))
      values.push_back(*d);
    else
      values.push_back(0);
  }
  return values;
}

std::shared_ptr<CDbConnection> ProjectDb(const std::string& projectFolder) {
  // The file name is matched without regard to case, which matters on file systems that tell cases
  // apart.
  return CDbConnection::Get(rbfs::ResolveCaseInsensitive(projectFolder, kProjectDbFile));
}

}  // namespace

bool CSpecField::IsLength() const {
  // Compares the text, as `unit` is a char pointer and == would compare addresses.
  return std::strcmp(unit, "mm") == 0 || std::strcmp(unit, "d") == 0;
}

bool CSpecField::IsLengthOrMultiple() const {
  // Adds the pitch factor's unit to the lengths; indexes, choices and the number of spiral turns
  // stay outside.
  return IsLength() || std::strcmp(unit, "倍") == 0;
}

const std::vector<CSpecTable>& SpecTables() {
  // A function-local static: the tables are built at the first call and then stay put, so the
  // pointers the find functions return remain valid.
  static const std::vector<CSpecTable> tables = [] {
    std::vector<CSpecTable> t{OverallTable(), ColumnTable(), FootingTable()};
    t.push_back(WallTable());
    t.push_back(SlabTable());
    return t;
  }();
  return tables;
}

const CSpecTable* FindSpecTable(const std::string& nameOrPath) {
  std::string name = nameOrPath;
  // Both separators count, so "C:\bin\PanelSpecs.EXE" is cut to "PanelSpecs.EXE", lowered to
  // "panelspecs.exe" and, without its ending, finds the wall table.
  const auto slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  name = Lower(name);
  // The name has to be longer than the ending, so a bare ".exe" is not cut down to nothing.
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".exe") == 0)
    name.resize(name.size() - 4);
  for (const CSpecTable& t : SpecTables())
    if (Lower(t.program) == name) return &t;
  return nullptr;
}

CSpecValues DefaultSpecValues(const CSpecTable& table) {
  auto rs = MakeProjectRecordset(table.table);
  const CDefaultRow* row = FindDefaultRow(BuiltInSettingsDefaults(), table.table);
  // Without a recordset or a built-in row the result is still one zero for each field, so callers
  // can index it by field.
  if (!rs || !row) return CSpecValues(table.fields.size(), 0.0);
  return ToSpecValues(DefaultRowValues(*rs, *row));
}

// An empty table gives the default values with `found` left unset. A table that cannot be opened
// is not treated as empty: the exception goes on to the caller.
CSpecRow LoadSpecRow(const std::string& projectFolder, const CSpecTable& table) {
  CSpecRow result;
  auto rs = OpenTable(ProjectDb(projectFolder), table);
  if (MoveToReadRow(*rs, table)) {
    result.values = ToSpecValues(RowValues(*rs));
    result.found = true;
  } else {
    result.values = DefaultSpecValues(table);
  }
  rs->Close();
  return result;
}

void SaveSpecRow(const std::string& projectFolder, const CSpecTable& table,
                 const CSpecValues& values) {
  auto db = ProjectDb(projectFolder);
  // Begun before the row is read, so that reading and writing belong to one transaction. Commit
  // comes last, and an exception on the way skips it.
  CTransaction tx(db);
  auto rs = OpenTable(db, table);
  const auto defs = rs->Describe();
  const bool found = MoveToReadRow(*rs, table);
  // Starts from the stored row, so columns the loop below does not set, such as Text columns or
  // those beyond the end of `values`, are written back as they were read.
  std::vector<CDbValue> row = found ? RowValues(*rs) : std::vector<CDbValue>(defs.size());
  for (size_t i = 0; i < defs.size() && i < values.size(); ++i) {
    // Double columns take the value as it is. Other numeric columns are rounded to the nearest
    // integer, halves away from zero, so 39.9999 is stored as 40 where a plain cast would give 39.
    if (defs[i].kind == EFieldKind::Double)
      row[i] = values[i];
    else if (defs[i].kind != EFieldKind::Text)
      row[i] = static_cast<std::int64_t>(std::llround(values[i]));
  }
  // An existing row is changed in place, and it is the same row LoadSpecRow reads. Only an empty
  // table gets a new one.
  if (found)
    rs->Edit();
  else
    rs->AddNew();
  SetRowValues(*rs, row);
  rs->Update();
  rs->Close();
  tx.Commit();
}

const CSpecTable* FindSpecTableOf(const std::string& table) {
  // The square brackets are part of the name: "[methodwall]" finds the wall table, "MethodWall"
  // does not.
  for (const CSpecTable& t : SpecTables())
    if (t.table != nullptr && Lower(t.table) == Lower(table)) return &t;
  return nullptr;
}

std::string NegativeSpecValue(const CSpecTable& table, const CSpecValues& values) {
  for (size_t i = 0; i < table.fields.size() && i < values.size(); ++i) {
    const CSpecField& f = table.fields[i];
    // Passes over fields without a length or factor unit, so an index of -1 is no finding. The
    // first negative value ends the search, and an empty text means there is none.
    if (!f.IsLengthOrMultiple() || !(values[i] < 0)) continue;
    return std::string(f.column) + " " + NumberText(values[i], f.decimals) + ": " + table.program +
           "「" + f.label + "」は 0 以上で登録してください";
  }
  return {};
}

std::optional<CSpecProblem> CheckSpecValues(const CSpecTable& table, const CSpecValues& values) {
  for (size_t i = 0; i < table.fields.size(); ++i) {
    const CSpecField& f = table.fields[i];
    // A value missing at the end counts as 0, as an unreadable one does in ToSpecValues.
    const double v = i < values.size() ? values[i] : 0;
    // Both limits are allowed values, and a NaN or an infinity counts as out of range.
    if (std::isfinite(v) && v >= f.minimum && v <= f.maximum) continue;
    // Reports only the first field out of range; its position lets the caller find the field the
    // message is about.
    return CSpecProblem{static_cast<int>(i),
                        rbtext::Format(kMsgOutOfRange, f.label,
                                       NumberText(f.minimum, f.decimals).c_str(),
                                       NumberText(f.maximum, f.decimals).c_str(), f.unit)};
  }
  return std::nullopt;
}

}  // namespace rbsettings
