/*
 * Two settings dialogs, one for the tag print form and margins and one for the tag colours. Each
 * works on its own copy of the settings: the constructor fills the widgets from the copy, and OnOK
 * gathers the widgets into a local value and saves it inside AskAndRegister. Only when that
 * returns true does the local value replace the copy and the dialog close with accept; otherwise
 * it stays open with the entries as they are. Print settings are saved under the program folder,
 * colours under the project folder.
 */
#include "output/ui/dlgtagsettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/db/dbexception.h"
#include "common/platform/uiservices.h"
#include "output/tagsettings.h"

// ---- 絵符印字設定 ----

CDlgTagPrintSetting::CDlgTagPrintSetting(const CTagPrintSetting& setting,
                                         const std::string& programFolder, QWidget* parent,
                                         const std::string& loadFault)
    : rbui::CSettingsDialog(parent), m_setting(setting), m_programFolder(programFolder) {
  setWindowTitle(QStringLiteral("絵符印字設定"));
  // Negative margins are raised to 0 in the copy before they are shown, so a stored -5 appears as
  // 0 and is saved as 0 at the next registration.
  if (m_setting.Mergin < 0) m_setting.Mergin = 0;
  if (m_setting.LMergin < 0) m_setting.LMergin = 0;

  auto* formBox = new QGroupBox(QStringLiteral("印刷タイプ"), this);
  auto* formLayout = new QVBoxLayout(formBox);
  m_formGroup = new QButtonGroup(this);
  const char* const kForms[3] = {"連票形式A", "連票形式B", "単票形式"};
  const char* const kIds[3] = {"radio2044", "radio2045", "radio1987"};
  for (int f = 0; f < 3; ++f) {
    m_radioForm[f] = new QRadioButton(QString::fromUtf8(kForms[f]), formBox);
    m_radioForm[f]->setObjectName(kIds[f]);
    // The button id is the form number itself, which lets Form return checkedId without a lookup
    // table.
    m_formGroup->addButton(m_radioForm[f], f);
    formLayout->addWidget(m_radioForm[f]);
  }

  m_checkRuled = new QCheckBox(QStringLiteral("罫線印字"), this);
  m_checkCaptions = new QCheckBox(QStringLiteral("題目印字"), this);
  m_checkMono = new QCheckBox(QStringLiteral("モノクロ印字"), this);
  auto* checks = new QVBoxLayout;
  checks->addWidget(m_checkRuled);
  checks->addWidget(m_checkCaptions);
  checks->addWidget(m_checkMono);

  auto* marginBox = new QGroupBox(QStringLiteral("単票形式の調整"), this);
  auto* marginGrid = new QGridLayout(marginBox);
  m_editTop = new QLineEdit(marginBox);
  m_editLeft = new QLineEdit(marginBox);
  marginGrid->addWidget(new QLabel(QStringLiteral("上マージン"), marginBox), 0, 0);
  marginGrid->addWidget(m_editTop, 0, 1);
  marginGrid->addWidget(new QLabel(QStringLiteral("mm/10"), marginBox), 0, 2);
  marginGrid->addWidget(new QLabel(QStringLiteral("左マージン"), marginBox), 1, 0);
  marginGrid->addWidget(m_editLeft, 1, 1);
  marginGrid->addWidget(new QLabel(QStringLiteral("mm/10"), marginBox), 1, 2);
  marginGrid->addWidget(new QLabel(QStringLiteral("本設定は単票形式にのみ有効です。"), marginBox),
                        2, 0, 1, 3);

  auto* keys = new QGridLayout;
  m_btnOK = AddKeyButton(keys, 0, 1, "登録", "F12");
  m_btnCancel = AddKeyButton(keys, 1, 2, "中断", "ESC");

  auto* top = new QHBoxLayout;
  top->addWidget(formBox);
  top->addLayout(checks);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(marginBox);
  layout->addLayout(keys);

  // idClicked and clicked fire on user clicks, not on setChecked, so filling the widgets below
  // does not run these handlers. That is why the constructor calls ShowFormOptions itself.
  connect(m_formGroup, &QButtonGroup::idClicked, this, [this](int form) { OnFormClicked(form); });
  connect(m_checkMono, &QCheckBox::clicked, this, [this] { OnMonochromeClicked(); });
  connect(m_btnOK, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  MapKey(Qt::Key_F12, [this] { OnOK(); });
  SetEnterMovesFocus(true);

  const int form = m_setting.Form();
  // A stored form outside 0 to 2 leaves all three radios unchecked; OnOK then falls back to the
  // stored value.
  if (form >= 0 && form < 3) m_radioForm[form]->setChecked(true);
  m_checkRuled->setChecked(m_setting.RuledLines());
  m_checkCaptions->setChecked(m_setting.Captions());
  m_checkMono->setChecked(m_setting.PrintColor != 0);
  m_editTop->setText(QString::number(m_setting.Mergin));
  m_editLeft->setText(QString::number(m_setting.LMergin));
  ShowFormOptions(form == kTagFormContinuousA);
  TellLoadFault(loadFault);
}

// Gives -1 while no radio is checked.
int CDlgTagPrintSetting::Form() const { return m_formGroup->checkedId(); }

// Form A locks the captions, ruled lines and margins. Locking changes no value: the ticks and
// texts stay, and OnOK reads them for form A too.
void CDlgTagPrintSetting::ShowFormOptions(bool formA) {
  m_checkCaptions->setEnabled(!formA);
  m_checkRuled->setEnabled(!formA);
  m_editTop->setReadOnly(formA);
  m_editLeft->setReadOnly(formA);
}

// Choosing form A leaves the monochrome tick as it was, while the other two forms clear it. A
// click on the form that is already checked clears it as well.
void CDlgTagPrintSetting::OnFormClicked(int form) {
  if (form == kTagFormContinuousA) {
    ShowFormOptions(true);
    return;
  }
  // Form B and the single sheet start without monochrome.
  m_checkMono->setChecked(false);
  ShowFormOptions(false);
}

// The monochrome tick has no effect on what is locked; under form A the lock is simply applied
// again.
void CDlgTagPrintSetting::OnMonochromeClicked() {
  if (Form() == kTagFormContinuousA) ShowFormOptions(true);
}

void CDlgTagPrintSetting::OnOK() {
  // Without a checked form the stored form is kept.
  const int form = Form() >= 0 ? Form() : m_setting.Form();
  CTagPrintSetting setting;
  setting.Type = ComposeTagType(form, m_checkCaptions->isChecked(), m_checkRuled->isChecked());
  setting.Mergin = ParseMarginText(m_editTop->text().toStdString());
  setting.LMergin = ParseMarginText(m_editLeft->text().toStdString());
  setting.PrintColor = m_checkMono->isChecked() ? 1 : 0;
  // A false from SaveSettings is turned into an exception, so the callback cannot end normally
  // after a failed write and be taken for a success.
  const bool stored = AskAndRegister("絵符出力設定", [&] {
    CCtrlDBPrintSetting rs;
    rs.m_strFolder = m_programFolder;
    if (!rs.SaveSettings(&setting)) throw CDBException("[PrintMarkDetail] not written");
  });
  if (!stored) return;
  // Reached only after a successful save, so the copy matches what was written.
  m_setting = setting;
  accept();
}

void CDlgTagPrintSetting::reject() {
  rbui::Ui().Beep();
  QDialog::reject();
}

// ---- 絵符カラー設定 ----

namespace {
// The order is the list order used throughout this dialog: 0 to 11 sizes, 12 to 16 grades, 17 the
// site name. The constructor's limits of 12 and 17 and EntryOfList depend on it.
const char* const kListLabels[18] = {"D10",    "D13",    "D16",   "D19",   "D22",  "D25",
                                     "D29",    "D32",    "D35",   "D38",   "D41",  "D51",
                                     "SD295A", "SD295B", "SD345", "SD390", "SD490", "現場名"};
}  // namespace

// Maps a list position to its entry in the colour set, where the grades start at an index of their
// own. With 12 sizes, list 14 (SD345) gives kTagColorGradeFirst + 2. The constructor and OnOK both
// go through here, so a colour is written back to the entry it was read from.
int CDlgTagColor::EntryOfList(int list) {
  if (list < kTagColorSizes) return list;
  if (list < kTagColorSizes + kTagColorGrades) return kTagColorGradeFirst + list - kTagColorSizes;
  return kTagColorName;
}

CDlgTagColor::CDlgTagColor(const CTagColorSet& colors, const std::string& projectFolder,
                           QWidget* parent, const std::string& loadFault)
    : rbui::CSettingsDialog(parent), m_colors(colors), m_projectFolder(projectFolder) {
  setWindowTitle(QStringLiteral("絵 符 カ ラ ー 設 定"));
  auto* sizeBox = new QGroupBox(QStringLiteral("径毎の設定"), this);
  auto* gradeBox = new QGroupBox(QStringLiteral("規格毎の設定"), this);
  auto* nameBox = new QGroupBox(QStringLiteral("現場名の設定"), this);
  auto* sizeGrid = new QGridLayout(sizeBox);
  auto* gradeGrid = new QGridLayout(gradeBox);
  auto* nameGrid = new QGridLayout(nameBox);
  for (int i = 0; i < 18; ++i) {
    QGroupBox* box = i < 12 ? sizeBox : i < 17 ? gradeBox : nameBox;
    QGridLayout* grid = i < 12 ? sizeGrid : i < 17 ? gradeGrid : nameGrid;
    const int slot = i < 12 ? i : i < 17 ? i - 12 : 0;
    auto* list = new QComboBox(box);
    list->setObjectName(QStringLiteral("combo%1").arg(1035 + i));
    for (const char* name : kTagColorNames) list->addItem(QString::fromUtf8(name));
    // The set holds colour indexes, not positions in the combo box. ColorChoiceOfIndex converts on
    // the way in and ColorIndexOfChoice on the way out. The names must already be added, since an
    // empty combo box cannot take a current index.
    list->setCurrentIndex(ColorChoiceOfIndex(m_colors[static_cast<size_t>(EntryOfList(i))]));
    // Six rows to a column pair, label left and list right. D32 is slot 7, so it lands in row 1
    // with its label in column 2 and its list in column 3. The site name gets no label, as its box
    // title already names it.
    if (i < 17) grid->addWidget(new QLabel(QString::fromUtf8(kListLabels[i]), box), slot % 6, (slot / 6) * 2);
    grid->addWidget(list, slot % 6, (slot / 6) * 2 + 1);
    m_lists[static_cast<size_t>(i)] = list;
  }

  auto* keys = new QGridLayout;
  m_btnOK = AddKeyButton(keys, 0, 1, "登録", "F12");
  m_btnCancel = AddKeyButton(keys, 1, 2, "中断", "ESC");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(sizeBox);
  layout->addWidget(gradeBox);
  layout->addWidget(nameBox);
  layout->addLayout(keys);

  connect(m_btnOK, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  MapKey(Qt::Key_F12, [this] { OnOK(); });
  SetEnterMovesFocus(true);
  TellLoadFault(loadFault);
}

void CDlgTagColor::OnOK() {
  // Starting from the copy keeps the value of any entry that no list maps to.
  CTagColorSet colors = m_colors;
  for (int i = 0; i < 18; ++i)
    colors[static_cast<size_t>(EntryOfList(i))] =
        ColorIndexOfChoice(m_lists[static_cast<size_t>(i)]->currentIndex());
  const bool stored = AskAndRegister("絵符カラー設定", [&] {
    CCtrlDBProcPRColor rs;
    rs.m_strFolder = m_projectFolder;
    if (!rs.SaveColors(&colors)) throw CDBException("[PrintMarkRGB] not written");
  });
  if (!stored) return;
  m_colors = colors;
  accept();
}

// Closes without touching m_colors, so changed lists are dropped.
void CDlgTagColor::reject() {
  rbui::Ui().Beep();
  QDialog::reject();
}
