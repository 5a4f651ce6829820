/*
 * Builds the form for a span's extra concrete from a table of control ids and takes the values
 * back on confirmation. The constructor walks three entries of four items, creating the controls
 * and registering them by id; accept() walks the same table to read them, so both agree on which
 * range fields exist. Edits stay in the widgets until accept() has read all item fields and the
 * user has said yes, and m_entries changes at that point. The settings button hands over to the
 * caller's callback.
 */
#include "members/beam/ui/dlggirderaddregister.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/db/dbexception.h"
#include "common/db/takeoffsettings.h"
#include "common/platform/uiservices.h"
#include "common/ui/dlggirderaddsetting.h"

namespace {

// The controls of one item: its check box, the width and level fields and up to two range
// fields (0 = none).
struct CItemIds {
  int check, wide, level, range1, range2;
};
// Entry 0 top, 1 bottom, 2 side; items whole span, ends, centre, both ends.
constexpr CItemIds kItemIds[3][4] = {
    {{1428, 1427, 1451, 0, 0}, {1429, 1431, 1452, 1315, 0}, {1430, 1432, 1453, 1316, 0},
     {1433, 1434, 1323, 1317, 1331}},
    {{1440, 1439, 1304, 0, 0}, {1441, 1443, 1318, 1319, 0}, {1442, 1444, 1324, 1320, 0},
     {1445, 1446, 1325, 1321, 1332}},
    {{1455, 1454, 1305, 0, 0}, {1456, 1458, 1322, 1327, 0}, {1457, 1459, 1326, 1328, 0},
     {1460, 1461, 1329, 1330, 1333}},
};
const char* const kEntryTitles[3] = {"上部増打", "下部増打", "側部増打"};
const char* const kPreviewIds[3] = {"static2442", "static2443", "static2444"};
const char* const kItemNames[4] = {"全体", "端部", "中央", "両端"};

}  // namespace

// m_entries is copied from m_params, not from the moved-from argument; this works because the
// class declares m_params first.
CDlgGirderAddRegister::CDlgGirderAddRegister(CGirderAddRegisterParams params, QWidget* parent)
    : rbui::CSuiteDialog(parent), m_params(std::move(params)), m_entries(m_params.Entries) {
  setWindowTitle(QStringLiteral(" 増 打 登 録"));
  // The pictures' font: without a row they use the dialog's font; a row that cannot be read is
  // told as the dialog opens (the pictures then use the dialog's font too).
  std::string fontFault;
  {
    CCtrlDBFontA fonts;
    fonts.m_strFolder = m_params.ProgramFolder;
    ReadSettingIfPresent(fonts, kSettingPrintFont, &fontFault,
                         [&] { return fonts.LoadFont(m_font); });
  }

  auto* layout = new QVBoxLayout(this);
  auto* head = new QGroupBox(QStringLiteral("属性情報"), this);
  auto* headGrid = new QGridLayout(head);
  // These fields are registered in m_fields too, so Field() finds them, but accept() does not read
  // them because their ids are not in kItemIds.
  auto readOnly = [this](int id, const QString& text) {
    auto* edit = new QLineEdit(text, this);
    edit->setObjectName(QStringLiteral("edit%1").arg(id));
    edit->setReadOnly(true);
    m_fields[id] = edit;
    return edit;
  };
  headGrid->addWidget(new QLabel(QStringLiteral("対象梁符号"), this), 0, 0);
  headGrid->addWidget(readOnly(1869, QString::fromStdString(m_params.Mark)), 0, 1);
  headGrid->addWidget(new QLabel(QStringLiteral("梁巾"), this), 0, 2);
  headGrid->addWidget(readOnly(2646, QString::number(m_params.Width)), 0, 3);
  headGrid->addWidget(new QLabel(QStringLiteral("梁成"), this), 0, 4);
  headGrid->addWidget(readOnly(2647, QString::number(m_params.Depth)), 0, 5);
  headGrid->addWidget(new QLabel(QStringLiteral("働き寸法"), this), 0, 6);
  headGrid->addWidget(readOnly(2648, QString::number(m_params.ClearSpan)), 0, 7);
  layout->addWidget(head);

  auto* groups = new QHBoxLayout;
  layout->addLayout(groups);
  for (int e = 0; e < 3; ++e) {
    auto* box = new QGroupBox(QString::fromUtf8(kEntryTitles[e]), this);
    auto* grid = new QGridLayout(box);
    auto* preview = new CGirderAddPreview(this);
    preview->setObjectName(QString::fromLatin1(kPreviewIds[e]));
    preview->SetPosition(e, false);
    preview->SetDimensions(true);
    // A LOGFONT height is negative when it means character height, so the preview gets the
    // magnitude: -12 becomes 12.
    preview->SetLabelFont(m_font.lfFaceName, m_font.lfHeight < 0 ? -m_font.lfHeight : m_font.lfHeight);
    grid->addWidget(preview, 0, 0, 1, 5);
    // The side entry uses the same two members under other captions: Wide is shown as a height and
    // Level as a projection.
    const bool side = e == 2;
    grid->addWidget(new QLabel(side ? QStringLiteral("高さ") : QStringLiteral("幅"), this), 1, 1);
    grid->addWidget(new QLabel(side ? QStringLiteral("出幅") : QStringLiteral("ﾚﾍﾞﾙ"), this), 1, 2);
    for (int k = 0; k < 4; ++k) {
      const CItemIds& ids = kItemIds[e][k];
      const CGirderAddEntry& entry = m_entries[e];
      auto* check = new QCheckBox(QString::fromUtf8(kItemNames[k]), this);
      check->setObjectName(QStringLiteral("check%1").arg(ids.check));
      // A non-zero status shows as checked; accept() stores 1 for a checked box, whatever the
      // number was before.
      check->setChecked(entry.Status[k] != 0);
      m_checks[ids.check] = check;
      grid->addWidget(check, 2 + k, 0);
      auto field = [&](int id, std::int32_t value, int column) {
        auto* edit = new QLineEdit(QString::number(value), this);
        edit->setObjectName(QStringLiteral("edit%1").arg(id));
        edit->setMaximumWidth(60);
        m_fields[id] = edit;
        grid->addWidget(edit, 2 + k, column);
      };
      field(ids.wide, entry.Wide[k], 1);
      field(ids.level, entry.Level[k], 2);
      // For the top entry, the whole span gets no range field, the ends get 1315 for Length[1][0],
      // and both ends get 1317 and 1331 for Length[3][0] and Length[3][1].
      if (ids.range1) field(ids.range1, entry.Length[k][0], 3);
      if (ids.range2) field(ids.range2, entry.Length[k][1], 4);
    }
    groups->addWidget(box);
  }

  auto* buttons = new QGridLayout;
  layout->addLayout(buttons);
  auto button = [this, buttons](int id, const char* text, const char* key, int column) {
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    b->setObjectName(QStringLiteral("button%1").arg(id));
    m_buttons[id] = b;
    buttons->addWidget(b, 0, column);
    buttons->addWidget(new QLabel(QString::fromUtf8(key), this), 1, column, Qt::AlignCenter);
    return b;
  };
  QPushButton* settings = button(1435, "増打設定", "F10", 0);
  QPushButton* ok = button(1, "登録", "F12", 1);
  QPushButton* cancel = button(2, "中断", "ESC", 2);
  connect(settings, &QPushButton::clicked, this, &CDlgGirderAddRegister::OnSettings);
  connect(ok, &QPushButton::clicked, this, &CDlgGirderAddRegister::accept);
  connect(cancel, &QPushButton::clicked, this, &CDlgGirderAddRegister::reject);

  SetFunctionKeyGuard(EKeyGuard::EveryKey);
  MapKey(Qt::Key_F10, [this] { OnSettings(); });
  MapKey(Qt::Key_F12, [this] { accept(); });
  SetEnterMovesFocus(true);
  StampKeyTime();
  // Told last, when the form is complete but not yet shown, as this still runs inside the
  // constructor.
  if (!fontFault.empty())
    rbui::Ui().MessageBox(fontFault, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
}

// Returns null for an unknown id. The dialog owns the widget as its parent; the map just refers to
// it.
QLineEdit* CDlgGirderAddRegister::Field(int id) const {
  auto it = m_fields.find(id);
  return it == m_fields.end() ? nullptr : it->second;
}

QCheckBox* CDlgGirderAddRegister::Check(int id) const {
  auto it = m_checks.find(id);
  return it == m_checks.end() ? nullptr : it->second;
}

QPushButton* CDlgGirderAddRegister::Button(int id) const {
  auto it = m_buttons.find(id);
  return it == m_buttons.end() ? nullptr : it->second;
}

// Works on a copy, so a field that fails to convert or a refused question leaves m_entries as it
// was and the dialog open. Length cells without a field keep their values through the copy.
void CDlgGirderAddRegister::accept() {
  // Every field must hold a number before anything is asked.
  CGirderAddEntries edited = m_entries;
  for (int e = 0; e < 3; ++e) {
    for (int k = 0; k < 4; ++k) {
      const CItemIds& ids = kItemIds[e][k];
      CGirderAddEntry& entry = edited[e];
      entry.Status[k] = Check(ids.check)->isChecked() ? 1 : 0;
      // The range ids are tested first because 0 means no field, and Field(0) would give null. The
      // chain stops at the first field that fails.
      if (!ExchangeInt(Field(ids.wide), entry.Wide[k]) ||
          !ExchangeInt(Field(ids.level), entry.Level[k]) ||
          (ids.range1 && !ExchangeInt(Field(ids.range1), entry.Length[k][0])) ||
          (ids.range2 && !ExchangeInt(Field(ids.range2), entry.Length[k][1]))) {
        return;
      }
    }
  }
  if (rbui::Ui().MessageBox("登録しますか？", rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes) {
    return;
  }
  rbui::Ui().Beep();
  // Stored before the base class closes the dialog, so whoever reacts to the acceptance already
  // reads the new entries.
  m_entries = edited;
  rbui::CSuiteDialog::accept();
}

// An answer other than Yes keeps the dialog open with the typed values. After a confirmed cancel,
// Entries() still returns what the caller passed in.
void CDlgGirderAddRegister::reject() {
  if (rbui::Ui().MessageBox("中断しますか？", rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes) {
    return;
  }
  rbui::Ui().Beep();
  rbui::CSuiteDialog::reject();
}

// The callback may be left unset, and calling an empty std::function would throw; then the key
// just beeps.
void CDlgGirderAddRegister::OnSettings() {
  rbui::Ui().Beep();
  if (m_params.OpenSettings) m_params.OpenSettings(this);
}
