#include "sections/ui/dlgbasedimcheck.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "common/platform/uiservices.h"
#include "members/footing/bargeometry.h"
#include "sections/basedimcheck.h"

namespace {

constexpr int kFirstCoordinateId = 2598;  // ｘ of row Ａ; ｙ follows, then row Ｂ ...

}  // namespace

// ---- the dialog ----

CDlgBaseDimCheck::CDlgBaseDimCheck(const CPartBaseRecord& section, int typeIndex,
                                   const std::string& mark, const CFootingOutline& outline,
                                   QWidget* parent)
    : CDlgBaseSubDialog(ECancelBeep::Never, EOkBeep::Never, parent),
      m_section(section),
      m_n(DimCheckCoordinateCount(typeIndex)),
      m_outline(outline),
      m_layout(std::make_unique<CFootingLayoutTable>()) {
  setWindowTitle(QStringLiteral("基 礎 ベ ー ス 寸 法 確 認"));
  CBarGeometry::ClearLayout(m_layout.get());
  auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
  auto* layout = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  layout->addLayout(body);

  auto* fields = new QGridLayout;
  body->addLayout(fields);
  fields->addWidget(label("登録符号"), 0, 0);
  fields->addWidget(MakeEdit(1001, 120, EEdit::Shown), 0, 1, 1, 2);
  fields->addWidget(label("有効座標数"), 1, 0);
  fields->addWidget(MakeEdit(1869, 50, EEdit::Shown), 1, 1);
  fields->addWidget(label("ｘ"), 2, 1);
  fields->addWidget(label("ｙ"), 2, 2);
  static const char* const kRows[8] = {"Ａ", "Ｂ", "Ｃ", "Ｄ", "Ｅ", "Ｆ", "Ｇ", "Ｈ"};
  for (int r = 0; r < 8; ++r) {
    fields->addWidget(label(kRows[r]), 3 + r, 0);
    for (int k = 0; k < 2; ++k) {
      QLineEdit* edit = MakeEdit(kFirstCoordinateId + 2 * r + k, 90);
      fields->addWidget(edit, 3 + r, 1 + k);
      connect(edit, &QLineEdit::editingFinished, this, &CDlgBaseDimCheck::OnCoordinateChanged);
    }
  }
  fields->setRowStretch(11, 1);

  auto* right = new QVBoxLayout;
  body->addLayout(right, 1);
  // The figure frame (2597).
  m_view = new CPlanView(
      2597, QSize(360, 300), [this](int l, int t, int r, int b) { return Figure(l, t, r, b); },
      this);
  RegisterControl(2597, m_view);
  right->addWidget(m_view, 1);
  auto* boxes = new QHBoxLayout;
  m_boxBase = new QCheckBox(QStringLiteral("ベース筋"), this);
  m_boxBase->setObjectName(QStringLiteral("check1009"));
  m_boxSkirt = new QCheckBox(QStringLiteral("袴筋"), this);
  m_boxSkirt->setObjectName(QStringLiteral("check1010"));
  RegisterControl(1009, m_boxBase);
  RegisterControl(1010, m_boxSkirt);
  connect(m_boxBase, &QCheckBox::clicked, this, &CDlgBaseDimCheck::OnShowBars);
  connect(m_boxSkirt, &QCheckBox::clicked, this, &CDlgBaseDimCheck::OnShowBars);
  boxes->addWidget(m_boxBase);
  boxes->addWidget(m_boxSkirt);
  boxes->addStretch();
  right->addLayout(boxes);
  right->addWidget(label("必要に応じて座標を編集し、微調整を行ってください。"));
  layout->addLayout(MakeOkCancelRow());

  // The rows from the working outline; those past the shape's n cannot be edited.
  Edit(1001)->setText(QString::fromStdString(mark));
  Edit(1869)->setText(QString::number(m_n));
  for (int r = 0; r < 8; ++r) {
    m_rows[r][0] = m_outline.Points[2 * r];
    m_rows[r][1] = m_outline.Points[2 * r + 1];
    for (int k = 0; k < 2; ++k) {
      QLineEdit* edit = Edit(kFirstCoordinateId + 2 * r + k);
      edit->setText(QString::number(m_rows[r][k]));
      edit->setEnabled(r < m_n);
    }
  }
}

CDlgBaseDimCheck::~CDlgBaseDimCheck() = default;

QLineEdit* CDlgBaseDimCheck::XField(int row) const {
  return Edit(kFirstCoordinateId + 2 * row);
}

QLineEdit* CDlgBaseDimCheck::YField(int row) const {
  return Edit(kFirstCoordinateId + 2 * row + 1);
}

bool CDlgBaseDimCheck::StoreFields() {
  std::int32_t rows[8][2];
  for (int r = 0; r < 8; ++r)
    for (int k = 0; k < 2; ++k) {
      rows[r][k] = m_rows[r][k];
      if (!ExchangeInt(Edit(kFirstCoordinateId + 2 * r + k), rows[r][k])) return false;
    }
  std::copy(&rows[0][0], &rows[0][0] + 16, &m_rows[0][0]);
  return true;
}

void CDlgBaseDimCheck::OnCoordinateChanged() {
  // A refused field's message takes the focus away from it; that is no second edit.
  if (m_bInChange) return;
  m_bInChange = true;
  const bool read = StoreFields();
  m_bInChange = false;
  if (!read) return;
  m_outline = StoreCoordinates(m_rows, m_n);
  m_boxBase->setChecked(false);
  m_boxSkirt->setChecked(false);
  m_view->update();
}

void CDlgBaseDimCheck::OnShowBars() {
  if (!StoreFields()) return;
  // The overlay comes from the section as handed in, not from coordinates edited here.
  if (m_boxBase->isChecked() || m_boxSkirt->isChecked())
    LayOutSectionBars(m_section, m_layout.get());
  m_view->update();
}

CFootingPlan CDlgBaseDimCheck::Figure(int left, int top, int right, int bottom) const {
  CDimCheckFigureInput in;
  in.Left = left;
  in.Top = top;
  in.Right = right;
  in.Bottom = bottom;
  in.Outline = &m_outline;
  in.CoordinateCount = m_n;
  in.Layout = m_layout.get();
  in.BaseBars = m_boxBase->isChecked();
  in.SkirtBars = m_boxSkirt->isChecked();
  return DimCheckFigure(in);
}

bool CDlgBaseDimCheck::CheckFields() {
  const EOutlineFault fault = CheckDimOutline(StoreCoordinates(m_rows, m_n), m_n);
  if (fault == EOutlineFault::None) return true;
  rbui::Ui().MessageBox(OutlineFaultMessage(fault), rbui::kCaptionInputError, rbui::Buttons::Ok,
                        rbui::Icon::Warning);
  return false;
}

void CDlgBaseDimCheck::Commit() { m_outline = StoreCoordinates(m_rows, m_n); }

bool RunBaseDimCheck(const CPartBaseRecord& section, CFootingOutline& outline,
                     const BaseModalRunner& run, QWidget* parent) {
  CDlgBaseDimCheck dialog(section, section.TypeIndex, section.Mark, outline, parent);
  if (RunBaseModal(run, dialog) != QDialog::Accepted) return false;
  outline = dialog.Outline();
  return true;
}
