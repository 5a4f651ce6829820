/*
 * Adapts the girder section tables to the generic section register, which works through the
 * ISectionKind interface. Listing reads the records in number order and turns them into cells;
 * copying and deleting go through the section load, save and delete functions. The object has no
 * state of its own: the project folder comes in with the calls.
 */
#include "sections/girdersectionkind.h"

#include "common/db/dbexception.h"
#include "common/db/sectionops.h"
#include "common/platform/text.h"
#include "sections/girdersectiontexts.h"

namespace {

class CGirderSectionKind : public ISectionKind {
 public:
  const char* Caption() const override { return " 梁 断 面 登 録 一 覧"; }
  // The order must match the nine cells GirderSectionCells returns, as the two are paired by
  // position.
  std::vector<CSectionListColumn> Columns() const override {
    return {{"番 号", 50},    {"符号", 80},        {"階 層 名 称", 80},  {"寸　　法", 100},
            {"主筋", 50},     {"主筋本数", 80},    {"属性", 80},         {"助筋径ﾋﾟｯﾁ", 80},
            {"形状", 80, true}};
  }
  std::vector<CSectionListRow> LoadRows(const CSectionRegisterApp& app) const override {
    std::vector<CSectionListRow> rows;
    CCtrlDBPartGirder rs;
    rs.m_strFolder = app.m_strProjectFolder;
    rs.m_strSort = "[RcdNo]";
    CRecordsetOpen<CCtrlDBPartGirder> open(rs);
    // A table that does not open gives an empty list, not an exception.
    if (!open) return rows;
    for (; !rs.IsEOF(); rs.MoveNext())
      rows.push_back({rs.m_Record.RcdNo, GirderSectionCells(rs.m_Record, app)});
    return rows;
  }
  std::int32_t LastRcdNo(const std::string& projectFolder) const override {
    CCtrlDBPartGirder rs;
    rs.m_strFolder = projectFolder;
    rs.m_strSort = "[RcdNo]";
    return GetLastRcdNo(rs);
  }
  // False means the source could not be loaded; a failed write throws instead, so callers must
  // handle both.
  bool CopySection(const std::string& projectFolder, std::int32_t from,
                   std::int32_t to) const override {
    CPartGirderRecord record;
    if (!LoadGirderSection(projectFolder, from, &record)) return false;
    if (!SaveGirderSection(projectFolder, to, &record))
      throw CDBException(rbtext::Format("section %d could not be written", static_cast<int>(to)));
    return true;
  }
  void DeleteSection(const std::string& projectFolder, std::int32_t n) const override {
    if (!DeleteGirderSection(projectFolder, n))
      throw CDBException(rbtext::Format("section %d could not be deleted", static_cast<int>(n)));
  }
  std::string CopyDoneText(int) const override { return "複写しました！"; }
  bool CheckAsks() const override { return true; }
};

}  // namespace

const ISectionKind& GirderSectionKind() {
  static const CGirderSectionKind kind;
  return kind;
}
