#pragma once
// The two printed forms of the project-information program, as plain lists of texts and lines
// in tenths of a millimetre (x to the right, y down from the top left of the drawing area): the
// cover sheet and the one-page project summary "工   事   概   要". The printing only scales and
// draws them, so every position is tested without a printer.
#include <string>
#include <vector>

#include "common/db/settingstables.h"
#include "common/db/structtype.h"
#include "common/db/projectheader.h"

namespace rbsettings {

// Where a text stands relative to its point.
enum class ESummaryAlign { TopLeft, TopCenter, BottomCenter, BottomRight };

struct CSummaryText {
  int X = 0, Y = 0;
  int Font = 40;  // character height, 0.1 mm: 40 or 80
  ESummaryAlign Align = ESummaryAlign::TopLeft;
  std::string Text;
  bool operator==(const CSummaryText&) const = default;
};

struct CSummaryLine {
  int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  int Pen = 1;  // width, 0.1 mm
  bool operator==(const CSummaryLine&) const = default;
};

// A rectangle with rounded corners (the cover sheet's frame).
struct CSummaryRoundRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Corner = 0;  // width and height of the corner ellipses
  int Pen = 1;
};

// A text wrapped at word or character ends inside a rectangle (the comment).
struct CSummaryTextBox {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  std::string Text;
};

struct CSummaryPage {
  std::vector<CSummaryText> Texts;  // in drawing order
  std::vector<CSummaryLine> Lines;
  std::vector<CSummaryRoundRect> Frames;
  std::vector<CSummaryTextBox> Boxes;
  // The text that is exactly `text`; null when there is none.
  const CSummaryText* Find(const std::string& text) const;
};

// What the forms print: the dialog's data, the settings loaded at start and the issue date.
struct CSummarySource {
  CInformationRecord Texts;
  std::string Comment;
  CStructTypes Types{};
  CMethodGeneralBlock General{};
  CMethodAllBlock All{};
  int ConcreteIndex = 0;                 // "[ConcreteIndex]" of floor index 1
  std::vector<std::string> Materials;    // "[Matrial]" names in table order
  int Year = 0, Month = 0, Day = 0;      // issue date
};

// The forms chosen to print.
struct CSummarySelection {
  bool Cover = false;
  bool Summary = true;
  int PageCount() const { return (Cover ? 1 : 0) + (Summary ? 1 : 0); }
  // Page 1 is the cover when chosen; the summary follows it.
  bool IsCoverPage(int page) const { return Cover && page == 1; }
  bool IsSummaryPage(int page) const { return Summary && page == (Cover ? 2 : 1); }
};

// "Ｒ  Ｃ造,ＳＲＣ造": the ticked structure types, in order, joined with ","; empty for none.
std::string StructureText(const CStructTypes& types);
// "地上 5階 地下 1階 塔屋 1階": each part only for a text that is not empty, with its leading blank.
std::string FloorsText(const CInformationRecord& texts);
// The concrete class of floor 1: "一般 普通210未満(kgf/cm2)" .. "一般 不明".
std::string ConcreteText(int concreteIndex);

CSummaryPage LayOutCoverSheet(const CSummarySource& source);
// `drawWidth`: width of the drawing area in 0.1 mm; the title is centred on it.
CSummaryPage LayOutSummaryPage(const CSummarySource& source, int drawWidth);

}  // namespace rbsettings
