// The sheet painter on a QPainter: y-up mapping, upright texts in the seven alignments and with
// escapement, text widths in logical units, arcs, and the shape sketch through it.
#include "drawing/ui/qtsheetpainter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "common/platform/text.h"
#include "common/print/printjob.h"
#include "common/ui/suitefonts.h"
#include "drawing/draw.h"
#include "drawing/shapesketch.h"
#include "drawing/sheetview.h"

namespace rbdraw {
namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "rb_drawing_ui_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// Ink (non-white pixels) of an image drawn by `draw` on a 400 x 400 white image, with the
// logical origin at device (200, 200) and `scale` device pixels per logical unit.
QRect Ink(const std::function<void(CQtSheetPainter&)>& draw, double scale = 1.0,
          QImage* out = nullptr) {
  App();
  QImage image(400, 400, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter qp(&image);
    CQtSheetPainter p(qp, scale, QPointF(200, 200));
    draw(p);
  }
  QRect ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
  if (out) *out = image;
  return ink;
}

CLogFont Font(int height, int escapement = 0) {
  CLogFont f;
  CDraw::InitLogFont(f);
  f.lfHeight = height;
  f.lfWeight = 400;
  f.lfEscapement = escapement;
  return f;
}

TEST(QtSheetPainter, YRunsUpwards) {
  const QRect ink = Ink([](CQtSheetPainter& p) {
    p.SelectPen({EPenStyle::Solid, 0, kBlack});
    p.MoveTo(0, 0);
    p.LineTo(0, 100);
  });
  EXPECT_EQ(ink.left(), 200);
  EXPECT_EQ(ink.right(), 200);
  EXPECT_LE(ink.top(), 101);
  EXPECT_GE(ink.bottom(), 199);
  EXPECT_LE(ink.bottom(), 200);
}

struct AlignCase {
  const char* name;
  ETextAlign align;
  bool above, right, left;  // where the ink lies from the reference point (200, 200)
};

TEST(QtSheetPainter, TextsSitByTheirAlignment) {
  const AlignCase cases[] = {
      {"left-top", ETextAlign::LeftTop, false, true, false},
      {"left-bottom", ETextAlign::LeftBottom, true, true, false},
      {"left-base", ETextAlign::LeftBase, true, true, false},
      {"right-top", ETextAlign::RightTop, false, false, true},
      {"right-bottom", ETextAlign::RightBottom, true, false, true},
      {"centre-top", ETextAlign::CentreTop, false, true, true},
      {"centre-bottom", ETextAlign::CentreBottom, true, true, true},
  };
  for (const AlignCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QRect ink = Ink([&](CQtSheetPainter& p) {
      p.SelectFont(Font(40));
      p.SetTextAlign(c.align);
      p.TextOut(0, 0, "HHHH");
    });
    ASSERT_FALSE(ink.isEmpty());
    if (c.above) {
      EXPECT_LE(ink.bottom(), 201);
    } else {
      EXPECT_GE(ink.top(), 199);
    }
    if (c.right && !c.left) {
      EXPECT_GE(ink.left(), 199);
    }
    if (c.left && !c.right) {
      EXPECT_LE(ink.right(), 201);
    }
    if (c.left && c.right) {
      EXPECT_TRUE(ink.left() < 195 && ink.right() > 205);
    }
  }
}

TEST(QtSheetPainter, TextsAreNotMirrored) {
  QImage image;
  const QRect ink = Ink(
      [](CQtSheetPainter& p) {
        p.SelectFont(Font(120));
        p.SetTextAlign(ETextAlign::LeftBase);
        p.TextOut(-50, -50, "L");
      },
      1.0, &image);
  ASSERT_FALSE(ink.isEmpty());
  auto rowWidth = [&](int y) {
    int n = 0;
    for (int x = ink.left(); x <= ink.right(); ++x) n += qGray(image.pixel(x, y)) < 128;
    return n;
  };
  // An upright "L" has its foot at the bottom; the stem is on the left.
  EXPECT_GT(rowWidth(ink.bottom()), 2 * rowWidth(ink.top()));
  int stem = 0;
  for (int x = ink.left(); x <= ink.right(); ++x)
    if (qGray(image.pixel(x, ink.top() + 2)) < 128) stem = x;
  EXPECT_LT(stem - ink.left(), ink.width() / 2);
}

TEST(QtSheetPainter, EscapementTurnsTheTextCounterclockwise) {
  const QRect ink = Ink([](CQtSheetPainter& p) {
    p.SelectFont(Font(30, 900));
    p.SetTextAlign(ETextAlign::LeftBottom);
    p.TextOut(0, 0, "HHHHHH");
  });
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_GT(ink.height(), 2 * ink.width());
  EXPECT_LE(ink.bottom(), 201);  // runs upwards from the point
  EXPECT_LE(ink.right(), 201);   // the text's bottom is on the point's side
}

TEST(QtSheetPainter, TextWidthIsInLogicalUnits) {
  App();
  QImage image(10, 10, QImage::Format_RGB32);
  QPainter qp(&image);
  int widths[2] = {0, 0};
  const double scales[2] = {1.0, 3.0};
  for (int i = 0; i < 2; ++i) {
    CQtSheetPainter p(qp, scales[i], QPointF(0, 0));
    p.SelectFont(Font(50));
    widths[i] = p.TextWidth("D10    ");
  }
  EXPECT_GT(widths[0], 100);
  EXPECT_NEAR(widths[0], widths[1], 2);
}

// The printed sheet font is the one the DXF places its texts by (sheetview.h): its box, by
// whose foot or top the painter places a text, reaches kSheetFontAscent of its size above the
// baseline and kSheetFontDescent below it; a half-width character is half its size wide and a
// full-width one its size. The glyphs of the girder view's texts (figures, "D", "-", brackets)
// stand between kSheetFontInkFoot of the size below the baseline and kSheetFontInkTop above it,
// the brackets reaching both within a hundredth of the size: the ink the view's strokes keep
// clear of; the digits between kSheetFontFigureFoot and kSheetFontFigureTop, the ink the band's
// figures keep clear of its dots.
TEST(QtSheetPainter, PrintedFontIsTheBoxTheDxfPlacesTextsBy) {
  App();
  rbui::InstallFontSubstitutions();
  for (int size : {21, 30, 50, 300}) {
    const QFontMetricsF metrics(::MakePrintFont(Font(size), size));
    EXPECT_NEAR(metrics.ascent() / size, kSheetFontAscent, 0.005) << size;
    EXPECT_NEAR(metrics.descent() / size, kSheetFontDescent, 0.005) << size;
  }
  {
    const int size = 2000;
    const QFontMetricsF metrics(::MakePrintFont(Font(size), size));
    for (const char c : std::string("()0123456789D-")) {
      // Qt's y runs down: the glyph's top above the baseline is -top.
      const QRectF ink = metrics.tightBoundingRect(QString(QChar(c)));
      EXPECT_LE(-ink.top() / size, kSheetFontInkTop) << c;
      EXPECT_LE(ink.bottom() / size, kSheetFontInkFoot) << c;
      if (c >= '0' && c <= '9') {
        EXPECT_LE(-ink.top() / size, kSheetFontFigureTop) << c;
        EXPECT_LE(ink.bottom() / size, kSheetFontFigureFoot) << c;
      }
      if (c == '(' || c == ')') {
        EXPECT_GT(-ink.top() / size, kSheetFontInkTop - 0.01) << c;
        EXPECT_GT(ink.bottom() / size, kSheetFontInkFoot - 0.01) << c;
      }
    }
  }
  // Widths counted by hand: 50 a half-width character of the 100 font, 100 a full-width one.
  const struct {
    const char* text;
    int width;
  } widths[] = {{"X1", 100},
                {"G5", 100},
                {"300", 150},
                {"高さ  700 (±   0 )", 950},
                {"幅    400 (  200/ 200 )", 1150}};
  const QFontMetricsF metrics(::MakePrintFont(Font(100), 100));
  QImage image(40, 40, QImage::Format_RGB32);
  QPainter qp(&image);
  {
    CQtSheetPainter p(qp, 1.0, QPointF(0, 0));
    p.SelectFont(Font(100));
    for (const auto& w : widths) {
      EXPECT_NEAR(metrics.horizontalAdvance(QString::fromUtf8(w.text)), w.width, 1) << w.text;
      EXPECT_EQ(p.TextWidth(w.text), w.width) << w.text;
      EXPECT_EQ(SheetTextWidth(w.text, 100), w.width) << w.text;
    }
  }
}

// The painter on a screen image that notes where each text's glyphs and each vertical line lie,
// in logical units. A text's extent is measured on what it renders: the same call drawn alone
// on a white scratch image, its ink (pixels darker than mid-grey) taken back to logical units.
class CExtentPainter : public CQtSheetPainter {
 public:
  CExtentPainter(QPainter& painter, double scale, QPointF origin)
      : CQtSheetPainter(painter, scale, origin), m_scale(scale) {}
  struct CBox {
    std::string text;
    double left, right, foot, top;
  };
  struct CVertical {
    int x, y1, y2;
  };
  void MoveTo(int x, int y) override {
    CQtSheetPainter::MoveTo(x, y);
    m_from = {x, y};
  }
  void LineTo(int x, int y) override {
    CQtSheetPainter::LineTo(x, y);
    if (x == m_from.x()) verticals.push_back({x, std::min(y, m_from.y()), std::max(y, m_from.y())});
    m_from = {x, y};
  }
  void TextOut(int x, int y, std::string_view text) override {
    CQtSheetPainter::TextOut(x, y, text);
    // The reference point at scratch pixel (kCx, kCy).
    constexpr int kCx = 1000, kCy = 150;
    QImage scratch(2 * kCx, 2 * kCy, QImage::Format_RGB32);
    scratch.fill(Qt::white);
    {
      QPainter qp(&scratch);
      CQtSheetPainter alone(qp, m_scale, QPointF(kCx - x * m_scale, kCy + y * m_scale));
      alone.SelectFont(CurrentFont());
      alone.SetTextWidthFactor(TextWidthFactor());
      const ETextAlign align = SetTextAlign(ETextAlign::LeftTop);
      SetTextAlign(align);
      alone.SetTextAlign(align);
      alone.TextOut(x, y, text);
    }
    QRect ink;
    for (int row = 0; row < scratch.height(); ++row) {
      const auto* line = reinterpret_cast<const QRgb*>(scratch.constScanLine(row));
      for (int col = 0; col < scratch.width(); ++col)
        if (qGray(line[col]) < 128) ink |= QRect(col, row, 1, 1);
    }
    if (ink.isEmpty()) return;
    boxes.push_back({std::string(text), x + (ink.left() - kCx) / m_scale,
                     x + (ink.right() + 1 - kCx) / m_scale, y - (ink.bottom() + 1 - kCy) / m_scale,
                     y - (ink.top() - kCy) / m_scale});
  }
  std::vector<CBox> boxes;
  std::vector<CVertical> verticals;

 private:
  double m_scale;
  QPoint m_from;
};

// On screen the title frame's long names stay in their boxes at every zoom, as on paper: at the
// default 0.5 and at 0.75 the screen font's pixel size and glyph advances come out wider than
// the sheet font's measure the names are fitted by, and the text is drawn to that measure.
TEST(QtSheetPainter, TitleTextsStayInTheirBoxesOnScreen) {
  App();
  rbui::InstallFontSubstitutions();
  std::string long300;
  while (rbtext::Cp932ByteLength(long300) < 300) long300 += "工事A";
  CTitleFrameData d;
  d.MemberKind = 0;
  d.PageCount = 2;
  d.Construction = d.Builder = d.DrawingName = d.Date = d.FileNumber = long300;
  d.Notes[0] = d.DrawingNo[0] = long300;
  CTitleFrameData names;
  names.Construction = "東京都千代田区丸の内一丁目共同住宅新築工事（第二期）ＡＢＣ棟";
  names.Builder = "株式会社サンプル建設工業所東京支店";
  const double screen = 96.0 / 254;  // pixels per 0.1 mm at 96 dpi
  for (const CTitleFrameData& data : {d, names}) {
    for (const double zoom : {0.5, 0.75, 1.0, 1.25}) {
      QImage image(static_cast<int>(4300 * zoom * screen), static_cast<int>(3000 * zoom * screen),
                   QImage::Format_RGB32);
      image.fill(Qt::white);
      QPainter qp(&image);
      CExtentPainter p(qp, screen, QPointF(0, 0));
      CSheetView sheet;
      sheet.SetScreenSheet(zoom);
      sheet.DrawTitleFrame(&p, data, zoom, false, 0);
      ASSERT_GE(p.verticals.size(), 7u);
      ASSERT_GE(p.boxes.size(), 20u);
      for (const CExtentPainter::CBox& b : p.boxes) {
        for (const CExtentPainter::CVertical& l : p.verticals) {
          if (l.y2 <= b.foot || l.y1 >= b.top) continue;
          EXPECT_FALSE(b.left < l.x && b.right > l.x)
              << "zoom " << zoom << " '" << b.text << "' " << b.left << ".." << b.right
              << " over " << l.x;
        }
      }
    }
  }
}

TEST(QtSheetPainter, ArcRunsCounterclockwiseOnTheSheet) {
  // From the ray to the right to the ray upwards: only the upper right quarter.
  const QRect ink = Ink([](CQtSheetPainter& p) {
    p.SelectPen({EPenStyle::Solid, 0, kBlack});
    p.Arc(-100, 100, 100, -100, 100, 0, 0, 100);
  });
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_GE(ink.left(), 198);
  EXPECT_LE(ink.bottom(), 201);
  EXPECT_GE(ink.right(), 298);
  EXPECT_LE(ink.top(), 102);
}

TEST(QtSheetPainter, ShapeSketchDrawsDownFromTheTopEdge) {
  CShapeRecord shape;
  shape.AvailablePoint = 1;
  shape.Fields[0].Status = 1;
  shape.Fields[0].Detail = "0-0-99-0";  // along the top edge of the box
  const QRect ink = Ink([&](CQtSheetPainter& p) {
    DrawShapeSketch(&shape, nullptr, false, &p, 1, 0, 100, 100, 0);
  });
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_NEAR(ink.center().y(), 100, 1);  // logical y 100 is device row 100
  EXPECT_NEAR(ink.left(), 200, 1);
  EXPECT_NEAR(ink.right(), 299, 1);
}

TEST(QtSheetPainter, PutsThePainterBack) {
  App();
  QImage image(10, 10, QImage::Format_RGB32);
  QPainter qp(&image);
  qp.setPen(QPen(Qt::red, 3));
  {
    CQtSheetPainter p(qp, 1.0, QPointF(0, 0));
    p.SelectPen({EPenStyle::Dash, 5, kBlack});
    p.SelectBrush({EBrushKind::White});
  }
  EXPECT_EQ(qp.pen().color(), QColor(Qt::red));
  EXPECT_EQ(qp.pen().width(), 3);
  EXPECT_EQ(qp.brush().style(), Qt::NoBrush);
}

}  // namespace
}  // namespace rbdraw
