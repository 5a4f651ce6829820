#pragma once
// What every printed section register shares: the page frame (title centred over the frame,
// "工事名称：" with the construction name, the page number and the date on the right, the
// heading band with its captions and the column lines down to the last row), the drawing of a
// row's texts and lines, and the run of a print: the sections read once when printing begins,
// the pages filled row by row, and an empty register printed as one page with the frame only.
// Each register says how it reads a section and what its row holds.
#include <QPainter>

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

#include "common/db/recordset.h"
#include "common/platform/timeofday.h"
#include "common/print/printjob.h"
#include "sections/sectionapp.h"

// One caption of the heading band, centred between two x positions (0.1 mm).
struct CSectionPrintHeading {
  int from, to;
  const char* text;
};

// A register's frame, in 0.1 mm from the page's margins.
struct CSectionPrintFrame {
  const char* title;
  int width;                                  // the frame's width
  int rowHeight;                              // one section's row
  std::vector<int> columnLines;               // from the heading band down to the last row
  std::vector<int> rowColumnLines{};          // through the rows only (none on an empty page)
  std::vector<CSectionPrintHeading> headings;
  // The column lines stop at the page's last row instead of running down the whole page.
  bool linesToLastRow = false;
};

class CSectionRegisterPrintJob : public CPrintJob {
 public:
  rbtime::LocalDateTime m_date{};  // the printed date; today when unset

 protected:
  static constexpr int kTableTop = 154;  // rows start below the heading band (0.1 mm)

  // The frame of `page`, its column lines reaching down `rows` rows.
  void DrawRegisterFrame(QPainter& dc, const CSectionPrintFrame& frame, int page, int rows);
  // The top of row `slot` of the page, in device units.
  int RowTop(const CSectionPrintFrame& frame, int slot) const;
  // A text of a row: left-aligned at x, or centred on it; a font of 80 or more is the 8 mm
  // font, 30 or less the 3 mm one, anything else the 4 mm one.
  void DrawRowText(QPainter& dc, int top, int x, int y, int font, const std::string& text,
                   bool centred = false);
  // A line of a row at height y from its top, from x `from` to `to`.
  void DrawRowLine(QPainter& dc, int top, int from, int to, int y);
  // The texts of a row; a text without a `centred` flag is left-aligned.
  template <class Text>
  void DrawRowTexts(QPainter& dc, int top, const std::vector<Text>& texts) {
    for (const Text& t : texts) {
      bool centred = false;
      if constexpr (requires { t.centred; }) centred = t.centred;
      DrawRowText(dc, top, t.x, t.y, t.font, t.text, centred);
    }
  }

  // Every row of `Recordset` in the project folder by ascending "[RcdNo]", each as `read` takes
  // it from the recordset; none when the table cannot be opened.
  template <class Recordset, class Read>
  static auto ReadSectionRows(const std::string& folder, Read read) {
    std::vector<std::invoke_result_t<Read&, Recordset&>> sections;
    Recordset rs;
    rs.m_strFolder = folder;
    rs.m_strSort = "[RcdNo]";
    CRecordsetOpen<Recordset> open(rs);
    if (open)
      for (; !rs.IsEOF(); rs.MoveNext()) sections.push_back(read(rs));
    return sections;
  }

 private:
  int Units(double tenths) const;
};

// A register of `Section` rows in `frame`: the construction name and the sections are read when
// printing begins, each page holds a page of rows and every row ends with its bottom line.
template <class Section>
class CSectionRegisterPrintJobOf : public CSectionRegisterPrintJob {
 public:
  void BeginPrinting(QPainter& dc, CPrintInfo& info) override {
    CPrintJob::BeginPrinting(dc, info);
    LoadConstructionName(m_app.m_strProjectFolder);
    LayOutRows();
    m_sections = ReadSections();
    // An empty register still prints its frame on one page.
    info.m_nMaxPage =
        std::max(1, PageCountForRows(static_cast<int>(m_sections.size()), m_nRowsPerPage));
  }

  void PrintPage(QPainter& dc, CPrintInfo& info) override {
    const size_t first =
        static_cast<size_t>(info.m_nCurPage - 1) * static_cast<size_t>(m_nRowsPerPage);
    const int rows =
        first < m_sections.size()
            ? static_cast<int>(std::min<size_t>(m_nRowsPerPage, m_sections.size() - first))
            : 0;
    dc.save();
    dc.setBackgroundMode(Qt::TransparentMode);
    dc.setPen(m_pPen01->Pen());
    DrawRegisterFrame(dc, m_frame, info.m_nCurPage, m_frame.linesToLastRow ? rows : m_nRowsPerPage);
    for (int slot = 0; slot < rows; ++slot) {
      const int top = RowTop(m_frame, slot);
      DrawSection(dc, top, m_sections[first + slot]);
      DrawRowLine(dc, top, 0, m_frame.width, m_frame.rowHeight);
    }
    dc.restore();
  }

 protected:
  CSectionRegisterPrintJobOf(const CSectionRegisterApp& app, const CSectionPrintFrame& frame)
      : m_app(app), m_frame(frame) {
    // The register's title names the document, and with it the PDF file a print to file offers.
    m_strJobName = frame.title;
  }

  // The page grid; by default the list print's grid for rows of the frame's height.
  virtual void LayOutRows() { SetRowLayout(m_frame.rowHeight); }
  // The sections in print order.
  virtual std::vector<Section> ReadSections() = 0;
  // A section's texts and the lines inside its row, whose top is `top` (device units).
  virtual void DrawSection(QPainter& dc, int top, const Section& section) = 0;

  const CSectionRegisterApp& m_app;
  const CSectionPrintFrame& m_frame;

 private:
  std::vector<Section> m_sections;
};
