#pragma once
// The print run of the estimate detail sheet "積 算 明 細 書": the lines selected and planned by
// output/detailsheet.h drawn page by page, the 14-column table with the shape figure of each
// line. A4 (and any paper other than A3) prints portrait, one page a sheet, the table centred;
// A3 prints landscape with two pages a sheet (odd page left, even page right).
#include <QDate>

#include <memory>
#include <string>
#include <vector>

#include "common/print/sessionprint.h"
#include "output/detailsheet.h"
#include "output/outputapp.h"

class QPrinter;

// Whether a printer's chosen paper prints two pages a sheet (A3) and the page the sheet prints
// on: landscape A3, else portrait A4.
bool DetailSheetTwoUp(const QPrinter& printer);
CPrintPage DetailSheetPage(bool twoUp);

class CDetailSheetPrintJob : public COutputPrintJob {
 public:
  CDetailSheetPrintJob(const COutputApp& app, std::vector<CDetailLine> lines,
                       std::string constructionName, std::int32_t startPage);
  ~CDetailSheetPrintJob() override;

  void BeginPrinting(QPainter& dc, CPrintInfo& info) override;
  void EndPrinting(QPainter& dc, CPrintInfo& info) override;
  void PrintPage(QPainter& dc, CPrintInfo& info) override;

  // The run on the session printer: nothing to print (no line) says so without asking for a
  // printer; otherwise the printer is chosen, its paper decides A4 or A3 two-up, and the
  // sheets print. The outcome is kept in m_lastOutcome and told to the user.
  EPrintOutcome Run();
  // The same on a printer already chosen (tests).
  EPrintOutcome RunOnPrinter(QPrinter& printer);

  bool m_bTwoUp = false;
  QDate m_date = QDate::currentDate();  // printed on every page
  const CDetailPlan& Plan() const { return m_plan; }
  const CDetailGeometry& Geometry() const { return m_geometry; }

 private:
  void DrawPage(QPainter& dc, const CDetailPage& page, int offset);
  void DrawShapeCell(QPainter& dc, const CDetailLine& line, int left, int top, int right,
                     int bottom);

  const COutputApp& m_app;
  std::vector<CDetailLine> m_lines;
  std::string m_strConstruction;
  std::int32_t m_nStartPage;
  CDetailGeometry m_geometry;
  CDetailPlan m_plan;
  std::vector<std::size_t> m_firstPageOfSheet;  // index of the first page of each sheet
  std::unique_ptr<CPrintFont> m_fontTitle, m_fontHeader, m_fontText;
  int m_nPageWidth = 0;
};
