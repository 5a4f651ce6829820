#pragma once
// What every printed section register shares: the page frame (title centred over the frame,
// "工事名称：" with the construction name, the page number and the date on the right, the
// heading band with its captions and the column lines down to the last row) and the drawing of
// a row's texts and lines. Each register reads its own sections and says where its texts go.
#include <string>
#include <vector>

#include "common/platform/timeofday.h"
#include "common/print/printjob.h"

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
  // font, anything else the 4 mm one.
  void DrawRowText(QPainter& dc, int top, int x, int y, int font, const std::string& text,
                   bool centred = false);
  // A line of a row at height y from its top, from x `from` to `to`.
  void DrawRowLine(QPainter& dc, int top, int from, int to, int y);

 private:
  int Units(double tenths) const;
};
