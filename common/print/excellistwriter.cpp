/*
 * Writes a report list into a one-sheet workbook, with optional totals below it. The public
 * methods differ only in the totals variant they pass to Write, which does the work and clears the
 * error text of the previous run first. Title, SiteName, TotalColumn and the totals are read
 * during that call, so they must be set beforehand.
 */
#include "common/print/excellistwriter.h"

#include <algorithm>

#include "common/print/workbook.h"

const std::string& CListTable::Cell(size_t row, size_t column) const {
  // The result is a reference, so the empty text has to be a static that outlives the call.
  static const std::string kEmpty;
  if (row >= Rows.size() || column >= Rows[row].size()) return kEmpty;
  return Rows[row][column];
}

bool CExcelListWriter::WriteList(const CListTable* list, const std::string& path) {
  return Write(list, path, ETotals::None);
}

bool CExcelListWriter::WriteListWithTotal(const CListTable* list, const std::string& path) {
  return Write(list, path, ETotals::Grand);
}

bool CExcelListWriter::WriteListWithSteelTotals(const CListTable* list,
                                                const std::string& path) {
  return Write(list, path, ETotals::Steel);
}

bool CExcelListWriter::Write(const CListTable* list, const std::string& path, ETotals totals) {
  m_error.clear();
  if (!list) {
    m_error = "no list";
    return false;
  }
  CWorkbookWriter book(path);
  if (!book.AddSheet(SheetName)) {
    // A failed run must never leave Error() empty, hence the text of its own when the workbook
    // gives none.
    m_error = book.Error().empty() ? "workbook could not be created" : book.Error();
    return false;
  }
  CWorkbookPageSetup page;
  page.Landscape = false;
  page.PaperA4 = true;
  page.FitPagesWide = 1;
  page.FitPagesTall = 0;
  page.MarginPoints = 5;
  book.SetPageSetup(page);

  book.WriteText(0, 0, "　");
  book.AutoFitColumn(0);

  CWorkbookStyle heading;
  heading.Bold = true;
  heading.Border = true;
  for (size_t i = 0; i < list->Headings.size(); ++i) {
    const int column = static_cast<int>(i) + 1;
    CWorkbookStyle style = heading;
    if (i > 0) style.Align = CWorkbookStyle::EAlign::Centre;
    book.WriteText(2, column, list->Headings[i], style);
    book.AutoFitColumn(column);
  }

  CWorkbookStyle cell;
  cell.Border = true;
  // The headings fix the width: a shorter row is filled up with empty bordered cells, and texts
  // beyond the last heading are not written.
  const size_t columns = list->ColumnCount();
  for (size_t r = 0; r < list->Rows.size(); ++r)
    for (size_t c = 0; c < columns; ++c) {
      const int column = static_cast<int>(c) + 1;
      book.WriteCell(static_cast<int>(r) + 3, column, list->Cell(r, c), cell);
      book.AutoFitColumn(column);
    }

  // One row stays empty under the list.
  const int totalRow = static_cast<int>(list->Rows.size()) + 4;
  if (totals == ETotals::Grand) {
    // Sheet column 0 is the margin, so list column n is sheet column n + 1. With TotalColumn 3 the
    // label goes to sheet column 3 (list column 2) and the value to 4 (list column 3).
    const int k = std::max(TotalColumn, 0);
    book.WriteText(totalRow, k, "総 合 計");
    book.WriteNumber(totalRow, k + 1, static_cast<double>(GrandTotal));
    book.AutoFitColumn(k + 1);
  } else if (totals == ETotals::Steel) {
    // At least 1, because the labels go to k - 1, which must not fall below column 0.
    const int k = std::max(TotalColumn, 1);
    book.WriteText(totalRow, k - 1, "スパイラル");
    book.WriteNumber(totalRow, k, static_cast<double>(SpiralTotal));
    book.WriteText(totalRow + 1, k - 1, "特殊鋼");
    book.WriteNumber(totalRow + 1, k, static_cast<double>(SteelTotal));
    book.AutoFitColumn(k);
  }

  book.WriteText(0, 1, Title);
  CWorkbookStyle bold;
  bold.Bold = true;
  book.WriteText(1, 1, SiteName, bold);

  // Closing can fail too, so success is reported only after it.
  if (!book.Close()) {
    m_error = book.Error();
    return false;
  }
  return true;
}
