// ColumnSections' kind: column sections "[PartChain]" (also used for footing columns), without
// child rows.
#include <array>

#include "common/db/recordops.h"
#include "common/db/sectionops.h"
#include "common/platform/text.h"
#include "sections/columnsectiontexts.h"
#include "sections/sectionkind.h"

namespace {

// Holds no state: each method that touches the table works on a recordset of its own, set to the
// project folder it is given.
class CColumnSectionKind : public ISectionKind {
 public:
  const char* Caption() const override { return "柱断面登録一覧"; }
  std::vector<CSectionListColumn> Columns() const override {
    return {{"番 号", 50},   {"符号", 90},      {"階 層 名 称", 100}, {"寸　法", 100},
            {"主筋", 45},    {"主筋本数", 80},  {"属性", 45},         {"帯筋径@", 80},
            {"形状", 80, true}, {"仕口径@", 80}};
  }
  std::vector<CSectionListRow> LoadRows(const CSectionRegisterApp& app) const override {
    std::vector<CSectionListRow> rows;
    CCtrlDBPartChain rs;
    rs.m_strFolder = app.m_strProjectFolder;
    rs.m_strSort = "[RcdNo]";
    CRecordsetOpen<CCtrlDBPartChain> open(rs);
    // A table that cannot be opened gives an empty list, the same as a table without rows.
    if (!open) return rows;
    for (; !rs.IsEOF(); rs.MoveNext())
      rows.push_back({rs.m_Record.RcdNo, ColumnSectionCells(rs.m_Record, app.m_Floors)});
    return rows;
  }
  std::int32_t LastRcdNo(const std::string& projectFolder) const override {
    CCtrlDBPartChain rs;
    rs.m_strFolder = projectFolder;
    rs.m_strSort = "[RcdNo]";
    return GetLastRcdNo(rs);
  }
  bool CopySection(const std::string& projectFolder, std::int32_t from,
                   std::int32_t to) const override {
    CCtrlDBPartChain rs;
    rs.m_strFolder = projectFolder;
    CPartChainRecord record;
    // False means only that the source could not be loaded, and nothing has been written then. A
    // failed write throws instead, so a caller must handle both outcomes; for to = 12 the message
    // is "section 12 could not be written".
    if (!LoadRecord(rs, from, &record)) return false;
    if (!SaveRecord(rs, to, &record))
      throw CDBException(rbtext::Format("section %d could not be written", static_cast<int>(to)));
    return true;
  }
  void DeleteSection(const std::string& projectFolder, std::int32_t n) const override {
    CCtrlDBPartChain rs;
    rs.m_strFolder = projectFolder;
    rbdb::DeleteRowsOf(rs, n);
  }
  std::string CopyDoneText(int copied) const override {
    return rbtext::Format("[%d]件　複写しました！", copied);
  }
  bool CheckAsks() const override { return true; }
};

}  // namespace

const ISectionKind& ColumnSectionKind() {
  // Built on the first call and shared by later ones; the reference stays valid until the program
  // ends.
  static const CColumnSectionKind kind;
  return kind;
}
