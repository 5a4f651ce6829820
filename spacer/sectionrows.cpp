/*
 * Turns the project's stored sections of five part types into rows of display text, and edits such
 * rows in memory. LoadSectionRows picks the table, the sort order and the row builder by part
 * type, and ScanSections runs that builder on the records. A builder fills its cells in the order
 * of the column list that SectionColumns returns for the same type, so the two have to change
 * together. The pile and delete functions alter just the rows they are given and write nothing to
 * the database.
 */
#include "spacer/sectionrows.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>

#include "common/db/dbexception.h"
#include "common/db/locations.h"
#include "common/db/startcheck.h"
#include "common/platform/files.h"
#include "spacer/spacertexts.h"

namespace {

using spacertext::Dec;
using spacertext::kTimes;

// Shown for floor -1, and for a slab whose floor is "*".
constexpr char kCommonFloor[] = "各階共通";


// Pads to four digits, so 7 becomes "0007". The cast makes the argument fit %ld where the 32-bit
// type is not a long.
std::string RcdNoText(std::int32_t n) {
  char text[16];
  std::snprintf(text, sizeof text, "%04ld", static_cast<long>(n));
  return text;
}

std::string FloorText(std::int32_t floor) { return floor == -1 ? kCommonFloor : Dec(floor); }

// A value outside the list, negative ones included, gives `other`. The vector may be a temporary,
// since the result points to a string literal and not into the vector.
const char* Pick(const std::vector<const char*>& names, std::int32_t value, const char* other) {
  return value >= 0 && static_cast<size_t>(value) < names.size() ? names[value] : other;
}

const char* BaseShapeName(std::int32_t type) {
  // Indexed by the shape type, 0 to 8; BasePlan switches on the same numbers.
  static const std::vector<const char*> kNames = {"三角形",   "四角形", "五角形Ａ",
                                                  "五角形Ｂ", "六角形Ａ", "六角形Ｂ",
                                                  "八角形",   "円形",   "布基礎"};
  return Pick(kNames, type, "形状不明");
}

// Plan dimensions by shape; the strip footing's length comes from its registration.
void BasePlan(const CPartBaseRecord& s, std::string* x, std::string* y) {
  // Widened to 64 bits so that the sums and doublings below cannot overflow.
  const auto S = [&](int i) { return static_cast<std::int64_t>(s.Size[i]); };
  // Type 0 halves its second size in whole numbers, so 1001 gives 500. Types 3 and 4 add up parts:
  // sizes 1000, 200, 300 and 400 give X 1400 and Y 700.
  switch (s.TypeIndex) {
    case 0:
      *x = Dec(S(0));
      *y = Dec(S(1) / 2);
      return;
    case 1:
    case 2:
    case 5:
    case 7:
      *x = Dec(S(0));
      *y = Dec(S(1));
      return;
    case 3:
    case 4:
      *x = Dec(S(0) + 2 * S(1));
      *y = Dec(S(2) + S(3));
      return;
    // Y has three parts here: sizes 500, 200, 200, 500 and 200 give 900 both ways.
    case 6:
      *x = Dec(S(0) + 2 * S(1));
      *y = Dec(S(2) + S(3) + S(4));
      return;
    // The Y cell holds a word in this case, so it cannot be read back as a number.
    case 8:
      *x = Dec(S(0));
      *y = "構造長";
      return;
    // An unknown shape still gets both cells, matching the name "形状不明".
    default:
      *x = "0";
      *y = "0";
  }
}

// Where a heading appears twice, the column of width 5 holds the code and the next one the text
// for it. The last three columns are the cells that SetPile writes.
const std::vector<CSectionColumn> kBaseColumns = {
    {"番号", 80}, {"符号", 80}, {"階", 5},    {"階", 80},      {"形状", 80},
    {"寸法", 150}, {"X", 60},  {"Y", 60},    {"高さ", 60},    {"袴筋", 5},
    {"袴筋", 50}, {"杭", 5},   {"杭", 50},   {"杭深さ", 60}};
// The attribute has just its text here, while floor and shape have a code column as well.
const std::vector<CSectionColumn> kChainColumns = {
    {"番号", 80}, {"符号", 80}, {"階", 5},     {"階", 80}, {"属性", 80},
    {"形状", 5},  {"形状", 80}, {"寸法", 120}, {"X", 80},  {"Y", 80}};
// The two width and depth columns show the three stored values together; the "(選択)" columns show
// the largest of them.
const std::vector<CSectionColumn> kGirderColumns = {
    {"番号", 80},       {"符号", 80},       {"階", 5},        {"階", 80},
    {"属性", 5},        {"属性", 80},       {"梁巾", 120},    {"梁成", 120},
    {"梁巾(選択)", 80}, {"梁成(選択)", 80}, {"下二段筋有無", 50}};
const std::vector<CSectionColumn> kSlabColumns = {
    {"番号", 80}, {"符号", 120}, {"階", 5}, {"階", 120}, {"属性", 5},
    {"属性", 80}, {"型", 5},     {"型", 80}, {"床厚", 80}};
const std::vector<CSectionColumn> kWallColumns = {
    {"番号", 80}, {"符号", 120}, {"階", 5}, {"階", 80}, {"属性", 5},
    {"属性", 80}, {"型", 5},     {"型", 80}, {"壁厚", 80}};

// 0 is double and 1 is single.
const char* DoubleSingle(std::int32_t sw) { return Pick({"ダブル", "シングル"}, sw, "不明"); }

}  // namespace

const std::vector<CSectionColumn>& SectionColumns(int partType) {
  // Static, because the function returns a reference that has to stay valid after the call.
  static const std::vector<CSectionColumn> kNone;
  switch (partType) {
    case kSpacerTypeBase: return kBaseColumns;
    case kSpacerTypeColumn: return kChainColumns;
    case kSpacerTypeGirder: return kGirderColumns;
    case kSpacerTypeSlab: return kSlabColumns;
    case kSpacerTypeWall: return kWallColumns;
    default: return kNone;
  }
}

const char* SectionListTitle(int partType) {
  // The part type is the index, so the order of the titles has to follow the part type numbers.
  static const char* const kTitles[kSpacerPartTypeCount] = {
      "ベース断面一覧", "柱断面一覧", "梁断面一覧", "床版断面一覧", "壁断面一覧"};
  return partType >= 0 && partType < kSpacerPartTypeCount ? kTitles[partType] : "";
}

// Reads " -3" as -3 and "12F" as 12; a text without leading digits, such as "" or "F2", gives 0.
std::int32_t ReadLeadingNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  // Steps past either sign, but only a minus makes the number negative.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // One above the largest 32-bit value, so that -2147483648 can still be reached. Capping at each
  // digit keeps a long run of digits from overflowing the 64-bit value.
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = std::min(kLimit, value * 10 + (text[i] - '0'));
  if (negative) value = -value;
  // "2147483648" ends up as 2147483647, while the same digits with a minus fit exactly.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

CSectionRow BaseSectionRow(const CPartBaseRecord& s) {
  std::string sizes;
  for (std::int32_t size : s.Size) {
    // The first size that is not positive ends the list: 1500, 1200, 0, 800 shows the first two.
    if (size <= 0) break;
    if (!sizes.empty()) sizes += kTimes;
    sizes += Dec(size);
  }
  std::string x, y;
  BasePlan(s, &x, &y);
  // A skirt counts as present with a type set, or with both size and pitch set; a size without a
  // pitch is not enough.
  const bool skirt = s.SkirtType != 0 || (s.SkirtSize != 0 && s.SkirtPitch != 0);
  // The last three cells do not come from the record: a base starts with a pile of depth 100,
  // which TogglePile and SetPileDepth can change.
  return {RcdNoText(s.RcdNo),
          s.Mark,
          Dec(s.FloorIndex),
          FloorText(s.FloorIndex),
          BaseShapeName(s.TypeIndex),
          sizes,
          x,
          y,
          Dec(s.Height),
          skirt ? "1" : "0",
          skirt ? "有" : "無",
          "1",
          "有",
          "100"};
}

// Circle fills two cells, the code and its name.
CSectionRow ChainSectionRow(const CPartChainRecord& s) {
  return {RcdNoText(s.RcdNo),
          s.Mark,
          Dec(s.Floor),
          FloorText(s.Floor),
          Pick({"一般", "柱脚", "柱頭"}, s.Type, "不明"),
          Dec(s.Circle),
          Pick({"通常", "丸柱"}, s.Circle, "不明"),
          Dec(s.SizeX) + kTimes + Dec(s.SizeY),
          Dec(s.SizeX),
          Dec(s.SizeY)};
}

CSectionRow GirderSectionRow(const CPartGirderRecord& s) {
  // Sizes 400, 500 and 400 read "400(500)(400)", and the selected size is then 500.
  const auto three = [](const std::int32_t (&v)[3]) {
    return Dec(v[0]) + "(" + Dec(v[1]) + ")(" + Dec(v[2]) + ")";
  };
  const auto largest = [](const std::int32_t (&v)[3]) {
    return Dec(std::max({v[0], v[1], v[2]}));
  };
  bool secondLayer = false;
  // One position with a positive second or third entry is enough; the first entry is not looked
  // at.
  for (const auto& position : s.MainPieceD)
    if (position[1] > 0 || position[2] > 0) secondLayer = true;
  return {RcdNoText(s.RcdNo),
          s.Mark,
          Dec(s.Floor),
          FloorText(s.Floor),
          Dec(s.Type),
          Pick({"基礎梁", "基礎小梁", "梁", "小梁"}, s.Type, "不明"),
          three(s.SizeX),
          three(s.SizeY),
          largest(s.SizeX),
          largest(s.SizeY),
          secondLayer ? "1" : "0"};
}

CSectionRow SlabSectionRow(const CPartSlabRecord& s) {
  // The slab keeps its floor as text. "*" becomes code -1 with the common floor name; "2F" stays
  // "2F" in the code cell and shows as "2".
  const bool common = s.Floor == "*";
  return {RcdNoText(s.RcdNo),
          s.Mark,
          common ? "-1" : s.Floor,
          common ? kCommonFloor : Dec(ReadLeadingNumber(s.Floor)),
          Dec(s.Type),
          Pick({"一般", "耐圧", "土間", "廊下", "ベランダ", "片持"}, s.Type, "不明"),
          Dec(s.SW),
          DoubleSingle(s.SW),
          Dec(s.Thickness)};
}

CSectionRow WallSectionRow(const CPartWallRecord& s) {
  return {RcdNoText(s.RcdNo),
          s.Mark,
          Dec(s.FloorIndex),
          FloorText(s.FloorIndex),
          Dec(s.Type),
          Pick({"一般", "土圧"}, s.Type, "不明"),
          Dec(s.SW),
          DoubleSingle(s.SW),
          Dec(s.Thickness)};
}

namespace {

// RS is the table's recordset. The builder gets that recordset for the current record and returns
// a finished row, so nothing refers to the recordset after the scan.
template <class RS, class Row>
void ScanSections(const std::string& folder, const char* sort, std::vector<CSectionRow>* rows,
                  Row row) {
  RS rs;
  rs.m_strFolder = folder;
  rs.m_strSort = sort;
  rs.ScanRows([&] { rows->push_back(row(rs)); });
}

}  // namespace

bool LoadSectionRows(const std::string& projectFolder, int partType,
                     std::vector<CSectionRow>* rows, std::string* error) {
  rows->clear();
  if (error) error->clear();
  // No folder or no project file counts as a project without sections, not as a failure. The empty
  // folder is tested first, so no path is looked up for it.
  if (projectFolder.empty() ||
      !rbfs::Exists(rbfs::ResolveCaseInsensitive(projectFolder, kProjectDbFile)))
    return true;
  try {
    switch (partType) {
      case kSpacerTypeBase:
        // DESC applies to the floor alone: marks rise, and within a mark the higher floor index
        // comes first, which puts the common floor -1 after the numbered ones.
        ScanSections<CCtrlDBPartBase>(projectFolder, "[Mark],[FloorIndex] DESC", rows,
                                      [](CCtrlDBPartBase& rs) {
                                        CPartBaseRecord s;
                                        rs.InitRecord(&s);
                                        rs.GetRecord(&s);
                                        return BaseSectionRow(s);
                                      });
        break;
      case kSpacerTypeColumn:
        // Type falls as well, so on one floor the column head (2) comes before the foot (1) and
        // the general section (0).
        ScanSections<CCtrlDBPartChain>(projectFolder, "[Mark],[Floor] DESC,[Type] DESC", rows,
                                       [](CCtrlDBPartChain& rs) {
                                         CPartChainRecord s;
                                         rs.GetRecord(s);
                                         return ChainSectionRow(s);
                                       });
        break;
      case kSpacerTypeGirder:
        ScanSections<CCtrlDBPartGirder>(projectFolder, "[Mark],[Floor] DESC", rows,
                                        [](CCtrlDBPartGirder& rs) {
                                          CPartGirderRecord s;
                                          CCtrlDBPartGirder::InitRecord(&s);
                                          rs.GetRecord(s);
                                          return GirderSectionRow(s);
                                        });
        break;
      case kSpacerTypeSlab:
        ScanSections<CCtrlDBPartSlab>(projectFolder, "[Mark],[Floor] DESC", rows,
                                      [](CCtrlDBPartSlab& rs) {
                                        CPartSlabRecord s;
                                        rs.GetRecord(s);
                                        return SlabSectionRow(s);
                                      });
        break;
      case kSpacerTypeWall:
        ScanSections<CCtrlDBPartWall>(projectFolder, "[Mark],[FloorIndex] DESC", rows,
                                      [](CCtrlDBPartWall& rs) {
                                        CPartWallRecord s;
                                        rs.GetRecord(s);
                                        return WallSectionRow(s);
                                      });
        break;
      // An unknown part type succeeds with no rows, in line with the empty column list it gets
      // from SectionColumns.
      default:
        break;
    }
  } catch (const CDBException& e) {
    // Drops the rows scanned before the fault, so a failed load leaves no partial list.
    rows->clear();
    if (error) *error = rbdb::DatabaseFaultReason(e, rbdb::EDatabaseFile::Project);
    return false;
  }
  return true;
}

namespace {

// Runs `fn` on the selected rows and skips indexes outside the list. An index given twice gets
// `fn` twice, which would undo a toggle, so callers pass a row once.
template <class Fn>
void ForSelected(std::vector<CSectionRow>& rows, const std::vector<int>& selected, Fn fn) {
  for (int i : selected) {
    if (i < 0 || static_cast<size_t>(i) >= rows.size()) continue;
    CSectionRow& row = rows[static_cast<size_t>(i)];
    // A row too short for the pile cells is extended with empty ones, so that `fn` can write them
    // by index.
    if (row.size() <= static_cast<size_t>(sectioncol::kBasePileDepth))
      row.resize(sectioncol::kBasePileDepth + 1);
    fn(row);
  }
}

// Writes code, text and depth together so that they cannot disagree. The row must already reach
// the depth column, which ForSelected sees to.
void SetPile(CSectionRow& row, bool pile, const std::string& depth) {
  row[sectioncol::kBasePile] = pile ? "1" : "0";
  row[sectioncol::kBasePileText] = pile ? "有" : "無";
  row[sectioncol::kBasePileDepth] = depth;
}

}  // namespace

void TogglePile(std::vector<CSectionRow>& rows, const std::vector<int>& selected) {
  ForSelected(rows, selected, [](CSectionRow& row) {
    // An empty cell reads as 0 and so counts as no pile. The old depth is not kept: a pile of 250
    // switched off and on again comes back with 100.
    if (ReadLeadingNumber(row[sectioncol::kBasePile]) == 1)
      SetPile(row, false, "0");
    else
      SetPile(row, true, "100");
  });
}

void SetPileDepth(std::vector<CSectionRow>& rows, const std::vector<int>& selected,
                  std::int32_t depth) {
  // Setting a depth also switches the pile on, even for a row that had none.
  ForSelected(rows, selected, [depth](CSectionRow& row) { SetPile(row, true, Dec(depth)); });
}

void DeleteSectionRows(std::vector<CSectionRow>& rows, std::vector<int> selected) {
  // Sorted and freed of duplicates for the loop below; the list comes by value, so the caller's
  // selection stays as it was.
  std::sort(selected.begin(), selected.end());
  selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
  // Goes from the highest index down, because an erase shifts the rows behind it. For 3, 1, 3 it
  // removes row 3 and then row 1; a second 3 would hit the row that had moved up.
  for (auto it = selected.rbegin(); it != selected.rend(); ++it)
    if (*it >= 0 && static_cast<size_t>(*it) < rows.size())
      rows.erase(rows.begin() + *it);
}
