// Every page's DXF is its printed page: the CAD output of every page of girders of 3, 5, 20 and 49
// spans, of one of 4 x 15 m and of a haunched one of 3 spans, read back by ezdxf
// (tests/dxf_page_facts.py): an audit without errors, every entity inside the frame border and
// the header's extents, each span as long as its length at the page's scale 1:N, and the axes
// and the elevation's bars where the printed page (the recording of the same page at the A4
// paper factor) has them. The span band is read back by the tests' own reader (dxftest.h) and
// row by row compared with the printed band, on A4 and on A3: its axis markers (centres and
// size), the rows of its dimension lines, and its texts in their order (axis names, dimension
// figures, depth and width texts, girder marks), each standing where the print has its glyphs,
// in x and on the printed baseline, as high as the printed font's capitals and, on A3, as long
// as printed. The section list (its column lines, rows, connectors and texts) and the
// elevation's texts (piece labels, legs, laps) are compared with the A3 print, the sheet's own
// paper, within 0.3 mm, the texts in their order, as long as printed and turned as printed: the
// haunched girder's labels run along its sloped bars.
// Nothing for the reader's audit to mend. A page whose stored texts hold line breaks and
// control characters is read without complaint, every text on one line; long names and marks
// stay in their boxes; labels stand clear of their bars, the elevation's texts a visible gap
// apart, and the list's sketches clear of their rows' texts. No stroke, measured with its pen,
// runs through a text at any scale the sheet picks, nor the frame's border, and no two texts
// meet; every output shows the one arrangement of the A3 print, with laps' ticks of one size; a
// girder a page of which cannot hold its lanes inside the frame is refused. No two end-on circles
// of a plan cross.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/db/testing/dbfixture.h"
#include "common/db/testing/girderproject.h"
#include "common/platform/text.h"
#include "common/platform/testing/expectedfile.h"
#include "drawing/barsheetsapp.h"
#include "drawing/barsheetsdoc.h"
#include "drawing/cadoutput.h"
#include "drawing/recordingpainter.h"
#include "drawing/sheetview.h"
#include "drawing/testing/recordedcalls.h"
#include "drawing/tests/dxftest.h"
#include "members/beam/girdercalcengine.h"
#include "members/common/testing/memberapptest.h"

namespace {

// Taken before any fixture moves the working folder into its program folder.
const std::filesystem::path kPageSourceDir = rbtest::SourceDir();

// A run of `spans` spans of `mark` over 600 mm columns, the lengths taken in turn from
// `lengths`.
CGirderRegistration LongRun(int rcdNo, int spans, const std::vector<int>& lengths,
                            const char* mark = "G5") {
  CGirderRegistration run =
      girdertest::MakeRegistration(rcdNo, "R" + std::to_string(rcdNo), 2, 1, 2, {mark});
  girdertest::RepeatFirstSpan(run, spans, lengths);
  return run;
}

// What ezdxf read from one file.
struct CDxfFacts {
  int audit = -1, fixes = -1, outside = -1, extents = -1;
  std::string error;  // the reader's message when it refused the file
  std::string firstOutside;
  std::string texts;  // every TEXT's text, as a JSON array
  std::vector<double> axes;
  bool hasBars = false;
  double barMinX = 0, barMaxX = 0, barMinY = 0, barMaxY = 0;
};

std::map<std::string, CDxfFacts> ReadFacts(const std::vector<std::string>& files) {
  std::string command = "/usr/bin/python3 " +
                        (kPageSourceDir / "drawing/tests/dxf_page_facts.py").string();
  for (const std::string& f : files) command += " '" + f + "'";
  std::map<std::string, CDxfFacts> out;
  std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return out;
  std::string text;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
  ::pclose(pipe);
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    CDxfFacts f;
    // The texts and the reader's message run to the end of the line.
    for (const char* tail : {" texts=", " error="}) {
      const std::size_t at = line.find(tail);
      if (at == std::string::npos) continue;
      (tail[1] == 't' ? f.texts : f.error) = line.substr(at + 7);
      line.resize(at);
    }
    std::istringstream fields(line);
    std::string file, field;
    fields >> file;
    while (fields >> field) {
      const std::size_t eq = field.find('=');
      if (eq == std::string::npos) continue;
      const std::string key = field.substr(0, eq), value = field.substr(eq + 1);
      if (key == "audit") f.audit = std::stoi(value);
      if (key == "fixes") f.fixes = std::stoi(value);
      if (key == "outside") {
        f.outside = std::stoi(value);
        const std::size_t bracket = value.find('[');
        if (bracket != std::string::npos) f.firstOutside = value.substr(bracket);
      }
      if (key == "extents") f.extents = std::stoi(value);
      if (key == "axes") {
        std::istringstream xs(value);
        std::string x;
        while (std::getline(xs, x, ',')) f.axes.push_back(std::stod(x));
      }
      if (key == "bars" && value != "-") {
        f.hasBars = std::sscanf(value.c_str(), "%lf,%lf,%lf,%lf", &f.barMinX, &f.barMaxX,
                                &f.barMinY, &f.barMaxY) == 4;
      }
    }
    out[file] = f;
  }
  if (out.empty()) ADD_FAILURE() << "ezdxf said: " << text;
  return out;
}

// The span band's rows, in sheet mm: the axis markers (centre and diameter), the heights of the
// dimension lines, and the texts in drawing order.
struct CBandMarker {
  double x = 0, y = 0, diameter = 0;
};
// A printed text: its box as the print places it in the sheet font (half its size wide per
// CP932 byte), turned about its reference point by the printed angle, the blanks before and
// after its glyphs, and its baseline.
struct CPrintedText {
  std::string text;  // without leading and trailing blanks
  double x = 0, y = 0;  // the reference point
  double angle = 0;     // degrees counterclockwise on the sheet
  double left = 0;      // along the text from the reference point to the box's left edge
  double baseline = 0;  // across the text from the reference point to the baseline
  double size = 0;      // the font's size
  rbdraw::ETextAlign align = rbdraw::ETextAlign::LeftTop;
  int before = 0, bytes = 0, after = 0;
  // Where the glyphs start (DXF justification 0), have their middle (1) or end (2), on their
  // baseline.
  std::pair<double, double> Glyph(int justification) const {
    const double half = size / 2;
    double along = left + before * half;
    if (justification == 1) along = left + (before + bytes - after) * half / 2;
    if (justification == 2) along = left + (bytes - after) * half;
    const double t = angle * 3.14159265358979323846 / 180;
    return {x + along * std::cos(t) - baseline * std::sin(t),
            y + along * std::sin(t) + baseline * std::cos(t)};
  }
};
// A DXF text: its justification (0 left, 1 centred, 2 right), the point it is placed by (its
// insertion point, or its alignment point when justified), its height and its direction on the
// sheet (the file's angle taken back through the sheet's mapping), in sheet mm and degrees; and
// where its glyphs start and end on the sheet as a CAD program draws them from that point (their
// width by the height and group 41, in units as long along x as along y).
struct CDxfText {
  std::string text;
  int justification = 0;
  double x = 0, baseline = 0, height = 0, angle = 0;
  std::pair<double, double> start, end;
};
template <class Text>
struct CBandRows {
  std::vector<CBandMarker> markers;
  std::vector<double> lines;  // distinct, ascending
  std::vector<Text> texts;
};

std::string WithoutBlanks(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

void AddRow(std::vector<double>& rows, double y) {
  for (double r : rows)
    if (std::abs(r - y) < 1e-6) return;
  rows.push_back(y);
}

// A text the recording painter recorded at (x, y) mm in a font of `size` mm with `align`,
// turned by `escapement` tenths of a degree, as the print sets it.
CPrintedText PrintedText(const std::string& text, double x, double y, double size,
                         rbdraw::ETextAlign align, int escapement) {
  using rbdraw::ETextAlign;
  CPrintedText p;
  p.text = WithoutBlanks(text);
  p.x = x, p.y = y;
  p.angle = escapement / 10.0;
  p.size = size;
  p.align = align;
  p.bytes = static_cast<int>(rbtext::Cp932ByteLength(text));
  const std::size_t first = text.find_first_not_of(' ');
  p.before = first == std::string::npos ? p.bytes : static_cast<int>(first);
  p.after = first == std::string::npos ? 0 : static_cast<int>(text.size() - 1 - text.find_last_not_of(' '));
  const double width = p.bytes * size / 2;
  switch (align) {
    case ETextAlign::RightTop:
    case ETextAlign::RightBottom: p.left = -width; break;
    case ETextAlign::CentreTop:
    case ETextAlign::CentreBottom: p.left = -width / 2; break;
    default: p.left = 0; break;
  }
  switch (align) {
    case ETextAlign::LeftTop:
    case ETextAlign::RightTop:
    case ETextAlign::CentreTop: p.baseline = -rbdraw::kSheetFontAscent * size; break;
    case ETextAlign::LeftBase: p.baseline = 0; break;
    default: p.baseline = rbdraw::kSheetFontDescent * size; break;
  }
  return p;
}

// The printed texts among the recorded calls, in drawing order, above `aboveMm` mm of the sheet
// and not above `belowMm`.
template <class MmX, class MmY>
std::vector<CPrintedText> PrintedTexts(const std::vector<std::string>& calls, MmX mmX, MmY mmY,
                                       double unitsPerMm, double aboveMm, double belowMm = 1e9) {
  std::vector<CPrintedText> texts;
  for (const std::string& c : calls) {
    int x, y, align, h, esc, n = 0;
    if (std::sscanf(c.c_str(), "text %d,%d align=%d h=%d esc=%d %n", &x, &y, &align, &h, &esc,
                    &n) != 5 ||
        n == 0 || mmY(y) <= aboveMm || mmY(y) > belowMm)
      continue;
    std::string text = c.substr(static_cast<std::size_t>(n));
    if (text.size() >= 2) text = text.substr(1, text.size() - 2);  // the quotes
    texts.push_back(PrintedText(text, mmX(x), mmY(y), h / unitsPerMm,
                                static_cast<rbdraw::ETextAlign>(align), esc));
  }
  return texts;
}

// The section list's rulings and connectors, in sheet mm: the x of its column lines (40 mm and
// taller), its rows (horizontal lines 15 mm and longer: y, left and right end) and its
// connectors from the band (x at 110 mm and at 95 mm), each sorted; and its texts. The rows are
// the list's rulings (40, 46, 52, 58, 87, 90 and 95 mm), not its figures' outlines.
template <class Text>
struct CListRows {
  static constexpr double kRowsMm[] = {40, 46, 52, 58, 87, 90, 95};
  std::vector<double> columns;
  std::vector<std::vector<double>> rows;
  std::vector<std::pair<double, double>> connectors;
  std::vector<Text> texts;
  // A line of the list's layer or region, in sheet mm.
  void AddLine(double x1, double y1, double x2, double y2) {
    const auto near = [](double a, double b) { return std::abs(a - b) < 0.2; };
    if (near(std::max(y1, y2), 110) && near(std::min(y1, y2), 95)) {
      connectors.push_back(y1 > y2 ? std::make_pair(x1, x2) : std::make_pair(x2, x1));
    } else if (std::abs(y1 - y2) < 1e-6 && std::abs(x2 - x1) >= 15 &&
               std::any_of(std::begin(kRowsMm), std::end(kRowsMm),
                           [&](double y) { return near(y, y1); })) {
      rows.push_back({y1, std::min(x1, x2), std::max(x1, x2)});
    } else if (std::abs(x1 - x2) < 1e-6 && std::abs(y2 - y1) >= 40 && std::max(y1, y2) < 96) {
      columns.push_back(x1);
    }
  }
  void Sort() {
    std::sort(columns.begin(), columns.end());
    std::sort(rows.begin(), rows.end());
    std::sort(connectors.begin(), connectors.end());
  }
};

// What the printed page has where the DXF is compared: the axis markers' centres, the band's
// rows, the section list, the extents of the elevation's horizontal lines and its texts, in
// sheet mm.
struct CPrintedPage {
  std::vector<double> axes;
  CBandRows<CPrintedText> band;
  CListRows<CPrintedText> list;
  std::vector<CPrintedText> elevationTexts;
  bool hasBars = false;
  double barMinX = 0, barMaxX = 0, barMinY = 0, barMaxY = 0;
};

CPrintedPage RecordPrintedPage(CBarSheetsDoc& doc, int page, double f) {
  rbdraw::CSheetView sheet;
  sheet.SetPrintSheet(f);
  const double unitsPerMm = sheet.m_UnitsPerMm * f;
  auto mmX = [&](int x) { return (x - sheet.m_SheetLeft) / unitsPerMm; };
  auto mmY = [&](int y) { return (y - sheet.m_SheetBottom) / unitsPerMm; };
  CPrintedPage printed;

  rbdraw::CRecordingPainter band;
  const rbdraw::CGirderViewLayout view = rbdraw::CSheetView::LayOutGirderView(doc, page);
  sheet.DrawSpanBand(&band, doc, f, page, view);
  // The markers are the band's 10 mm circles; the dimensions' dots are far smaller.
  const int diameter = 2 * rbdraw::Trunc(5 * sheet.m_UnitsPerMm * f);
  // The band lies above the section list (95 mm and below).
  const double listTop = 100;
  for (const std::string& c : band.calls) {
    int l, t, r, b;
    if (std::sscanf(c.c_str(), "ellipse %d,%d,%d,%d", &l, &t, &r, &b) == 4 && r - l == diameter) {
      printed.axes.push_back(mmX((l + r) / 2));
      printed.band.markers.push_back({mmX((l + r) / 2), mmY((t + b) / 2), (r - l) / unitsPerMm});
    } else if (std::sscanf(c.c_str(), "line %d,%d %d,%d", &l, &t, &r, &b) == 4 && t == b &&
               l != r && mmY(t) > listTop) {
      AddRow(printed.band.lines, mmY(t));
    }
  }
  printed.band.texts = PrintedTexts(band.calls, mmX, mmY, unitsPerMm, listTop);
  for (const std::string& c : band.calls) {
    int x1, y1, x2, y2;
    if (std::sscanf(c.c_str(), "line %d,%d %d,%d", &x1, &y1, &x2, &y2) == 4)
      printed.list.AddLine(mmX(x1), mmY(y1), mmX(x2), mmY(y2));
  }
  printed.list.Sort();
  printed.list.texts = PrintedTexts(band.calls, mmX, mmY, unitsPerMm, -1e9, 96);
  std::sort(printed.axes.begin(), printed.axes.end());
  std::sort(printed.band.lines.begin(), printed.band.lines.end());

  rbdraw::CRecordingPainter elevation;
  sheet.DrawGirderView(&elevation, &doc, f, view);
  for (const std::string& c : elevation.calls) {
    int x1, y1, x2, y2;
    if (std::sscanf(c.c_str(), "line %d,%d %d,%d", &x1, &y1, &x2, &y2) != 4) continue;
    if (y1 != y2 || x1 == x2) continue;
    const double lo = mmX(std::min(x1, x2)), hi = mmX(std::max(x1, x2)), y = mmY(y1);
    if (!printed.hasBars) {
      printed.barMinX = lo, printed.barMaxX = hi, printed.barMinY = printed.barMaxY = y;
      printed.hasBars = true;
    }
    printed.barMinX = std::min(printed.barMinX, lo), printed.barMaxX = std::max(printed.barMaxX, hi);
    printed.barMinY = std::min(printed.barMinY, y), printed.barMaxY = std::max(printed.barMaxY, y);
  }
  printed.elevationTexts = PrintedTexts(elevation.calls, mmX, mmY, unitsPerMm, -1e9);
  return printed;
}

double DxfMmX(double x) { return (x - 500) / rbdraw::kDxfPerMmX; }
double DxfMmY(double y) { return (y - 500) / rbdraw::kDxfPerMmY; }

// A TEXT of the file in sheet mm.
CDxfText SheetText(const rbdraw::testing::CDxfEntity& e) {
  const int justification = e.Int(72);
  const double at = justification != 0 ? e.Int(11) : e.Int(10);
  const double base = justification != 0 ? e.Int(21) : e.Int(20);
  const double t = e.Real(50) * 3.14159265358979323846 / 180;
  const double angle = std::atan2(std::sin(t) / rbdraw::kDxfPerMmY,
                                  std::cos(t) / rbdraw::kDxfPerMmX) * 180 / 3.14159265358979323846;
  const double width = rbdraw::testing::HandDxfTextWidth(e.Utf8Text(), e.Int(40)) * e.Real(41);
  const double back = justification == 1 ? width / 2 : justification == 2 ? width : 0;
  auto sheet = [&](double along) {
    return std::make_pair(DxfMmX(at + (along - back) * std::cos(t)),
                          DxfMmY(base + (along - back) * std::sin(t)));
  };
  return {e.Utf8Text(), justification, DxfMmX(at), DxfMmY(base), e.Int(40) / rbdraw::kDxfPerMmY,
          angle, sheet(0), sheet(width)};
}

// The band's rows as the file has them (layer "SPAN"): circles of 3 mm or more are its markers
// (the dimensions' dots are far smaller), horizontal lines its dimension rows.
CBandRows<CDxfText> ReadDxfBand(const std::string& file) {
  CBandRows<CDxfText> rows;
  const auto entities = rbdraw::testing::ReadDxfEntities(rbdraw::testing::ReadBytes(file));
  for (const rbdraw::testing::CDxfEntity& e : entities) {
    if (e.layer != "SPAN") continue;
    const double x = e.Int(10), y = e.Int(20), size = e.Int(40);
    if (e.type == "CIRCLE" && size >= 3 * rbdraw::kDxfPerMmY) {
      rows.markers.push_back({DxfMmX(x), DxfMmY(y), 2 * size / rbdraw::kDxfPerMmY});
    } else if (e.type == "LINE" && e.Int(21) == y && e.Int(11) != x) {
      AddRow(rows.lines, DxfMmY(y));
    } else if (e.type == "TEXT") {
      rows.texts.push_back(SheetText(e));
    }
  }
  std::sort(rows.markers.begin(), rows.markers.end(),
            [](const CBandMarker& a, const CBandMarker& b) { return a.x < b.x; });
  std::sort(rows.lines.begin(), rows.lines.end());
  return rows;
}

// The elevation's texts as the file has them (layer "ADD_LINE"), in file order.
std::vector<CDxfText> ReadDxfElevationTexts(const std::string& file) {
  std::vector<CDxfText> texts;
  const auto entities = rbdraw::testing::ReadDxfEntities(rbdraw::testing::ReadBytes(file));
  for (const rbdraw::testing::CDxfEntity& e : entities)
    if (e.layer == "ADD_LINE" && e.type == "TEXT") texts.push_back(SheetText(e));
  return texts;
}

// DXF texts against the printed ones, in their order: each standing where the print has its
// glyphs (the point of the glyphs the DXF text is placed by, on their baseline) within `near`
// mm, running the printed direction, as high as the printed font's capitals; and, printed on
// the sheet's own paper (`asLong`: not on A4, whose print truncates the font's size to its
// units), its glyphs starting and ending there too (a long mark as a short figure).
void ExpectTextsAsPrinted(const std::vector<CDxfText>& dxf,
                          const std::vector<CPrintedText>& printed, double near,
                          const std::string& where, bool asLong = true) {
  ASSERT_EQ(dxf.size(), printed.size()) << where;
  for (size_t i = 0; i < dxf.size(); ++i) {
    const CDxfText& d = dxf[i];
    const CPrintedText& p = printed[i];
    const std::string text = where + " text " + std::to_string(i) + " '" + p.text + "'";
    EXPECT_EQ(d.text, p.text) << text;
    const auto [x, y] = p.Glyph(d.justification);
    EXPECT_NEAR(d.x, x, near) << text << " x";
    EXPECT_NEAR(d.baseline, y, near) << text << " baseline";
    EXPECT_NEAR(d.angle, p.angle, 0.01) << text << " angle";
    EXPECT_GT(d.height, 0.6 * p.size) << text;
    EXPECT_LT(d.height, 0.8 * p.size) << text;
    if (!asLong) continue;
    for (const auto& [drawn, glyph, what] : {std::tuple(d.start, p.Glyph(0), " start"),
                                             std::tuple(d.end, p.Glyph(2), " end")}) {
      EXPECT_NEAR(drawn.first, glyph.first, near) << text << what << " x";
      EXPECT_NEAR(drawn.second, glyph.second, near) << text << what << " y";
    }
  }
}

// The DXF band against the printed one: markers and rows within `near` mm; the texts as
// printed (`ExpectTextsAsPrinted`, as long as printed where `asLong`) within `textNear` mm.
void ExpectBandAsPrinted(const CBandRows<CDxfText>& dxf, const CBandRows<CPrintedText>& printed,
                         double near, double textNear, const std::string& where,
                         bool asLong = true) {
  ASSERT_EQ(dxf.markers.size(), printed.markers.size()) << where;
  std::vector<CBandMarker> sorted = printed.markers;
  std::sort(sorted.begin(), sorted.end(),
            [](const CBandMarker& a, const CBandMarker& b) { return a.x < b.x; });
  for (size_t j = 0; j < sorted.size(); ++j) {
    EXPECT_NEAR(dxf.markers[j].y, sorted[j].y, near) << where << " marker " << j;
    EXPECT_NEAR(dxf.markers[j].diameter, sorted[j].diameter, near) << where << " marker " << j;
  }
  ASSERT_EQ(dxf.lines.size(), printed.lines.size()) << where;
  for (size_t i = 0; i < dxf.lines.size(); ++i)
    EXPECT_NEAR(dxf.lines[i], printed.lines[i], near) << where << " dimension row " << i;
  ExpectTextsAsPrinted(dxf.texts, printed.texts, textNear, where, asLong);
}

// The section list as the file has it (layer "LIST": its lines, connectors and texts).
CListRows<CDxfText> ReadDxfList(const std::string& file) {
  CListRows<CDxfText> list;
  const auto entities = rbdraw::testing::ReadDxfEntities(rbdraw::testing::ReadBytes(file));
  for (const rbdraw::testing::CDxfEntity& e : entities) {
    if (e.layer != "LIST") continue;
    if (e.type == "LINE")
      list.AddLine(DxfMmX(e.Int(10)), DxfMmY(e.Int(20)), DxfMmX(e.Int(11)), DxfMmY(e.Int(21)));
    else if (e.type == "TEXT")
      list.texts.push_back(SheetText(e));
  }
  list.Sort();
  return list;
}

// The DXF list against the printed one: its rulings and connectors within `near` mm, its texts
// as printed.
void ExpectListAsPrinted(const CListRows<CDxfText>& dxf, const CListRows<CPrintedText>& printed,
                         double near, const std::string& where) {
  EXPECT_FALSE(printed.columns.empty() || printed.rows.empty() || printed.connectors.empty() ||
               printed.texts.empty())
      << where;
  ASSERT_EQ(dxf.columns.size(), printed.columns.size()) << where;
  for (size_t i = 0; i < dxf.columns.size(); ++i)
    EXPECT_NEAR(dxf.columns[i], printed.columns[i], near) << where << " column line " << i;
  ASSERT_EQ(dxf.rows.size(), printed.rows.size()) << where;
  for (size_t i = 0; i < dxf.rows.size(); ++i)
    for (size_t k = 0; k < 3; ++k)
      EXPECT_NEAR(dxf.rows[i][k], printed.rows[i][k], near) << where << " row " << i << " " << k;
  ASSERT_EQ(dxf.connectors.size(), printed.connectors.size()) << where;
  for (size_t i = 0; i < dxf.connectors.size(); ++i) {
    EXPECT_NEAR(dxf.connectors[i].first, printed.connectors[i].first, near) << where << " connector " << i;
    EXPECT_NEAR(dxf.connectors[i].second, printed.connectors[i].second, near) << where << " connector " << i;
  }
  ExpectTextsAsPrinted(dxf.texts, printed.texts, near, where + " list");
}

class DxfPageTest : public membertest::CMemberAppTest {
 protected:
  void SetUp() override {
    app.m_strSharedBlockName = membertest::CCountingApp<CMemberApp>::NoBlock();
    girdertest::WriteDrawingProject(fx.ProjectFolder());
    SaveGirderRun(fx.ProjectFolder(), LongRun(13, 3, {6000, 7000, 6000}));
    SaveGirderRun(fx.ProjectFolder(), LongRun(20, 20, {6000, 7000, 5000, 6500}));
    SaveGirderRun(fx.ProjectFolder(), LongRun(49, 49, {6000, 7000, 5000, 6500}));
    SaveGirderRun(fx.ProjectFolder(), LongRun(15, 4, {15000}));
    // G6 is G5 haunched, 900 mm deep at its ends: its bottom bars slope there.
    girdertest::WriteSection(fx.ProjectFolder(), 3, "G6", -1, 2, 400, 700, 4, 4, 25, 19, 900);
    SaveGirderRun(fx.ProjectFolder(), LongRun(30, 3, {6000, 7000, 6000}, "G6"));
    BeforeStart();
    ChooseProject();
    app.InitInstance();
    doc = std::make_unique<CBarSheetsDoc>(app);
  }

  void ExpectBandFiguresClear(const std::string& name);
  bool ShortSpanRunDrawnClear(int run, const std::vector<int>& lengths, int scale);
  // What a test writes into the project before the program starts and reads it.
  virtual void BeforeStart() {}

  // A section of every floor `width` x `depth` with layers of `counts` bars of D`size` at top
  // and bottom (of D`bottomSize` at the bottom where it is given) and `webCount` web bars of
  // D`webSize`, haunched to `endDepth` at its ends where it is given.
  void WriteLayeredSection(int rcdNo, const char* mark, int width, int depth,
                           const std::vector<int>& counts, int size, int webSize, int webCount,
                           int bottomSize = 0, int endDepth = 0) {
    girdertest::WriteLayeredSection(fx.ProjectFolder(), rcdNo, mark, width, depth, counts, size,
                                    webSize, webCount, bottomSize, endDepth);
  }
  // G7: 1,500 mm wide, with three layers of 16, 12 and 8 D25 at top and bottom and 8-D13 web
  // bars.
  void WriteWideSection() { WriteLayeredSection(4, "G7", 1500, 900, {16, 12, 8}, 25, 13, 8); }
  // G8: 600 x 1,400 with 6-D29 at top and bottom and D25 web bars.
  void WriteDeepSection() { WriteLayeredSection(5, "G8", 600, 1400, {6}, 29, 25, 2); }

  CBarSheetsApp app;
  std::unique_ptr<CBarSheetsDoc> doc;
  rbdraw::testing::CScratchFolder out;
};

TEST_F(DxfPageTest, EveryPagesDxfIsItsPrintedPage) {
  const double a4 = 297.0 / 420.0;
  struct CGirder {
    int run, spans;
  };
  // The widest section over 49 spans of 3 m (1:40) and of 15 m (1:200): a bar that runs on
  // over many pages has its label on the part drawn on its last page, inside the sheet.
  WriteWideSection();
  SaveGirderRun(fx.ProjectFolder(), LongRun(83, 49, {3000}, "G7"));
  SaveGirderRun(fx.ProjectFolder(), LongRun(84, 49, {15000}, "G7"));
  const CGirder girders[] = {{13, 3},  {girdertest::kDrawingGirderRun, 5},
                             {20, 20}, {49, 49},
                             {15, 4},  {30, 3},
                             {83, 49}, {84, 49}};
  struct CPage {
    int run, page, N;
    std::string file;
    std::vector<int> spanLengths;  // of the page's spans, in order
    CPrintedPage printed, printedA3;
  };
  std::vector<CPage> pages;
  std::vector<std::string> files;
  for (const CGirder& g : girders) {
    ASSERT_TRUE(doc->SelectGirder(g.run)) << g.run;
    ASSERT_TRUE(doc->ShowsGirderBars()) << g.run;
    ASSERT_EQ(doc->m_SpanCount, g.spans) << g.run;
    for (int page = 0; page < doc->m_PageCount; ++page) {
      doc->m_CurrentPage = page;
      CPage p{g.run, page, doc->m_ScaleDenominator, {}, {}, {}, {}};
      p.file = "R" + std::to_string(g.run) + "_" + std::to_string(page) + ".DXF";
      rbdraw::CDxfWriter w;
      ASSERT_TRUE(rbdraw::WriteSheetDxf(*doc, out.Path(), p.file, true, w)) << p.file;
      p.file = out.File(p.file);
      const int first = doc->m_PageFirstSpan[static_cast<size_t>(page)];
      for (int j = 0; j < doc->m_PageSpanCount[static_cast<size_t>(page)]; ++j)
        p.spanLengths.push_back((*doc->m_EngineRef->GetSpanWork(first + j))[1]);
      p.printed = RecordPrintedPage(*doc, page, a4);
      p.printedA3 = RecordPrintedPage(*doc, page, 1.0);
      files.push_back(p.file);
      pages.push_back(std::move(p));
    }
  }
  ASSERT_EQ(pages.size(), 1u + 2u + 5u + 13u + 1u + 1u + 13u + 13u);

  const std::map<std::string, CDxfFacts> facts = ReadFacts(files);
  for (const CPage& p : pages) {
    const std::string where = "run " + std::to_string(p.run) + " page " + std::to_string(p.page);
    const auto it = facts.find(p.file);
    ASSERT_NE(it, facts.end()) << where;
    const CDxfFacts& f = it->second;
    EXPECT_EQ(f.error, "") << where;
    EXPECT_EQ(f.audit, 0) << where;
    // Nothing for the reader's audit to mend: every table record has its handle.
    EXPECT_EQ(f.fixes, 0) << where;
    EXPECT_EQ(f.outside, 0) << where << " " << f.firstOutside;
    EXPECT_EQ(f.extents, 0) << where;

    // One marker at each axis of the page: each span as long as its length at 1:N.
    ASSERT_EQ(f.axes.size(), p.spanLengths.size() + 1) << where;
    for (size_t j = 0; j < p.spanLengths.size(); ++j)
      EXPECT_NEAR(f.axes[j + 1] - f.axes[j], p.spanLengths[j] * rbdraw::kDxfPerMmX / p.N, 1.0)
          << where << " span " << j;

    // The axes and the elevation's bars where the printed page has them, within three of the
    // print's units (0.1 mm on the paper, 0.14 mm of the sheet at the A4 factor): the print
    // truncates the page's first axis, the distance from it and a lane's shift each on its own.
    const double near = 3 / (10 * a4);
    ASSERT_EQ(f.axes.size(), p.printed.axes.size()) << where;
    for (size_t j = 0; j < f.axes.size(); ++j)
      EXPECT_NEAR(DxfMmX(f.axes[j]), p.printed.axes[j], near) << where << " axis " << j;
    ASSERT_TRUE(f.hasBars) << where;
    ASSERT_TRUE(p.printed.hasBars) << where;
    EXPECT_NEAR(DxfMmX(f.barMinX), p.printed.barMinX, near) << where;
    EXPECT_NEAR(DxfMmX(f.barMaxX), p.printed.barMaxX, near) << where;
    EXPECT_NEAR(DxfMmY(f.barMinY), p.printed.barMinY, near) << where;
    EXPECT_NEAR(DxfMmY(f.barMaxY), p.printed.barMaxY, near) << where;

    // The band as printed on A4, within three of the print's units, and on the sheet's own A3
    // paper, where the print's unit is the sheet's 0.1 mm: there the texts stand within 0.3 mm
    // of the printed glyphs (on A4 the print truncates the figure's end, the font's size and the
    // gap beyond an end to units of 0.14 mm each).
    const CBandRows<CDxfText> band = ReadDxfBand(p.file);
    ExpectBandAsPrinted(band, p.printed.band, near, near, where + " A4", false);
    ExpectBandAsPrinted(band, p.printedA3.band, 0.3, 0.3, where + " A3");
    // The section list as printed on A3: its columns, rows and connectors, and its texts.
    ExpectListAsPrinted(ReadDxfList(p.file), p.printedA3.list, 0.3, where + " A3");

    // The elevation's texts as printed on A3, the sheet's own paper, within 0.3 mm (on other
    // paper the print stands a label at the whole step of its own units its piece's middle falls
    // in, and lifts it off a bar bending under it by its own units).
    const std::vector<CDxfText> elevation = ReadDxfElevationTexts(p.file);
    ExpectTextsAsPrinted(elevation, p.printedA3.elevationTexts, 0.3, where + " A3 elevation");
    EXPECT_FALSE(elevation.empty()) << where;
    if (p.run == 30) {
      // The haunched girder's labels on its sloped bottom bars run along them.
      const bool turned = std::any_of(elevation.begin(), elevation.end(),
                                      [](const CDxfText& t) { return std::abs(t.angle) > 1; });
      EXPECT_TRUE(turned) << where;
    }
  }
}

}  // namespace

namespace {

// Every stored text a page writes, with line breaks and other control characters: the project's
// construction name (both lines) and builder, the floor name, the girder's group, its marks (its
// section's mark too), its axis names, a zone's name, and the title's file number, date,
// drawing number and a note as the title dialog takes them. Each page's DXF is read by ezdxf
// without complaint and with its audit clean, and every text it reads back is one line: the
// control characters written as blanks, nothing else lost. The elevation writes only figures;
// it is on every page read.
TEST_F(DxfPageTest, TextsWithLineBreaksAndControlCharactersKeepEveryPageReadable) {
  const std::string project = fx.ProjectFolder();
  CInformationRecord header;
  header.ConstructionName = "現場\r\n名";
  header.ConstructionNameSub = "第二\n期";
  header.BuildName = "施工\t会社";
  girdertest::InFolder<CCtrlDBInfomation> info(project);
  ASSERT_TRUE(info.DeleteAll());
  ASSERT_TRUE(info.StoreTexts(&header));
  CFloorTable floors;
  floors.Reset(kMaxFloors);
  const char* names[6] = {"1F", "2F", "3\r\nF\x1A", "4F", "5F", "RF"};
  for (int i = 0; i < 6; ++i) floors.FloorName[static_cast<size_t>(i)] = names[i];
  ASSERT_TRUE(girdertest::InFolder<CCtrlDBFloorInfo>(project).SaveFloors(&floors, 6));
  girdertest::WriteSection(project, 2, "G\n5", -1, 2, 400, 700, 4, 4, 25, 19);
  CGirderRegistration run =
      girdertest::MakeRegistration(21, "R\r\n21", 2, 1, 2, {"G\n5", "G\n5"}, {6000, 7000});
  for (int c = 0; c <= 2; ++c)
    run.ColumnEnds[static_cast<size_t>(c)].SpanName = "X\r" + std::to_string(c + 1);
  SaveGirderRun(project, run);
  app.LoadMastersAndSettings();

  ASSERT_TRUE(doc->SelectGirder(21));
  ASSERT_TRUE(doc->ShowsGirderBars());
  ASSERT_TRUE(doc->m_Engine.IsSectionLoaded(0));
  doc->m_Engine.GetSpanWork(0)->SetZoneText(0, "外\r\n端");
  doc->m_TitleFileNumber = "No.\n7";
  doc->m_TitleDate = "2026.\r12.13";
  doc->m_TitleNotes[0] = "40\x7F" "d";
  std::vector<std::string> files;
  for (int page = 0; page < doc->m_PageCount; ++page) {
    doc->m_CurrentPage = page;
    doc->m_TitleDrawingNo[static_cast<size_t>(page)] = "S\x1B" + std::to_string(page + 1);
    const std::string name = "T" + std::to_string(page) + ".DXF";
    rbdraw::CDxfWriter w;
    ASSERT_TRUE(rbdraw::WriteSheetDxf(*doc, out.Path(), name, true, w)) << name;
    files.push_back(out.File(name));
  }
  ASSERT_EQ(files.size(), 1u);

  const std::map<std::string, CDxfFacts> facts = ReadFacts(files);
  const auto it = facts.find(files[0]);
  ASSERT_NE(it, facts.end());
  const CDxfFacts& f = it->second;
  EXPECT_EQ(f.error, "");
  EXPECT_EQ(f.audit, 0);
  EXPECT_EQ(f.outside, 0) << f.firstOutside;
  // A control character would show as its JSON escape.
  for (const char* escape : {"\\n", "\\r", "\\t", "\\u00"})
    EXPECT_EQ(f.texts.find(escape), std::string::npos) << escape << " in " << f.texts;
  const char* const oneLine[] = {
      "\"現場 名第二 期\"",  // the title's construction name
      "\"施工 会社\"",       // the builder
      "\"(梁)-[R 21]:<2連配筋図> [3 F ]\"",  // the drawing name: group and floor
      "\"No. 7\"", "\"2026. 12.13\"", "\"S 1\"", "\"40 d\"",
      "\"X 1\"", "\"X 2\"", "\"X 3\"",  // the band's axis names
      "\"G 5\"",                         // the girder mark in the band and the list
      "\"外 端\"",                       // the list's zone name
  };
  for (const char* text : oneLine)
    EXPECT_NE(f.texts.find(text), std::string::npos) << text << " not in " << f.texts;
  // The mark is written once per span in the band and once per span in the list.
  std::size_t marks = 0;
  for (std::size_t at = f.texts.find("\"G 5\""); at != std::string::npos;
       at = f.texts.find("\"G 5\"", at + 1))
    ++marks;
  EXPECT_EQ(marks, 4u);
}

}  // namespace

namespace {

// Where a printed text has its glyphs (its blanks left out), sheet mm (unturned): left and
// right end, the foot and the top of its box.
struct CTextBox {
  double left, right, foot, top;
  std::string text;
};
// `widthFactors`, where given, holds each text's width factor (1 for none): a narrowed text sets
// each CP932 byte that share of half its size wide.
std::vector<CTextBox> PrintedBoxes(const std::vector<std::string>& calls,
                                   const std::vector<double>* widthFactors = nullptr) {
  std::vector<CTextBox> boxes;
  std::size_t k = 0;
  for (CPrintedText t : PrintedTexts(calls, [](int x) { return x / 10.0; },
                                     [](int y) { return y / 10.0; }, 10, -1e9)) {
    const double factor = widthFactors && k < widthFactors->size() ? (*widthFactors)[k] : 1;
    ++k;
    const double half = t.size / 2 * factor, base = t.y + t.baseline;
    const double width = t.bytes * half;
    t.left = t.align == rbdraw::ETextAlign::RightTop || t.align == rbdraw::ETextAlign::RightBottom
                 ? -width
             : t.align == rbdraw::ETextAlign::CentreTop ||
                     t.align == rbdraw::ETextAlign::CentreBottom
                 ? -width / 2
                 : 0;
    boxes.push_back({t.x + t.left + t.before * half, t.x + t.left + (t.bytes - t.after) * half,
                     base - rbdraw::kSheetFontDescent * t.size,
                     base + rbdraw::kSheetFontAscent * t.size, t.text});
  }
  return boxes;
}

// A long construction name, floor name (in the drawing name) or girder mark stays off the axis
// markers and on the paper, and the DXF's centred marks keep their insertion points on the
// sheet. A title item is printed and written whole, narrowed and then made lower to fit its
// box (a 300-byte construction name, builder, date and note, a 40-character 図面番号 and a
// 53-character 整理番号), ending on paper where it ends in the DXF (within 0.2 mm); the
// band's and the list's marks are fitted to their boxes or cells in a smaller font, down to 0.6
// of its size, and cut between characters where still too long, the same text on paper and in
// DXF, starting and ending in the DXF where the print has their glyphs. On the A3 print every text stays inside the border and
// off the title block's lines, the band's marks between their axes' markers and the list's
// inside its columns; the DXF (read by ezdxf) has every insertion point on the sheet and inside
// the header's extents, and every text's estimated extent inside the border.
TEST_F(DxfPageTest, LongNamesAndMarksStayInTheirBoxes) {
  const std::string project = fx.ProjectFolder();
  std::string longName;
  while (rbtext::Cp932ByteLength(longName) < 300) longName += "工事名称ABC";
  CInformationRecord header;
  header.ConstructionName = longName;
  girdertest::InFolder<CCtrlDBInfomation> info(project);
  ASSERT_TRUE(info.DeleteAll());
  ASSERT_TRUE(info.StoreTexts(&header));
  CFloorTable floors;
  floors.Reset(kMaxFloors);
  for (int i = 0; i < 6; ++i) floors.FloorName[static_cast<size_t>(i)] = longName;
  ASSERT_TRUE(girdertest::InFolder<CCtrlDBFloorInfo>(project).SaveFloors(&floors, 6));
  std::string mark = "G";
  while (rbtext::Cp932ByteLength(mark) < 300) mark += "大梁";
  girdertest::WriteSection(project, 2, mark, -1, 2, 400, 700, 4, 4, 25, 19);
  SaveGirderRun(project, girdertest::MakeRegistration(22, "R22", 2, 1, 2, {mark.c_str(), mark.c_str(), mark.c_str()},
                                                      {6000, 3000, 7000}));
  app.LoadMastersAndSettings();
  ASSERT_TRUE(doc->SelectGirder(22));
  ASSERT_TRUE(doc->ShowsGirderBars());
  ASSERT_GE(rbtext::Cp932ByteLength(doc->m_TitleConstruction), 300u);
  ASSERT_GE(rbtext::Cp932ByteLength(doc->m_TitleDrawingName), 300u);
  ASSERT_GE(rbtext::Cp932ByteLength(doc->m_CalcInputRef->Spans[0].GirderMark), 300u);
  doc->m_TitleBuilder = doc->m_TitleDate = longName;
  doc->m_TitleFileNumber = "S01-LONG-FILE-NUMBER-0123456789-ABCDEFGHIJ-0123456789";
  doc->m_TitleDrawingNo[0] = "S01-LONG-DRAWING-NUMBER-0123456789-ABCDE";
  doc->m_TitleNotes[2] = longName;
  const std::vector<std::string> whole = {doc->m_TitleConstruction, doc->m_TitleDrawingName,
                                          doc->m_TitleBuilder,      doc->m_TitleDate,
                                          doc->m_TitleNotes[2],     doc->m_TitleFileNumber,
                                          doc->m_TitleDrawingNo[0]};
  ASSERT_EQ(doc->m_TitleFileNumber.size(), 53u);
  ASSERT_EQ(doc->m_TitleDrawingNo[0].size(), 40u);

  // The A3 print: the title frame and the band with its list, in 0.1 mm from the sheet's corner.
  // The frame's texts with their width factors.
  struct CFramePainter : rbdraw::CRecordingPainter {
    void TextOut(int x, int y, std::string_view text) override {
      CRecordingPainter::TextOut(x, y, text);
      widths.push_back(TextWidthFactor());
    }
    std::vector<double> widths;
  };
  rbdraw::CSheetView sheet;
  CFramePainter frame;
  rbdraw::CRecordingPainter band;
  sheet.DrawTitleFrame(&frame, rbdraw::TitleFrameDataOf(*doc), 1.0, false, 0);
  const std::vector<CTextBox> frameBoxes = PrintedBoxes(frame.calls, &frame.widths);
  for (const std::string& item : whole)
    EXPECT_TRUE(std::any_of(frameBoxes.begin(), frameBoxes.end(),
                            [&](const CTextBox& b) { return b.text == item; }))
        << item;
  sheet.DrawSpanBand(&band, *doc, 1.0, 0, rbdraw::CSheetView::LayOutGirderView(*doc, 0));
  struct CLine {
    double x, y1, y2;
  };
  // The title block's verticals (the strip is 10 .. 38 mm high).
  const CLine verticals[] = {{50, 10, 38},  {168, 10, 38}, {240, 10, 38}, {360, 10, 38},
                             {385, 20, 38}, {204, 24, 38}, {410, 10, 38}};
  for (const CTextBox& b : frameBoxes) {
    EXPECT_GE(b.left, 10.35) << b.text;
    EXPECT_LE(b.right, 409.65) << b.text;
    for (const CLine& l : verticals) {
      if (b.top > l.y1 && b.foot < l.y2) {
        EXPECT_FALSE(b.left < l.x + 0.35 && b.right > l.x - 0.35)
            << b.text << " at " << b.left << ".." << b.right << " over " << l.x;
      }
    }
  }
  const rbdraw::CPageScale scale = rbdraw::PageScaleOf(*doc, 0);
  std::vector<double> axes{static_cast<double>(scale.FirstAxisMm)};
  for (int k = 0; k < 3; ++k)
    axes.push_back(axes.back() + (*doc->m_EngineRef->GetSpanWork(k))[1] / double(scale.N));
  int bandMarks = 0, listMarks = 0;
  for (const CTextBox& b : PrintedBoxes(band.calls)) {
    EXPECT_GE(b.left, 10.35) << b.text;
    EXPECT_LE(b.right, 409.65) << b.text;
    if (b.text.rfind("G大梁", 0) != 0) continue;
    if (b.foot > 240) {
      // Between the 10 mm markers of its span's axes.
      ++bandMarks;
      const double middle = (b.left + b.right) / 2;
      for (size_t j = 0; j + 1 < axes.size(); ++j)
        if (middle > axes[j] && middle < axes[j + 1]) {
          EXPECT_GE(b.left, axes[j] + 5) << b.text;
          EXPECT_LE(b.right, axes[j + 1] - 5) << b.text;
        }
    } else {
      ++listMarks;
      EXPECT_GE(b.left, 32) << b.text;
    }
  }
  EXPECT_EQ(bandMarks, 3);
  EXPECT_EQ(listMarks, 3);

  // The DXF of the page.
  rbdraw::CDxfWriter w;
  ASSERT_TRUE(rbdraw::WriteSheetDxf(*doc, out.Path(), "LONG.DXF", true, w));
  const std::string file = out.File("LONG.DXF");
  const std::map<std::string, CDxfFacts> facts = ReadFacts({file});
  const auto it = facts.find(file);
  ASSERT_NE(it, facts.end());
  EXPECT_EQ(it->second.error, "");
  EXPECT_EQ(it->second.audit, 0);
  EXPECT_EQ(it->second.fixes, 0);
  EXPECT_EQ(it->second.outside, 0) << it->second.firstOutside;
  EXPECT_EQ(it->second.extents, 0);
  std::vector<std::string> dxfTexts;
  std::vector<double> dxfRights;  // sheet mm
  for (const rbdraw::testing::CDxfEntity& e :
       rbdraw::testing::ReadDxfEntities(rbdraw::testing::ReadBytes(file))) {
    if (e.type != "TEXT") continue;
    const double width =
        rbdraw::testing::HandDxfTextWidth(e.Utf8Text(), e.Int(40)) * e.Real(41);
    const double angle = e.Real(50) * 3.14159265358979323846 / 180;
    const double x = e.Int(10), right = x + width * std::cos(angle);
    EXPECT_GE(std::min(x, right), 1890) << e.Utf8Text();
    EXPECT_LE(std::max(x, right), 57510) << e.Utf8Text();
    dxfTexts.push_back(e.Utf8Text());
    dxfRights.push_back((std::max(x, right) - 500) / rbdraw::kDxfPerMmX);
  }
  for (const std::string& item : whole)
    EXPECT_NE(std::find(dxfTexts.begin(), dxfTexts.end(), item), dxfTexts.end()) << item;
  // The band's and the list's marks, about 100 mm long, start and end in the DXF where the A3
  // print has their glyphs, as the short texts around them do.
  const CPrintedPage printed = RecordPrintedPage(*doc, 0, 1.0);
  ExpectTextsAsPrinted(ReadDxfBand(file).texts, printed.band.texts, 0.3, "band");
  ExpectTextsAsPrinted(ReadDxfList(file).texts, printed.list.texts, 0.3, "list");
  // The items the print and the DXF fit to boxes ending at the same place end there alike.
  for (const std::string& item : {doc->m_TitleConstruction, doc->m_TitleDrawingName,
                                  doc->m_TitleBuilder, doc->m_TitleDate, doc->m_TitleNotes[2],
                                  doc->m_TitleFileNumber}) {
    const auto printed = std::find_if(frameBoxes.begin(), frameBoxes.end(),
                                       [&](const CTextBox& b) { return b.text == item; });
    ASSERT_NE(printed, frameBoxes.end()) << item;
    const auto written = std::find(dxfTexts.begin(), dxfTexts.end(), item);
    ASSERT_NE(written, dxfTexts.end()) << item;
    EXPECT_NEAR(printed->right, dxfRights[static_cast<std::size_t>(written - dxfTexts.begin())],
                0.2)
        << item;
  }
}

}  // namespace
namespace {

// The labels of a girder view's recording that a bar line runs through: a label (centred on
// its foot, turned by its escapement) whose glyphs a line that is not vertical reaches, above
// the baseline and within its length. Vertical lines (legs, lap ticks) stand at the pieces'
// ends, and a lap's dotted line keeps within the box's foot. Each as "label / line".
std::vector<std::string> LabelsCrossed(const std::vector<std::string>& calls) {
  struct CSeg {
    double x1, y1, x2, y2;
    std::string call;
  };
  std::vector<CSeg> lines;
  for (const std::string& c : calls) {
    int x1, y1, x2, y2;
    if (std::sscanf(c.c_str(), "line %d,%d %d,%d", &x1, &y1, &x2, &y2) == 4 && x1 != x2)
      lines.push_back({double(x1), double(y1), double(x2), double(y2), c});
  }
  std::vector<std::string> crossed;
  for (const std::string& c : calls) {
    int x, y, align, h, esc, n = 0;
    if (std::sscanf(c.c_str(), "text %d,%d align=%d h=%d esc=%d %n", &x, &y, &align, &h, &esc,
                    &n) != 5 ||
        align != static_cast<int>(rbdraw::ETextAlign::CentreBottom))
      continue;
    const std::string text = c.substr(static_cast<size_t>(n) + 1, c.size() - n - 2);
    const double half = rbdraw::SheetTextWidth(text, h) / 2;
    const double height = (rbdraw::kSheetFontAscent + rbdraw::kSheetFontDescent) * h;
    const double tolerance = rbdraw::kSheetFontDescent * h;
    const double t = esc * 3.14159265358979323846 / 1800, ct = std::cos(t), st = std::sin(t);
    for (const CSeg& l : lines) {
      double a1 = (l.x1 - x) * ct + (l.y1 - y) * st, n1 = -(l.x1 - x) * st + (l.y1 - y) * ct;
      double a2 = (l.x2 - x) * ct + (l.y2 - y) * st, n2 = -(l.x2 - x) * st + (l.y2 - y) * ct;
      if (a1 > a2) std::swap(a1, a2), std::swap(n1, n2);
      const double lo = std::max(a1, -half), hi = std::min(a2, half);
      if (lo > hi) continue;
      double u = n1, v = n2;
      if (a2 > a1) {
        u = n1 + (n2 - n1) * (lo - a1) / (a2 - a1);
        v = n1 + (n2 - n1) * (hi - a1) / (a2 - a1);
      }
      if (std::max(u, v) > tolerance && std::min(u, v) < height) crossed.push_back(c + " / " + l.call);
    }
  }
  return crossed;
}

// The haunched girder's label on its sloped bottom bar stands where the level bar it laps does
// not cross it, and labels on sloped bars do not run into each other on screen. Every label of every page's elevation, and of the plans of the top and bottom bars, stands
// clear of the bar lines, on A3 paper and on screen: a label where its bar bends under it is
// lifted onto the highest piece that would cross it, and turns with its bar on screen as printed.
TEST_F(DxfPageTest, LabelsStandClearOfTheirBars) {
  for (const int run : {30, 13, girdertest::kDrawingGirderRun, 15}) {
    ASSERT_TRUE(doc->SelectGirder(run)) << run;
    for (int page = 0; page < doc->m_PageCount; ++page) {
      for (const int mode : {-1, 0, 5}) {
        doc->m_ViewMode = mode;
        for (const bool printing : {true, false}) {
          rbdraw::CSheetView sheet;
          if (printing) {
            sheet.SetPrintSheet(1.0);
          } else {
            sheet.SetScreenSheet(1.0);
          }
          rbdraw::CRecordingPainter p;
          sheet.DrawGirderView(&p, doc.get(), 1.0,
                               rbdraw::CSheetView::LayOutGirderView(*doc, page));
          const std::string where = "run " + std::to_string(run) + " page " +
                                    std::to_string(page) + " mode " + std::to_string(mode) +
                                    (printing ? " print" : " screen");
          ASSERT_GT(drawtest::Count(p.calls, "align=6"), 0) << where;
          for (const std::string& c : LabelsCrossed(p.calls)) ADD_FAILURE() << where << ": " << c;
        }
      }
    }
  }
  doc->m_ViewMode = -1;
}

}  // namespace
namespace {

// A text of a girder view's recording as the print sets it, measured independently of the
// drawing code by the sheet font's own metrics: a fixed-pitch Gothic whose half-width glyphs
// (every character of the view's texts) advance half its size, its box reaching 1802/2048 of
// the size above the baseline and 401/2048 below. The box holds the glyphs (blanks left out),
// turned about the reference point by the escapement: four corners in the recording's units.
struct CMeasuredText {
  std::string call, text;
  std::array<std::pair<double, double>, 4> corner;
};
std::vector<CMeasuredText> MeasuredTexts(const std::vector<std::string>& calls) {
  using rbdraw::ETextAlign;
  std::vector<CMeasuredText> out;
  for (const std::string& c : calls) {
    int x, y, align, h, esc, n = 0;
    if (std::sscanf(c.c_str(), "text %d,%d align=%d h=%d esc=%d %n", &x, &y, &align, &h, &esc,
                    &n) != 5)
      continue;
    const std::string text = c.substr(static_cast<size_t>(n) + 1, c.size() - n - 2);
    for (char ch : text) EXPECT_LT(static_cast<unsigned char>(ch), 0x80u) << c;
    const double advance = h / 2.0, ascent = h * 1802.0 / 2048, descent = h * 401.0 / 2048;
    const double width = advance * static_cast<double>(text.size());
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    const std::size_t last = text.find_last_not_of(' ');
    double left = 0, baseline = 0;
    switch (static_cast<ETextAlign>(align)) {
      case ETextAlign::RightTop:
      case ETextAlign::RightBottom: left = -width; break;
      case ETextAlign::CentreTop:
      case ETextAlign::CentreBottom: left = -width / 2; break;
      default: break;
    }
    switch (static_cast<ETextAlign>(align)) {
      case ETextAlign::LeftTop:
      case ETextAlign::RightTop:
      case ETextAlign::CentreTop: baseline = -ascent; break;
      case ETextAlign::LeftBase: break;
      default: baseline = descent; break;
    }
    const double a0 = left + advance * first, a1 = left + advance * (last + 1);
    const double n0 = baseline - descent, n1 = baseline + ascent;
    const double t = esc * 3.14159265358979323846 / 1800, ct = std::cos(t), st = std::sin(t);
    CMeasuredText m{c, text, {}};
    const double along[4] = {a0, a1, a1, a0}, across[4] = {n0, n0, n1, n1};
    for (size_t k = 0; k < 4; ++k)
      m.corner[k] = {x + along[k] * ct - across[k] * st, y + along[k] * st + across[k] * ct};
    out.push_back(m);
  }
  return out;
}

// Whether two measured boxes overlap by more than `margin` across every side of both.
bool Overlap(const CMeasuredText& p, const CMeasuredText& q, double margin) {
  for (const CMeasuredText* b : {&p, &q})
    for (size_t k = 0; k < 2; ++k) {
      const double nx = b->corner[k].second - b->corner[k + 1].second;
      const double ny = b->corner[k + 1].first - b->corner[k].first;
      const double len = std::hypot(nx, ny);
      auto range = [&](const CMeasuredText& m) {
        double lo = 1e300, hi = -1e300;
        for (const auto& [x, y] : m.corner) {
          const double v = (x * nx + y * ny) / len;
          lo = std::min(lo, v), hi = std::max(hi, v);
        }
        return std::make_pair(lo, hi);
      };
      const auto [pl, ph] = range(p);
      const auto [ql, qh] = range(q);
      if (std::min(ph, qh) - std::max(pl, ql) <= margin) return false;
    }
  return true;
}

// How far apart two measured boxes stand: the widest gap between them across a side of either
// (negative where they overlap).
double Separation(const CMeasuredText& p, const CMeasuredText& q) {
  double widest = -1e300;
  for (const CMeasuredText* b : {&p, &q})
    for (size_t k = 0; k < 2; ++k) {
      const double nx = b->corner[k].second - b->corner[k + 1].second;
      const double ny = b->corner[k + 1].first - b->corner[k].first;
      const double len = std::hypot(nx, ny);
      auto range = [&](const CMeasuredText& m) {
        double lo = 1e300, hi = -1e300;
        for (const auto& [x, y] : m.corner) {
          const double v = (x * nx + y * ny) / len;
          lo = std::min(lo, v), hi = std::max(hi, v);
        }
        return std::make_pair(lo, hi);
      };
      const auto [pl, ph] = range(p);
      const auto [ql, qh] = range(q);
      widest = std::max(widest, std::max(pl, ql) - std::min(ph, qh));
    }
  return widest;
}

// No two texts of the elevation overlap, on paper (A3 and A4) and on screen (at 50 %, 100 % and
// 200 %): piece labels, legs and laps at the girders' ends, where the lanes stand 5 mm apart and
// a leg or lap hangs below its bar towards the next lane's label. The girders: the drawing
// project's five spans (page 1: lane 1's lap "(760)" by "(3335)D19-2 3620"), three spans, four
// spans of 15 m ("(375)" by "(2125)D25-2 2500"), 49 spans (page 13), and girders 1,500 mm wide
// with three layers of 16, 12 and 8 bars at top and bottom and 8-D13 web bars, of three spans
// and of two (8,000 and 9,000 mm, where the web bars' "D13-8 4180" stood 0.19 mm from the bottom
// bars' "(4875)D25-4 5250"). On every page the nearest two texts stand a visible gap apart, a
// quarter of the font's size (0.75 mm of the 3 mm font, less a hundredth of the size for the
// measure), so that none reads as one with its neighbour: on the first pages of the five, the
// three, the 49 spans and the wide girder a lap's or a leg's length stood 0.05 mm after a label
// ("(2835)D19-2 3120" and "(760)" read "3120(760)") or touched it. The texts are arranged once
// on the sheet's own paper (A3, the screen at 100 %); every other output scales their places and
// rounds each to its own unit, so there two texts may stand a unit of it nearer. The DXF's texts
// are the A3 print's (EveryPagesDxfIsItsPrintedPage).
TEST_F(DxfPageTest, NoTwoTextsOfTheElevationOverlap) {
  WriteWideSection();
  SaveGirderRun(fx.ProjectFolder(), LongRun(40, 3, {6000, 7000, 6000}, "G7"));
  SaveGirderRun(fx.ProjectFolder(), LongRun(65, 2, {8000, 9000}, "G7"));

  struct CGirder {
    int run, pages;
    // Texts of a page named by the girder's walk, on that page as printed.
    int page;
    std::vector<std::string> shown;
  };
  const CGirder girders[] = {
      {girdertest::kDrawingGirderRun, 2, 0, {"(760)", "(3335)D19-2 3620"}},
      {13, 1, 0, {"(760)"}},
      {15, 1, 0, {"(375)", "(2125)D25-2 2500"}},
      {49, 13, 12, {"(375)"}},
      {40, 1, 0, {}},
      {65, 1, 0, {"(4875)D25-4 5250", "D13-8 4180"}},
  };
  for (const CGirder& g : girders) {
    ASSERT_TRUE(doc->SelectGirder(g.run)) << g.run;
    ASSERT_TRUE(doc->ShowsGirderBars()) << g.run;
    ASSERT_EQ(doc->m_PageCount, g.pages) << g.run;
    for (int page = 0; page < doc->m_PageCount; ++page) {
      for (const double f : {1.0, 297.0 / 420.0, -1.0, -0.5, -2.0}) {
        rbdraw::CSheetView sheet;
        if (f > 0)
          sheet.SetPrintSheet(f);
        else
          sheet.SetScreenSheet(-f);
        rbdraw::CRecordingPainter p;
        sheet.DrawGirderView(&p, doc.get(), std::abs(f),
                             rbdraw::CSheetView::LayOutGirderView(*doc, page));
        const std::string where = "run " + std::to_string(g.run) + " page " +
                                  std::to_string(page + 1) + (f > 0 ? " print " : " screen ") +
                                  std::to_string(std::abs(f));
        const std::vector<CMeasuredText> texts = MeasuredTexts(p.calls);
        ASSERT_FALSE(texts.empty()) << where;
        if (page == g.page) {
          for (const std::string& shown : g.shown)
            EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                    [&](const CMeasuredText& t) {
                                      return WithoutBlanks(t.text) == shown;
                                    }))
                << where << " " << shown;
        }
        int h = 0;
        std::sscanf(texts.front().call.c_str(), "text %*d,%*d align=%*d h=%d", &h);
        double nearest = 1e300;
        std::string pair;
        for (size_t i = 0; i < texts.size(); ++i)
          for (size_t j = i + 1; j < texts.size(); ++j) {
            if (Overlap(texts[i], texts[j], h / 300.0))
              ADD_FAILURE() << where << ": " << texts[i].call << " / " << texts[j].call;
            const double apart = Separation(texts[i], texts[j]);
            if (apart < nearest) nearest = apart, pair = texts[i].call + " / " + texts[j].call;
          }
        const double rounding = std::abs(f) == 1.0 ? 0 : 1;
        EXPECT_GE(nearest, 0.24 * h - rounding) << where << ": " << pair;
      }
    }
  }
}


}  // namespace

namespace {

// An element of the section list's bar rows in sheet mm: a sketch's primitive or a text's glyphs.
struct CRowElement {
  double left, right, foot, top;
  std::string what;
};
// The rows of the stirrup, tie and width-tie sketches (53 .. 57, 47 .. 51 and 41 .. 45 mm), with
// the two texts of each (their boxes 54.8 .. 57.5 and 52.8 .. 55.5 mm, and so on).
bool InSketchRows(double foot, double top) {
  for (const double row : {53.0, 47.0, 41.0})
    if (foot >= row - 0.3 && top <= row + 4.6) return true;
  return false;
}

// The list's sketches and bar-row texts of a recording (sheet mm through `mmX`, `mmY`): every
// call other than a text whose points all lie in a sketch row, and every text whose glyphs do.
template <class MmX, class MmY>
void RecordedRowElements(const std::vector<std::string>& calls, MmX mmX, MmY mmY,
                         double unitsPerMm, std::vector<CRowElement>& sketches,
                         std::vector<CRowElement>& texts) {
  for (const std::string& c : calls) {
    if (c.rfind("text", 0) == 0) continue;
    std::vector<int> v;
    std::string digits;
    for (const char ch : c.substr(c.find(' ') + 1) + " ") {
      if ((ch >= '0' && ch <= '9') || (ch == '-' && digits.empty())) {
        digits += ch;
      } else if (!digits.empty()) {
        if (digits != "-") v.push_back(std::stoi(digits));
        digits.clear();
      }
      if (ch == '=') break;  // a pen's width or a flag after the points
    }
    if (v.size() < 4) continue;
    CRowElement e{1e300, -1e300, 1e300, -1e300, c};
    for (size_t k = 0; k + 1 < v.size(); k += 2) {
      e.left = std::min(e.left, mmX(v[k])), e.right = std::max(e.right, mmX(v[k]));
      e.foot = std::min(e.foot, mmY(v[k + 1])), e.top = std::max(e.top, mmY(v[k + 1]));
    }
    if (InSketchRows(e.foot, e.top) && e.right - e.left < 5) sketches.push_back(e);
  }
  for (const CPrintedText& t : PrintedTexts(calls, mmX, mmY, unitsPerMm, -1e9, 96)) {
    const double half = t.size / 2, base = t.y + t.baseline;
    const CRowElement e{t.x + t.left + t.before * half, t.x + t.left + (t.bytes - t.after) * half,
                        base - rbdraw::kSheetFontDescent * t.size,
                        base + rbdraw::kSheetFontAscent * t.size, t.text};
    if (InSketchRows(e.foot, e.top)) texts.push_back(e);
  }
}

// The same of the page's DXF (layer "LIST"): lines, arcs and circles (their whole circle) in a
// sketch row, and the texts' glyphs as the printed font sets them at the text's height.
void DxfRowElements(const std::string& file, std::vector<CRowElement>& sketches,
                    std::vector<CRowElement>& texts) {
  for (const rbdraw::testing::CDxfEntity& e :
       rbdraw::testing::ReadDxfEntities(rbdraw::testing::ReadBytes(file))) {
    if (e.layer != "LIST") continue;
    CRowElement r{0, 0, 0, 0, e.type};
    if (e.type == "LINE") {
      r = {DxfMmX(std::min(e.Int(10), e.Int(11))), DxfMmX(std::max(e.Int(10), e.Int(11))),
           DxfMmY(std::min(e.Int(20), e.Int(21))), DxfMmY(std::max(e.Int(20), e.Int(21))),
           e.type};
    } else if (e.type == "ARC" || e.type == "CIRCLE") {
      const double radius = e.Real(40);
      r = {DxfMmX(e.Int(10) - radius), DxfMmX(e.Int(10) + radius), DxfMmY(e.Int(20) - radius),
           DxfMmY(e.Int(20) + radius), e.type};
    } else if (e.type == "TEXT") {
      const CDxfText t = SheetText(e);
      const double size = t.height / rbdraw::kSheetFontCapital;
      const double width = rbdraw::SheetTextWidth(t.text, size);
      const double left = t.x - (t.justification == 1 ? width / 2 : t.justification == 2 ? width : 0);
      const CRowElement g{left, left + width, t.baseline - rbdraw::kSheetFontDescent * size,
                          t.baseline + rbdraw::kSheetFontAscent * size, t.text};
      if (InSketchRows(g.foot, g.top)) texts.push_back(g);
      continue;
    } else {
      continue;
    }
    if (InSketchRows(r.foot, r.top) && r.right - r.left < 5) sketches.push_back(r);
  }
}

// Each sketch of the section list stands clear of its row's texts, on screen, on paper (A3 and
// A4) and in the DXF, measured by the printed font: at least 0.3 mm between a sketch's figure
// and the glyphs beside it (the list keeps 0.5 mm between the sketch's 4 mm box and them), and
// neither crosses a column's line. The pages of four spans (23 mm columns: the five spans'
// first page, the 20 spans' and the 49 spans' pages), where the sketch stood 0.39 mm into the
// first figure of the stirrup count ("320×600 28 本"), and of three (31 mm columns).
TEST_F(DxfPageTest, SketchesStandClearOfTheirRowsTexts) {
  struct COutput {
    const char* name;
    double f;  // the paper factor; negative: the screen at that zoom
  };
  const COutput outputs[] = {{"A3", 1.0}, {"A4", 297.0 / 420.0}, {"screen", -1.0}, {"DXF", 0}};
  int checked = 0;
  for (const int run : {girdertest::kDrawingGirderRun, 20, 49, 13}) {
    ASSERT_TRUE(doc->SelectGirder(run)) << run;
    for (int page = 0; page < doc->m_PageCount; ++page) {
      doc->m_CurrentPage = page;
      const int columnsOfPage = doc->m_PageSpanCount[static_cast<size_t>(page)];
      for (const COutput& o : outputs) {
        const std::string where = "run " + std::to_string(run) + " page " +
                                  std::to_string(page + 1) + " " + o.name;
        std::vector<CRowElement> sketches, texts;
        std::vector<double> columns;
        if (o.f == 0) {
          const std::string name = "K" + std::to_string(run) + "_" + std::to_string(page) + ".DXF";
          rbdraw::CDxfWriter w;
          ASSERT_TRUE(rbdraw::WriteSheetDxf(*doc, out.Path(), name, true, w)) << where;
          DxfRowElements(out.File(name), sketches, texts);
          columns = ReadDxfList(out.File(name)).columns;
        } else {
          rbdraw::CSheetView sheet;
          const double z = std::abs(o.f);
          if (o.f > 0)
            sheet.SetPrintSheet(z);
          else
            sheet.SetScreenSheet(z);
          const double unitsPerMm = sheet.m_UnitsPerMm * z;
          auto mmX = [&](int x) { return (x - sheet.m_SheetLeft) / unitsPerMm; };
          auto mmY = [&](int y) { return (y - sheet.m_SheetBottom) / unitsPerMm; };
          rbdraw::CRecordingPainter band;
          sheet.DrawSpanBand(&band, *doc, z, page,
                             rbdraw::CSheetView::LayOutGirderView(*doc, page));
          RecordedRowElements(band.calls, mmX, mmY, unitsPerMm, sketches, texts);
          CListRows<CPrintedText> list;
          for (const std::string& c : band.calls) {
            int x1, y1, x2, y2;
            if (std::sscanf(c.c_str(), "line %d,%d %d,%d", &x1, &y1, &x2, &y2) == 4)
              list.AddLine(mmX(x1), mmY(y1), mmX(x2), mmY(y2));
          }
          columns = list.columns;
        }
        ASSERT_FALSE(sketches.empty()) << where;
        ASSERT_FALSE(texts.empty()) << where;
        ASSERT_GT(columns.size(), static_cast<size_t>(columnsOfPage)) << where;
        for (const CRowElement& s : sketches)
          for (const CRowElement& t : texts) {
            if (std::min(s.top, t.top) <= std::max(s.foot, t.foot)) continue;
            ++checked;
            const double apart = std::max(s.left, t.left) - std::min(s.right, t.right);
            EXPECT_GE(apart, 0.3) << where << ": " << s.what << " / " << t.what;
          }
        for (const std::vector<CRowElement>* elements : {&sketches, &texts})
          for (const CRowElement& e : *elements)
            for (const double x : columns)
              EXPECT_FALSE(e.left < x && e.right > x) << where << ": " << e.what << " over " << x;
      }
    }
  }
  EXPECT_GT(checked, 0);
}

}  // namespace

namespace {

// A stroke of a girder view or of the span band in sheet mm, with half its pen's width: its ink
// reaches that far either side of its line and past its ends (0 in the DXF, which has no pens).
struct CStroke {
  double x1, y1, x2, y2, half = 0;
  std::string what;
};
// The ink of a level text in sheet mm: its glyphs' cells (blanks left out) a twentieth of the
// size in from their ends, from the feet of its brackets below the baseline up to their tops, as
// the printed font has them (kSheetFontInkFoot, kSheetFontInkTop; qtsheetpainter_test.cpp), a
// text of figures only from its digits' feet to their tops (kSheetFontFigureFoot,
// kSheetFontFigureTop); a text of the span band (its figures, axis names, girder marks, depth
// and width texts) is marked `band`. A turned text (a label along a sloped bar) has its ink so in
// its own frame: from its glyphs' start on the baseline (`ox`, `oy`) along its direction `angle`
// (degrees), its `left` .. `top` the extent of that ink on the sheet.
struct CInk {
  double left, right, foot, top;
  std::string what;
  bool band = false;
  double angle = 0, ox = 0, oy = 0;
  double along0 = 0, along1 = 0, across0 = 0, across1 = 0;
};

CInk InkOf(const std::string& text, double x, double baseline, double size, int justification,
           const std::string& what) {
  const std::string glyphs = WithoutBlanks(text);
  const double width = rbdraw::SheetTextWidth(glyphs, size);
  const double left = x - (justification == 1 ? width / 2 : justification == 2 ? width : 0);
  const bool figures = !glyphs.empty() && glyphs.find_first_not_of("0123456789") == std::string::npos;
  const double foot = figures ? rbdraw::kSheetFontFigureFoot : rbdraw::kSheetFontInkFoot;
  const double top = figures ? rbdraw::kSheetFontFigureTop : rbdraw::kSheetFontInkTop;
  return {left + size / 20, left + width - size / 20, baseline - foot * size, baseline + top * size,
          what};
}

// The ink of a text turned `angle` degrees whose glyphs start at (x, y) on its baseline.
CInk TurnedInkOf(const std::string& text, double x, double y, double size, double angle,
                 const std::string& what) {
  CInk ink = InkOf(text, 0, 0, size, 0, what);
  ink.angle = angle, ink.ox = x, ink.oy = y;
  ink.along0 = ink.left, ink.along1 = ink.right, ink.across0 = ink.foot, ink.across1 = ink.top;
  const double t = angle * 3.14159265358979323846 / 180, c = std::cos(t), s = std::sin(t);
  ink.left = ink.foot = 1e300;
  ink.right = ink.top = -1e300;
  for (const double a : {ink.along0, ink.along1})
    for (const double n : {ink.across0, ink.across1}) {
      const double px = x + a * c - n * s, py = y + a * s + n * c;
      ink.left = std::min(ink.left, px), ink.right = std::max(ink.right, px);
      ink.foot = std::min(ink.foot, py), ink.top = std::max(ink.top, py);
    }
  return ink;
}

// Whether a stroke's ink runs into a text's ink: its line clipped to the text's ink widened by
// half the pen keeps a piece.
bool RunsThrough(const CStroke& stroke, const CInk& ink) {
  CStroke s = stroke;
  CInk t = ink;
  if (ink.angle != 0) {
    // Both in the text's own frame.
    const double a = ink.angle * 3.14159265358979323846 / 180, c = std::cos(a), n = std::sin(a);
    auto frame = [&](double x, double y) {
      return std::make_pair((x - ink.ox) * c + (y - ink.oy) * n, -(x - ink.ox) * n + (y - ink.oy) * c);
    };
    std::tie(s.x1, s.y1) = frame(stroke.x1, stroke.y1);
    std::tie(s.x2, s.y2) = frame(stroke.x2, stroke.y2);
    t.left = ink.along0, t.right = ink.along1, t.foot = ink.across0, t.top = ink.across1;
  }
  double lo = 0, hi = 1;
  const double d[2] = {s.x2 - s.x1, s.y2 - s.y1};
  const double from[2] = {s.x1, s.y1};
  const double min[2] = {t.left - s.half, t.foot - s.half};
  const double max[2] = {t.right + s.half, t.top + s.half};
  for (int k = 0; k < 2; ++k) {
    if (std::abs(d[k]) < 1e-12) {
      if (from[k] <= min[k] || from[k] >= max[k]) return false;
      continue;
    }
    double a = (min[k] - from[k]) / d[k], b = (max[k] - from[k]) / d[k];
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a), hi = std::min(hi, b);
  }
  return hi - lo > 1e-9;
}

// The corners of a text's ink on the sheet, a turned text's turned with it.
std::array<std::pair<double, double>, 4> InkCorners(const CInk& t) {
  if (t.angle == 0)
    return {{{t.left, t.foot}, {t.right, t.foot}, {t.right, t.top}, {t.left, t.top}}};
  const double a = t.angle * 3.14159265358979323846 / 180, c = std::cos(a), s = std::sin(a);
  auto at = [&](double along, double across) {
    return std::make_pair(t.ox + along * c - across * s, t.oy + along * s + across * c);
  };
  return {{at(t.along0, t.across0), at(t.along1, t.across0), at(t.along1, t.across1),
           at(t.along0, t.across1)}};
}

// Whether two texts' inks meet, level or turned: no side of either parts them.
bool InksMeet(const CInk& p, const CInk& q) {
  if (std::min(p.right, q.right) <= std::max(p.left, q.left) ||
      std::min(p.top, q.top) <= std::max(p.foot, q.foot))
    return false;
  const auto pc = InkCorners(p), qc = InkCorners(q);
  for (const auto* corners : {&pc, &qc})
    for (std::size_t k = 0; k < 2; ++k) {
      const double ax = (*corners)[k].second - (*corners)[k + 1].second;
      const double ay = (*corners)[k + 1].first - (*corners)[k].first;
      double pLo = 1e300, pHi = -1e300, qLo = 1e300, qHi = -1e300;
      for (const auto& [x, y] : pc)
        pLo = std::min(pLo, x * ax + y * ay), pHi = std::max(pHi, x * ax + y * ay);
      for (const auto& [x, y] : qc)
        qLo = std::min(qLo, x * ax + y * ay), qHi = std::max(qHi, x * ax + y * ay);
      if (std::min(pHi, qHi) <= std::max(pLo, qLo)) return false;
    }
  return true;
}

// A recording whose lines, ellipses and rectangles carry their pen's width (" w=5") and whose
// dotted lines (a lap's) are marked " dot".
class CStrokePainter : public rbdraw::CRecordingPainter {
 public:
  void LineTo(int x, int y) override {
    CRecordingPainter::LineTo(x, y);
    Pen();
    if (CurrentPen().style == rbdraw::EPenStyle::Dot) calls.back() += " dot";
  }
  void Ellipse(int l, int t, int r, int b) override {
    CRecordingPainter::Ellipse(l, t, r, b);
    Pen();
  }
  void Rectangle(int l, int t, int r, int b) override {
    CRecordingPainter::Rectangle(l, t, r, b);
    Pen();
  }

 private:
  void Pen() { calls.back() += " w=" + std::to_string(CurrentPen().width); }
};

// A figure keeps a quarter of the band's 3 mm font from the dimensions' dots, less an output's
// unit (`unitMm`) for its rounding: each dot counts as its centre with that much round its ink
// (`inkMm` from the centre).
void AddDot(std::vector<CStroke>& strokes, double x, double y, double inkMm, double unitMm,
            const std::string& what) {
  strokes.push_back({x, y, x, y, inkMm + rbdraw::kTextGap * 3 - unitMm, what});
}

// The sides of a circle's outline (16), or of an ellipse's, in sheet mm.
void AddOutline(std::vector<CStroke>& strokes, double l, double t, double r, double b,
                double half, const std::string& what) {
  const double cx = (l + r) / 2, cy = (t + b) / 2, rx = std::abs(r - l) / 2, ry = std::abs(t - b) / 2;
  constexpr double kPi = 3.14159265358979323846;
  for (int k = 0; k < 16; ++k) {
    const double a0 = k * kPi / 8, a1 = (k + 1) * kPi / 8;
    strokes.push_back({cx + rx * std::cos(a0), cy + ry * std::sin(a0), cx + rx * std::cos(a1),
                       cy + ry * std::sin(a1), half, what});
  }
}

// The band's axis names are left out of the texts: each is fitted inside its marker's circle
// (`DrawGridMarker`, centres in sheet mm), whose outline counts against every other text.
void LeaveOutMarkerNames(const std::vector<std::pair<double, double>>& markers,
                         std::vector<CInk>& ink) {
  ink.erase(std::remove_if(ink.begin(), ink.end(),
                           [&](const CInk& t) {
                             const double x = (t.left + t.right) / 2, y = (t.foot + t.top) / 2;
                             for (const auto& [cx, cy] : markers)
                               if (t.band && std::hypot(x - cx, y - cy) < 2) return true;
                             return false;
                           }),
            ink.end());
}

// A sheet of the screen (f < 0, at zoom -f) or of paper (f > 0, at that paper factor).
rbdraw::CSheetView SheetOf(double f) {
  rbdraw::CSheetView sheet;
  if (f > 0)
    sheet.SetPrintSheet(f);
  else
    sheet.SetScreenSheet(-f);
  return sheet;
}

// The strokes and level texts' ink of a girder view and of the span band above the section list
// on screen or on paper (`SheetOf`), each stroke with its pen: its bars' strokes, its end marks,
// its joint marks (a weld dot, a mechanical joint's box, a plan's end-on circle: "mark"), its
// laps' dotted lines ("lap") and the span band's lines ("band": its axes' chain lines, its face
// and zone dashed lines, its dimension lines and leaders, its axes' marker circles, and its
// dimensions' dots, which texts keep a quarter of the 3 mm font from: `AddDot`).
void DrawnStrokesAndInk(CBarSheetsDoc& doc, int page, double f, std::vector<CStroke>& strokes,
                        std::vector<CInk>& ink, const rbdraw::CGirderViewLayout* laidOut = nullptr,
                        bool turned = false) {
  rbdraw::CSheetView sheet = SheetOf(f);
  CStrokePainter band, p;
  const rbdraw::CGirderViewLayout view =
      laidOut ? rbdraw::CGirderViewLayout() : rbdraw::CSheetView::LayOutGirderView(doc, page);
  sheet.DrawSpanBand(&band, doc, std::abs(f), page, laidOut ? *laidOut : view);
  sheet.DrawGirderView(&p, &doc, std::abs(f), laidOut ? *laidOut : view);
  const double unitsPerMm = sheet.m_UnitsPerMm * std::abs(f);
  auto mmX = [&](int x) { return (x - sheet.m_SheetLeft) / unitsPerMm; };
  auto mmY = [&](int y) { return (y - sheet.m_SheetBottom) / unitsPerMm; };
  std::vector<std::pair<double, double>> markers;
  for (const CStrokePainter* painter : {&band, &p}) {
    const std::string from = painter == &band ? "band " : "";
    for (const std::string& c : painter->calls) {
      int x1, y1, x2, y2, w = 0;
      const std::size_t pen = c.find(" w=");
      if (pen != std::string::npos) w = std::atoi(c.c_str() + pen + 3);
      const double half = w / unitsPerMm / 2;
      if (std::sscanf(c.c_str(), "line %d,%d %d,%d", &x1, &y1, &x2, &y2) == 4) {
        const bool lap = c.find(" dot") != std::string::npos;
        strokes.push_back({mmX(x1), mmY(y1), mmX(x2), mmY(y2), half, (lap ? "lap " : from) + c});
      } else if (painter == &p &&
                 std::sscanf(c.c_str(), "rect %d,%d,%d,%d", &x1, &y1, &x2, &y2) == 4) {
        const double l = mmX(x1), t = mmY(y1), r = mmX(x2), b = mmY(y2);
        for (const CStroke& side : {CStroke{l, t, r, t}, CStroke{r, t, r, b}, CStroke{r, b, l, b},
                                    CStroke{l, b, l, t}, CStroke{l, b, r, t}}) {
          strokes.push_back(side);
          strokes.back().half = half;
          strokes.back().what = "mark " + c;
        }
      } else if (std::sscanf(c.c_str(), "ellipse %d,%d,%d,%d", &x1, &y1, &x2, &y2) == 4) {
        // The band's ellipses are its markers' circles and its dimensions' dots.
        const double cx = (mmX(x1) + mmX(x2)) / 2, cy = (mmY(y1) + mmY(y2)) / 2;
        if (painter == &p) {
          AddOutline(strokes, mmX(x1), mmY(y1), mmX(x2), mmY(y2), half, "mark " + c);
        } else if (std::abs(mmX(x2) - mmX(x1)) >= 3) {
          AddOutline(strokes, mmX(x1), mmY(y1), mmX(x2), mmY(y2), half, "band " + c);
          markers.emplace_back(cx, cy);
        } else {
          AddDot(strokes, cx, cy, std::abs(mmX(x2) - mmX(x1)) / 2 + half, 1 / unitsPerMm,
                 "band dot " + c);
        }
      }
    }
  }
  for (const CStrokePainter* painter : {&p, &band}) {
    const double above = painter == &band ? rbdraw::kSectionListTopMm : -1e9;
    for (const CPrintedText& t : PrintedTexts(painter->calls, mmX, mmY, unitsPerMm, above)) {
      if (t.angle != 0 && !turned) continue;
      const auto [x, baseline] = t.Glyph(0);
      ink.push_back(t.angle != 0 ? TurnedInkOf(t.text, x, baseline, t.size, t.angle, t.text)
                                 : InkOf(t.text, x, baseline, t.size, 0, t.text));
      ink.back().band = painter == &band;
    }
  }
  LeaveOutMarkerNames(markers, ink);
}

// The same of a page's DXF, whose lines have no width: the lines of layer "ADD_LINE" (its bars,
// its end and joint marks and its laps' ticks and dotted lines, all where the print has them), its
// circles (a weld's: "mark") and the ink of its level texts, as the printed font sets them at the
// text's height; the span band's lines, marker circles and dots (`AddDot`) of layer "SPAN"
// ("band") and its texts.
void DxfStrokesAndInk(const std::string& file, std::vector<CStroke>& strokes,
                      std::vector<CInk>& ink, bool turned = false) {
  std::vector<std::pair<double, double>> markers;
  for (const rbdraw::testing::CDxfEntity& e :
       rbdraw::testing::ReadDxfEntities(rbdraw::testing::ReadBytes(file))) {
    if ((e.layer == "SPAN" || e.layer == "ADD_LINE") && e.type == "LINE") {
      const CStroke s{DxfMmX(e.Int(10)), DxfMmY(e.Int(20)), DxfMmX(e.Int(11)), DxfMmY(e.Int(21))};
      strokes.push_back(s);
      strokes.back().what = (e.layer == "SPAN" ? "band " : "") +
                            rbtext::Format("LINE %.2f,%.2f %.2f,%.2f mm", s.x1, s.y1, s.x2, s.y2);
    }
    if (e.layer != "ADD_LINE" && e.layer != "SPAN") continue;
    const bool band = e.layer == "SPAN";
    if (e.type == "CIRCLE") {
      const double x = e.Real(10), y = e.Real(20), r = e.Real(40);
      if (band && r < 1.5 * rbdraw::kDxfPerMmY) {
        AddDot(strokes, DxfMmX(x), DxfMmY(y), r / rbdraw::kDxfPerMmY, 0.01,
               rbtext::Format("band dot CIRCLE %.2f,%.2f mm", DxfMmX(x), DxfMmY(y)));
        continue;
      }
      if (band) markers.emplace_back(DxfMmX(x), DxfMmY(y));
      AddOutline(strokes, DxfMmX(x - r), DxfMmY(y + r), DxfMmX(x + r), DxfMmY(y - r), 0,
                 rbtext::Format("%s CIRCLE %.2f,%.2f mm", band ? "band" : "mark", DxfMmX(x),
                                DxfMmY(y)));
    } else if (e.type == "TEXT") {
      const CDxfText t = SheetText(e);
      const bool level = std::abs(t.angle) <= 0.01;
      if (!level && !turned) continue;
      const double size = t.height / rbdraw::kSheetFontCapital;
      ink.push_back(level ? InkOf(t.text, t.x, t.baseline, size, t.justification, t.text)
                          : TurnedInkOf(t.text, t.start.first, t.start.second, size, t.angle,
                                        t.text));
      ink.back().what += rbtext::Format(" at %.2f..%.2f x %.2f..%.2f mm", ink.back().left,
                                        ink.back().right, ink.back().foot, ink.back().top);
      ink.back().band = band;
    }
  }
  LeaveOutMarkerNames(markers, ink);
}

// The frame's border as strokes in sheet mm, each with half the pen's width given.
void AddFrameBorder(std::vector<CStroke>& strokes, double half) {
  const double l = rbdraw::kFrameLeftMm, r = rbdraw::kFrameRightMm, b = rbdraw::kFrameFootMm,
               t = rbdraw::kFrameTopMm;
  for (const CStroke& side : {CStroke{l, b, r, b}, CStroke{r, b, r, t}, CStroke{r, t, l, t},
                              CStroke{l, t, l, b}}) {
    strokes.push_back(side);
    strokes.back().half = half;
    strokes.back().what = "frame border";
  }
}

// The faults of a girder view's and the span band's texts found on its outputs, by kind and
// output ("bar sheet", "band DXF", "text sheet", "past DXF", "band text: band sheet", ...): a
// stroke through a text, by the kind of stroke ("bar", "band", "mark", "lap", "frame"), two texts
// whose ink meets ("text") and a text whose ink lies past the view's room, inside the frame's
// border and above the section list ("past"); a fault of a band text is told apart ("band
// text: "), and one of a turned text ("turned text: ": a stroke through it, or another text's
// ink meeting its turned ink); each kind with its count and where it was first seen.
struct CClearance {
  std::map<std::string, int> count;
  std::map<std::string, std::string> first;

  void Add(const std::string& key, const std::string& what) {
    if (count[key]++ == 0) first[key] = what;
  }
  // The texts a stroke runs through, the pairs of texts whose ink meets and the texts past the
  // room, on one output of one page (`where`); the counts of the first two.
  std::pair<int, int> Tally(const std::vector<CStroke>& strokes, const std::vector<CInk>& ink,
                            const std::string& where, bool dxf) {
    const std::string to = dxf ? " DXF" : " sheet";
    const double pen = dxf ? 0 : rbdraw::kFramePenMm / 2;
    int crossed = 0, pairs = 0;
    for (const CInk& t : ink) {
      bool through = false;
      for (const CStroke& s : strokes)
        if (RunsThrough(s, t)) {
          through = true;
          const std::string head = s.what.substr(0, s.what.find(' '));
          const std::string kind =
              head == "band" || head == "mark" || head == "lap" || head == "frame" ? head : "bar";
          Add((t.band ? "band text: " : t.angle != 0 ? "turned text: " : "") + kind + to,
              where + ": '" + t.what + "' / " + s.what);
        }
      crossed += through;
      if (t.left < rbdraw::kFrameLeftMm + pen || t.right > rbdraw::kFrameRightMm - pen ||
          t.top > rbdraw::kFrameTopMm - pen || t.foot < rbdraw::kSectionListTopMm)
        Add((t.band ? "band text: past" : "past") + to, where + ": '" + t.what + "'");
    }
    for (std::size_t i = 0; i < ink.size(); ++i)
      for (std::size_t j = i + 1; j < ink.size(); ++j) {
        const CInk &p = ink[i], &q = ink[j];
        if (InksMeet(p, q)) {
          ++pairs;
          Add((p.band || q.band                 ? "band text: text"
               : p.angle != 0 || q.angle != 0 ? "turned text: text"
                                              : "text") +
                  to,
              where + ": '" + p.what + "' / '" + q.what + "'");
        }
      }
    return {crossed, pairs};
  }
  int Total() const {
    int n = 0;
    for (const auto& [key, c] : count) n += c;
    return n;
  }
  void ExpectNone() const {
    for (const auto& [key, n] : count)
      ADD_FAILURE() << n << " faults of kind " << key << ", the first: " << first.at(key);
  }
};

// The current page's DXF written as `name`.DXF and its texts tallied (`CClearance::Tally`) among
// its strokes and the frame's border; the file is removed after. The count of its texts.
std::size_t TallyPageDxf(CBarSheetsDoc& doc, const rbdraw::testing::CScratchFolder& out,
                  const std::string& name, const std::string& where, CClearance& clearance,
                  bool turned = false) {
  const std::string file = name + ".DXF";
  rbdraw::CDxfWriter w;
  if (!rbdraw::WriteSheetDxf(doc, out.Path(), file, true, w)) {
    ADD_FAILURE() << where << ": no DXF";
    return 0;
  }
  std::vector<CStroke> strokes;
  std::vector<CInk> ink;
  DxfStrokesAndInk(out.File(file), strokes, ink, turned);
  AddFrameBorder(strokes, 0);
  clearance.Tally(strokes, ink, where, true);
  std::filesystem::remove(out.File(file));
  return ink.size();
}

// Every page of the current girder tallied into `clearance`: in print (A3, A4), on screen (50 %,
// 100 %, 200 %) and in its DXF written as `dxfName`; each fault told with `where` and its page.
void TallyEveryPage(CBarSheetsDoc& doc, const rbdraw::testing::CScratchFolder& out,
                    const std::string& where, const std::string& dxfName, CClearance& clearance) {
  for (int page = 0; page < doc.m_PageCount; ++page) {
    doc.m_CurrentPage = page;
    const std::string at = where + "page " + std::to_string(page + 1);
    for (const double f : {1.0, 297.0 / 420.0, -0.5, -1.0, -2.0}) {
      std::vector<CStroke> strokes;
      std::vector<CInk> ink;
      DrawnStrokesAndInk(doc, page, f, strokes, ink);
      AddFrameBorder(strokes, rbdraw::kFramePenMm / 2);
      clearance.Tally(strokes, ink, at + " at " + std::to_string(f), false);
    }
    TallyPageDxf(doc, out, dxfName, at + " DXF", clearance);
  }
}

// Girders whose pages the sheet draws at every scale it picks, from 1:10 to 1:300: their runs and
// scales. G5 (400 x 700) has welded D25 top bars and lapped D19 bottom bars; G7 is the widest
// section (1,500 x 900, three layers of 16, 12 and 8 D25 at top and bottom, 8-D13 web bars,
// welded), whose lanes at the large scales stand among each other's where the sheet does not
// stand the groups one under the other.
struct CScaledGirder {
  int run, N;
};
std::vector<CScaledGirder> SaveGirdersOfEveryScale(const std::string& project) {
  struct CRun {
    int run, spans;
    std::vector<int> lengths;
    const char* mark;
    int N;
  };
  const CRun runs[] = {
      {61, 1, {3000}, "G5", 10},           {62, 1, {8000}, "G5", 25},
      {63, 3, {3000}, "G5", 30},           {64, 4, {3000}, "G5", 40},
      {65, 2, {8000, 9000}, "G7", 50},     {66, 4, {10000}, "G5", 150},
      {67, 4, {15000}, "G8", 200},         {68, 4, {20000}, "G5", 300},
      {71, 1, {8000}, "G7", 25},           {72, 1, {6000}, "G7", 20},
      {73, 1, {3000}, "G7", 10},           {74, 3, {3000}, "G7", 30},
      {75, 4, {3000}, "G7", 40},           {76, 49, {3000}, "G7", 40},
  };
  std::vector<CScaledGirder> girders;
  for (const CRun& r : runs) {
    SaveGirderRun(project, LongRun(r.run, r.spans, r.lengths, r.mark));
    girders.push_back({r.run, r.N});
  }
  return girders;
}

// No stroke runs through a text of the elevation, the plan or the span band, on screen (at 50 %,
// 100 % and 200 %), on paper (A3 and A4) and in the DXF, each stroke measured with its pen's
// width: neither
// a bar's stroke (at a girder's ends the top bars' anchorage legs run down past the lanes below
// them, whose labels ("(2035)D29-3 2500" at 1:200, "(1375)D25-2 1750" at 1:75) and legs' lengths
// slide clear of them, and with the end anchorage off for every bar (アンカー無（全て）) the
// filled end marks stand where a lane's label ends ("D25-2 1000" of the one-span girder)), nor
// the span band's axis chain lines and face and zone dashed lines, broken behind the texts, nor
// a joint mark: a weld's dot (its outline below the labels' baseline: "(875)D25-2 1250"), a
// mechanical joint's box, a plan's end-on circle, a lap's ticks and dotted line (the label over
// a lap stands on the dotted line: "(1335)D19-2 1620" at 1:40), nor, for a lap's length hung
// below its bar, the bar's own pen, nor the frame's border (a leg's length moved off a leg at the
// girder's left end stood across it: "(375)" at 1:20). No two texts' ink meets, the labels along
// a haunch's sloped bars measured turned as printed, against every stroke and text. Every page of
// girders at every scale the sheet picks (1:10 to 1:300), of 1, 3, 5, 20 and 49 spans, of a
// haunched one, of one 600 x 1,400 with 6-D29 and of the widest section (1,500 mm, 16, 12 and 8
// bars a layer) at every scale from 1:10 to 1:40 and of 49 spans, where the web and bottom lanes
// stand a lane's pitch below those above them ("D13-8 3680" stood over "(4375)D25-4 4750" at
// 1:25 with bottom bars through both, a weld's dot ran through "D13-8 2660" on the 49 spans'
// pages 2 to 12), the elevation with and without end marks and the plan of every layer, with
// lapped and welded bars. Each girder's A3 elevation prints its count of texts, of texts a stroke
// runs through and of pairs of texts that meet.
TEST_F(DxfPageTest, NoStrokeRunsThroughAText) {
  WriteWideSection();
  WriteDeepSection();
  SaveGirderRun(fx.ProjectFolder(), LongRun(41, 5, {6000, 7000, 6000}, "G7"));
  girdertest::WriteDrawingOneSpanRun(fx.ProjectFolder());
  std::vector<CScaledGirder> girders = SaveGirdersOfEveryScale(fx.ProjectFolder());
  for (const int run : {girdertest::kDrawingOneSpanRun, girdertest::kDrawingGirderRun, 13, 20, 49,
                        15, 30, 41})
    girders.push_back({run, 0});
  std::set<int> scales;
  CClearance clearance;
  int laps = 0, welds = 0, endMarks = 0;
  for (const int anchorMode : {0, 1}) {
    app.m_SpecialOptions.AnchorMode = anchorMode;
    for (const CScaledGirder& g : girders) {
      ASSERT_TRUE(doc->SelectGirder(g.run)) << g.run;
      ASSERT_TRUE(doc->ShowsGirderBars()) << g.run;
      if (g.N != 0) { ASSERT_EQ(doc->m_ScaleDenominator, g.N) << g.run; }
      int counts[3] = {};  // the A3 elevation's texts, those crossed, the pairs that meet
      scales.insert(doc->m_ScaleDenominator);
      // The plans draw no end marks: once is enough.
      const int lastView = anchorMode == 0 ? CBarSheetsDoc::kBottomBars : -1;
      for (int view = -1; view <= lastView; ++view) {
        doc->m_ViewMode = view;
        for (int page = 0; page < doc->m_PageCount; ++page) {
          doc->m_CurrentPage = page;
          const std::string where = "anchor mode " + std::to_string(anchorMode) + " run " +
                                    std::to_string(g.run) + " 1:" +
                                    std::to_string(doc->m_ScaleDenominator) + " view " +
                                    std::to_string(view) + " page " + std::to_string(page + 1);
          auto tally = [&](const std::vector<CStroke>& strokes, const std::vector<CInk>& ink,
                           const std::string& output) {
            return clearance.Tally(strokes, ink, where + output, output == " DXF");
          };
          for (const double f : {1.0, 297.0 / 420.0, -0.5, -1.0, -2.0}) {
            std::vector<CStroke> strokes;
            std::vector<CInk> ink;
            DrawnStrokesAndInk(*doc, page, f, strokes, ink, nullptr, true);
            AddFrameBorder(strokes, rbdraw::kFramePenMm / 2);
            if (view < 0) { ASSERT_FALSE(ink.empty()) << where; }
            if (f == 1.0) {
              for (const CStroke& s : strokes) {
                laps += s.what.find(" dot") != std::string::npos;
                welds += s.what.rfind("mark ellipse", 0) == 0;
                endMarks += s.what.rfind("mark rect", 0) == 0;
              }
            }
            const auto [crossed, pairs] =
                tally(strokes, ink, (f > 0 ? " print " : " screen ") + std::to_string(std::abs(f)));
            if (f == 1.0 && view < 0 && anchorMode == 0) {
              counts[0] += static_cast<int>(ink.size());
              counts[1] += crossed;
              counts[2] += pairs;
            }
          }
          if (view >= 0) continue;  // plans have no DXF
          EXPECT_GT(TallyPageDxf(*doc, out, "R" + std::to_string(g.run) + "_" +
                                                std::to_string(page),
                                 where + " DXF", clearance, true),
                    0u)
              << where;
        }
      }
      doc->m_ViewMode = -1;
      if (anchorMode == 0)
        std::printf("run %d 1:%d, %d pages, A3 elevation: %d texts, %d crossed, %d pairs meet\n",
                    g.run, doc->m_ScaleDenominator, doc->m_PageCount, counts[0], counts[1],
                    counts[2]);
    }
  }
  app.m_SpecialOptions.AnchorMode = 0;
  EXPECT_EQ(scales, (std::set<int>{10, 20, 25, 30, 40, 50, 75, 100, 150, 200, 300}));
  EXPECT_GT(laps, 0);
  EXPECT_GT(welds, 0);
  EXPECT_GT(endMarks, 0);
  clearance.ExpectNone();
}

// A section of a girder as users draw them: `width` x `depth`, haunched to `endDepth` at its
// ends where it is given; layers of `counts` bars of D`size` at top and bottom (of
// D`bottomSize` at the bottom where it is given) and `webCount` web bars of D`webSize`.
struct CUserSection {
  int width = 400, depth = 700, size = 25;
  std::vector<int> counts;  // bars of each layer, at top and at bottom
  int webSize = 10, webCount = 0;
  int bottomSize = 0;
  int endDepth = 0;
};

// A girder as users draw them: its spans (one to many, lengths about a base of 0.6 to 15 m),
// its section (300 to 1,500 wide, up to 2,000 deep, haunched or not; one to three layers of D10
// to D41 at top and bottom, web bars in a deep one), where the section changes span by span
// (`others`, and for each span the section it takes in `sectionOf`: 0 its own, k the k-th of
// `others`; every span its own where none is given), the joints of its main bars (0 lap, 1
// pressure weld from D22, 2 mechanical from D19) and its end anchorage (the special settings'
// anchor mode: 0 as specified, 1 none, with end marks).
struct CUserGirder {
  std::string name;
  std::vector<int> lengths;  // one a span
  int width = 400, depth = 700, size = 25;
  std::vector<int> counts;  // bars of each layer, at top and at bottom
  int webSize = 10, webCount = 0;
  int joint = 0, anchorMode = 0;
  int bottomSize = 0;  // the bottom bars' diameter where it differs
  int endDepth = 0;    // the depth at its ends where it is haunched
  std::vector<CUserSection> others;
  std::vector<int> sectionOf;

  CUserSection Own() const {
    return {width, depth, size, counts, webSize, webCount, bottomSize, endDepth};
  }
};

std::string Describe(const CUserSection& s) {
  std::string layers;
  for (const int n : s.counts) layers += (layers.empty() ? "" : "+") + std::to_string(n);
  return std::to_string(s.width) + " x " + std::to_string(s.depth) +
         (s.endDepth > 0 ? " (" + std::to_string(s.endDepth) + " at its ends)" : "") + ", " +
         layers + "-D" + std::to_string(s.size);
}

std::string Describe(const CUserGirder& g) {
  const char* joints[] = {"lap", "weld", "mechanical"};
  std::string sections = Describe(g.Own());
  for (const CUserSection& s : g.others) sections += " / " + Describe(s);
  std::string pattern;
  for (const int k : g.sectionOf) pattern += static_cast<char>('A' + k);
  return g.name + " (" + std::to_string(g.lengths.size()) + " spans from " +
         std::to_string(g.lengths[0]) + " mm, " + sections +
         (pattern.empty() ? "" : " as " + pattern) + ", " + joints[g.joint] +
         (g.anchorMode != 0 ? ", no anchorage" : "") + ")";
}

// Girders drawn from a fixed seed over the ranges users draw, so every run of the test draws
// the same ones; their spans' lengths about a base taken from `bases` (mm), none shorter than
// the shortest base. Where they are `varied`, a quarter of their sections are haunched, and a
// quarter of the girders change their section along the run to another of their own (its width,
// depth, layers and bars drawn anew).
std::vector<CUserGirder> GeneratedGirders(unsigned seed, int count, const std::vector<int>& bases,
                                          bool varied = false) {
  std::mt19937 random(seed);
  auto pick = [&](std::initializer_list<int> values) {
    return *(values.begin() + random() % values.size());
  };
  auto section = [&] {
    CUserSection s;
    s.width = pick({300, 350, 400, 500, 600, 800, 1000, 1200, 1500});
    s.depth = std::max(s.width / 2, pick({450, 600, 700, 900, 1200, 1500, 1800, 2000}));
    s.size = pick({10, 13, 16, 19, 22, 25, 29, 32, 35, 38, 41});
    // As many bars a layer as the width holds at a clear distance of 1.5 d.
    const int most = std::clamp((s.width - 100 - s.size) * 10 / (25 * s.size) + 1, 2, 16);
    const int layers = pick({1, 1, 2, 2, 3});
    int n = 2 + static_cast<int>(random() % static_cast<unsigned>(most - 1));
    for (int l = 0; l < layers; ++l, n = std::max(2, n - 2)) s.counts.push_back(n);
    if (s.depth >= 600) {
      s.webSize = pick({10, 13, 16});
      s.webCount = std::min(8, pick({2, 2, 4, 6, 8}));
    }
    if (varied && random() % 4 == 0) s.endDepth = std::min(2500, s.depth + pick({150, 300, 500}));
    return s;
  };
  const int shortest = *std::min_element(bases.begin(), bases.end());
  std::vector<CUserGirder> girders;
  for (int k = 0; k < count; ++k) {
    CUserGirder g;
    g.name = "generated " + std::to_string(seed) + "/" + std::to_string(k + 1);
    const int spans = pick({1, 1, 2, 2, 3, 3, 4, 4, 5, 6, 8, 12, 20, 49});
    const int base = bases[random() % bases.size()];
    for (int s = 0; s < spans; ++s)
      g.lengths.push_back(
          std::max(shortest, base * pick({100, 100, 100, 85, 115, 70}) / 100 / 50 * 50));
    const CUserSection own = section();
    g.width = own.width, g.depth = own.depth, g.size = own.size, g.counts = own.counts;
    g.webSize = own.webSize, g.webCount = own.webCount, g.endDepth = own.endDepth;
    if (varied && spans > 1 && random() % 4 == 0) {
      g.others.push_back(section());
      for (int s = 0; s < spans; ++s) g.sectionOf.push_back(static_cast<int>(random() % 2));
    }
    g.joint = pick({0, 1, 2});
    g.anchorMode = pick({0, 0, 0, 1});
    girders.push_back(g);
  }
  return girders;
}

// The bases of the sweep's spans (`GeneratedGirders`), mm.
const std::vector<int> kSweepSpanBases = {626,  900,  1500, 2500,  3000,  4500, 6000,
                                          7000, 8000, 9000, 11000, 13000, 15000};

// The girders a sweep drew: how many, their pages of elevation, the refusals by reason, the
// scales, joints and anchorages drawn, and the faults found (`CClearance`): those of the
// elevation's texts and those of the span band's texts apart (`band text: `), and those of the
// girders known to fault (`known`), by girder. A girder refused for its span band is tried again
// at every scale of the series (`ScalesThatHoldTheRefusedGirder`) while it is refused; the
// scales that hold it are kept with its refusal.
struct CSweep {
  int drawn = 0, pages = 0;
  std::map<std::string, int> refusals;
  std::vector<std::string> refused;  // the girders refused, with their reasons
  // The girders refused for their span band, with their reasons, and the scales that hold them
  // ("" for none).
  std::vector<std::pair<std::string, std::string>> bandRefused;
  std::set<int> scales, joints, anchorModes;
  // The lanes' pitch each girder is drawn with and whether its lanes are reused, by girder.
  std::map<std::string, std::pair<double, bool>> lanes;
  CClearance view, band, turned, known;
  std::vector<std::string> bandFaulty;  // the girders whose band texts meet a fault
};

// The refusal of a girder no scale holds: its lanes past the frame at every scale of the series
// up to the largest the sheet draws at (kLargestFittingScale).
bool RefusedAtEveryScale(const std::string& why) {
  return why.find(rbtext::Format("1:%d ", kLargestFittingScale)) != std::string::npos &&
         why.find("までのどの縮尺でも") != std::string::npos;
}

// The refusal of a girder whose span band cannot hold its figures and texts clear
// (kMsgBandPastTheSheet).
bool RefusedForItsBand(const std::string& why) {
  return why.find("スパンの寸法の数字や文字が重なり") != std::string::npos;
}

// The scales of the series, from the one a refused girder's spans pick up to 1:1000, at which
// its lanes and its span band both hold on every page ("1:75 1:100"; empty for none): the
// engine's spans paged again as the sheet pages them and tried at each; the sheet is left
// refused.
std::string ScalesThatHoldTheRefusedGirder(CBarSheetsDoc& doc) {
  CGirderCalcEngine& engine = *doc.m_EngineRef;
  doc.m_SpanWork = engine.GetSpanWork(0);
  doc.m_SpanSections = engine.GetSpanSection(0);
  doc.m_SpanCount = engine.GetSpanCount();
  const CSheetPages pages = PaginateSpans(*doc.m_CalcInputRef, doc.m_SpanCount);
  doc.m_PageCount = pages.PageCount;
  doc.m_PageFirstSpan = pages.FirstSpan;
  doc.m_PageSpanCount = pages.SpanCount;
  doc.m_bCalculated = true;
  std::string holding;
  // From the largest scale at which every page spans no more than the frame's width.
  int largest = pages.ScaleDenominator;
  while (LargerScaleDenominator(largest) > 0 &&
         PagesWithinTheFrame(pages, LargerScaleDenominator(largest)))
    largest = LargerScaleDenominator(largest);
  for (int N = largest; N <= kLargestFittingScale; N = NextScaleDenominator(N)) {
    doc.m_ScaleDenominator = N;
    bool holds = doc.m_PageCount > 0;
    for (int page = 0; page < doc.m_PageCount; ++page)
      holds = holds && rbdraw::CSheetView::LayOutGirderView(doc, page).FitsSheet() &&
              rbdraw::SpanBandHolds(doc, page);
    if (holds) holding += (holding.empty() ? "1:" : " 1:") + std::to_string(N);
    if (NextScaleDenominator(N) <= N) break;
  }
  doc.m_bCalculated = false;
  doc.m_SpanWork = nullptr;
  doc.m_SpanSections = nullptr;
  doc.m_SpanCount = doc.m_PageCount = 0;
  return holding;
}

class DxfUserGirderTest : public DxfPageTest {
 protected:
  // The girders, by name, whose faults are known and printed apart, not failed on.
  std::set<std::string> m_knownFaulty;
  // Writes girder `g`'s sections and run as run `rcdNo`, its sections' marks "U<rcdNo>" and
  // "U<rcdNo>B"..., and sets its joints and anchorage.
  void WriteGirder(int rcdNo, const CUserGirder& g) {
    const std::string mark = "U" + std::to_string(rcdNo);
    std::vector<std::string> marks = {mark};
    for (std::size_t k = 0; k < g.others.size(); ++k)
      marks.push_back(mark + static_cast<char>('B' + k));
    for (std::size_t k = 0; k <= g.others.size(); ++k) {
      const CUserSection s = k == 0 ? g.Own() : g.others[k - 1];
      WriteLayeredSection(rcdNo * 10 + static_cast<int>(k), marks[k].c_str(), s.width, s.depth,
                          s.counts, s.size, s.webSize, s.webCount, s.bottomSize, s.endDepth);
    }
    CGirderRegistration run =
        LongRun(rcdNo, static_cast<int>(g.lengths.size()), g.lengths, mark.c_str());
    for (std::size_t s = 0; s < g.sectionOf.size() && s < g.lengths.size(); ++s)
      run.Spans[s].GirderMark = marks[static_cast<std::size_t>(g.sectionOf[s])];
    SaveGirderRun(fx.ProjectFolder(), run);
    app.m_MethodGeneral[1] = g.joint == 1 ? 1 : 0;  // "[JointStatus]": pressure welds
    app.m_MethodGeneral[2] = 22;                    // "[JointSize]"
    app.m_SpecialOptions.MainJointMode = g.joint == 2 ? 1 : 0;
    app.m_SpecialOptions.AnchorMode = g.anchorMode;
  }

  // Draws every girder (the first `named` are never refused) at the scale the document picks
  // and tallies its faults on every page of the elevation, on screen (50 %, 100 %, 200 %), on
  // paper (A3, A4) and in the DXF, and on the plans of every layer in print; prints each
  // girder's scale, pages, texts and faults, and each refusal's reason. A girder refused for its
  // span band is tried at every scale of the series while the document holds it refused; the
  // scales that hold it and the time that took are kept and printed.
  CSweep DrawEvery(const std::vector<CUserGirder>& girders, int named) {
    CSweep sweep;
    int rcdNo = 100;
    for (const CUserGirder& g : girders) {
      ++rcdNo;
      WriteGirder(rcdNo, g);
      ui.messages.clear();
      EXPECT_TRUE(doc->SelectGirder(rcdNo)) << Describe(g);
      if (!doc->ShowsGirderBars()) {
        const std::string why = doc->Refusal();
        sweep.refusals[why.substr(why.find('\n') + 1)]++;
        sweep.refused.push_back(Describe(g) + ": " + why);
        if (rcdNo - 101 < named) ADD_FAILURE() << Describe(g) << " is not drawn: " << why;
        std::printf("%s: not drawn: %s\n", Describe(g).c_str(), why.c_str());
        if (RefusedForItsBand(why)) {
          const auto start = std::chrono::steady_clock::now();
          const std::string holding = ScalesThatHoldTheRefusedGirder(*doc);
          const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
          sweep.bandRefused.emplace_back(Describe(g) + ": " + why, holding);
          std::printf("%s: band refusal checked in %.2f s, held at: %s\n", Describe(g).c_str(),
                      took.count(), holding.empty() ? "none" : holding.c_str());
        }
        continue;
      }
      ++sweep.drawn;
      sweep.scales.insert(doc->m_ScaleDenominator);
      sweep.lanes[g.name] = {doc->m_LanePitchMm, doc->m_LanesReused};
      sweep.joints.insert(g.joint);
      sweep.anchorModes.insert(g.anchorMode);
      const auto [texts, faults, bandFaults] = DrawGirder(g, "U" + std::to_string(rcdNo), sweep);
      if (bandFaults > 0) sweep.bandFaulty.push_back(Describe(g));
      std::printf("%s: 1:%d, %d pages, %d texts in print, %d faults, %d of band texts\n",
                  Describe(g).c_str(), doc->m_ScaleDenominator, doc->m_PageCount, texts, faults,
                  bandFaults);
    }
    app.m_SpecialOptions = {};
    std::printf("%d girders drawn (%d pages of elevation), %d not drawn\n", sweep.drawn,
                sweep.pages, static_cast<int>(girders.size()) - sweep.drawn);
    for (const auto& [why, n] : sweep.refusals) std::printf("  %d not drawn: %s\n", n, why.c_str());
    return sweep;
  }

  // Every page of the current girder, tallied into the sweep's clearances: the count of its A3
  // elevation's texts, of its faults and of its band texts' faults.
  std::tuple<int, int, int> DrawGirder(const CUserGirder& g, const std::string& mark,
                                       CSweep& sweep) {
    int texts = 0;
    const int viewBefore = sweep.view.Total() + sweep.turned.Total(),
              bandBefore = sweep.band.Total();
    for (int view = -1; view <= CBarSheetsDoc::kBottomBars; ++view) {
      doc->m_ViewMode = view;
      for (int page = 0; page < doc->m_PageCount; ++page) {
        doc->m_CurrentPage = page;
        sweep.pages += view < 0;
        const std::string where = Describe(g) + " 1:" + std::to_string(doc->m_ScaleDenominator) +
                                  " view " + std::to_string(view) + " page " +
                                  std::to_string(page + 1);
        const rbdraw::CGirderViewLayout layout = rbdraw::CSheetView::LayOutGirderView(*doc, page);
        const std::vector<double> outputs =
            view < 0 ? std::vector<double>{1.0, 297.0 / 420.0, -0.5, -1.0, -2.0}
                     : std::vector<double>{1.0};
        CClearance found;
        for (const double f : outputs) {
          std::vector<CStroke> strokes;
          std::vector<CInk> ink;
          DrawnStrokesAndInk(*doc, page, f, strokes, ink, &layout, true);
          AddFrameBorder(strokes, rbdraw::kFramePenMm / 2);
          if (f == 1.0 && view < 0) texts += static_cast<int>(ink.size());
          found.Tally(strokes, ink,
                      where + (f > 0 ? " print " : " screen ") + std::to_string(std::abs(f)),
                      false);
        }
        if (view < 0)
          TallyPageDxf(*doc, out, mark + "_" + std::to_string(page), where + " DXF", found, true);
        // The band's texts' faults and the turned texts' apart from the level texts', and a
        // girder's known to fault apart from all.
        for (const auto& [key, n] : found.count) {
          CClearance& into = m_knownFaulty.count(g.name) != 0     ? sweep.known
                             : key.rfind("band text: ", 0) == 0   ? sweep.band
                             : key.rfind("turned text: ", 0) == 0 ? sweep.turned
                                                                  : sweep.view;
          if (into.count[key] == 0) into.first[key] = found.first.at(key);
          into.count[key] += n;
        }
      }
    }
    doc->m_ViewMode = -1;
    return {texts, sweep.view.Total() + sweep.turned.Total() - viewBefore,
            sweep.band.Total() - bandBefore};
  }

  // A sweep's findings checked: every girder drawn with none of the faults of the view's texts,
  // of its turned labels' or of its span band's (a stroke through one, or another text meeting
  // it), or refused only where it is true: for its lanes, where no scale up to the largest holds
  // them; for its span band, where no scale of the series holds its lanes and its band at once.
  // The faults of the girders in `m_knownFaulty` are printed apart, not failed on.
  static void ExpectClear(const CSweep& sweep) {
    for (const std::string& r : sweep.refused)
      EXPECT_TRUE(RefusedForItsBand(r) || RefusedAtEveryScale(r)) << r;
    for (const auto& [refusal, holding] : sweep.bandRefused)
      EXPECT_EQ(holding, "") << "refused for its band, held at these scales: " << refusal;
    for (const std::string& g : sweep.bandFaulty) ADD_FAILURE() << "band faults: " << g;
    for (const auto& [key, n] : sweep.known.count)
      std::printf("known: %d faults of kind %s, the first: %s\n", n, key.c_str(),
                  sweep.known.first.at(key).c_str());
    sweep.view.ExpectNone();
    sweep.turned.ExpectNone();
    sweep.band.ExpectNone();
  }
};

// Girders as users draw them stand clear on every output: girders a drafter found faults on, or
// that crowd their texts (at 1:200 a lap's length above "(1625)D25-2 2000" of the lane below,
// with the upper lane's anchorage leg beside that label; a thick end hook at 1:75; spans of
// 626 mm over 600 mm columns at 1:10; a joint mark that stood under "D29-1 3670" and a lap's
// length over "(2860)D16-1 3100"; four 15 m spans welded, whose column-face lines ran through
// "D25-2 5500" and "2900"; a run whose section changes from a haunched 800 x 1,500 to 400 x 700
// and back, where "(1730)D22-2 2060" and "(2650)D22-2 2980" of neighbouring spans ran together;
// a haunched girder of 600 x 900, 1,200 at its ends; a run of 800 x 2,000 haunched to 2,500
// among spans of 350 x 900, whose lowest lanes at 1:40 reach below the span band's foot, where
// the connectors to the section list ran through "D13-11 1366"; spans of 600 mm between columns
// 600 mm wide, haunched from 450 to 750, whose bottom bars rise 300 mm where the faces meet and
// fall again at 1:10, near the span band's figures and dots and "(6500)D29-2 7370", and three
// layers haunched to 1,800 whose "(9500)D22-3 10160" stands near the band's dots at 1:20; a run
// of 400 x 1,200 haunched to 1,350 with 11+9-D10, one span of 1,000 x 700, whose bottom bars'
// plan at 1:50 has eleven bars 2.8 mm apart, where "D10 2076" and "D10 1754" are ringed by the
// labels of the bars beside them that stand off first; a span of 600 x 1,500 with 12+10+8-D13
// among spans of 1,200 x 900 with 11+9-D41, whose top bars' plan at 1:200 has twelve bars
// 3.4 mm apart, where the short end pieces of each set of six identical bars, too close for a
// label each, are labelled once with their count (「D13-6 1740」); twenty spans of 600 x 1,800 with 6+4-D29 lapped at
// 1:300, whose lap's length 「(1160)」 stood over the next lane's 「(1455)D29-3 1920」 with the
// upper lane's anchorage leg through both: at the run's left end a text stands off only once a
// text after it has, three turns deep); spans of 1,200 x 2,000 with 2+2+2-D29 beside spans of
// 600 x 600 with 15-D13 joined mechanically, whose top bars' plan at 1:150 has fifteen bars 2.7 mm
// apart, each lapped three times, every other bar at the same points, where the leaders of the
// labels and lap lengths that stood off first leave a lap's length 「(520)」 no near place, so the
// length in the way of another's leader stands off farther; twelve spans of 500 x 2,000
// haunched to 2,500 with 15+13-D10 welded at 1:300, whose bottom bars' plan has fifteen bars 5.6
// mm apart where the chains of neighbouring spans overlap 1.8 mm apart, where 「D10 3300」 clears
// the bar end of the span before only on the stretch by its lap that the next piece's label took
// standing off just over its own bar, so that label stands off again elsewhere; and forty-nine
// spans of 10.5 to 17.25 m, 400 x 1,200 with 2+2-D10 joined mechanically at 1:300, whose joint's
// length 「(400)」 stood over the next lane's 「(2150)D10-1 2300」 at the run's left end: the nearest
// places of either shift the row towards the end's anchorage lengths, where nothing gives way, and
// the room lies several texts the other way; a span of 2,100 mm, 300 x 900 haunched to 1,200 with
// 3-D32 joined mechanically at 1:20, whose sloped labels 「(2310)D32-3 2790」 slid up their steep
// slopes into the span band's rows, over its figure 「375」; twelve spans of 600 x 450 with 6-D25
// among 1,200 x 2,000 with 5+3-D41 welded at 1:200, where 「(1615)D41-2 2500」 stood off 0.7 mm
// under the ink of the band's dots, nearer than the quarter of the font the band's own figures
// keep; a span of 1,250 mm, 1,500 x 750 haunched to 900 with 9+7-D22 lapped, whose bottom bars
// are bent where the haunch's slope changes, drawn at 1:10 with its face figure 「300」 clear of
// them; six spans of 3.15 to 5.15 m, 1,500 x 2,000
// haunched to 2,500 with 16-D35 joined mechanically at 1:75, whose bottom bars' plan has each
// span's sixteen bars 5.2 mm apart beside the next span's, 1.9 mm off them along their overlap,
// where three 「D35 4400」 stood on their bars with the next span's bars through them; and twelve
// spans of 8 to 9.2 m, 1,200 x 1,800 with 11+9+7-D35 among 600 x 2,000 with 15+13-D10, lapped,
// whose upper hangers' plan at 1:100 had 「D10 3200」 and a lap's 「(400)」 with the neighbouring
// span's bars through them: such stacks are labelled once with their count), each drawn at the
// scale the document picks for it.
// On every page of the elevation, on screen (50 %, 100 %, 200 %), on paper
// (A3, A4) and in the DXF, and on the plans of every layer in print: no stroke (a bar, a hook, a
// joint or end mark, a lap's tick, a line of the span band, a marker's circle, the frame's
// border) runs through a text of the view or of the span band (its dimension figures, depth,
// width and mark texts, the parts' figures 「6」「14」「6」 of the 626 mm spans among them), no two
// of those texts meet and none stands past the frame or over the section list. None is refused.
// The labels along sloped bars are measured as the level texts are, against every stroke and
// every other text: where the sloped bars of a haunch of three layers cross the other layers'
// level bars (MIX), a label with no free place along its slope stands off it with a leader.
TEST_F(DxfUserGirderTest, GirdersAsUsersDrawThemStandClear) {
  const CUserSection gb{400, 700, 22, {3}, 10, 2};
  const std::vector<CUserGirder> girders = {
      {"G5 4 x 15 m lapped", {15000, 15000, 15000, 15000}, 400, 700, 25, {4}, 10, 2, 0, 0, 19},
      {"G5 49 x 15 m lapped", std::vector<int>(49, 15000), 400, 700, 25, {4}, 10, 2, 0, 0, 19},
      {"4 x 15 m welded", {15000, 15000, 15000, 15000}, 400, 700, 25, {4, 4}, 10, 2, 1, 0},
      {"600 x 900 2 layers D29", {7000, 8000, 7000}, 600, 900, 29, {8, 6}, 13, 2, 1, 0},
      {"600 x 900 2 layers D29 lapped", {7000, 8000, 7000}, 600, 900, 29, {8, 6}, 13, 2, 0, 0},
      {"two spans 4+4-D25 lapped", {6000, 7000}, 400, 700, 25, {4, 4}, 10, 2, 0, 0},
      {"two spans 4+4-D25 welded", {6000, 7000}, 400, 700, 25, {4, 4}, 10, 2, 1, 0},
      {"8 x 626 mm", std::vector<int>(8, 626), 400, 700, 25, {4}, 10, 2, 1, 0, 19},
      {"20 x 626 mm", std::vector<int>(20, 626), 400, 700, 25, {4}, 10, 2, 1, 0, 19},
      {"49 x 900 mm", std::vector<int>(49, 900), 400, 700, 25, {4}, 10, 2, 0, 0, 19},
      {"seed 8 girder 25", {14950, 13000, 13000, 13000, 13000, 9100}, 300, 600, 29, {2}, 13, 2, 0,
       1, 0},
      {"seed 8 girder 59", {7700, 7700, 12650, 9350, 7700}, 300, 600, 16, {2, 2}, 10, 4, 0, 0, 0},
      {"MIX", {9000, 3000, 9000}, 800, 1500, 35, {6, 6, 4}, 13, 4, 0, 0, 0, 2000, {gb}, {0, 1, 0}},
      {"haunched 3 spans", {6000, 7000, 6000}, 600, 900, 29, {4, 4}, 13, 2, 0, 0, 0, 1200},
      {"deep haunched run among 350 x 900", {1500, 1500, 1250, 1050, 1500, 1500}, 800, 2000, 13,
       {11, 9}, 16, 8, 1, 1, 0, 2500, {{350, 900, 13, {6, 4, 2}, 16, 8}}, {1, 1, 0, 0, 0, 1}},
      {"haunch between 600 mm columns 600 mm apart", std::vector<int>(5, 600), 300, 450, 29,
       {2, 2}, 10, 0, 0, 0, 0, 750},
      {"3 layers haunched to 1,800 between 600 mm columns", {600, 600, 600}, 600, 600, 22,
       {4, 3, 2}, 10, 0, 2, 0, 0, 1800},
      {"11+9-D10 haunched beside 1000 x 700", {3150, 4500, 3150, 3800}, 400, 1200, 10, {11, 9}, 13,
       2, 1, 0, 0, 1350, {{1000, 700, 25, {9, 7}, 10, 8}}, {0, 1, 0, 0}},
      {"12+10+8-D13 among spans of 11+9-D41", {13000, 13000, 13000, 13000, 13000, 11050}, 600,
       1500, 13, {12, 10, 8}, 13, 2, 1, 0, 0, 0, {{1200, 900, 41, {11, 9}, 16, 2}},
       {1, 1, 1, 0, 1, 1}},
      {"seed 78 girder 4",
       {15000, 10500, 17250, 17250, 15000, 15000, 17250, 17250, 15000, 15000, 12750, 15000, 10500,
        17250, 15000, 15000, 10500, 10500, 15000, 15000},
       600, 1800, 29, {6, 4}, 10, 4, 0, 0, 0},
      {"seed 18 girder 19", {10350, 9000, 9000, 7650, 7650}, 1200, 2000, 29, {2, 2, 2}, 10, 2, 2,
       0, 0, 0, {{600, 600, 13, {15}, 16, 2}}, {0, 0, 1, 1, 1}},
      {"seed 19 girder 2",
       {12750, 12750, 17250, 12750, 15000, 17250, 17250, 15000, 15000, 12750, 17250, 12750}, 500,
       2000, 10, {15, 13}, 16, 2, 1, 0, 0, 2500},
      {"varied seed 19 girder 16",
       {15000, 10500, 12750, 15000, 15000, 15000, 12750, 15000, 15000, 15000, 15000, 17250, 15000,
        10500, 10500, 15000, 17250, 17250, 12750, 17250, 10500, 17250, 10500, 15000, 12750, 15000,
        15000, 15000, 12750, 15000, 10500, 17250, 15000, 12750, 10500, 15000, 12750, 10500, 17250,
        12750, 15000, 15000, 12750, 15000, 12750, 17250, 10500, 15000, 17250},
       400, 1200, 10, {2, 2}, 13, 2, 2, 0, 0},
      {"varied seed 63 girder 26", {2100}, 300, 900, 32, {3}, 13, 6, 2, 0, 0, 1200},
      {"varied seed 78 girder 54",
       {15000, 15000, 10500, 15000, 10500, 10500, 17250, 12750, 10500, 17250, 15000, 12750}, 600,
       450, 25, {6}, 10, 0, 1, 0, 0, 0, {{1200, 2000, 41, {5, 3}, 10, 6}},
       {0, 0, 1, 1, 0, 1, 0, 1, 0, 1, 1, 0}},
      {"varied seed 84 girder 7", {1250}, 1500, 750, 22, {9, 7}, 16, 6, 0, 0, 0, 900},
      {"varied seed 99 girder 29", {3800, 4500, 5150, 4500, 3150, 4500}, 1500, 2000, 35, {16}, 10,
       2, 2, 0, 0, 2500},
      {"varied seed 398 girder 34",
       {8000, 8000, 9200, 8000, 9200, 8000, 8000, 5600, 9200, 8000, 8000, 8000}, 1200, 1800, 35,
       {11, 9, 7}, 10, 4, 0, 0, 0, 0, {{600, 2000, 10, {15, 13}, 16, 2}},
       {1, 1, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1}},
  };
  const CSweep sweep = DrawEvery(girders, static_cast<int>(girders.size()));
  EXPECT_EQ(sweep.drawn, static_cast<int>(girders.size()));
  ExpectClear(sweep);
}

// The runs of many short spans drawn whole, in a process of the test run of their own.
class DxfShortSpanRunTest : public DxfUserGirderTest {};

// Runs of short spans whose depth and width texts find no room between their axes nor beside
// them, and meet one another above the markers in the band's 3 mm font, are drawn with all those
// above the markers set there together in a smaller font, each centred over its span: runs of
// 0.6 to 1.2 m spans under deep sections (1,800 to 2,000 mm, the depth texts 「高さ 2150 (±0)」
// 19.5 mm long in the band's font, 13.5 mm in 1.8 mm, over spans 17.5 mm apart at 1:40), which
// no scale up to 1:1000 held in the band's font. Each is drawn at the first scale that holds its
// lanes, with no fault of the view or of the band on any output (the checks of
// GirdersAsUsersDrawThemStandClear), and some span's texts stand above the markers in a font
// smaller than the band's, none smaller than 1.8 mm.
TEST_F(DxfShortSpanRunTest, RunsOfShortSpansSetTheirTextsAboveTheMarkersSmaller) {
  const std::vector<int> bases = {600, 650, 700, 800, 900, 1000};
  const std::vector<CUserGirder> girders = {GeneratedGirders(1171, 16, bases, true)[2],
                                            GeneratedGirders(1271, 16, bases, true)[2],
                                            GeneratedGirders(1273, 16, bases, true)[12]};
  const CSweep sweep = DrawEvery(girders, static_cast<int>(girders.size()));
  EXPECT_EQ(sweep.drawn, static_cast<int>(girders.size()));
  EXPECT_EQ(sweep.scales, (std::set<int>{40, 50}));
  EXPECT_EQ(sweep.bandFaulty, std::vector<std::string>{});
  ExpectClear(sweep);
  // Each girder selected again (run 101 on), its depth texts above the markers' circles.
  for (std::size_t k = 0; k < girders.size(); ++k) {
    SCOPED_TRACE(Describe(girders[k]));
    WriteGirder(101 + static_cast<int>(k), girders[k]);
    ASSERT_TRUE(doc->SelectGirder(101 + static_cast<int>(k)));
    ASSERT_TRUE(doc->ShowsGirderBars());
    std::vector<double> sizes;
    for (int page = 0; page < doc->m_PageCount; ++page) {
      rbdraw::CSheetView sheet = SheetOf(1.0);
      CStrokePainter band;
      sheet.DrawSpanBand(&band, *doc, 1.0, page, rbdraw::CGirderViewLayout());
      const double u = sheet.m_UnitsPerMm;
      for (const CPrintedText& t :
           PrintedTexts(band.calls, [&](int x) { return (x - sheet.m_SheetLeft) / u; },
                        [&](int y) { return (y - sheet.m_SheetBottom) / u; }, u, 260))
        if (t.text.find("高さ") != std::string::npos) sizes.push_back(t.size);
    }
    ASSERT_FALSE(sizes.empty());
    EXPECT_LT(*std::min_element(sizes.begin(), sizes.end()), 2.9);
    EXPECT_GE(*std::min_element(sizes.begin(), sizes.end()), 1.8 - 0.05);
  }
  app.m_SpecialOptions = {};
}

// Runs of 49 spans of 626 to 700 mm over 600 mm columns whose section changes span by span,
// pressure-welded: 600 x 600 haunched to 750 with 4+2+2-D35 and 1,200 x 1,500 haunched to 2,000
// with 3+2-D35; 1,500 x 750 with 7+5+3-D16 and 1,200 x 1,800 with 7+5+3-D29, the faces of
// neighbouring columns 0.5 to 2 mm apart at 1:50: each is drawn at 1:50 with no fault of the view or of
// the band on any output (the checks of GirdersAsUsersDrawThemStandClear).
TEST_F(DxfShortSpanRunTest, RunsOfShortSpansBetweenNearlyMeetingColumnsAreDrawn) {
  const std::vector<CUserGirder> girders = {GeneratedGirders(453, 60, kSweepSpanBases, true)[47],
                                            GeneratedGirders(462, 60, kSweepSpanBases, true)[32]};
  const CSweep sweep = DrawEvery(girders, static_cast<int>(girders.size()));
  EXPECT_EQ(sweep.drawn, static_cast<int>(girders.size()));
  EXPECT_EQ(sweep.scales, std::set<int>{50});
  ExpectClear(sweep);
}

// Generated girders stand clear as the named ones do (GirdersAsUsersDrawThemStandClear): the
// girders of fixed seeds over the spans, sections, bars, joints and end anchorage users draw
// (`GeneratedGirders`), 60 a seed, and 16 of short spans (0.6 to 1 m) generated apart, with every
// kind of joint and anchorage among them. Every one is drawn with its elevation's texts and its
// span band's clear, or refused only where no scale up to 1:1000 holds its lanes, or for its span
// band only where no scale of the series up to 1:1000 holds its lanes and its band at once
// (`ScalesThatHoldTheRefusedGirder`, run on the refused girder). Each half of a seed's girders
// (each quarter, for a seed with many long girders to draw) is one process of the test run; its
// girders' scales, pages, texts and faults are printed.
struct CSweepPart {
  unsigned seed;
  int part;       // which of the seed's `parts` parts of its girders, from 0
  int parts = 2;  // halves, or quarters for a seed with many long girders to draw
};
class DxfGeneratedGirderTest : public DxfUserGirderTest,
                               public ::testing::WithParamInterface<CSweepPart> {
 protected:
  void SweepSeed(bool varied) {
    const auto [seed, part, parts] = GetParam();
    std::vector<CUserGirder> girders = GeneratedGirders(seed, 60, kSweepSpanBases, varied);
    for (const CUserGirder& g :
         GeneratedGirders(seed + 1000, 16, {600, 650, 700, 800, 900, 1000}, varied))
      girders.push_back(g);
    std::set<int> joints, anchorModes;
    for (const CUserGirder& g : girders) joints.insert(g.joint), anchorModes.insert(g.anchorMode);
    EXPECT_EQ(joints, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(anchorModes, (std::set<int>{0, 1}));
    const std::ptrdiff_t n = std::ssize(girders);
    girders = std::vector<CUserGirder>(girders.begin() + n * part / parts,
                                       girders.begin() + n * (part + 1) / parts);
    ExpectClear(DrawEvery(girders, 0));
  }
};

TEST_P(DxfGeneratedGirderTest, StandClear) { SweepSeed(false); }

// The same with haunches and sections that change span by span, one to three layers, over seeds 1
// to 9, 11, 12, 15, 16, 18, 19, 21, 25, 26, 31, 42, 44 and 46 (1,672 girders), each half of a
// seed's girders its own process (each quarter of seeds 1's and 5's, with eight and seven girders
// of 49 spans): the sloped labels, the steep haunches of short shallow spans (bent where their
// slope changes), the legs' lengths and labels among spans of 650 mm whose section changes span by
// span (1:40: they stand off beside the drawing, or the labels their leaders would cross move off
// the way), the plans of a wide section and of eleven close bars (whose labels stand off around one
// another), the plans of 49 spans at 1:300 whose 13 to 16 bars stand 2 to 3 mm apart (26/4, 26/30:
// each stack of identical pieces labelled once with its count), a deep haunch's lanes below the
// span band's foot and the haunches between columns at least as wide as their spans (1008/11: 600
// mm spans, whose bottom bars rise and fall where the faces meet, drawn below the top bars at 1:10)
// and the labels stood off below the lowest lanes among the span band's connectors to the section
// list (31/3: 20 spans of 500 x 600 haunched to 1,100 among 500 x 1,800 with 13+11+9-D10, at
// 1:200), and the girders drawn with their lanes reused or closer, only
// at a scale where every page's texts stand clear (25/50: 20 spans of 600 x 2,000 with 6+4+2-D35
// among 300 x 700, 4.5 mm reused at 1:100; 42/5: 49 spans, 4.5 mm reused at 1:150; 46/53: spans of
// 1,500 x 1,800 among 350 x 700, 4.5 mm at 1:300) stand clear. Girders 63/26, 78/54 and 84/7
// stand as named rows of `GirdersAsUsersDrawThemStandClear` (the sloped labels and the laps of
// a steep haunch kept out of the span band's rows, and a label standing off kept clear of the
// band's dots). A girder named in `m_knownFaulty` has its faults printed apart; the set is empty.
class DxfVariedGirderTest : public DxfGeneratedGirderTest {};
TEST_P(DxfVariedGirderTest, HaunchedAndChangingSectionsStandClear) { SweepSeed(true); }

// Girders whose lanes no scale up to 1:1000 holds as the walk first stands them (5 mm apart, a
// chain at its span's left column kept off the lanes the previous span's chains took at theirs)
// are drawn, clear on every output: 9/24 of the varied girders (20 spans of about 5.1 m whose
// section changes between 1,000 x 900 with 7+5+3-D22 and 600 x 2,000 with 3-D29: its fourth
// page's lanes reach 27 mm into the section list even at 1:1000) with its lanes reused where
// those chains have ended, at 1:100, the scale its spans pick; 4/60 (three spans of 5.6 m, 600 x
// 900 with 7+5+3-D22 among 350 x 600 with 3+2+2-D35: 26 lanes where the room between the section
// list and the band's rows holds 25 at 5 mm, and none ends before the next span's take theirs)
// with its lanes 4.5 mm apart, at 1:75; 25/50 (20 spans of 4.9 m whose section changes between
// 300 x 700 with 2+2-D38 and 600 x 2,000 with 6+4+2-D35, mechanical joints: with its lanes
// reused 5 mm apart its pages hold only from 1:150, where the labels of the deep first span's
// lanes, wider than their pieces, stand over one another and the legs of the lanes beside them)
// with its lanes 4.5 mm apart and reused, at 1:100, the scale its spans pick.
TEST_F(DxfUserGirderTest, AGirderWhoseLanesNoScaleHoldsIsDrawnWithThemReusedOrCloser) {
  const std::vector<CUserGirder> girders = {GeneratedGirders(9, 60, kSweepSpanBases, true)[23],
                                            GeneratedGirders(4, 60, kSweepSpanBases, true)[59],
                                            GeneratedGirders(25, 60, kSweepSpanBases, true)[49]};
  const CSweep sweep = DrawEvery(girders, static_cast<int>(girders.size()));
  EXPECT_EQ(sweep.drawn, 3);
  EXPECT_EQ(sweep.lanes, (std::map<std::string, std::pair<double, bool>>{
                             {"generated 9/24", {5.0, true}},
                             {"generated 4/60", {4.5, false}},
                             {"generated 25/50", {4.5, true}}}));
  EXPECT_EQ(sweep.scales, (std::set<int>{75, 100}));
  ExpectClear(sweep);
}
// A girder whose elevation texts do not all stand clear once arranged at the first scale that
// holds its lanes as first stood is drawn where they do: its lanes as first stood at a smaller
// scale, else reused or closer from the scale its spans pick. Each of these varied girders, whose
// section changes span by span, has a page at that first scale whose labels find no free place:
// 126/32 (3 spans of 9.35 m, 1,000 x 500 with 12+10+8-D29 among 1,000 x 700, welded; 1:200)
// drawn with its lanes 4.5 mm apart at 1:75, 158/58 (5 spans of 5.1 to 6.9 m, 1,500 x 750 with
// 9+7+5-D38 among 350 x 1,500 haunched to 2,000; 1:200) as first stood at 1:400, 188/28
// (20 spans of 2.1 to 3.45 m, 300 x 450 with 2+2-D29 among 400 x 1,500; 1:75) as first stood at
// 1:100, and 209/43 (3 spans of about 11 m, 1,500 x 750 with 15+13-D25 among 400 x 450, its 5 mm
// lanes held only from 1:600, where the connectors to the section list run through the labels
// of the lowest lanes) 4.5 mm apart at 1:150. On every output their texts stand clear.
TEST_F(DxfUserGirderTest, AGirderWhoseTextsAreNotClearAtTheFirstScaleIsDrawnWhereTheyAre) {
  const struct {
    unsigned seed;
    int number;
    int first;  // the first scale that holds its lanes as first stood
    int scale;  // the scale drawn at
    double pitch;
    bool reused;
  } cases[] = {{126, 32, 200, 75, 4.5, false},
               {158, 58, 200, 400, 5.0, false},
               {188, 28, 75, 100, 5.0, false},
               {209, 43, 600, 150, 4.5, false}};
  std::vector<CUserGirder> girders;
  for (const auto& c : cases)
    girders.push_back(GeneratedGirders(c.seed, 60, kSweepSpanBases, true)[c.number - 1]);
  const CSweep sweep = DrawEvery(girders, static_cast<int>(girders.size()));
  EXPECT_EQ(sweep.drawn, 4);
  ExpectClear(sweep);
  for (std::size_t k = 0; k < girders.size(); ++k) {
    SCOPED_TRACE(girders[k].name);
    const int rcdNo = 201 + static_cast<int>(k);  // a run of its own, its sections apart
    WriteGirder(rcdNo, girders[k]);
    ASSERT_TRUE(doc->SelectGirder(rcdNo));
    EXPECT_EQ(doc->m_ScaleDenominator, cases[k].scale);
    EXPECT_EQ(doc->m_LanePitchMm, cases[k].pitch);
    EXPECT_EQ(doc->m_LanesReused, cases[k].reused);
    doc->m_LanePitchMm = kLanePitchMm;
    doc->m_LanesReused = false;
    doc->m_ScaleDenominator = cases[k].first;
    EXPECT_TRUE(doc->PagesPastTheSheet().empty());
    EXPECT_GE(doc->FirstPageNotClear(0), 0);
  }
  app.m_SpecialOptions = {};
}
// A girder whose elevation stands clear at the scale its spans pick but one of whose plans does
// not is drawn at the next scale where every view stands clear: 213/57 of the varied girders (5
// spans of 7.65 m, 600 x 1,200 haunched to 1,350 with 16-D10 among 1,200 x 900 with 14-D10,
// welded), whose elevation is clear at 1:100 and whose plans are not, drawn at 1:200 with its
// lanes as first stood, clear on every output.
TEST_F(DxfUserGirderTest, AGirderWhosePlanIsNotClearIsDrawnWhereEveryViewIs) {
  const CUserGirder girder = GeneratedGirders(213, 60, kSweepSpanBases, true)[56];
  const CSweep sweep = DrawEvery({girder}, 1);
  EXPECT_EQ(sweep.scales, std::set<int>{200});
  ExpectClear(sweep);
  WriteGirder(201, girder);
  ASSERT_TRUE(doc->SelectGirder(201));
  EXPECT_EQ(doc->m_LanePitchMm, kLanePitchMm);
  EXPECT_FALSE(doc->m_LanesReused);
  doc->m_ScaleDenominator = 100;
  bool plansClear = true;
  for (int page = 0; page < doc->m_PageCount; ++page) {
    EXPECT_TRUE(rbdraw::CSheetView::GirderViewClear(*doc, page, false)) << page;
    plansClear = plansClear && rbdraw::CSheetView::GirderViewClear(*doc, page, true);
  }
  EXPECT_FALSE(plansClear);
}

// A girder that no scale from its spans' own up holds clear is drawn at a larger scale, where
// each page still spans no more than the frame: 657/18 of the varied girders (12 spans of 15 m,
// 500 x 1,800 with 9+7+5-D16 among 800 x 2,000 with 5+3+2-D16, welded), whose spans pick 1:200,
// whose lanes as first stood, reused or 4.5 mm apart leave the frame on its first and third
// pages at every scale from there to 1:1000 and whose texts stand clear at none of those with
// its lanes 4 mm apart: drawn at 1:150 with its lanes 4 mm apart, clear on every output.
TEST_F(DxfUserGirderTest, AGirderNoScaleFromItsSpansOwnHoldsIsDrawnAtALargerOne) {
  const CUserGirder girder = GeneratedGirders(657, 60, kSweepSpanBases, true)[17];
  const CSweep sweep = DrawEvery({girder}, 1);
  EXPECT_EQ(sweep.scales, std::set<int>{150});
  ExpectClear(sweep);
  WriteGirder(201, girder);
  ASSERT_TRUE(doc->SelectGirder(201));
  EXPECT_EQ(doc->m_LanePitchMm, kCloserLanePitchesMm[1]);
  EXPECT_EQ(PaginateSpans(*doc->m_CalcInputRef, doc->m_SpanCount).ScaleDenominator, 200);
  for (int N = 200; N <= kLargestFittingScale; N = NextScaleDenominator(N))
    for (const double pitch : {kLanePitchMm, kCloserLanePitchesMm[0], kCloserLanePitchesMm[1]})
      for (const bool reused : {false, true}) {
        SCOPED_TRACE(std::to_string(N) + " " + std::to_string(pitch) + (reused ? " reused" : ""));
        doc->m_ScaleDenominator = N;
        doc->m_LanePitchMm = pitch;
        doc->m_LanesReused = reused;
        if (pitch == kCloserLanePitchesMm[1])
          EXPECT_GE(doc->FirstPageNotClear(0, false), 0);
        else
          EXPECT_FALSE(doc->PagesPastTheSheet().empty());
      }
}

// A text in the way of another's leader makes room among its neighbours before it stands off
// its own piece: 231/13 (49 spans of 10.5 to 17.25 m whose section changes between 800 x 600
// with 11+9-D25 and 350 x 1,200 with 2+2-D19, lapped) at 1:300 with its lanes 5 mm apart, whose
// first page's top bars turn down at the run's left end. Between the legs of the left end and of
// the first lap's next piece each lane's row holds 44 mm, too little for the two labels of 24 mm
// of its pieces and the lane above's lap length 「(1000)」, which stood over 「(4125)D25-5 4500」
// with the upper lane's leg through that label: every leader to a place off the lanes, of those
// texts and of their neighbours, ran through a length or a label with no free place of its own.
// Its every page stands clear at 1:300.
TEST_F(DxfUserGirderTest, ATextInALeadersWayMakesRoomAmongItsNeighbours) {
  const CSweep sweep = DrawEvery({GeneratedGirders(231, 60, kSweepSpanBases, true)[12]}, 1);
  EXPECT_EQ(sweep.drawn, 1);
  EXPECT_EQ(sweep.scales, (std::set<int>{300}));
  EXPECT_EQ(sweep.lanes, (std::map<std::string, std::pair<double, bool>>{
                             {"generated 231/13", {5.0, false}}}));
  ExpectClear(sweep);
}
// A plan whose identical bars stand closer than their labels could stand by them is labelled a
// group once: 26/4 (49 spans of 15 m, 800 x 1,800 with 16+14-D16 joined mechanically, whose plans
// at 1:300 hold 16 bars about 2 mm apart, two sets staggered) and 26/30 (49 spans of 15 m, 800 x
// 1,800 with 13+11-D19 among 1,500 x 1,500 with 10-D32, welded, whose 13 D19 stand 3 mm apart
// under pieces of 7 mm with labels 12 mm wide: weld marks ran through 「D19 2120」 and a lap's
// 「(760)」 stood over 「D19 2620」). Each such stack keeps the label of its highest bar with the
// group's count, 「D19-6 2120」 and 「D19-7 2620」 on the third page of 26/30's top bars, where the
// D32 of the wide spans, 9 mm apart, keep a label each; both girders stand clear on every output.
TEST_F(DxfUserGirderTest, APlanOfIdenticalBarsTooCloseForTheirLabelsLabelsEachGroupOnce) {
  const std::vector<CUserGirder> girders = {GeneratedGirders(26, 60, kSweepSpanBases, true)[3],
                                            GeneratedGirders(26, 60, kSweepSpanBases, true)[29]};
  const CSweep sweep = DrawEvery(girders, static_cast<int>(girders.size()));
  EXPECT_EQ(sweep.drawn, 2);
  EXPECT_EQ(sweep.scales, (std::set<int>{300}));
  ExpectClear(sweep);
  ASSERT_TRUE(doc->SelectGirder(102));
  doc->m_ViewMode = CBarSheetsDoc::kTopBars;
  std::vector<CStroke> strokes;
  std::vector<CInk> ink;
  DrawnStrokesAndInk(*doc, 2, 1.0, strokes, ink);
  doc->m_ViewMode = CBarSheetsDoc::kElevation;
  std::map<std::string, int> texts;
  for (const CInk& t : ink) texts[t.what]++;
  EXPECT_EQ(texts["D19-6 2120"], 1);
  EXPECT_EQ(texts["D19-7 2620"], 1);
  EXPECT_EQ(texts.count("D19 2120") + texts.count("D19 2620"), 0u);
  EXPECT_EQ(texts["D32 8500"], 10);
}
INSTANTIATE_TEST_SUITE_P(Varied8First, DxfVariedGirderTest, ::testing::Values(CSweepPart{8, 0}));
INSTANTIATE_TEST_SUITE_P(Varied8Rest, DxfVariedGirderTest, ::testing::Values(CSweepPart{8, 1}));
INSTANTIATE_TEST_SUITE_P(Varied12First, DxfVariedGirderTest, ::testing::Values(CSweepPart{12, 0}));
INSTANTIATE_TEST_SUITE_P(Varied12Rest, DxfVariedGirderTest, ::testing::Values(CSweepPart{12, 1}));
INSTANTIATE_TEST_SUITE_P(Varied2First, DxfVariedGirderTest, ::testing::Values(CSweepPart{2, 0}));
INSTANTIATE_TEST_SUITE_P(Varied2Rest, DxfVariedGirderTest, ::testing::Values(CSweepPart{2, 1}));
INSTANTIATE_TEST_SUITE_P(Varied3First, DxfVariedGirderTest, ::testing::Values(CSweepPart{3, 0}));
INSTANTIATE_TEST_SUITE_P(Varied3Rest, DxfVariedGirderTest, ::testing::Values(CSweepPart{3, 1}));
INSTANTIATE_TEST_SUITE_P(Varied1First, DxfVariedGirderTest, ::testing::Values(CSweepPart{1, 0, 4}));
INSTANTIATE_TEST_SUITE_P(Varied1Second, DxfVariedGirderTest, ::testing::Values(CSweepPart{1, 1, 4}));
INSTANTIATE_TEST_SUITE_P(Varied1Third, DxfVariedGirderTest, ::testing::Values(CSweepPart{1, 2, 4}));
INSTANTIATE_TEST_SUITE_P(Varied1Rest, DxfVariedGirderTest, ::testing::Values(CSweepPart{1, 3, 4}));
INSTANTIATE_TEST_SUITE_P(Varied5First, DxfVariedGirderTest,
                         ::testing::Values(CSweepPart{5, 0, 4}));
INSTANTIATE_TEST_SUITE_P(Varied5Second, DxfVariedGirderTest,
                         ::testing::Values(CSweepPart{5, 1, 4}));
INSTANTIATE_TEST_SUITE_P(Varied5Third, DxfVariedGirderTest,
                         ::testing::Values(CSweepPart{5, 2, 4}));
INSTANTIATE_TEST_SUITE_P(Varied5Rest, DxfVariedGirderTest, ::testing::Values(CSweepPart{5, 3, 4}));
INSTANTIATE_TEST_SUITE_P(Varied4First, DxfVariedGirderTest, ::testing::Values(CSweepPart{4, 0}));
INSTANTIATE_TEST_SUITE_P(Varied4Rest, DxfVariedGirderTest, ::testing::Values(CSweepPart{4, 1}));
INSTANTIATE_TEST_SUITE_P(Varied6First, DxfVariedGirderTest, ::testing::Values(CSweepPart{6, 0}));
INSTANTIATE_TEST_SUITE_P(Varied6Rest, DxfVariedGirderTest, ::testing::Values(CSweepPart{6, 1}));
INSTANTIATE_TEST_SUITE_P(Varied7First, DxfVariedGirderTest, ::testing::Values(CSweepPart{7, 0}));
INSTANTIATE_TEST_SUITE_P(Varied7Rest, DxfVariedGirderTest, ::testing::Values(CSweepPart{7, 1}));
INSTANTIATE_TEST_SUITE_P(Varied9First, DxfVariedGirderTest, ::testing::Values(CSweepPart{9, 0}));
INSTANTIATE_TEST_SUITE_P(Varied9Rest, DxfVariedGirderTest, ::testing::Values(CSweepPart{9, 1}));
INSTANTIATE_TEST_SUITE_P(Varied11First, DxfVariedGirderTest, ::testing::Values(CSweepPart{11, 0}));
INSTANTIATE_TEST_SUITE_P(Varied11Rest, DxfVariedGirderTest, ::testing::Values(CSweepPart{11, 1}));
INSTANTIATE_TEST_SUITE_P(Varied15First, DxfVariedGirderTest, ::testing::Values(CSweepPart{15, 0}));
INSTANTIATE_TEST_SUITE_P(Varied15Rest, DxfVariedGirderTest, ::testing::Values(CSweepPart{15, 1}));
INSTANTIATE_TEST_SUITE_P(Varied16First, DxfVariedGirderTest, ::testing::Values(CSweepPart{16, 0}));
INSTANTIATE_TEST_SUITE_P(Varied16Rest, DxfVariedGirderTest, ::testing::Values(CSweepPart{16, 1}));
INSTANTIATE_TEST_SUITE_P(Varied21First, DxfVariedGirderTest, ::testing::Values(CSweepPart{21, 0}));
INSTANTIATE_TEST_SUITE_P(Varied21Rest, DxfVariedGirderTest, ::testing::Values(CSweepPart{21, 1}));
INSTANTIATE_TEST_SUITE_P(Varied31First, DxfVariedGirderTest, ::testing::Values(CSweepPart{31, 0}));
INSTANTIATE_TEST_SUITE_P(Varied31Rest, DxfVariedGirderTest, ::testing::Values(CSweepPart{31, 1}));
INSTANTIATE_TEST_SUITE_P(Varied18First, DxfVariedGirderTest, ::testing::Values(CSweepPart{18, 0}));
INSTANTIATE_TEST_SUITE_P(Varied18Rest, DxfVariedGirderTest, ::testing::Values(CSweepPart{18, 1}));
INSTANTIATE_TEST_SUITE_P(Varied19First, DxfVariedGirderTest, ::testing::Values(CSweepPart{19, 0}));
INSTANTIATE_TEST_SUITE_P(Varied19Rest, DxfVariedGirderTest, ::testing::Values(CSweepPart{19, 1}));
INSTANTIATE_TEST_SUITE_P(Varied25First, DxfVariedGirderTest, ::testing::Values(CSweepPart{25, 0}));
INSTANTIATE_TEST_SUITE_P(Varied25Rest, DxfVariedGirderTest, ::testing::Values(CSweepPart{25, 1}));
INSTANTIATE_TEST_SUITE_P(Varied26First, DxfVariedGirderTest, ::testing::Values(CSweepPart{26, 0}));
INSTANTIATE_TEST_SUITE_P(Varied26Rest, DxfVariedGirderTest, ::testing::Values(CSweepPart{26, 1}));
INSTANTIATE_TEST_SUITE_P(Varied42First, DxfVariedGirderTest, ::testing::Values(CSweepPart{42, 0}));
INSTANTIATE_TEST_SUITE_P(Varied42Rest, DxfVariedGirderTest, ::testing::Values(CSweepPart{42, 1}));
INSTANTIATE_TEST_SUITE_P(Varied44First, DxfVariedGirderTest, ::testing::Values(CSweepPart{44, 0}));
INSTANTIATE_TEST_SUITE_P(Varied44Rest, DxfVariedGirderTest, ::testing::Values(CSweepPart{44, 1}));
INSTANTIATE_TEST_SUITE_P(Varied46First, DxfVariedGirderTest, ::testing::Values(CSweepPart{46, 0}));
INSTANTIATE_TEST_SUITE_P(Varied46Rest, DxfVariedGirderTest, ::testing::Values(CSweepPart{46, 1}));

// One process a half of a seed's girders, a quarter of seed 5's (eleven girders of 49 spans), so
// that the sweep runs beside the rest of the suite: sixteen seeds, 1,216 girders (seeds 5, 12
// and 21 with a 49-span girder of 15 m spans at 1:300 whose rows of labels and laps' lengths are
// packed).
INSTANTIATE_TEST_SUITE_P(Seed1First, DxfGeneratedGirderTest, ::testing::Values(CSweepPart{1, 0}));
INSTANTIATE_TEST_SUITE_P(Seed1Rest, DxfGeneratedGirderTest, ::testing::Values(CSweepPart{1, 1}));
INSTANTIATE_TEST_SUITE_P(Seed2First, DxfGeneratedGirderTest, ::testing::Values(CSweepPart{2, 0}));
INSTANTIATE_TEST_SUITE_P(Seed2Rest, DxfGeneratedGirderTest, ::testing::Values(CSweepPart{2, 1}));
INSTANTIATE_TEST_SUITE_P(Seed8First, DxfGeneratedGirderTest, ::testing::Values(CSweepPart{8, 0}));
INSTANTIATE_TEST_SUITE_P(Seed8Rest, DxfGeneratedGirderTest, ::testing::Values(CSweepPart{8, 1}));
INSTANTIATE_TEST_SUITE_P(Seed13First, DxfGeneratedGirderTest,
                         ::testing::Values(CSweepPart{13, 0}));
INSTANTIATE_TEST_SUITE_P(Seed13Rest, DxfGeneratedGirderTest, ::testing::Values(CSweepPart{13, 1}));
INSTANTIATE_TEST_SUITE_P(Seed14First, DxfGeneratedGirderTest,
                         ::testing::Values(CSweepPart{14, 0}));
INSTANTIATE_TEST_SUITE_P(Seed14Rest, DxfGeneratedGirderTest, ::testing::Values(CSweepPart{14, 1}));
INSTANTIATE_TEST_SUITE_P(Seed150First, DxfGeneratedGirderTest,
                         ::testing::Values(CSweepPart{150, 0}));
INSTANTIATE_TEST_SUITE_P(Seed150Rest, DxfGeneratedGirderTest,
                         ::testing::Values(CSweepPart{150, 1}));
INSTANTIATE_TEST_SUITE_P(Seed151First, DxfGeneratedGirderTest,
                         ::testing::Values(CSweepPart{151, 0}));
INSTANTIATE_TEST_SUITE_P(Seed151Rest, DxfGeneratedGirderTest,
                         ::testing::Values(CSweepPart{151, 1}));
INSTANTIATE_TEST_SUITE_P(Seed5First, DxfGeneratedGirderTest,
                         ::testing::Values(CSweepPart{5, 0, 4}));
INSTANTIATE_TEST_SUITE_P(Seed5Second, DxfGeneratedGirderTest,
                         ::testing::Values(CSweepPart{5, 1, 4}));
INSTANTIATE_TEST_SUITE_P(Seed5Third, DxfGeneratedGirderTest,
                         ::testing::Values(CSweepPart{5, 2, 4}));
INSTANTIATE_TEST_SUITE_P(Seed5Rest, DxfGeneratedGirderTest, ::testing::Values(CSweepPart{5, 3, 4}));
INSTANTIATE_TEST_SUITE_P(Seed12First, DxfGeneratedGirderTest,
                         ::testing::Values(CSweepPart{12, 0}));
INSTANTIATE_TEST_SUITE_P(Seed12Rest, DxfGeneratedGirderTest, ::testing::Values(CSweepPart{12, 1}));
INSTANTIATE_TEST_SUITE_P(Seed21First, DxfGeneratedGirderTest,
                         ::testing::Values(CSweepPart{21, 0}));
INSTANTIATE_TEST_SUITE_P(Seed21Rest, DxfGeneratedGirderTest, ::testing::Values(CSweepPart{21, 1}));
INSTANTIATE_TEST_SUITE_P(Seed46First, DxfGeneratedGirderTest, ::testing::Values(CSweepPart{46, 0}));
INSTANTIATE_TEST_SUITE_P(Seed46Rest, DxfGeneratedGirderTest, ::testing::Values(CSweepPart{46, 1}));
INSTANTIATE_TEST_SUITE_P(Seed47First, DxfGeneratedGirderTest, ::testing::Values(CSweepPart{47, 0}));
INSTANTIATE_TEST_SUITE_P(Seed47Rest, DxfGeneratedGirderTest, ::testing::Values(CSweepPart{47, 1}));
INSTANTIATE_TEST_SUITE_P(Seed48First, DxfGeneratedGirderTest, ::testing::Values(CSweepPart{48, 0}));
INSTANTIATE_TEST_SUITE_P(Seed48Rest, DxfGeneratedGirderTest, ::testing::Values(CSweepPart{48, 1}));
INSTANTIATE_TEST_SUITE_P(Seed49First, DxfGeneratedGirderTest, ::testing::Values(CSweepPart{49, 0}));
INSTANTIATE_TEST_SUITE_P(Seed49Rest, DxfGeneratedGirderTest, ::testing::Values(CSweepPart{49, 1}));
INSTANTIATE_TEST_SUITE_P(Seed50First, DxfGeneratedGirderTest, ::testing::Values(CSweepPart{50, 0}));
INSTANTIATE_TEST_SUITE_P(Seed50Rest, DxfGeneratedGirderTest, ::testing::Values(CSweepPart{50, 1}));
INSTANTIATE_TEST_SUITE_P(Seed78First, DxfGeneratedGirderTest, ::testing::Values(CSweepPart{78, 0}));
INSTANTIATE_TEST_SUITE_P(Seed78Rest, DxfGeneratedGirderTest, ::testing::Values(CSweepPart{78, 1}));

// The project as ProjectPicker makes it with its stock table cut to `longest`
// (`girdertest::WriteStockedProject`); the drawing program starts on it and reads that stock at
// its start.
struct CStockCase {
  int longest;     // mm: the longest length the stock table holds
  int anchorMode;  // the special settings' anchorage: 0 as specified, 1 none
  int jointMode;   // the special settings' main joints: 0 as specified, 1 mechanical from D19
};
class DxfStockedProjectTest : public DxfUserGirderTest,
                              public ::testing::WithParamInterface<CStockCase> {
 protected:
  void BeforeStart() override {
    girdertest::WriteStockedProject(fx.ProgramFolder(), fx.ProjectFolder(), GetParam().longest);
  }
  // The longest stock length of D25 the program read at its start.
  int LongestD25Stock() const {
    int longest = 0;
    for (const auto& row : app.m_StockTable)
      for (const CStockCell& cell : row)
        if (cell.MatrialCode != 0 && app.m_Sizes[cell.SizeIndex].Value == 25)
          for (int k = 0; k < app.m_nStockLengthCount; ++k)
            if (cell.Flags[k]) longest = std::max(longest, app.m_StockLengths[k]);
    return longest;
  }
};

// The x (sheet mm) of the columns' face lines among a page's strokes: the span band's upright
// dashed lines that reach the faces' height (237 mm), above the parts' (227) and below the
// axes' chain lines (250).
std::set<double> FaceLineXs(const std::vector<CStroke>& strokes) {
  std::map<long, double> tops;
  for (const CStroke& s : strokes)
    if (s.what.rfind("band", 0) == 0 && std::abs(s.x1 - s.x2) < 1e-9) {
      double& top = tops[std::lround(s.x1 * 100)];
      top = std::max({top, s.y1, s.y2});
    }
  std::set<double> xs;
  for (const auto& [x, top] : tops)
    if (top > 232 && top < 240) xs.insert(x / 100.0);
  return xs;
}

// Four 15 m spans drawn from the windows on a project whose stock holds lengths only up to
// 5.5 m (or 6 m), read at the program's start: the welded top bars are cut so that a 「D25-2
// 5500」 stands over every inner column, both its faces' lines across it, at 1:200. On every
// output (screen 50 %, 100 %, 200 %, A3 and A4 paper, DXF) the faces' dashed lines, like every
// other stroke, are broken behind the labels, and no two texts meet; so with the anchorage off
// (end marks) and with mechanical joints.
TEST_P(DxfStockedProjectTest, ColumnFaceLinesStandClearOfTheLabelsAcrossThem) {
  const CStockCase c = GetParam();
  EXPECT_EQ(LongestD25Stock(), c.longest);
  app.m_SpecialOptions.AnchorMode = c.anchorMode;
  app.m_SpecialOptions.MainJointMode = c.jointMode;
  ASSERT_TRUE(doc->SelectGirder(girdertest::kStockedGirderRun));
  ASSERT_TRUE(doc->ShowsGirderBars()) << doc->Refusal();
  EXPECT_EQ(doc->m_ScaleDenominator, 200);
  EXPECT_EQ(doc->m_PageCount, 1);

  // 「D25-2 5500」 stands across both faces' lines of every inner column on the A3 print.
  std::vector<CStroke> strokes;
  std::vector<CInk> ink;
  DrawnStrokesAndInk(*doc, 0, 1.0, strokes, ink);
  const std::set<double> faces = FaceLineXs(strokes);
  EXPECT_EQ(faces.size(), 10u);  // two faces at each of the five columns
  int across = 0;
  for (const CInk& t : ink)
    for (const double x : faces)
      if (!t.band && t.what == "D25-2 5500" && t.left < x && x < t.right) ++across;
  EXPECT_GE(across, 6);

  CUserGirder g{"from the windows, stock to " + std::to_string(c.longest),
                {15000, 15000, 15000, 15000}, 400, 700, 25, {4, 4}, 10, 2, c.jointMode == 1 ? 2 : 1,
                c.anchorMode};
  CSweep sweep;
  const auto [texts, faults, bandFaults] = DrawGirder(g, "S90", sweep);
  std::printf("%s: 1:%d, %d texts in print, %d faults, %d of band texts\n", Describe(g).c_str(),
              doc->m_ScaleDenominator, texts, faults, bandFaults);
  app.m_SpecialOptions = {};
  ExpectClear(sweep);
}
INSTANTIATE_TEST_SUITE_P(
    FromTheWindows, DxfStockedProjectTest,
    ::testing::Values(CStockCase{5500, 0, 0}, CStockCase{5500, 1, 0}, CStockCase{5500, 0, 1},
                      CStockCase{6000, 0, 0}));

// A page's girder view is arranged once, on the sheet's own paper, and every output shows that
// one arrangement: on screen at 50 %, 100 % and 200 % and on A4 paper each text stands where the
// A3 print has it, its place scaled to the output and rounded down to its unit, in the same
// order, alignment and turn (at 200 % a label of the four 15 m spans slid 8.4 mm along its bar
// where the A3 print left it), and the DXF's texts are the A3 print's
// (EveryPagesDxfIsItsPrintedPage). A lap's ticks are kLapTickMm high on every output and in
// the DXF: the dotted line stands that high above its bar.
TEST_F(DxfPageTest, OneArrangementOnEveryOutput) {
  SaveGirderRun(fx.ProjectFolder(), LongRun(64, 4, {3000}));
  struct CText {
    int x, y, align, esc;
    std::string text;
  };
  auto textsOf = [](const std::vector<std::string>& calls) {
    std::vector<CText> texts;
    for (const std::string& c : calls) {
      int x, y, align, h, esc, n = 0;
      if (std::sscanf(c.c_str(), "text %d,%d align=%d h=%d esc=%d %n", &x, &y, &align, &h, &esc,
                      &n) == 5)
        texts.push_back({x, y, align, esc, c.substr(static_cast<std::size_t>(n))});
    }
    return texts;
  };
  int laps = 0;
  for (const int run : {15, 64, girdertest::kDrawingGirderRun}) {
    ASSERT_TRUE(doc->SelectGirder(run)) << run;
    for (int page = 0; page < doc->m_PageCount; ++page) {
      doc->m_CurrentPage = page;
      std::vector<CText> printed;
      int dotted = 0;
      for (const double f : {1.0, 297.0 / 420.0, -0.5, -1.0, -2.0}) {
        const std::string where = "run " + std::to_string(run) + " page " +
                                  std::to_string(page + 1) + " at " + std::to_string(f);
        rbdraw::CSheetView sheet = SheetOf(f);
        CStrokePainter p;
        sheet.DrawGirderView(&p, doc.get(), std::abs(f),
                             rbdraw::CSheetView::LayOutGirderView(*doc, page));
        const std::vector<CText> texts = textsOf(p.calls);
        // The A3 print in the sheet's own units from its lower-left corner.
        const rbdraw::CSheetView a3 = SheetOf(1.0);
        if (f == 1.0) printed = texts;
        ASSERT_EQ(texts.size(), printed.size()) << where;
        ASSERT_FALSE(texts.empty()) << where;
        const double k = std::abs(f);
        for (std::size_t i = 0; i < texts.size(); ++i) {
          const CText& t = texts[i];
          const CText& a = printed[i];
          EXPECT_EQ(t.text, a.text) << where;
          EXPECT_EQ(t.align, a.align) << where << " " << a.text;
          EXPECT_EQ(t.esc, a.esc) << where << " " << a.text;
          EXPECT_EQ(t.x, sheet.m_SheetLeft +
                             static_cast<int>(std::floor((a.x - a3.m_SheetLeft) * k)))
              << where << " " << a.text;
          EXPECT_EQ(t.y, sheet.m_SheetBottom +
                             static_cast<int>(std::floor((a.y - a3.m_SheetBottom) * k)))
              << where << " " << a.text;
        }
        // The dotted line of each lap on the tops of its two ticks, kLapTickMm above the bar.
        const double unitsPerMm = sheet.m_UnitsPerMm * k;
        std::vector<std::array<int, 4>> vertical;
        for (const std::string& c : p.calls) {
          int x1, y1, x2, y2;
          if (std::sscanf(c.c_str(), "line %d,%d %d,%d", &x1, &y1, &x2, &y2) == 4 && x1 == x2)
            vertical.push_back({x1, std::min(y1, y2), x2, std::max(y1, y2)});
        }
        int lapsHere = 0;
        for (const std::string& c : p.calls) {
          int x1, y1, x2, y2;
          if (c.find(" dot") == std::string::npos ||
              std::sscanf(c.c_str(), "line %d,%d %d,%d", &x1, &y1, &x2, &y2) != 4)
            continue;
          ++lapsHere;
          for (const int x : {x1, x2}) {
            const auto tick = std::find_if(vertical.begin(), vertical.end(), [&](const auto& v) {
              return v[0] == x && v[3] == y1;
            });
            ASSERT_NE(tick, vertical.end()) << where << ": " << c;
            EXPECT_NEAR(((*tick)[3] - (*tick)[1]) / unitsPerMm, rbdraw::kLapTickMm,
                        1 / unitsPerMm)
                << where << ": " << c;
          }
        }
        if (f == 1.0) dotted = lapsHere;
        EXPECT_EQ(lapsHere, dotted) << where;
      }
      laps += dotted;
      // The DXF's ticks: two a lap, as high.
      const std::string file = "A" + std::to_string(run) + "_" + std::to_string(page) + ".DXF";
      rbdraw::CDxfWriter w;
      ASSERT_TRUE(rbdraw::WriteSheetDxf(*doc, out.Path(), file, true, w));
      const int tick = rbdraw::DxfSheetY(rbdraw::kLapTickMm) - rbdraw::DxfSheetY(0);
      int ticks = 0;
      for (const rbdraw::testing::CDxfEntity& e :
           rbdraw::testing::ReadDxfEntities(rbdraw::testing::ReadBytes(out.File(file))))
        if (e.layer == "ADD_LINE" && e.type == "LINE" && e.Int(10) == e.Int(11) &&
            std::abs(std::abs(e.Int(21) - e.Int(20)) - tick) <= 1)
          ++ticks;
      EXPECT_EQ(ticks, 2 * dotted) << "run " << run << " page " << page + 1;
    }
  }
  EXPECT_GT(laps, 0);
}

}  // namespace

namespace {

// The figures of parts shorter than their figures stand in their parts' order, a quarter of the
// font's size apart: of eight spans of 626 mm over 600 mm columns at 1:10, the parts of 6, 14
// and 6 mm between the faces, 2.6 mm apart on the sheet, read 「6」「14」「6」 from left to right,
// the outer ones beyond the faces and 「14」 over the middle of its part; the clear length's
// 「26」 stands over its middle.
TEST_F(DxfPageTest, FiguresOfShortPartsStandInTheirOrderClearOfOneAnother) {
  SaveGirderRun(fx.ProjectFolder(), LongRun(86, 8, {626}));
  ASSERT_TRUE(doc->SelectGirder(86));
  ASSERT_TRUE(doc->ShowsGirderBars());
  ASSERT_EQ(doc->m_ScaleDenominator, 10);
  rbdraw::CSheetView sheet = SheetOf(1.0);
  CStrokePainter band;
  sheet.DrawSpanBand(&band, *doc, 1.0, 0, rbdraw::CSheetView::LayOutGirderView(*doc, 0));
  const double unitsPerMm = sheet.m_UnitsPerMm;
  auto mmX = [&](int x) { return (x - sheet.m_SheetLeft) / unitsPerMm; };
  auto mmY = [&](int y) { return (y - sheet.m_SheetBottom) / unitsPerMm; };
  const std::vector<CPrintedText> parts = PrintedTexts(band.calls, mmX, mmY, unitsPerMm, 224, 226);
  const std::vector<CPrintedText> clear = PrintedTexts(band.calls, mmX, mmY, unitsPerMm, 229, 231);
  ASSERT_GE(parts.size(), 3u);
  ASSERT_GE(clear.size(), 1u);
  EXPECT_EQ(clear[0].text, "26");
  // The first span's parts, in drawing order.
  std::vector<std::pair<double, double>> glyphs;
  std::vector<std::string> texts;
  for (std::size_t k = 0; k < 3; ++k) {
    texts.push_back(parts[k].text);
    glyphs.emplace_back(parts[k].Glyph(0).first, parts[k].Glyph(2).first);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"6", "14", "6"}));
  for (std::size_t k = 0; k + 1 < glyphs.size(); ++k)
    EXPECT_GE(glyphs[k + 1].first - glyphs[k].second, rbdraw::kTextGap * 3 - 0.1) << k;
  // 「14」 and 「26」 over the clear length's middle.
  const double middle = (clear[0].Glyph(0).first + clear[0].Glyph(2).first) / 2;
  EXPECT_NEAR((glyphs[1].first + glyphs[1].second) / 2, middle, 0.5);
  EXPECT_LT(glyphs[0].second, middle - 1.3);
  EXPECT_GT(glyphs[2].first, middle + 1.3);
}

// A short span among long ones is drawn: a 1 m span among 8 m ones at 1:75 is 13 mm between its
// axes, too short for its depth and width texts even without their spacing blanks at 0.6 of
// their size, and they stand beside it, past one of its axes, with a leader from its middle:
// in the room of the long span beside it, or past the page's last axis. Nothing is told, the
// texts of every span are printed whole, and on every output no stroke runs through a band
// text and no two texts meet (the stroke check of GirdersAsUsersDrawThemStandClear).
TEST_F(DxfPageTest, AShortSpanAmongLongOnesIsDrawnItsTextsBesideIt) {
  const struct {
    int run;
    std::vector<int> lengths;
    int shortSpan;  // the page's span whose texts stand beside it
  } cases[] = {{85, {8000, 1000, 8000, 8000}, 1}, {88, {1000, 8000, 8000, 8000}, 0},
               {89, {8000, 8000, 8000, 1000}, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.run);
    SaveGirderRun(fx.ProjectFolder(), LongRun(c.run, static_cast<int>(c.lengths.size()),
                                              c.lengths));
    ui.messages.clear();
    ASSERT_TRUE(doc->SelectGirder(c.run));
    ASSERT_TRUE(doc->ShowsGirderBars()) << doc->Refusal();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(doc->m_ScaleDenominator, 75);
    // The short span's axes on the A3 print (sheet mm).
    const rbdraw::CPageScale scale = rbdraw::PageScaleOf(*doc, 0);
    int from = 0;
    for (int j = 0; j < c.shortSpan; ++j) from += c.lengths[static_cast<std::size_t>(j)];
    const double left = scale.FirstAxisMm + static_cast<double>(from) / scale.N;
    const double right = left + c.lengths[static_cast<std::size_t>(c.shortSpan)] / 75.0;
    rbdraw::CSheetView sheet = SheetOf(1.0);
    CStrokePainter band;
    sheet.DrawSpanBand(&band, *doc, 1.0, 0, rbdraw::CSheetView::LayOutGirderView(*doc, 0));
    const double unitsPerMm = sheet.m_UnitsPerMm;
    auto mmX = [&](int x) { return (x - sheet.m_SheetLeft) / unitsPerMm; };
    auto mmY = [&](int y) { return (y - sheet.m_SheetBottom) / unitsPerMm; };
    std::vector<CPrintedText> depths;
    for (const CPrintedText& t : PrintedTexts(band.calls, mmX, mmY, unitsPerMm, 243, 251))
      if (t.text.find("高さ") != std::string::npos) depths.push_back(t);
    ASSERT_EQ(depths.size(), c.lengths.size());
    // The short span's depth text, whole, past one of its axes.
    const CPrintedText& beside = depths[static_cast<std::size_t>(c.shortSpan)];
    EXPECT_EQ(beside.text, "高さ 700 (± 0)");
    const double glyphsFrom = beside.Glyph(0).first;
    const double glyphsTo = beside.Glyph(2).first;
    EXPECT_TRUE(glyphsFrom >= right + 2 || glyphsTo <= left - 2) << glyphsFrom << ".." << glyphsTo;
    // Its leader: a level line between the two texts from the span's middle to within 3 mm
    // before the depth text's near side.
    const double middle = (left + right) / 2, near = glyphsFrom > right ? glyphsFrom : glyphsTo;
    bool leader = false;
    for (const std::string& call : band.calls) {
      int x1, y1, x2, y2;
      if (std::sscanf(call.c_str(), "line %d,%d %d,%d", &x1, &y1, &x2, &y2) != 4 || y1 != y2)
        continue;
      const double y = mmY(y1), a = mmX(x1), b = mmX(x2);
      leader = leader || (y > 246 && y < 248 &&
                          ((std::abs(a - middle) < 0.2 && std::abs(b - near) < 3 &&
                            std::abs(b - middle) < std::abs(near - middle)) ||
                           (std::abs(b - middle) < 0.2 && std::abs(a - near) < 3 &&
                            std::abs(a - middle) < std::abs(near - middle))));
    }
    EXPECT_TRUE(leader);
    CClearance clearance;
    TallyEveryPage(*doc, out, "run " + std::to_string(c.run) + " ", "S" + std::to_string(c.run),
                   clearance);
    clearance.ExpectNone();
  }
}

// A girder whose span band cannot hold its figures and texts clear at any scale from the one its
// page is drawn at up to 1:1000 is refused with its reason, in the form of the other refusals,
// and the sheet keeps no page. Four spans of 15 m, which take 1:200, then four spans of 800 mm
// side by side over 600 mm columns on the second page, 4 mm each at 1:200 and less at every
// smaller scale: the columns' face figures 「300」 over 1.5 mm find no room on their row (stood
// off, each figure's riser and box take 3.45 mm along it, more than the 1.5 and 2.5 mm between
// their risers leave; the face row hangs none below it), nor the parts' figures 「50」「100」「50」
// of the spans either side of a 3 mm column (the risers of the two inner 「50」 stand 3.25 mm
// apart, too close for both figures between them, and the elevation's top label
// 「(6575)D25-2 6950」 under those spans leaves 1.6 mm under the dots' ink). Two spans of 650 mm
// side by side at 1:100, their parts 0.12, 0.26 and 0.12 mm: the risers of each span's middle
// and inner figures, which stand off beside their dimensions turning away from each other,
// stand 0.19 mm apart from their dimensions' middles and 0.24 mm an eighth of each dimension
// off it, under the 0.375 mm they keep (pairs of 690 and 700 mm are drawn), and none hangs
// below the row: the elevation's top label 「D25-2 6500」 under both spans leaves 1.9 mm under
// the dots' ink, where a figure hung in 1.8 mm needs 3.35 mm (its digits 0.85 mm under the
// dots' ink and 1.38 mm tall, its leader under them, 0.75 mm clear of the label); so too a pair
// of 600 mm, whose columns' faces meet and whose parts' 「0」 have no length to rise from. The
// refusal is true: the girder calculated and paged again, no scale of the series up to 1:1000
// holds its lanes and its band at once.
TEST_F(DxfPageTest, AGirderWhoseBandCannotHoldItsTextsIsRefusedWithItsReason) {
  const struct {
    int run;
    std::vector<int> lengths;
    const char* page;
    int scale;
  } cases[] = {{87, {15000, 15000, 15000, 15000, 800, 800, 800, 800}, "2", 200},
               {107, {15000, 650, 650, 15000}, "1", 100},
               {108, {15000, 600, 600, 15000}, "1", 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.run);
    SaveGirderRun(fx.ProjectFolder(),
                  LongRun(c.run, static_cast<int>(c.lengths.size()), c.lengths));
    ui.messages.clear();
    ASSERT_TRUE(doc->SelectGirder(c.run));
    EXPECT_FALSE(doc->ShowsGirderBars());
    EXPECT_EQ(doc->m_PageCount, 0);
    const std::string mark = "R" + std::to_string(c.run);
    EXPECT_EQ(doc->Refusal(),
              std::string(kMsgRunNotDrawable) + "\n" +
                  rbtext::Format(kMsgBandPastTheSheet, mark.c_str(), c.page, c.scale, 1000));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, doc->Refusal());

    EXPECT_EQ(ScalesThatHoldTheRefusedGirder(*doc), "");
  }
}

// A short span among long ones whose figures find no room in the band's 3 mm font is drawn
// with its crowded figures set smaller, no smaller than 1.8 mm, or shifted over their
// dimensions' middles, clear of the band's lines, dots and other texts on paper and in the DXF:
// a span of 1 m among spans of 6 m over 600 mm columns at 1:75 (its clear length of 400 mm
// 5.3 mm, its parts' 「100」「200」「100」 and the columns' face figures 「300」 among the
// neighbouring spans' figures), which no scale held in the 3 mm font; two spans of 1 m side by
// side among spans of 8 m at 1:75, whose face figures 「300」 and parts' figures stand clear
// only shifted over their middles (no centred place holds them).
TEST_F(DxfPageTest, AShortSpansCrowdedFiguresStandSmallerAmongLongSpans) {
  const struct {
    int run;
    std::vector<int> lengths;
  } cases[] = {{92, {6000, 6000, 1000, 6000, 6000}}, {93, {8000, 1000, 1000, 8000}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.run);
    ASSERT_TRUE(ShortSpanRunDrawnClear(c.run, c.lengths, 75));
  }
}

// The band's figures of the girder selected that stand off above their rows, on every page as
// printed or in the DXF (`dxf`): each a level figure whose digits stand over 2 mm above its row
// and clear of the row above's dots, a thin line rising from the row to within half a
// millimetre under them, under the figure (`over`) or beside it (`beside`), bent there into a
// level line that ends at the figure's near edge; and those that hang below the lowest row
// (`below`): digits whose tops keep 0.75 mm under its dots' ink, a thin line falling from the row
// beside them to within half a millimetre under their feet, bent there into a level line that
// ends at the figure's near edge. `risersApart`: the least distance between two risers of
// figures beside or below their dimensions; `linesApart`: the least distance from such a riser
// to a thin line of the band beside it (a face, part or axis line or another figure's riser).
struct CStoodOff {
  int over = 0, beside = 0, below = 0;
  double risersApart = 1e9, linesApart = 1e9;
};
CStoodOff StoodOffFigures(CBarSheetsDoc& doc, const rbdraw::testing::CScratchFolder& out,
                          bool dxf) {
  CStoodOff found;
  auto level = [](const CStroke& s) { return std::abs(s.y1 - s.y2) < 0.05; };
  auto upright = [](const CStroke& s) { return std::abs(s.x1 - s.x2) < 0.05; };
  for (int page = 0; page < doc.m_PageCount; ++page) {
    std::vector<const CStroke*> risers;
    std::vector<CStroke> strokes;
    std::vector<CInk> ink;
    if (dxf) {
      doc.m_CurrentPage = page;
      rbdraw::CDxfWriter w;
      if (!rbdraw::WriteSheetDxf(doc, out.Path(), "SO.DXF", true, w)) {
        ADD_FAILURE() << "no DXF";
        return found;
      }
      DxfStrokesAndInk(out.File("SO.DXF"), strokes, ink);
    } else {
      const rbdraw::CGirderViewLayout none;
      DrawnStrokesAndInk(doc, page, 1.0, strokes, ink, &none);
    }
    // The level line at a riser's foot (`top`, sheet mm) that ends at the near edge of `t`.
    auto shoulder = [&](const CInk& t, const CStroke& riser, double y) {
      // The figure's box edge a twentieth of its size past its digits' ink.
      const double size = (t.top - t.foot) / (rbdraw::kSheetFontFigureTop -
                                              rbdraw::kSheetFontFigureFoot);
      const double near = riser.x1 < t.left ? t.left - size / 20 : t.right + size / 20;
      for (const CStroke& s : strokes)
        if (level(s) && std::abs(s.y1 - y) < 0.05 &&
            ((std::abs(s.x1 - riser.x1) < 0.05 && std::abs(s.x2 - near) < 0.1) ||
             (std::abs(s.x2 - riser.x1) < 0.05 && std::abs(s.x1 - near) < 0.1)))
          return true;
      return false;
    };
    for (const CInk& t : ink) {
      if (t.band && t.top <= 225 - 0.5 - 0.75 + 0.05 && t.top > 223)
        for (const CStroke& riser : strokes) {
          const double foot = std::min(riser.y1, riser.y2);
          if (upright(riser) && std::abs(std::max(riser.y1, riser.y2) - 225) < 0.1 &&
              foot < t.foot && foot > t.foot - 0.5 && (riser.x1 < t.left || riser.x1 > t.right) &&
              shoulder(t, riser, foot)) {
            ++found.below;
            risers.push_back(&riser);
          }
        }
      for (const double row : {225.0, 230.0, 235.0}) {
        if (!t.band || t.foot < row + 2 || t.top > row + 5 - 0.5 - 0.7) continue;
        for (const CStroke& riser : strokes) {
          const double top = std::max(riser.y1, riser.y2);
          if (!upright(riser) || std::abs(std::min(riser.y1, riser.y2) - row) > 0.1 ||
              top >= t.foot || top < t.foot - 0.5)
            continue;
          if (riser.x1 > t.left && riser.x1 < t.right) {
            ++found.over;
            continue;
          }
          if (shoulder(t, riser, top)) {
            ++found.beside;
            risers.push_back(&riser);
          }
        }
      }
    }
    // Each riser against the other upright lines whose height it shares.
    for (const CStroke* r : risers) {
      const double lo = std::min(r->y1, r->y2), hi = std::max(r->y1, r->y2);
      for (const CStroke& s : strokes) {
        if (&s == r || !upright(s) || std::max(s.y1, s.y2) <= lo || std::min(s.y1, s.y2) >= hi)
          continue;
        const double apart = std::abs(s.x1 - r->x1);
        found.linesApart = std::min(found.linesApart, apart);
        if (std::find(risers.begin(), risers.end(), &s) != risers.end())
          found.risersApart = std::min(found.risersApart, apart);
      }
    }
  }
  return found;
}

// A short span among long ones whose parts' figures find no room on their row even in the
// least font is drawn with the middle one stood off above the row, a leader rising to it from
// its dimension's middle, and the outer ones beyond the faces, their leaders on the row under
// it, clear of the band's lines, dots and other texts on paper and in the DXF: spans of 800 mm
// (parts 「50」「100」「50」 over 1 mm at 1:200) and 650 mm among spans of 15 m, second, last and
// first on their page, for which no place on the row holds the middle figure at any scale up
// to 1:1000.
TEST_F(DxfPageTest, AShortSpansPartFigureStandsOffAboveItsRowWhereNoneFitsOnIt) {
  const struct {
    int run;
    std::vector<int> lengths;
  } cases[] = {{94, {15000, 15000, 15000, 15000, 15000, 800, 15000, 15000}},
               {95, {15000, 15000, 15000, 15000, 15000, 15000, 15000, 800}},
               {96, {15000, 15000, 15000, 15000, 650, 15000}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.run);
    ASSERT_TRUE(ShortSpanRunDrawnClear(c.run, c.lengths, 200));
    // One figure of the girder stands off, over its dimension, printed and in the DXF.
    const CStoodOff printed = StoodOffFigures(*doc, out, false);
    const CStoodOff written = StoodOffFigures(*doc, out, true);
    EXPECT_EQ(printed.over, 1);
    EXPECT_EQ(printed.beside, 0);
    EXPECT_EQ(written.over, 1);
    EXPECT_EQ(written.beside, 0);
  }
}

// Two short spans side by side among long ones are drawn with the parts' figures that find no
// place on their row, nor stood off over their dimensions, stood off beside them: above their
// row, a leader rising from the dimension's middle and bent under the figure to its near edge,
// clear of the band's lines, dots and other texts on paper and in the DXF. Two spans of 800 mm
// between spans of 15 m over 600 mm columns at 1:100, their parts' 「50」「100」「50」 over 2 mm
// (the inner 「50」 of each beside the 6 mm column between them, whose faces and axis leave
// 1.5 mm slots on the row): the outer 「50」 beyond the outer columns, the other four stood off
// beside their dimensions, away from one another; the same pair first and last on its page; two
// spans of 900 mm, whose middle figures stand off over their dimensions and only the inner
// 「75」 beside them; and pairs of 700 mm (parts of 0.25, 0.5 and 0.25 mm, first on its page and
// among four spans of 15 m too) and 750 mm, whose middle and inner figures stand off beside
// their dimensions turning away from each other at risers under 0.75 mm apart; and a pair of
// 690 mm, its parts 0.22, 0.46 and 0.22 mm, whose middle and inner figures turn away from each
// other the same way, the middle 「46」's riser rising from its dimension an eighth of its
// length off its middle, away from the inner 「22」's, so that the two stand 0.4 mm apart (from
// the middles they would stand 0.34 mm apart). Every riser stands 0.375 mm or more from the
// next and a tenth of a millimetre or more from every thin line beside it (the nearest, the
// inner 「22」's, rises 0.11 mm from the column's face). No scale up to 1:1000 held any of them
// on their rows.
// Where the figures find no place on their row nor stood off above it, those that find none
// hang below the row, over the elevation's top lane: a leader falling from the dimension's middle
// and bent under the figure to its near edge, its digits 0.75 mm under the dots' ink. Three spans
// of 800 mm among spans of 15 m at 1:100: the middle span's figures find no room above the row
// between those its neighbours stand off towards it; five figures hang below it, the middle
// 「100」 of each span and the inner 「50」 beside the columns. Every girder's texts stand clear of
// the band's lines, dots and texts and of the elevation's bars and labels on every page, on
// screen, on paper and in the DXF.
TEST_F(DxfPageTest, ShortSpansSideBySideStandTheirFiguresOffBesideOrBelowThem) {
  const struct {
    int run;
    std::vector<int> lengths;
    int scale;
    int beside;  // figures stood off beside their dimensions, printed and in the DXF
    int below;   // figures hung below the row, printed and in the DXF
  } cases[] = {{97, {15000, 800, 800, 15000}, 100, 4, 0},
               {98, {800, 800, 15000, 15000}, 100, 4, 0},
               {99, {15000, 15000, 800, 800}, 100, 4, 0},
               {100, {15000, 900, 900, 15000}, 100, 2, 0},
               {101, {15000, 700, 700, 15000}, 100, 4, 0},
               {102, {700, 700, 15000, 15000}, 100, 4, 0},
               {103, {15000, 15000, 700, 700, 15000, 15000}, 100, 4, 0},
               {104, {15000, 750, 750, 15000}, 100, 4, 0},
               {105, {15000, 800, 800, 800, 15000, 15000}, 100, 0, 5},
               {106, {15000, 690, 690, 15000}, 100, 4, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.run);
    ASSERT_TRUE(ShortSpanRunDrawnClear(c.run, c.lengths, c.scale));
    const CStoodOff printed = StoodOffFigures(*doc, out, false);
    const CStoodOff written = StoodOffFigures(*doc, out, true);
    EXPECT_EQ(printed.beside, c.beside);
    EXPECT_EQ(written.beside, c.beside);
    EXPECT_EQ(printed.below, c.below);
    EXPECT_EQ(written.below, c.below);
    EXPECT_EQ(written.over, printed.over);
    // Risers 0.375 mm apart or more, each clear of the lines beside it, within the print's
    // tenth of a millimetre and the DXF's rounding.
    for (const auto& [found, unit] : {std::pair{printed, 0.1}, std::pair{written, 0.01}}) {
      EXPECT_GE(found.risersApart, 0.375 - unit);
      EXPECT_GE(found.linesApart, 0.1 - unit + 1e-6);
    }
    CClearance clearance;
    TallyEveryPage(*doc, out, "", "H" + std::to_string(c.run), clearance);
    clearance.ExpectNone();
  }
}

// The run `run` of `lengths` drawn at 1:`scale`, its band's figures clear of its lines, dots and
// other texts (`ExpectBandFiguresClear`); false where it is not drawn.
bool DxfPageTest::ShortSpanRunDrawnClear(int run, const std::vector<int>& lengths, int scale) {
  SaveGirderRun(fx.ProjectFolder(), LongRun(run, static_cast<int>(lengths.size()), lengths));
  if (!doc->SelectGirder(run) || !doc->ShowsGirderBars()) {
    ADD_FAILURE() << "not drawn: " << doc->Refusal();
    return false;
  }
  EXPECT_EQ(doc->m_ScaleDenominator, scale);
  ExpectBandFiguresClear("S" + std::to_string(run));
  return true;
}

// The band's figures of every page of the girder selected, printed and in the DXF (written as
// `name`): clear of the band's lines, dots and other texts, none smaller than 1.8 mm and some
// smaller than the band's 3 mm.
void DxfPageTest::ExpectBandFiguresClear(const std::string& name) {
  CClearance clearance;
  std::vector<double> sizes;
  for (int page = 0; page < doc->m_PageCount; ++page) {
    const std::string where = "page " + std::to_string(page + 1);
    const rbdraw::CGirderViewLayout none;
    std::vector<CStroke> strokes;
    std::vector<CInk> ink;
    DrawnStrokesAndInk(*doc, page, 1.0, strokes, ink, &none);
    AddFrameBorder(strokes, rbdraw::kFramePenMm / 2);
    clearance.Tally(strokes, ink, where, false);
    // The band's figures as printed, with their sizes.
    rbdraw::CSheetView sheet = SheetOf(1.0);
    CStrokePainter band;
    sheet.DrawSpanBand(&band, *doc, 1.0, page, none);
    const double u = sheet.m_UnitsPerMm;
    for (const CPrintedText& t :
         PrintedTexts(band.calls, [&](int x) { return (x - sheet.m_SheetLeft) / u; },
                      [&](int y) { return (y - sheet.m_SheetBottom) / u; }, u,
                      rbdraw::kSectionListTopMm))
      if (!t.text.empty() && t.text.find_first_not_of("0123456789") == std::string::npos)
        sizes.push_back(t.size);
    doc->m_CurrentPage = page;
    TallyPageDxf(*doc, out, name, where + " DXF", clearance);
  }
  clearance.ExpectNone();
  ASSERT_FALSE(sizes.empty());
  EXPECT_LT(*std::min_element(sizes.begin(), sizes.end()), 2.9);
  EXPECT_GE(*std::min_element(sizes.begin(), sizes.end()), 1.8 - 0.05);
}

// The span band alone (its own strokes and texts) of every page of generated girders
// (`GeneratedGirders`), each at the scale the document draws it at, on A3 paper: no line,
// leader, marker's circle or the frame's border runs through a figure, a depth, width or mark
// text, no two of them meet, every figure keeps its quarter of the font from the dimensions'
// dots, and none stands past the frame. A girder refused for its band is refused truly: no
// scale up to 1:1000 holds its lanes and its band at once (`ScalesThatHoldTheRefusedGirder`).
// Each seed prints its girders, pages and refusals.
class BandSweepTest : public DxfPageTest {
 protected:
  void ExpectBandsClear(const std::vector<std::vector<CUserGirder>>& seeds) {
    CClearance clearance;
    std::map<std::string, int> refusals;
    int girders = 0, drawn = 0, pages = 0;
    for (const std::vector<CUserGirder>& generated : seeds) {
      int seedPages = 0, seedDrawn = 0;
      for (const CUserGirder& g : generated) {
        ++girders, ++rcdNo;
        const std::string mark = "B" + std::to_string(rcdNo);
        WriteLayeredSection(rcdNo, mark.c_str(), g.width, g.depth, g.counts, g.size, g.webSize,
                            g.webCount, g.bottomSize);
        SaveGirderRun(fx.ProjectFolder(), LongRun(rcdNo, static_cast<int>(g.lengths.size()),
                                                  g.lengths, mark.c_str()));
        app.m_MethodGeneral[1] = g.joint == 1 ? 1 : 0;  // "[JointStatus]": pressure welds
        app.m_MethodGeneral[2] = 22;                    // "[JointSize]"
        app.m_SpecialOptions.MainJointMode = g.joint == 2 ? 1 : 0;
        app.m_SpecialOptions.AnchorMode = g.anchorMode;
        ASSERT_TRUE(doc->SelectGirder(rcdNo)) << Describe(g);
        if (!doc->ShowsGirderBars()) {
          const std::string& why = doc->Refusal();
          refusals[why.substr(why.find("ページ目") + std::string("ページ目は、\n").size())]++;
          std::printf("%s: not drawn: %s\n", Describe(g).c_str(), why.c_str());
          if (why.find("スパンの寸法") != std::string::npos) {
            EXPECT_EQ(ScalesThatHoldTheRefusedGirder(*doc), "") << Describe(g);
          }
          continue;
        }
        ++drawn, ++seedDrawn;
        const rbdraw::CGirderViewLayout none;
        for (int page = 0; page < doc->m_PageCount; ++page, ++pages, ++seedPages) {
          std::vector<CStroke> strokes;
          std::vector<CInk> ink;
          DrawnStrokesAndInk(*doc, page, 1.0, strokes, ink, &none);
          AddFrameBorder(strokes, rbdraw::kFramePenMm / 2);
          clearance.Tally(strokes, ink,
                          Describe(g) + " 1:" + std::to_string(doc->m_ScaleDenominator) +
                              " page " + std::to_string(page + 1),
                          false);
        }
      }
      std::printf("%s: %d girders drawn, %d band pages, faults so far %d\n",
                  generated.empty() ? "" : generated[0].name.c_str(), seedDrawn, seedPages,
                  clearance.Total());
    }
    app.m_SpecialOptions = {};
    std::printf("%d girders, %d drawn (%d band pages)\n", girders, drawn, pages);
    for (const auto& [why, n] : refusals) std::printf("  %d not drawn: %s\n", n, why.c_str());
    clearance.ExpectNone();
  }
  int rcdNo = 300;
};

// Girders of 24 seeds over every span length users draw, and apart over the short spans of 0.6
// to 1 m.
TEST_F(BandSweepTest, BandsOfGeneratedGirdersStandClear) {
  std::vector<std::vector<CUserGirder>> seeds;
  for (unsigned seed = 1; seed <= 24; ++seed) {
    seeds.push_back(GeneratedGirders(seed, 16, {626, 900, 1500, 2500, 3000, 4500, 6000, 7000,
                                                8000, 9000, 11000, 13000, 15000}));
    for (const CUserGirder& g : GeneratedGirders(1000 + seed, 6, {600, 650, 700, 800, 900, 1000}))
      seeds.back().push_back(g);
  }
  ExpectBandsClear(seeds);
}

// Runs of long spans (6 to 15 m) with one short span among them (a stair's or a corridor's,
// 0.6 to 2 m), of 8 seeds: drawn clear, or refused truly.
TEST_F(BandSweepTest, BandsOfAShortSpanAmongLongOnesStandClear) {
  std::vector<std::vector<CUserGirder>> seeds;
  for (unsigned seed = 1; seed <= 8; ++seed) {
    std::mt19937 random(2000 + seed);
    seeds.emplace_back();
    for (CUserGirder g : GeneratedGirders(3000 + seed, 8, {6000, 8000, 11000, 15000})) {
      if (g.lengths.size() < 2) g.lengths.push_back(g.lengths[0]);
      const std::size_t k = random() % g.lengths.size();
      g.lengths[k] = 600 + 100 * static_cast<int>(random() % 15);
      g.name += " span " + std::to_string(k + 1) + " of " + std::to_string(g.lengths[k]);
      seeds.back().push_back(g);
    }
  }
  ExpectBandsClear(seeds);
}

// A page whose lanes cannot stand one under the other inside the frame at the scale its spans
// pick is drawn at the next scale of the series that holds it, and the title frame gives that
// scale: a single short span of the widest section with three layers of D32 at top and bottom
// (whose anchorage legs at 1:10 reach below the section list's top once the lanes stand apart),
// of a 1,500 x 1,800 section with as many D32 bars and of a 1,000 x 2,000 transfer girder with three
// layers of D32 are drawn at 1:20, with nothing told; the same span of the widest section with
// D25 bars fits at 1:10 and stays there.
TEST_F(DxfPageTest, AGirderWhosePageCannotHoldItsLanesIsDrawnAtTheNextScaleThatHoldsIt) {
  WriteWideSection();
  WriteLayeredSection(6, "G9", 1500, 900, {16, 12, 8}, 32, 13, 8);
  WriteLayeredSection(7, "G10", 1500, 1800, {16, 12, 8}, 32, 13, 8);
  WriteLayeredSection(8, "G11", 1000, 2000, {10, 8, 6}, 32, 16, 12);
  SaveGirderRun(fx.ProjectFolder(), LongRun(77, 1, {3000}, "G9"));
  SaveGirderRun(fx.ProjectFolder(), LongRun(78, 1, {2892}, "G10"));
  SaveGirderRun(fx.ProjectFolder(), LongRun(79, 1, {2892}, "G11"));
  SaveGirderRun(fx.ProjectFolder(), LongRun(73, 1, {3000}, "G7"));
  const struct {
    int run, picked, drawn;
  } cases[] = {{77, 10, 20}, {78, 10, 20}, {79, 10, 20}, {73, 10, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.run);
    ui.messages.clear();
    ASSERT_TRUE(doc->SelectGirder(c.run));
    EXPECT_EQ(doc->Refusal(), "");
    EXPECT_TRUE(doc->ShowsGirderBars());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(PaginateSpans(*doc->m_CalcInputRef, doc->m_SpanCount).ScaleDenominator, c.picked);
    EXPECT_EQ(doc->m_ScaleDenominator, c.drawn);
    ASSERT_EQ(doc->m_PageCount, 1);
    EXPECT_TRUE(rbdraw::CSheetView::LayOutGirderView(*doc, 0).FitsSheet());
    // The choice's answer, told without arranging where the walk tells it, is the laid-out
    // page's at the scale the spans pick and at the one drawn.
    for (const int scale : {c.picked, c.drawn}) {
      doc->m_ScaleDenominator = scale;
      EXPECT_EQ(rbdraw::CSheetView::GirderViewFits(*doc, 0),
                rbdraw::CSheetView::LayOutGirderView(*doc, 0).FitsSheet())
          << "1:" << scale;
      EXPECT_EQ(rbdraw::CSheetView::GirderViewFits(*doc, 0), scale == c.drawn) << "1:" << scale;
    }
    // The scale the sheet is drawn at is the one its title frame gives, in print and in DXF.
    const std::string scale = rbdraw::ScaleText(c.drawn, 1.0);
    EXPECT_EQ(rbdraw::TitleFrameDataOf(*doc).ScaleDenominator, c.drawn);
    const std::string file = "S" + std::to_string(c.run) + ".DXF";
    rbdraw::CDxfWriter w;
    ASSERT_TRUE(rbdraw::WriteSheetDxf(*doc, out.Path(), file, true, w));
    bool told = false;
    for (const rbdraw::testing::CDxfEntity& e :
         rbdraw::testing::ReadDxfEntities(rbdraw::testing::ReadBytes(out.File(file))))
      told = told || (e.type == "TEXT" && e.Utf8Text() == scale);
    EXPECT_TRUE(told) << scale;
  }
}

// No two end-on circles of a plan cross: where the legs of neighbouring chains stand nearer on
// the plan than the circles' 60 mm at the page's scale (16 D32 across the 1,500 mm section stand
// 5.3 mm apart, the circles at 1:20 are 6 mm across, at 1:10 12 mm), every circle of that plan is
// drawn as large as keeps the nearest two apart, ink to ink; where they stand apart (the 12 bars
// of the second layer at 1:20, 7.2 mm apart) they keep their 60 mm. Every plan of the widest
// sections with D32 and D25 bars and of the 1,000 x 2,000 transfer girder, at the scales the
// document draws them (1:10 to 1:40), on A3 and A4 paper and on screen at 50 and 200 %.
TEST_F(DxfPageTest, NoTwoEndOnCirclesOfAPlanCross) {
  WriteWideSection();
  WriteLayeredSection(6, "G9", 1500, 900, {16, 12, 8}, 32, 13, 8);
  WriteLayeredSection(7, "G10", 1500, 1800, {16, 12, 8}, 32, 13, 8);
  WriteLayeredSection(8, "G11", 1000, 2000, {10, 8, 6}, 32, 16, 12);
  const struct {
    int run, spans;
    std::vector<int> lengths;
    const char* mark;
    int N;
  } girders[] = {{77, 1, {3000}, "G9", 20},  {78, 1, {2892}, "G10", 20}, {79, 1, {2892}, "G11", 20},
                 {73, 1, {3000}, "G7", 10},  {72, 1, {6000}, "G7", 20},  {74, 3, {3000}, "G7", 30},
                 {76, 49, {3000}, "G7", 40}};
  int circles = 0, fullSize = 0;
  for (const auto& g : girders) {
    SaveGirderRun(fx.ProjectFolder(), LongRun(g.run, g.spans, g.lengths, g.mark));
    ASSERT_TRUE(doc->SelectGirder(g.run)) << g.run;
    ASSERT_EQ(doc->m_ScaleDenominator, g.N) << g.run;
    for (int view = CBarSheetsDoc::kTopBars; view <= CBarSheetsDoc::kBottomBars; ++view) {
      doc->m_ViewMode = view;
      for (int page = 0; page < doc->m_PageCount; ++page) {
        const rbdraw::CGirderViewLayout layout = rbdraw::CSheetView::LayOutGirderView(*doc, page);
        for (const double f : {1.0, 297.0 / 420.0, -0.5, -2.0}) {
          const std::string where = "run " + std::to_string(g.run) + " 1:" +
                                    std::to_string(g.N) + " view " + std::to_string(view) +
                                    " page " + std::to_string(page + 1) + " at " +
                                    std::to_string(f);
          rbdraw::CSheetView sheet = SheetOf(f);
          rbdraw::CRecordingPainter p;
          sheet.DrawGirderView(&p, doc.get(), std::abs(f), layout);
          // The end-on circles are the view's white ellipses, drawn with the thin pen.
          const double pen = rbdraw::Trunc(0.2 * sheet.m_UnitsPerMm * std::abs(f));
          struct CCircle {
            double x, y, r;
          };
          std::vector<CCircle> drawn;
          for (const std::string& c : p.calls) {
            int l, t, r, b, brush;
            if (std::sscanf(c.c_str(), "ellipse %d,%d,%d,%d brush=%d", &l, &t, &r, &b, &brush) ==
                    5 &&
                brush == static_cast<int>(rbdraw::EBrushKind::White))
              drawn.push_back({(l + r) / 2.0, (t + b) / 2.0, (r - l) / 2.0});
          }
          if (f == 1.0) {
            circles += static_cast<int>(drawn.size());
            fullSize += static_cast<int>(std::count_if(drawn.begin(), drawn.end(), [&](const CCircle& c) {
              return c.r == rbdraw::Trunc(600.0 / g.N);
            }));
          }
          for (std::size_t i = 0; i < drawn.size(); ++i)
            for (std::size_t j = i + 1; j < drawn.size(); ++j) {
              const double d = std::hypot(drawn[i].x - drawn[j].x, drawn[i].y - drawn[j].y);
              if (d == 0) continue;  // legs at one point share their circle
              EXPECT_GE(d, drawn[i].r + drawn[j].r + pen)
                  << where << ": circles at " << drawn[i].x << "," << drawn[i].y << " and "
                  << drawn[j].x << "," << drawn[j].y;
            }
        }
      }
    }
    doc->m_ViewMode = CBarSheetsDoc::kElevation;
  }
  EXPECT_GT(circles, 0);
  EXPECT_GT(fullSize, 0);
}

// The scale after each of the series: 10 .. 150, then hundreds.
TEST(SheetScaleSeries, NextScaleFollowsTheSeries) {
  const std::pair<int, int> cases[] = {{10, 20}, {20, 25}, {25, 30}, {30, 40}, {40, 50},
                                       {50, 75}, {75, 100}, {100, 150}, {150, 200}, {200, 300},
                                       {900, 1000}, {1300, 1400}};
  for (const auto& [scale, next] : cases) EXPECT_EQ(NextScaleDenominator(scale), next) << scale;
}

// The parts' figures hung below the span band keep clear of the ink of every view the page
// draws under it, the elevation and each layer's plan, so that the band stands alike and clear
// whichever view is shown: three spans of 800 mm among spans of 15 m at 1:100, 400 x 700 with
// 4-D25 and 600 x 1,200 with 6+4-D29, whose figures hung clear of the elevation's top lane once
// stood over the plans' bars and over one another in the plans' bands.
TEST_F(DxfUserGirderTest, FiguresHungBelowTheBandStandClearInEveryView) {
  const std::vector<CUserGirder> girders = {
      {"800 x 3 among 15 m", {15000, 800, 800, 800, 15000, 15000}, 400, 700, 25, {4}, 10, 2, 0, 0,
       0},
      {"800 x 3 among 15 m, deep", {15000, 800, 800, 800, 15000, 15000}, 600, 1200, 29, {6, 4}, 13,
       4, 0, 0, 0}};
  const CSweep sweep = DrawEvery(girders, static_cast<int>(girders.size()));
  EXPECT_EQ(sweep.scales, std::set<int>{100});
  ExpectClear(sweep);
}
}  // namespace

