#pragma once
// Printing the fabrication detail sheets: one print job over the whole plan
// (fabbook/detailsheet.h), each planned job a document of its own on a printer and all of them
// in one file when printed to PDF, portrait on the paper chosen in the print dialog; every page
// is drawn
// from the plan: the header with the era date, the 18-row table, and per line its texts and the
// figure of its shape with the segment lengths written on it. Positions are in 0.1 mm from a
// 10 mm margin; the print font is the book's template (a fixed-pitch Mincho), so the
// blank-padded numbers line up in their columns.
#include <memory>
#include <string>
#include <vector>

#include "common/platform/timeofday.h"
#include "common/print/printjob.h"
#include "fabbook/detailsheet.h"

namespace rbfab {

class CDetailSheetPrintJob : public CPrintJob {
 public:
  // The pages of every job of `plan` over `lines` (the lines the plan was made of), in order,
  // dated `date`.
  CDetailSheetPrintJob(const CFabBookApp& app, const std::vector<CFabBookLine>& lines,
                       const CSheetPlan& plan, rbtime::LocalDateTime date);
  void BeginPrinting(QPainter& dc, CPrintInfo& info) override;
  void PrintPage(QPainter& dc, CPrintInfo& info) override;
  void EndPrinting(QPainter& dc, CPrintInfo& info) override;
  // A planned job's first page begins a document.
  bool NewDocumentAt(int page) const override;

  enum class EAlign { TopLeft, BottomLeft, TopRight };

 private:
  void DrawHeader(QPainter& dc, const CSheetPage& page);
  void DrawLine(QPainter& dc, const CSheetLinePlace& place);
  void Text(QPainter& dc, int height, int x, int y, const std::string& text,
            EAlign align = EAlign::TopLeft);
  void Rule(QPainter& dc, bool thick, int x1, int y1, int x2, int y2);
  int DX(int x) const;
  int DY(int y) const;

  const CFabBookApp& m_app;
  const std::vector<CFabBookLine>& m_lines;
  // The sheet printed as page `page` of the run (1 on); null outside the plan.
  const CSheetPage* PageAt(int page) const;

  const CSheetPlan& m_plan;
  std::vector<int> m_firstPages;  // the run's page that begins each planned job, in order
  rbtime::LocalDateTime m_date;
  int m_margin = 0;  // device units
  std::vector<std::pair<int, std::unique_ptr<CPrintFont>>> m_fonts;  // by height in 0.1 mm
};

// What one print command ended with.
struct CSheetPrintResult {
  EPrintOutcome outcome = EPrintOutcome::Cancelled;
  int jobs = 0;         // jobs of the plan
  int pages = 0;        // pages of the plan
  std::string reason;   // why it failed, in the user's words
  std::vector<std::string> files;  // the file the print wrote (a print to PDF: one)
};

// Plans the sheets of `lines` and prints them on one printer chosen once (the print chooser in
// use): a document a planned job on a printer, one file for all to PDF; no lines: nothing is
// asked or printed (Empty).
CSheetPrintResult PrintDetailSheets(const CFabBookApp& app, const std::vector<CFabBookLine>& lines,
                                    ESheetMode mode, rbtime::LocalDateTime date);

}  // namespace rbfab
