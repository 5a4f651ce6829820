#pragma once
// Copies an on-screen report list into a workbook: a narrow margin column A, the title in B1,
// the site name in B2, the column titles in row 3 from column B and the rows from row 4, with
// optional total rows under the list. Screens choose the variant: a plain list, a list with a
// grand total, or a list with the spiral and special-steel totals.
#include <cstdint>
#include <string>
#include <vector>

// A report list as the screen shows it: column titles and the texts of each row.
struct CListTable {
  std::vector<std::string> Headings;
  std::vector<std::vector<std::string>> Rows;
  // The text of a cell; empty for a cell the row does not have.
  const std::string& Cell(size_t row, size_t column) const;
  size_t ColumnCount() const { return Headings.size(); }
};

class CExcelListWriter {
 public:
  // Each writes a new workbook to `path`; false (Error() says why) when it could not be written
  // or no list is given.
  bool WriteList(const CListTable* list, const std::string& path);
  // Under the list (one row left empty): "総 合 計" below list column TotalColumn - 1 and
  // GrandTotal below list column TotalColumn.
  bool WriteListWithTotal(const CListTable* list, const std::string& path);
  // Under the list: "スパイラル" / SpiralTotal and, a row lower, "特殊鋼" / SteelTotal, the labels
  // below list column TotalColumn - 2 and the values below list column TotalColumn - 1. A
  // TotalColumn below 1 is taken as 1 (labels in the margin column A), so the rows are never
  // lost for a list without value columns.
  bool WriteListWithSteelTotals(const CListTable* list, const std::string& path);

  const std::string& Error() const { return m_error; }

  std::string SiteName = "現場名";
  std::string SheetName = "一覧";
  std::string Title;
  int TotalColumn = 0;
  std::int64_t GrandTotal = 0;
  std::int64_t SteelTotal = 0;
  std::int64_t SpiralTotal = 0;

 private:
  enum class ETotals { None, Grand, Steel };
  bool Write(const CListTable* list, const std::string& path, ETotals totals);
  std::string m_error;
};
