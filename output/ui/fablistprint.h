#pragma once
// The list prints of the fabrication output screen, portrait A4 on the session printer:
// - the summary list "加工明細出力" of the sorted take-off: header "加　工　集　計　一　覧", one
//   row per list line with its shape figure, the total real and stock weights;
// - the tag list "加工絵符一覧出力" of the merged take-off: the page frame "加 工 集 計 表",
//   group headings, rows, subtotals and the total, with or without the stock items.
// Both draw the page plans of output/fablistplan.h; positions are in 0.1 mm from a margin
// origin, scaled to the device. The printed date is the one the job is given.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/platform/timeofday.h"
#include "common/print/sessionprint.h"
#include "output/fablistplan.h"
#include "output/outputapp.h"

class CFabListPrintJob : public COutputPrintJob {
 public:
  CFabListPrintJob(const COutputApp& app, std::vector<int> rows, rbtime::LocalDateTime date);
  void BeginPrinting(QPainter& dc, CPrintInfo& info) override;
  void EndPrinting(QPainter& dc, CPrintInfo& info) override;

  enum class EAlign { LeftTop, LeftBottom, RightTop, RightBottom };

 protected:
  // (x, y) in 0.1 mm from the origin, to device units.
  int DX(double x) const;
  int DY(double y) const;
  void Text(QPainter& dc, int size, double x, double y, const std::string& text,
            EAlign align = EAlign::LeftTop);
  void Line(QPainter& dc, int width, double x1, double y1, double x2, double y2);
  // The figure of a row's shape with its segment lengths as labels, into a box in 0.1 mm.
  void Figure(QPainter& dc, const CAmountDataRecord& record, int penWidth, double left,
              double top, double right, double bottom);

  const COutputApp& m_app;
  std::vector<int> m_rows;  // the listed rows, indexes into the application's take-off rows
  rbtime::LocalDateTime m_date;
  double m_originX = 100, m_originY = 100;  // 0.1 mm

 private:
  std::map<int, std::unique_ptr<CPrintFont>> m_fonts;  // by size in 0.1 mm
};

class CSummaryListPrintJob : public CFabListPrintJob {
 public:
  CSummaryListPrintJob(const COutputApp& app, std::vector<int> rows, std::string customerName,
                       rbtime::LocalDateTime date);
  void BeginPrinting(QPainter& dc, CPrintInfo& info) override;
  void PrintPage(QPainter& dc, CPrintInfo& info) override;
  const CSummaryListPlan& Plan() const { return m_plan; }

 private:
  void DrawHeader(QPainter& dc, const CFabTagRow& row, int page);
  void DrawRow(QPainter& dc, const CSummaryRowPlace& place);

  std::string m_customerName;
  CSummaryListPlan m_plan;
};

class CTagListPrintJob : public CFabListPrintJob {
 public:
  // `mode` 1 prints the stock items, 0 not.
  CTagListPrintJob(const COutputApp& app, std::vector<int> rows, int mode,
                   std::string customerName, std::string constructionFullName,
                   rbtime::LocalDateTime date);
  void BeginPrinting(QPainter& dc, CPrintInfo& info) override;
  void PrintPage(QPainter& dc, CPrintInfo& info) override;
  const CTagListPlan& Plan() const { return m_plan; }

 private:
  void DrawFrame(QPainter& dc, int page);
  void DrawEntry(QPainter& dc, const CTagListEntry& entry);

  int m_mode;
  std::string m_customerName, m_constructionFullName;
  CTagListPlan m_plan;
};
