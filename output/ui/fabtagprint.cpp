#include "output/ui/fabtagprint.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

#include "common/ui/qtshapepainter.h"
#include "output/fabtagrows.h"
#include "output/fabtagvalues.h"

namespace {

int Trunc(double v) { return static_cast<int>(std::trunc(v)); }

// Form A's slot tops in 0.1 mm from the page's top: three tags of 36.0 mm from 3.0 mm down.
int FormASlotTop(int slot) { return 30 + 360 * slot; }

}  // namespace

CPrintPage TagPrintPage(ETagForm form, const CTagPrintSetting& setting) {
  switch (form) {
    case kTagFormContinuousA: return CPrintPage::AsChosen();
    case kTagFormContinuousB:
      // The printer's paper code of this form names no paper here: a paper of its own that
      // holds the three columns and rows with the set margins on both sides.
      return CPrintPage::Custom((3 * 1100 + 2 * std::max(0, setting.LMergin)) / 10.0,
                                (3 * 500 + 2 * std::max(0, setting.Mergin)) / 10.0,
                                QPageLayout::Portrait);
    default: return CPrintPage::A4(QPageLayout::Portrait);
  }
}

CFabTagPrintJob::CFabTagPrintJob(const COutputApp& app, CTagRunPlan plan, CTagContext context,
                                 const CTagColorSet& colors)
    : m_app(app), m_plan(std::move(plan)), m_context(std::move(context)), m_colors(colors) {
  m_strJobName = kTagSheetDocumentName;
  m_page = TagPrintPage(m_plan.Form, m_context.Setting);
  m_factor = m_plan.Form == kTagFormSingleSheet ? kTagSheetFactor : 1.0;
  // A continuous form's pages are documents of their own on a printer; a print to a PDF file
  // writes them all into the one file chosen.
  m_bDocumentsInOneFile = true;
}

bool CFabTagPrintJob::NewDocumentAt(int /*page*/) const {
  return m_plan.Form != kTagFormSingleSheet;
}

std::string CFabTagPrintJob::DocumentName(int page) const {
  if (m_plan.Form == kTagFormSingleSheet) return kTagSheetDocumentName;
  return TagDocumentName(page, m_plan.FirstSerialOfPage(page));
}

void CFabTagPrintJob::BeginPrinting(QPainter& dc, CPrintInfo& info) {
  COutputPrintJob::BeginPrinting(dc, info);
  m_fonts.clear();
  info.m_nMaxPage = m_plan.Pages;  // no tags: no page, nothing printed
}

void CFabTagPrintJob::EndPrinting(QPainter& dc, CPrintInfo& info) {
  m_fonts.clear();
  COutputPrintJob::EndPrinting(dc, info);
}

QPoint CFabTagPrintJob::SlotOrigin(int slot) const {
  const CTagPrintSetting& s = m_context.Setting;
  const int x0 = Trunc(s.LMergin * m_dScale), y0 = Trunc(s.Mergin * m_dScale);
  switch (m_plan.Form) {
    // Form A has no margins: its slots start at the paper's left edge.
    case kTagFormContinuousA: return QPoint(0, Trunc(FormASlotTop(slot) * m_dScale));
    case kTagFormContinuousB:
      return QPoint(x0 + Trunc((slot % 3) * m_dScale * 1100), y0 + Trunc((slot / 3) * m_dScale * 500));
    default: return QPoint(x0, y0 + Trunc(slot * m_dScale * 350));
  }
}

QColor CFabTagPrintJob::InkColor(int ink) const {
  if (ink == kTagInkGreen) return QColor(0, 255, 0);
  if (ink < 0 || ink >= kTagColorEntries) return Qt::black;
  // A stored entry outside the colour table prints black.
  const CTagColor c = TagColorOf(m_app, m_colors[static_cast<size_t>(ink)]);
  return QColor(std::clamp(c.Red, 0, 255), std::clamp(c.Green, 0, 255), std::clamp(c.Blue, 0, 255));
}

const QFont& CFabTagPrintJob::FontOfSize(int size) {
  auto& font = m_fonts[size];
  if (!font) {
    font = std::make_unique<CPrintFont>();
    CreateScaledFont(font.get(), m_dScale, size, 0, 0);
  }
  return font->Font();
}

void CFabTagPrintJob::DrawLayout(QPainter& dc, const CTagLayout& layout, QPoint origin,
                                 const CFabTagRow* row) {
  // Positions are 0.1 mm from the slot's origin, with the form's vertical factor. Form A's
  // layout was made for one continuous-form printer whose device unit was 0.1 mm; placing it in
  // millimetres keeps it on the paper at every device resolution.
  auto X = [&](int h) { return origin.x() + Trunc(h * m_dScale); };
  auto Y = [&](int v) { return origin.y() + Trunc(v * m_dScale * m_factor); };

  if (!layout.Lines.empty()) {
    dc.setPen(QPen(InkColor(layout.LineInk), std::max(1, Trunc(2 * m_dScale)), Qt::SolidLine,
                   Qt::SquareCap, Qt::MiterJoin));
    for (const CTagLine& l : layout.Lines) dc.drawLine(X(l.H1), Y(l.V1), X(l.H2), Y(l.V2));
  }
  for (const CTagText& t : layout.Texts) {
    if (t.Text.empty()) continue;
    const QFont& font = FontOfSize(t.Size);
    dc.setFont(font);
    dc.setPen(InkColor(t.Ink));
    // Texts are placed by their top-left corner.
    const QFontMetrics metrics(font, dc.device());
    dc.drawText(QPoint(X(t.H), Y(t.V) + metrics.ascent()), QString::fromStdString(t.Text));
  }
  if (row == nullptr || !layout.Shape.Drawn) return;
  const CShapeRecord* shape = m_app.Shapes.FindShape(row->TypeCode);
  if (shape == nullptr) return;  // no shape of that code: an empty box
  const CTagShapeBox& box = layout.Shape;
  const int left = X(box.H), top = Y(box.V);
  const int right = left + Trunc(box.Width * m_dScale);
  const int bottom = top + Trunc(box.Height * m_dScale * m_factor);
  const std::array<std::string, 20> segments = TagSegmentTexts(*row);
  std::array<std::string, kShapeFieldCount> labels;
  std::copy_n(segments.begin(), std::min<size_t>(segments.size(), labels.size()), labels.begin());
  rbui::CQtShapePainter painter(dc, m_dScale);
  DrawShapeFigure(shape, &labels, true, &painter, box.LineWidth, left, top, right, bottom,
                  EFigureYAxis::Down, -1, box.LargeLabels ? 2 : 1);
}

void CFabTagPrintJob::PrintPage(QPainter& dc, CPrintInfo& info) {
  const int page = info.m_nCurPage;
  const size_t slotCount = static_cast<size_t>(TagSlotsPerPage(m_plan.Form));
  const size_t first = static_cast<size_t>(page - 1) * slotCount;
  const size_t end = std::min(m_plan.Tags.size(), first + slotCount);
  const CTagPrintSetting& setting = m_context.Setting;
  const bool frames = TagFramesPrinted(setting.Type) && m_plan.Form != kTagFormContinuousA;
  const CTagLayout frame = m_plan.Form == kTagFormContinuousB ? TagFormBFrame(setting)
                                                              : TagSheetFrame(setting);
  dc.save();
  dc.setBackgroundMode(Qt::TransparentMode);
  for (size_t i = first; i < end; ++i) {
    const CTagPlace& place = m_plan.Tags[i];
    const QPoint origin = SlotOrigin(place.Slot);
    const CFabTagRow row = MakeTagRow(m_app, m_app.AmountRows[static_cast<size_t>(place.Row)]);
    if (frames) DrawLayout(dc, frame, origin, nullptr);
    CTagLayout layout;
    switch (m_plan.Form) {
      case kTagFormContinuousA:
        layout = TagFormALayout(m_app, m_context, row, place.Serial, place.First);
        break;
      case kTagFormContinuousB:
        layout = TagFormBLayout(m_app, m_context, row, place.Serial, place.First,
                                m_app.Shapes.FindShape(row.TypeCode) != nullptr);
        break;
      default: layout = TagSheetLayout(m_app, m_context, row, place.Serial, place.First); break;
    }
    DrawLayout(dc, layout, origin, &row);
  }
  // The last sheet still gets the frames of the slots no tag uses.
  if (frames && m_plan.Form == kTagFormSingleSheet && page == m_plan.Pages && end > first) {
    for (int slot = m_plan.Tags[end - 1].Slot + 1; slot < static_cast<int>(slotCount); ++slot)
      DrawLayout(dc, frame, SlotOrigin(slot), nullptr);
  }
  dc.restore();
}
