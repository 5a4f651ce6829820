/*
 * Supplies the slab section table to the shared register shell: the column titles, the rows read
 * in number order, and the copy and delete of one section. The cell texts come from
 * SlabSectionCells, and copy and delete are handed on to the shared section operations. The object
 * holds no state, so one instance serves all callers.
 */
#include "sections/slabsectionkind.h"

#include "common/db/sectionops.h"
#include "sections/slabsectiontexts.h"

namespace {

// Every word `word` gives for the values -1 ("不明") to count - 1.
std::vector<std::string> WordsOf(std::string (*word)(int), int count) {
  // Starting at -1 puts the word for an unknown value in the list too, so the column is also
  // widened for it.
  std::vector<std::string> words;
  for (int i = -1; i < count; ++i) words.push_back(word(i));
  return words;
}

class CSlabSectionKind : public ISectionKind {
 public:
  const char* Caption() const override { return "床版断面登録一覧"; }
  std::vector<CSectionListColumn> Columns() const override {
    // The titles follow the order of the cells from SlabSectionCells; a column added or moved here
    // needs the same change there.
    return {{"番 号", 50},
            {"符号", 100},
            {"階 層 名 称", 100},
            {"属性", 50, false, WordsOf(SlabAttributeWord, kSlabTypeCount)},
            {"種別", 50, false, WordsOf(SlabLayerWord, 2)},
            {"短辺配筋上", 100},
            {"短辺配筋下", 100},
            {"長辺配筋上", 100},
            {"長辺配筋下", 100}};
  }
  std::vector<CSectionListRow> LoadRows(const CSectionRegisterApp& app) const override {
    std::vector<CSectionListRow> rows;
    CCtrlDBPartSlab rs;
    rs.m_strFolder = app.m_strProjectFolder;
    rs.m_strSort = "[RcdNo]";
    CRecordsetOpen<CCtrlDBPartSlab> open(rs);
    // A recordset that does not open gives an empty list.
    if (!open) return rows;
    for (; !rs.IsEOF(); rs.MoveNext())
      rows.push_back({rs.m_Record.RcdNo, SlabSectionCells(rs.m_Record, app.m_Floors)});
    return rows;
  }
  std::int32_t LastRcdNo(const std::string& projectFolder) const override {
    CCtrlDBPartSlab rs;
    rs.m_strFolder = projectFolder;
    rs.m_strSort = "[RcdNo]";
    return GetLastRcdNo(rs);
  }
  bool CopySection(const std::string& projectFolder, std::int32_t from,
                   std::int32_t to) const override {
    return CopySlabSection(projectFolder, from, to);
  }
  void DeleteSection(const std::string& projectFolder, std::int32_t n) const override {
    DeleteSlabSection(projectFolder, n);
  }
  std::string CopyDoneText(int) const override { return "複写しました！"; }
  bool CheckAsks() const override { return true; }
};

}  // namespace

const ISectionKind& SlabSectionKind() {
  static const CSlabSectionKind kind;
  return kind;
}
