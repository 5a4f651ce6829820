/*
 * Builds the six-row form from a CTitleItems and hands the edited texts back as a new one. The
 * constructor copies the texts into line edits; OnOK, reached by the button or F12, only beeps and
 * accepts, so the caller reads Items() after an accepted run, while the dialog object still
 * exists.
 */
#include "drawing/ui/dlgtitleitems.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/platform/uiservices.h"
#include "common/ui/qtext.h"

namespace {

using rbui::Q;
std::string S(const QLineEdit* e) { return e->text().toStdString(); }

}  // namespace

CDlgTitleItems::CDlgTitleItems(const CTitleItems& items, QWidget* parent)
    : rbui::CSuiteDialog(parent) {
  setWindowTitle(QStringLiteral("項目編集"));
  auto* grid = new QGridLayout;
  // Adds one labelled row and returns its edit for the member. The id becomes the object name, for
  // example "edit1061" for the builder in row 2, so the ids need not follow the rows.
  auto field = [&](int row, int id, const char* label, const std::string& text) {
    auto* edit = new QLineEdit(Q(text), this);
    edit->setObjectName(QStringLiteral("edit%1").arg(id));
    edit->setMinimumWidth(360);
    grid->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
  };
  m_editConstruction = field(0, 1056, "工事名称", items.Construction);
  m_editDrawingName = field(1, 1057, "図面名称", items.DrawingName);
  m_editBuilder = field(2, 1061, "施工会社", items.Builder);
  m_editDate = field(3, 1058, "日　　付", items.Date);
  m_editDrawingNo = field(4, 1059, "図面番号", items.DrawingNo);
  m_editFileNumber = field(5, 1060, "整理番号", items.FileNumber);

  m_btnOK = new QPushButton(QStringLiteral("適用"), this);
  m_btnOK->setObjectName(QStringLiteral("button1"));
  m_btnCancel = new QPushButton(QStringLiteral("中断"), this);
  m_btnCancel->setObjectName(QStringLiteral("button2"));
  auto* keys = new QGridLayout;
  keys->addWidget(m_btnOK, 0, 0);
  keys->addWidget(new QLabel(QStringLiteral("F12"), this), 1, 0, Qt::AlignHCenter);
  keys->addWidget(m_btnCancel, 0, 1);
  keys->addWidget(new QLabel(QStringLiteral("ESC"), this), 1, 1, Qt::AlignHCenter);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(keys);

  connect(m_btnOK, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  MapKey(Qt::Key_F12, m_btnOK);
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3});
  SetEnterMovesFocus(true);
  StampKeyTime();
}

// The braces fill CTitleItems by position, so this order has to match its declaration; all six
// values are strings, and a swapped pair would still compile.
CTitleItems CDlgTitleItems::Items() const {
  return {S(m_editConstruction), S(m_editDrawingName), S(m_editBuilder),
          S(m_editDate),         S(m_editDrawingNo),   S(m_editFileNumber)};
}

void CDlgTitleItems::OnOK() {
  rbui::Ui().Beep();
  accept();
}
