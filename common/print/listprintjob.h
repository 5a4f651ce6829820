#pragma once
// The printed list of a screen: the list rows as texts, laid out by a CListPrintSpec
// (listprintlayout.h), as many pages as the rows need; each page with its frame, the title, the
// header texts and the column titles. The girder list, the wall and slab lists and the section
// registers print through it.
#include <functional>
#include <string>
#include <vector>

#include "common/db/projectheader.h"
#include "common/platform/timeofday.h"
#include "common/print/listprintlayout.h"
#include "common/print/printjob.h"

class CListPrintJob : public CPrintJob {
 public:
  // The right header text of a page, from its number and the page count (e.g. a date and
  // "page n/m").
  using PageHeaderText = std::function<std::string(int page, int pages)>;

  // `rows` hold the texts of the columns of `spec` (missing cells stay empty, extra ones are not
  // printed). The job name is the title.
  CListPrintJob(CListPrintSpec spec, std::vector<std::vector<std::string>> rows,
                std::string headerLeft, PageHeaderText headerRight);
  // The registration lists' header: `headerLeft` and, on the right, the day `date` and
  // "page n/m" (ListPrintDateText).
  CListPrintJob(CListPrintSpec spec, std::vector<std::vector<std::string>> rows,
                std::string headerLeft, rbtime::LocalDateTime date);

  void BeginPrinting(QPainter& dc, CPrintInfo& info) override;
  void PrintPage(QPainter& dc, CPrintInfo& info) override;
  void EndPrinting(QPainter& dc, CPrintInfo& info) override;

  int PageCount() const { return m_nPageCount; }
  const CListPrintLayout& Layout() const { return m_layout; }

 private:
  void DrawPageFrame(QPainter& dc, int page);
  void DrawRow(QPainter& dc, int row, int slot);

  CListPrintSpec m_spec;
  std::vector<std::vector<std::string>> m_rows;
  std::string m_strHeaderLeft;
  PageHeaderText m_headerRight;
  CListPrintLayout m_layout;
  int m_nPageCount = 0;
  CPrintFont m_fontTitle, m_fontHeader, m_fontCell;
  std::vector<CPrintFont> m_columnTitleFonts;  // per column; not created = the cell font
};

// The lines of `text` in the painter's current font on a column `width` device units wide,
// broken where the text breaks best (rbui::BreakTextLines); one empty line for an empty text.
// A list that prints a long text whole lays these lines one under the other (ListLinePages).
std::vector<QString> PrintTextLines(const QPainter& dc, const std::string& text, int width);

// "2025年 4月 25日  page 1/2".
std::string ListPrintDateText(const rbtime::LocalDateTime& date, int page, int pages);
// "工事名称: " with the construction name and its second line, separated by a blank.
std::string ListConstructionText(const CInformationRecord& info);
