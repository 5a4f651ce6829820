#pragma once
// Test support: a print document that records what a job draws, page by page, instead of
// printing it: every text with its position (the left end of its baseline, device units) and
// font, every line with its pen, every rectangle. A test checks a layout exactly where pdftotext
// only gives the text and its rough place.
//
// The page is the one a job asks for (CPrintPage) at `dpi` dots per inch, without margins; a job
// that keeps the chosen paper gets A4. Positions are after the painter's transformation (a
// rotated text keeps its anchor point and records the rotation in tenths of a degree).
#include <QColor>
#include <QFont>
#include <QLineF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/print/printjob.h"

namespace rbprinttest {

struct CRecordedText {
  std::string text;
  QPointF pos;      // left end of the baseline
  double width = 0; // advance of the whole text, device units (after a painter scale)
  QString family;
  int pixelSize = 0;
  double size = 0;  // the pixel size in device units (after a painter scale)
  int weight = 0;
  int rotation = 0;  // tenths of a degree, counter-clockwise
  QColor colour;     // the pen's colour (the text colour)
};

struct CRecordedLine {
  QLineF line;
  int penWidth = 0;
  Qt::PenStyle style = Qt::SolidLine;
  QColor colour;
};

struct CRecordedPage {
  std::vector<CRecordedText> texts;
  std::vector<CRecordedLine> lines;
  std::vector<QRectF> rects;

  // The texts as drawn strings: pieces the painter split (a change of script or font) are
  // joined again when one starts where the previous one ended on the same baseline.
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    const CRecordedText* previous = nullptr;
    for (const CRecordedText& t : texts) {
      if (previous && std::abs(previous->pos.y() - t.pos.y()) < 0.5 &&
          std::abs(previous->pos.x() + previous->width - t.pos.x()) < 1.0 &&
          previous->rotation == t.rotation && !out.empty())
        out.back() += t.text;
      else
        out.push_back(t.text);
      previous = &t;
    }
    return out;
  }

  // Pairs of unrotated texts whose boxes overlap, each pair as "<text> | <text>": a box runs
  // along the advance from the left end of the baseline and up 0.7 of the size (the body of
  // the glyphs, so neighbouring rows of a list do not touch). Pieces of one string meet end to
  // start and do not count.
  std::vector<std::string> OverlappingTexts() const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < texts.size(); ++i)
      for (std::size_t j = i + 1; j < texts.size(); ++j) {
        const CRecordedText& a = texts[i];
        const CRecordedText& b = texts[j];
        if (a.rotation != 0 || b.rotation != 0) continue;
        const bool acrossX = a.pos.x() < b.pos.x() + b.width - 0.5 &&
                             b.pos.x() < a.pos.x() + a.width - 0.5;
        const bool acrossY = a.pos.y() - 0.7 * a.size < b.pos.y() - 0.5 &&
                             b.pos.y() - 0.7 * b.size < a.pos.y() - 0.5;
        if (acrossX && acrossY) out.push_back(a.text + " | " + b.text);
      }
    return out;
  }
  // The unrotated texts that reach left of `left` or right of `right` (device units).
  std::vector<std::string> TextsOutside(double left, double right) const {
    std::vector<std::string> out;
    for (const CRecordedText& t : texts)
      if (t.rotation == 0 && (t.pos.x() < left - 0.5 || t.pos.x() + t.width > right + 0.5))
        out.push_back(t.text);
    return out;
  }
};

class CRecordingPaintEngine : public QPaintEngine {
 public:
  CRecordingPaintEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

  std::vector<CRecordedPage>* m_pages = nullptr;

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  Type type() const override { return QPaintEngine::User; }

  void updateState(const QPaintEngineState& state) override {
    if (state.state() & QPaintEngine::DirtyTransform) m_transform = state.transform();
    if (state.state() & QPaintEngine::DirtyPen) m_pen = state.pen();
  }

  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    CRecordedText t;
    t.text = item.text().toStdString();
    t.pos = m_transform.map(p);
    t.width = m_transform.map(QLineF(p, p + QPointF(item.width(), 0))).length();
    t.family = item.font().family();
    t.pixelSize = item.font().pixelSize();
    t.size = m_transform.map(QLineF(p, p + QPointF(0, t.pixelSize))).length();
    t.weight = item.font().weight();
    const double angle = std::atan2(m_transform.m12(), m_transform.m11()) * 180.0 / M_PI;
    t.rotation = static_cast<int>(std::lround(-angle * 10));
    t.colour = m_pen.color();
    Page().texts.push_back(t);
  }

  void drawLines(const QLineF* lines, int count) override {
    for (int i = 0; i < count; ++i)
      Page().lines.push_back({m_transform.map(lines[i]), m_pen.width(), m_pen.style(), m_pen.color()});
  }
  void drawLines(const QLine* lines, int count) override {
    for (int i = 0; i < count; ++i) AddLine(lines[i]);
  }
  void drawRects(const QRectF* rects, int count) override {
    for (int i = 0; i < count; ++i)
      Page().rects.push_back(m_transform.mapRect(rects[i]));
  }
  void drawRects(const QRect* rects, int count) override {
    for (int i = 0; i < count; ++i) Page().rects.push_back(m_transform.mapRect(QRectF(rects[i])));
  }
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
    // A polyline is recorded as its lines; a closed polygon also by its closing line.
    for (int i = 1; i < count; ++i)
      Page().lines.push_back(
          {m_transform.map(QLineF(points[i - 1], points[i])), m_pen.width(), m_pen.style(),
           m_pen.color()});
    if (mode != PolylineMode && count > 2)
      Page().lines.push_back({m_transform.map(QLineF(points[count - 1], points[0])),
                              m_pen.width(), m_pen.style(), m_pen.color()});
  }
  void drawPath(const QPainterPath& path) override {
    for (const QPolygonF& polygon : path.toSubpathPolygons())
      drawPolygon(polygon.constData(), static_cast<int>(polygon.size()), PolylineMode);
  }
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}

 private:
  void AddLine(const QLine& line) {
    Page().lines.push_back(
        {m_transform.map(QLineF(line)), m_pen.width(), m_pen.style(), m_pen.color()});
  }
  CRecordedPage& Page() { return m_pages->back(); }
  QTransform m_transform;
  QPen m_pen;
};

class CRecordingPrintDocument : public IPrintDocument, public QPaintDevice {
 public:
  explicit CRecordingPrintDocument(const CPrintPage& page = CPrintPage{}, int dpi = 600)
      : m_dpi(dpi) {
    CPrintPage paper = page;
    if (paper.m_paper == EPrintPaper::Chosen) paper.m_paper = EPrintPaper::A4;
    QSizeF mm = PrintPageSize(paper).size(QPageSize::Millimeter);
    if (page.m_orientation == QPageLayout::Landscape) mm.transpose();
    m_width = static_cast<int>(std::lround(mm.width() / 25.4 * dpi));
    m_height = static_cast<int>(std::lround(mm.height() / 25.4 * dpi));
    m_engine.m_pages = &pages;
  }
  ~CRecordingPrintDocument() override {
    if (m_painter.isActive()) m_painter.end();
  }

  bool Start(const QString& name) override {
    m_strName = name.toStdString();
    pages.clear();
    pages.emplace_back();
    return m_painter.begin(this);
  }
  bool NewPage() override {
    pages.emplace_back();
    return true;
  }
  bool Finish() override {
    m_bFinished = true;
    return m_painter.end();
  }
  void Abort() override {
    m_bAborted = true;
    if (m_painter.isActive()) m_painter.end();
  }
  QPainter& Painter() override { return m_painter; }
  QPaintDevice* Device() override { return this; }
  QRect PageRect() const override { return QRect(0, 0, m_width, m_height); }

  QPaintEngine* paintEngine() const override { return &m_engine; }

  std::vector<CRecordedPage> pages;
  const std::string& Name() const { return m_strName; }
  bool Finished() const { return m_bFinished; }
  bool Aborted() const { return m_bAborted; }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth: return m_width;
      case PdmHeight: return m_height;
      case PdmWidthMM: return static_cast<int>(std::lround(m_width * 25.4 / m_dpi));
      case PdmHeightMM: return static_cast<int>(std::lround(m_height * 25.4 / m_dpi));
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return m_dpi;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
      case PdmNumColors: return 2;
      case PdmDepth: return 1;
      default: return 0;
    }
  }

 private:
  int m_dpi, m_width = 0, m_height = 0;
  mutable CRecordingPaintEngine m_engine;
  QPainter m_painter;
  std::string m_strName;
  bool m_bFinished = false, m_bAborted = false;
};

// Gives a run as many recording documents as it asks for, all on one page and resolution; a
// test reads each document's name and pages afterwards. `m_nLimit` documents at most (then the
// factory has none to give).
class CRecordingDocumentFactory : public IPrintDocumentFactory {
 public:
  explicit CRecordingDocumentFactory(const CPrintPage& page = CPrintPage{}, int dpi = 600)
      : m_page(page), m_dpi(dpi) {}
  IPrintDocument* NextDocument() override {
    if (static_cast<int>(documents.size()) >= m_nLimit) return nullptr;
    documents.push_back(std::make_unique<CRecordingPrintDocument>(m_page, m_dpi));
    return documents.back().get();
  }

  std::vector<std::unique_ptr<CRecordingPrintDocument>> documents;
  int m_nLimit = 1 << 30;

 private:
  CPrintPage m_page;
  int m_dpi;
};

}  // namespace rbprinttest
