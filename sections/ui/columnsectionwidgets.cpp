/*
 * Draws column shapes and sections, and gives the column dialogs a common base for their numbered
 * controls. Both picture widgets hold a callback instead of data and ask it at each paint, so they
 * show the current state once they are repainted. The dialog base moves numbers between records
 * and fields, leaving the record's value alone when a field offers none. It also runs a handler
 * when the focus leaves a registered field.
 */
#include "sections/ui/columnsectionwidgets.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <utility>

#include "common/db/dbexception.h"
#include "common/platform/uiservices.h"
#include "common/rebar/shapefigure.h"
#include "common/ui/fieldcheck.h"
#include "common/ui/qtshapepainter.h"
#include "sections/columnsectionrules.h"

QStringList ToQStrings(const std::vector<std::string>& items) {
  QStringList list;
  for (const std::string& item : items) list << QString::fromStdString(item);
  return list;
}

CColumnShapeSlots LoadColumnShapeSlots(const std::string& programFolder, std::string* fault) {
  // Value-initialised, so slots the load does not fill stay blank instead of holding random
  // values.
  CColumnShapeSlots shapeSlots{};
  LoadShapeSlots(programFolder, ColumnShapeSlotCodes(), shapeSlots, {}, fault);
  return shapeSlots;
}

// ---- pictures ----

CShapePictureFrame::CShapePictureFrame(int id, std::function<const CShapeRecord*()> slot,
                                       QWidget* parent)
    : QFrame(parent), m_slot(std::move(slot)) {
  setObjectName(QStringLiteral("static%1").arg(id));
  setMinimumSize(90, 70);
}

void CShapePictureFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // A one-pixel outline is drawn one pixel past the rectangle's width and height, so the box is
  // made smaller to keep its right and bottom edges visible.
  const QRect box = rect().adjusted(0, 0, -1, -1);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::white);
  painter.drawRect(box);
  const CShapeRecord* shape = m_slot ? m_slot() : nullptr;
  // An empty slot leaves just the white box.
  if (shape == nullptr || shape->MainCode == 0) return;
  rbui::CQtShapePainter figure(painter);
  DrawShapeFigure(shape, nullptr, false, &figure, 5, box.left(), box.top(), box.right(),
                  box.bottom());
}

// ---- the section drawing ----

CColumnSectionView::CColumnSectionView(std::function<bool(CPartChainRecord&)> record,
                                       QWidget* parent)
    : QFrame(parent), m_record(std::move(record)) {
  setObjectName(QStringLiteral("static1002"));
  setFrameShape(QFrame::Box);
  setMinimumSize(300, 300);
}

namespace {

QColor ColourOf(std::uint32_t rgb) {
  // Red is in the highest of the three bytes: 0xFF8000 gives 255, 128, 0.
  return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

}  // namespace

void CColumnSectionView::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  CPartChainRecord record;
  // Without a record to draw, the frame painted above is all that appears.
  if (!m_record || !m_record(record)) return;
  const QRect inset = rect().adjusted(10, 10, -10, -10);
  QPainter painter(this);
  painter.setClipRect(inset);
  painter.setRenderHint(QPainter::Antialiasing, false);
  // The far corner is passed as left plus width because QRect::right() is one less: a widget 300
  // wide has an inset from 10 to 290, while right() gives 289.
  const auto shapes = ColumnSectionDrawing(record, inset.left(), inset.top(),
                                           inset.left() + inset.width(),
                                           inset.top() + inset.height());
  for (const CColumnSectionShape& s : shapes) {
    painter.setPen(QPen(ColourOf(s.Colour), 1, s.Dotted ? Qt::DotLine : Qt::SolidLine));
    switch (s.Brush) {
      case CColumnSectionShape::EBrush::None: painter.setBrush(Qt::NoBrush); break;
      case CColumnSectionShape::EBrush::White: painter.setBrush(Qt::white); break;
      case CColumnSectionShape::EBrush::Grey: painter.setBrush(QColor(239, 239, 239)); break;
    }
    // The boxes run from the first corner up to, not including, the second.
    const QRect box(QPoint(s.x1, s.y1), QPoint(s.x2 - 1, s.y2 - 1));
    // Boxes are normalized since their corners may come in either order. Lines use the unreduced
    // end points.
    switch (s.Kind) {
      case CColumnSectionShape::EKind::Rect: painter.drawRect(box.normalized()); break;
      case CColumnSectionShape::EKind::RoundRect:
        painter.drawRoundedRect(box.normalized(), 5, 5);
        break;
      case CColumnSectionShape::EKind::Ellipse: painter.drawEllipse(box.normalized()); break;
      case CColumnSectionShape::EKind::Line: painter.drawLine(s.x1, s.y1, s.x2, s.y2); break;
    }
  }
}

// ---- the dialog base ----

CColumnSectionDialogBase::CColumnSectionDialogBase(QWidget* parent) : rbui::CSuiteDialog(parent) {
  m_runModal = [](QDialog& dialog) { return dialog.exec(); };
}

QComboBox* CColumnSectionDialogBase::Combo(int id) const {
  return qobject_cast<QComboBox*>(Control(id));
}

QComboBox* CColumnSectionDialogBase::MakeCombo(int id, const std::vector<std::string>& items,
                                               int width) {
  auto* combo = new QComboBox(this);
  combo->setObjectName(QStringLiteral("combo%1").arg(id));
  combo->addItems(ToQStrings(items));
  combo->setMinimumWidth(width);
  // Adding items to an empty combo box selects the first one, so the selection is cleared to show
  // that nothing is chosen yet.
  combo->setCurrentIndex(-1);
  RegisterControl(id, combo);
  return combo;
}

// With report off the text is only parsed, and a bad number returns false with value unchanged. A
// missing field counts as success, also without a change.
bool CColumnSectionDialogBase::ReadInt(int id, std::int32_t& value, bool report) {
  QLineEdit* edit = Edit(id);
  if (edit == nullptr) return true;
  const std::string text = edit->text().toStdString();
  if (!report) {
    const auto parsed = rbui::ParseIntText(text);
    if (!parsed) return false;
    value = *parsed;
    return true;
  }
  return ExchangeInt(edit, value);
}

void CColumnSectionDialogBase::ShowInt(int id, std::int32_t value) {
  if (QLineEdit* edit = Edit(id)) edit->setText(QString::number(value));
}

void CColumnSectionDialogBase::ReadCombo(int id, std::int32_t& value) const {
  const QComboBox* combo = Combo(id);
  // No selection keeps the caller's value. A stored 5 in a list of three shows as blank and is
  // still 5 after reading back.
  if (combo != nullptr && combo->currentIndex() >= 0) value = combo->currentIndex();
}

void CColumnSectionDialogBase::ShowCombo(int id, std::int32_t value) {
  QComboBox* combo = Combo(id);
  if (combo == nullptr) return;
  combo->setCurrentIndex(value >= 0 && value < combo->count() ? value : -1);
}

void CColumnSectionDialogBase::OnLeave(int id, std::function<void()> leave) {
  QWidget* widget = Control(id);
  if (widget == nullptr) return;
  // The dialog already watches every event of the application (CSuiteDialog).
  m_leave[widget] = std::move(leave);
}

bool CColumnSectionDialogBase::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    auto found = m_leave.find(watched);
    if (found != m_leave.end()) {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      // A message box or another window taking the focus is no leaving of the field.
      const bool moved = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
      // A handler may move the focus itself, which would bring another FocusOut here; the flag
      // stops it from starting a second handler. A hidden dialog runs none.
      if (moved && !m_bInLeave && isVisible()) {
        m_bInLeave = true;
        // Called through a copy, so the handler stays alive even if it registers a new one for
        // this field.
        auto leave = found->second;
        leave();
        m_bInLeave = false;
      }
    }
  }
  return rbui::CSuiteDialog::eventFilter(watched, event);
}
