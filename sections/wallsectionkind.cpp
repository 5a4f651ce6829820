// PanelSections' kind: wall sections "[PartWall]", without child rows.
#include "common/db/dbexception.h"
#include "common/db/recordops.h"
#include "common/db/sectionops.h"
#include "common/platform/text.h"
#include "sections/wallsection.h"

namespace {

// Each method that touches the table sets up its own recordset on the project folder, so the
// object keeps no state and one instance can serve every caller.
class CWallSectionKind : public ISectionKind {
 public:
  const char* Caption() const override { return " 壁 断 面 登 録 一 覧"; }
  std::vector<CSectionListColumn> Columns() const override {
    return {{"番 号", 50},       {"符号", 100},       {"階 層 名 称", 100},
            {"属性", 80},        {"種別", 50},        {"縦筋配筋外", 90},
            {"縦筋配筋内", 90},  {"横筋配筋外", 90},  {"横筋配筋内", 90}};
  }
  // Rows come in [RcdNo] order, each with that number and the cell texts WallSectionCells makes
  // from the record and the floors. A table that cannot be opened gives an empty list, as one
  // without rows does.
  std::vector<CSectionListRow> LoadRows(const CSectionRegisterApp& app) const override {
    std::vector<CSectionListRow> rows;
    CCtrlDBPartWall rs;
    rs.m_strFolder = app.m_strProjectFolder;
    rs.m_strSort = "[RcdNo]";
    CRecordsetOpen<CCtrlDBPartWall> open(rs);
    if (!open) return rows;
    for (; !rs.IsEOF(); rs.MoveNext())
      rows.push_back({rs.m_Record.RcdNo, WallSectionCells(rs.m_Record, app.m_Floors)});
    return rows;
  }
  std::int32_t LastRcdNo(const std::string& projectFolder) const override {
    CCtrlDBPartWall rs;
    rs.m_strFolder = projectFolder;
    rs.m_strSort = "[RcdNo]";
    return GetLastRcdNo(rs);
  }
  // False means that `from` could not be loaded and nothing was written; a failed write raises
  // CDBException instead, so the caller can tell the two apart.
  bool CopySection(const std::string& projectFolder, std::int32_t from,
                   std::int32_t to) const override {
    CCtrlDBPartWall rs;
    rs.m_strFolder = projectFolder;
    CPartWallRecord record;
    if (!LoadRecord(rs, from, &record)) return false;
    if (!SaveRecord(rs, to, &record))
      throw CDBException(rbtext::Format("section %d could not be written", static_cast<int>(to)));
    return true;
  }
  void DeleteSection(const std::string& projectFolder, std::int32_t n) const override {
    CCtrlDBPartWall rs;
    rs.m_strFolder = projectFolder;
    rbdb::DeleteRowsOf(rs, n);
  }
  std::string CopyDoneText(int) const override { return "複写しました！"; }
  bool CheckAsks() const override { return false; }
};

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference.
const ISectionKind& WallSectionKind() {
  static const CWallSectionKind kind;
  return kind;
}
