// FootingSections' kind: footing sections "[PartBase]" with their bar rows "[PartBaseDetail]",
// copied and deleted together.
#include "sections/footingsectionkind.h"

#include <unordered_map>

#include "common/db/recordops.h"
#include "common/platform/text.h"
#include "members/footing/footingregister.h"
#include "sections/columnsectiontexts.h"

namespace {

using rbtext::Format;

int I(std::int32_t v) { return static_cast<int>(v); }

// A gap ends the text: 1200, 1500, 0, 900 gives "1200×1500" and the 900 is not shown.
std::string SizesText(const CPartBaseRecord& s) {
  std::string text;
  for (int i = 0; i < 8 && s.Size[i] >= 1; ++i)
    text += (i == 0 ? "" : "×") + Format("%d", I(s.Size[i]));
  return text;
}

// Supplies the register dialog with what is particular to footings. It holds no data: each
// database method gets the project folder, or the application that has it, with the call, which is
// why one shared const object can serve every caller.
class CFootingSectionKind : public ISectionKind {
 public:
  const char* Caption() const override { return " 基 礎 断 面 登 録 一 覧"; }
  std::vector<CSectionListColumn> Columns() const override {
    // The nine headings stand in the order of the cells FootingSectionCells returns; a column
    // added or moved here needs the same change there.
    return {{"番号", 40},     {"符号", 80},     {"階 層 名 称", 100},
            {"形　　状", 65}, {"寸　　法", 100}, {"高さ (mm)", 80},
            {"ベース筋", 100}, {"袴　　筋", 100}, {"組立筋", 100}};
  }
  std::vector<CSectionListRow> LoadRows(const CSectionRegisterApp& app) const override {
    std::vector<CSectionListRow> rows;
    std::vector<CFootingListSection> sections = LoadFootingListSections(app.m_strProjectFolder);
    rows.reserve(sections.size());
    for (const CFootingListSection& s : sections)
      rows.push_back({s.Section.RcdNo, FootingSectionCells(s.Section, s.BaseBar, app.m_Floors)});
    return rows;
  }
  std::int32_t LastRcdNo(const std::string& projectFolder) const override {
    CCtrlDBPartBase rs;
    rs.m_strFolder = projectFolder;
    rs.m_strSort = "[RcdNo]";
    return rs.GetLastRcdNo();
  }
  // Two failures are kept apart: false means the source section could not be loaded and nothing
  // was written, while a failed write raises CDBException.
  bool CopySection(const std::string& projectFolder, std::int32_t from,
                   std::int32_t to) const override {
    CPartBaseRecord record;
    if (!LoadPartBase(projectFolder, from, &record)) return false;
    if (!SavePartBase(projectFolder, to, &record))
      throw CDBException(Format("section %d could not be written", I(to)));
    return true;
  }
  // Both tables have to be cleared. A base-bar row left behind would be matched by number in
  // LoadFootingListSections and appear under a new section that reuses the number.
  void DeleteSection(const std::string& projectFolder, std::int32_t n) const override {
    CCtrlDBPartBase head;
    head.m_strFolder = projectFolder;
    rbdb::DeleteRowsOf(head, n);
    CCtrlDBPartBaseDetail detail;
    detail.m_strFolder = projectFolder;
    rbdb::DeleteRowsOf(detail, n);
  }
  std::string CopyDoneText(int) const override { return "複写しました！"; }
  bool CheckAsks() const override { return false; }
};

}  // namespace

// The object is built on the first call and lives until the program ends, so the reference may be
// kept.
const ISectionKind& FootingSectionKind() {
  static const CFootingSectionKind kind;
  return kind;
}

std::string FootingShapeWord(int typeIndex) {
  return typeIndex >= 0 && typeIndex <= 8 ? FootingShapeName(typeIndex) : "形状不明";
}

std::vector<std::string> FootingSectionCells(const CPartBaseRecord& s,
                                             const CPartBaseDetailEntry& baseBar,
                                             const CFloorTable& floors) {
  std::string skirt = "無し";
  // Individual skirt bars take precedence over the common values, whatever those hold. Common bars
  // need both diameter and pitch: 13 and 200 give "共通:D13@200", 13 and 0 leave "無し".
  if (s.SkirtType != 0)
    skirt = "個別:";
  else if (s.SkirtSize != 0 && s.SkirtPitch != 0)
    skirt = Format("共通:D%2d@%3d", I(s.SkirtSize), I(s.SkirtPitch));
  std::string side = "無し";
  // The diameter decides whether there are erection bars; count and pitch are added only when
  // above 0. Diameter 10, count 3 and pitch 0 give "D10-3本".
  if (s.SideSize >= 1) {
    side = Format("D%2d", I(s.SideSize));
    if (s.SidePiece > 0) side += Format("-%d本", I(s.SidePiece));
    if (s.SidePitch > 0) side += Format("@%d", I(s.SidePitch));
  }
  // The base-bar cell has no check for missing bars, so a section without a base-bar row reads "D
  // 0 -0 @0".
  return {Format("%04d", I(s.RcdNo)),
          s.Mark,
          SectionFloorText(s.FloorIndex, floors),
          FootingShapeWord(s.TypeIndex),
          SizesText(s),
          Format("%5d", I(s.Height)),
          Format("D%2d -%d @%d", I(baseBar.Size0), I(baseBar.Piece0), I(baseBar.Pitch0)),
          skirt,
          side};
}

std::vector<CFootingPrintText> FootingSectionPrintTexts(const CPartBaseRecord& s,
                                                        const CFloorTable& floors) {
  std::vector<CFootingPrintText> texts;
  auto add = [&](int x, int y, std::string text, int font = 40, bool centred = false) {
    texts.push_back({x, y, font, centred, std::move(text)});
  };
  std::string number;
  // -1 is also below 0, so it must be caught before the test for unknown floors.
  if (s.FloorIndex == -1)
    number = Format("%05d ( *)", I(s.RcdNo)) + "各階共通";
  else if (s.FloorIndex < 0 || s.FloorIndex >= kMaxFloors)
    number = Format("%05d (%2d)", I(s.RcdNo), I(s.FloorIndex)) + "不明";
  else
    number = Format("%05d (%2d)", I(s.RcdNo), I(s.FloorIndex)) +
             floors.FloorName[static_cast<size_t>(s.FloorIndex)];
  add(0, 0, number);
  add(0, 40, s.Mark, 80);
  add(460, 20, Format("高さ:%6d", I(s.Height)));
  add(460, 60, Format("傾高:%6d", I(s.SubHeight)));
  add(800, 40, FootingShapeWord(s.TypeIndex), 40, true);
  // Entry i labels and places Size[i]; the sizes fill columns of three from top to bottom.
  static const struct {
    const char* label;
    int x, y;
  } kSizes[8] = {{"A:", 920, 0},   {"B:", 920, 40},  {"C:", 920, 80},  {"D:", 1120, 0},
                 {"E:", 1120, 40}, {"F:", 1120, 80}, {"G:", 1320, 0},  {"H:", 1320, 40}};
  // All eight labels are printed, with a blank for a size below 1. A gap does not end the run as
  // in the list cell: 1200, 1500, 0, 900 leaves C empty and still prints 900 at D.
  for (int i = 0; i < 8; ++i)
    add(kSizes[i].x, kSizes[i].y,
        kSizes[i].label + (s.Size[i] >= 1 ? Format("%6d", I(s.Size[i])) : std::string()));
  std::string skirt = "無し";
  if (s.SkirtType != 0)
    skirt = "個別";
  else if (s.SkirtSize != 0 && s.SkirtPitch != 0)
    skirt = Format("共通 D%d @%d", I(s.SkirtSize), I(s.SkirtPitch));
  add(1520, 40, skirt);
  // From here on zeros are printed as they stand, for example "D0 0本".
  add(1840, 20, Format("D%d %d本", I(s.SideSize), I(s.SidePiece)));
  add(1840, 60, Format("@%d", I(s.SidePitch)));
  add(2080, 40, Format("D%d @%d", I(s.CenterSize), I(s.CenterPitch)));
  add(2300, 40, Format("D%d %d本", I(s.DiaSize), I(s.DiaPiece)));
  return texts;
}

// Reads the bar rows into a map first and then joins them to the heads by section number, which
// spares a query per section.
std::vector<CFootingListSection> LoadFootingListSections(const std::string& projectFolder) {
  // Side a's base-bar rows of every section in one read; a later row of the same section and
  // side replaces an earlier one, as reading the section's rows one by one does.
  std::unordered_map<std::int32_t, CPartBaseDetailEntry> baseBars;
  {
    CCtrlDBPartBaseDetail detail;
    detail.m_strFolder = projectFolder;
    // Set before the recordset opens, so that only the one entry the list shows is read, not every
    // bar row of the project.
    detail.SetFilter("[PartIndex] = 0 AND [PosIndex] = 0");
    CRecordsetOpen<CCtrlDBPartBaseDetail> open(detail);
    if (open) {
      for (; !detail.IsEOF(); detail.MoveNext()) {
        CPartBaseDetailEntry& e = baseBars[detail.m_RcdNo];
        // Filled by position: the leading 1, then the five values of setting 0 and the five of
        // setting 1. The order must follow the declaration of CPartBaseDetailEntry.
        e = {1,
             detail.m_StartPos0, detail.m_EndPos0, detail.m_Size0, detail.m_Piece0,
             detail.m_Pitch0,    detail.m_StartPos1, detail.m_EndPos1, detail.m_Size1,
             detail.m_Piece1,    detail.m_Pitch1};
      }
    }
  }
  std::vector<CFootingListSection> sections;
  CCtrlDBPartBase head;
  head.m_strFolder = projectFolder;
  head.m_strSort = "[RcdNo]";
  CRecordsetOpen<CCtrlDBPartBase> open(head);
  // Without an open head table the result is an empty list. Bar rows that did not open merely
  // leave the sections with default bars.
  if (!open) return sections;
  for (; !head.IsEOF(); head.MoveNext()) {
    CFootingListSection s;
    head.InitRecord(&s.Section);
    head.GetRecord(&s.Section);
    auto found = baseBars.find(s.Section.RcdNo);
    // A section without a matching row keeps the default entry. Bar rows whose number has no head
    // are never looked up and drop out.
    if (found != baseBars.end()) s.BaseBar = found->second;
    sections.push_back(std::move(s));
  }
  return sections;
}
