/*
 * Shows the take-off rows of one choice of member kind and floor, keeps the settings the tags
 * print with, and starts the list and tag prints. The constructor loads each setting once into a
 * member with a fault text beside it; the setting dialogs replace those copies when accepted, and
 * the prints use the copies. FillList turns the two choices into m_listed, indexes into
 * AmountRows, and the list prints take the same indexes, so the take-off must keep its order while
 * the screen is open. Tag prints do not use m_listed: PrintTags counts and plans from the take-off
 * itself.
 */
#include "output/ui/dlgfaboutput.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

#include "common/platform/text.h"
#include "common/platform/uiservices.h"
#include "common/ui/dlgchargename.h"
#include "common/ui/settinglistctrl.h"
#include "output/ui/dialogparts.h"
#include "output/ui/dlgtagconfirm.h"
#include "output/ui/dlgtagsettings.h"
#include "output/ui/fabtagprint.h"
#include "output/ui/fablistprint.h"

namespace {

// Heading, width and alignment of each column. The cells of FabListCells are handed to the list by
// position, so a column added or moved here needs the same change there.
const std::vector<rbui::CListColumn> kColumns = {
    {"通番", 50, Qt::AlignRight},     {"出庫日", 100, Qt::AlignLeft},
    {"任意", 50, Qt::AlignLeft},      {"規格強度", 80, Qt::AlignLeft},
    {"径", 40, Qt::AlignLeft},        {"形状", 50, Qt::AlignLeft},
    {"全体長", 80, Qt::AlignRight},   {"合計本数", 80, Qt::AlignRight},
    {"定尺１", 60, Qt::AlignLeft},    {"本数１", 80, Qt::AlignRight},
    {"定尺２", 60, Qt::AlignLeft},    {"本数２", 80, Qt::AlignRight},
    {"実重量", 80, Qt::AlignRight},   {"圧接", 80, Qt::AlignRight},
    {"切断", 80, Qt::AlignRight},     {"溶接", 80, Qt::AlignRight},
};

}  // namespace

CDlgFabOutput::CDlgFabOutput(COutputApp& app, QWidget* parent)
    : rbui::CSettingsDialog(parent), m_app(app) {
  setWindowTitle(QStringLiteral(" 加 工 明 細 出 力 "));
  {
    // A failed read does not stop the screen from opening: the reason goes into m_chargeFault, and
    // an empty text there counts as a good read in the rest of the code. The colours and the print
    // setting work the same way.
    CCtrlDBChargeName rs;
    rs.m_strFolder = m_app.ProjectFolder;
    ChargeName = rs.GetChargeName(&m_chargeFault);
  }
  SortMode = m_app.AmountMode.SortMode;
  // Tables without a row leave black everywhere and form A without options; tables that cannot
  // be read leave the same, told below, and print no tag.
  {
    CCtrlDBProcPRColor rs;
    rs.m_strFolder = m_app.ProjectFolder;
    rs.LoadColors(&TagColors, &m_colorsFault);
  }
  {
    // The print setting is read from ProgramFolder, the name and the colours from ProjectFolder.
    // OnTagPrintSetting must hand the same folder to its dialog.
    CCtrlDBPrintSetting rs;
    rs.m_strFolder = m_app.ProgramFolder;
    rs.LoadSettings(&PrintSetting, &m_printFault);
  }
  FillFabPrintTables(m_app);
  ConstructionName = m_app.Information.ConstructionName;
  CustomerName = m_app.Information.CustomerName;
  // Joined without a separator. The tags and the tag list get this full name; the summary list is
  // not given it.
  ConstructionFullName = ConstructionName + m_app.Information.ConstructionNameSub;

  m_editConstruction = new QLineEdit(QString::fromStdString(ConstructionName), this);
  m_editConstruction->setReadOnly(true);
  m_editConstruction->setAlignment(Qt::AlignCenter);

  m_comboKind = new QComboBox(this);
  m_comboKind->setObjectName("combo1021");
  // Items are added in table order, so the combo index is the index into Parts that the row
  // selection expects.
  for (const CPartInfoEntry& part : m_app.Parts)
    m_comboKind->addItem(QString::fromStdString(part.PartName));
  m_comboFloor = new QComboBox(this);
  m_comboFloor->setObjectName("combo1022");
  // Every floor gets an item, named or not, so the item index equals the floor number. Floor 0
  // named 1F reads "00:1F".
  for (int f = 0; f < kOutputFloors; ++f)
    m_comboFloor->addItem(QString::fromStdString(
        rbtext::Format("%02d:%s", f, m_app.FloorNames[static_cast<size_t>(f)].c_str())));

  m_list = new rbui::CSettingListCtrl(this);
  m_list->setObjectName("list1023");
  m_list->InsertColumns(kColumns);
  m_list->SetSingleSelection(true);
  m_list->setMinimumSize(900, 360);

  auto* keys = new QGridLayout;
  // The first number is the button's place in the key row, the second the control id noted beside
  // the member in the header.
  m_btnTagColor = AddKeyButton(keys, 0, 6, "絵符カラー設定", "F 3");
  m_btnTagPrint = AddKeyButton(keys, 1, 7, "絵符出力設定", "F 5");
  m_btnTagsAll = AddKeyButton(keys, 2, 4, "絵符一括印刷", "F 6");
  m_btnTagsSelected = AddKeyButton(keys, 3, 3, "絵符個別印刷", "F 7");
  m_btnChargeName = AddKeyButton(keys, 4, 8, "担当者登録", "F 9");
  m_btnListPrint = AddKeyButton(keys, 5, 5, "一覧印刷", "F11");
  m_btnCancel = AddKeyButton(keys, 6, 2, "中断", "ESC");
  m_btnPrint = new QPushButton(QStringLiteral("印刷"), this);
  m_btnPrint->setObjectName("button1");
  m_btnPrint->setEnabled(false);
  m_btnPrint->hide();

  auto* choices = new QHBoxLayout;
  choices->addWidget(m_comboKind);
  choices->addWidget(m_comboFloor);
  choices->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_editConstruction);
  layout->addLayout(choices);
  layout->addWidget(m_list);
  layout->addLayout(keys);

  // The choices are set before the signals are connected below, so none of these changes refills
  // the list. The list is filled once, explicitly, at the end of the constructor.
  if (m_comboKind->count() > 0) m_comboKind->setCurrentIndex(0);
  m_comboFloor->setCurrentIndex(0);
  if (SortMode != 0) {
    // The merged take-off holds every row as one member kind and floor.
    m_btnTagsSelected->setEnabled(false);
    m_comboKind->setEnabled(false);
    m_comboFloor->setEnabled(false);
    // Blank combos report index -1, which the selection counts as 0, so Selection still gives
    // member kind 0 and floor 0, where the merged rows are held.
    m_comboKind->setCurrentIndex(-1);
    m_comboFloor->setCurrentIndex(-1);
  }

  connect(m_comboKind, &QComboBox::currentIndexChanged, this, [this] { OnSelChangeKindOrFloor(); });
  connect(m_comboFloor, &QComboBox::currentIndexChanged, this, [this] { OnSelChangeKindOrFloor(); });
  connect(m_btnTagColor, &QPushButton::clicked, this, [this] { OnTagColorSetting(); });
  connect(m_btnTagPrint, &QPushButton::clicked, this, [this] { OnTagPrintSetting(); });
  connect(m_btnChargeName, &QPushButton::clicked, this, [this] { OnChargeName(); });
  connect(m_btnListPrint, &QPushButton::clicked, this, [this] { OnPrintList(); });
  connect(m_btnTagsAll, &QPushButton::clicked, this, [this] { OnPrintTagsAll(); });
  connect(m_btnTagsSelected, &QPushButton::clicked, this, [this] { OnPrintTagsSelected(); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  MapKey(Qt::Key_F11, [this] { OnPrintList(); });
  // The keys act whatever the state of their buttons.
  MapKey(Qt::Key_F3, [this] { OnTagColorSetting(); });
  MapKey(Qt::Key_F5, [this] { OnTagPrintSetting(); });
  MapKey(Qt::Key_F9, [this] { OnChargeName(); });
  MapKey(Qt::Key_F6, [this] { OnPrintTagsAll(); });
  MapKey(Qt::Key_F7, [this] { OnPrintTagsSelected(); });
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2});

  // Passing 0, 0 suits both modes, as the combos stand at 0 or blank here. The fault is told last,
  // after the screen is built; with nothing failed TellLoadFault gets an empty text.
  FillList(0, 0);
  TellLoadFault(TagSettingsFault());
}

// Looks at the name, then the colours, then the print setting, and gives only the first fault. The
// result is a reference to a member, so it must not be kept past a change of that member; with no
// fault it refers to m_chargeFault, which is then empty.
const std::string& CDlgFabOutput::TagSettingsFault() const {
  for (const std::string* fault : {&m_chargeFault, &m_colorsFault, &m_printFault})
    if (!fault->empty()) return *fault;
  return m_chargeFault;
}

CFabTagSelection CDlgFabOutput::Selection() const {
  return TagSelectionOf(m_comboKind->currentIndex(), m_comboFloor->currentIndex());
}

// Rebuilds m_listed and the visible rows together, so list row n always belongs to m_listed[n].
// The serial number is counted anew on each fill and is not the take-off index: take-off rows 4, 9
// and 12 are shown as 1, 2 and 3.
void CDlgFabOutput::FillList(int kindChoice, int floorChoice) {
  m_listed = SelectTagRows(m_app, TagSelectionOf(kindChoice, floorChoice));
  std::vector<std::vector<std::string>> rows;
  rows.reserve(m_listed.size());
  int serial = 0;
  for (int i : m_listed) {
    const auto cells = FabListCells(m_app, m_app.AmountRows[static_cast<size_t>(i)], ++serial);
    rows.emplace_back(cells.begin(), cells.end());
  }
  m_list->DeleteAllItems();
  m_list->Fill(rows);
}

void CDlgFabOutput::OnSelChangeKindOrFloor() {
  FillList(m_comboKind->currentIndex(), m_comboFloor->currentIndex());
}

// The dialog also gets the load fault, so it can tell real colours from the defaults left by a
// failed read. Accepting does not clear m_colorsFault, so after a failed read tag printing stays
// blocked while this screen is open.
void CDlgFabOutput::OnTagColorSetting() {
  rbui::Ui().Beep();
  CDlgTagColor dialog(TagColors, m_app.ProjectFolder, this, m_colorsFault);
  if (RunModal(dialog) == QDialog::Accepted) TagColors = dialog.Colors();
}

void CDlgFabOutput::OnTagPrintSetting() {
  rbui::Ui().Beep();
  CDlgTagPrintSetting dialog(PrintSetting, m_app.ProgramFolder, this, m_printFault);
  if (RunModal(dialog) == QDialog::Accepted) PrintSetting = dialog.Setting();
}

// Unlike the other two settings, a name registered here lifts its own load fault. TagSettingsFault
// then moves on to the colours and the print setting, and tags can print if those were read.
void CDlgFabOutput::OnChargeName() {
  rbui::Ui().Beep();
  // The dialog reads the stored name itself: a name this screen could not read is not handed
  // in for it to show (and store) instead.
  rbui::CDlgChargeName dialog(m_app.ProjectFolder, this);
  if (m_chargeFault.empty()) dialog.SetName(ChargeName);
  if (RunModal(dialog) != QDialog::Accepted) return;
  ChargeName = dialog.Name();
  m_chargeFault.clear();  // registered: the name is now the stored one
}

void CDlgFabOutput::OnPrintList() {
  rbui::Ui().Beep();
  if (outputui::TellEmptyTakeoff(m_app)) {
    m_lastListOutcome = EPrintOutcome::Empty;
    return;
  }
  if (m_listed.empty()) {
    m_lastListOutcome = EPrintOutcome::Empty;
    ReportPrintOutcome(m_lastListOutcome, true,
                       rbtext::Format(kMsgListSelectionEmpty,
                                      m_comboKind->currentText().toStdString().c_str(),
                                      m_comboFloor->currentText().toStdString().c_str()));
    return;
  }
  // Both jobs receive m_listed, so the paper holds the rows on screen, in the same order. The
  // outcome is read from the job only after Print has returned.
  if (SortMode != 0) {
    CDlgListPrintMode mode(this);
    if (RunModal(mode) != QDialog::Accepted) return;
    CTagListPrintJob job(m_app, m_listed, mode.Mode(), CustomerName, ConstructionFullName, m_now());
    job.Print();
    m_lastListOutcome = job.m_lastOutcome;
    return;
  }
  CSummaryListPrintJob job(m_app, m_listed, CustomerName, m_now());
  job.Print();
  m_lastListOutcome = job.m_lastOutcome;
}

void CDlgFabOutput::OnPrintTagsAll() { PrintTags(true); }
void CDlgFabOutput::OnPrintTagsSelected() { PrintTags(false); }

// The checks run from cheapest to last: load fault, empty take-off, confirmation, then an empty
// plan. Each exit records its outcome, so m_lastTagOutcome tells how the latest call ended.
void CDlgFabOutput::PrintTags(bool all) {
  // Tags are never printed with the defaults of a setting that could not be read.
  if (const std::string& fault = TagSettingsFault(); !fault.empty()) {
    TellLoadFault(fault);
    m_lastTagOutcome = EPrintOutcome::Failed;
    return;
  }
  if (outputui::TellEmptyTakeoff(m_app)) {
    m_lastTagOutcome = EPrintOutcome::Empty;
    return;
  }
  // Each run starts with the stock items switched on; the choice of the run before is not carried
  // over.
  PrintStockItems = 1;
  // Taken once before the confirmation, so the count shown there and the plan made afterwards rest
  // on the same choice.
  const CFabTagSelection selection = Selection();
  CDlgTagOutputConfirm confirm(this);
  {
    // The wait cursor lives only in this block and is gone before the confirmation opens.
    rbui::CWaitCursor wait;
    confirm.SetUp(CountTagRows(m_app, all, selection), 0, PrintStockItems);
  }
  rbui::Ui().Beep();
  if (RunModal(confirm) != QDialog::Accepted) {
    m_lastTagOutcome = EPrintOutcome::Cancelled;
    return;
  }
  PrintStockItems = confirm.StockChoice();
  rbui::Ui().Beep();

  CTagContext context;
  context.ChargeName = ChargeName;
  context.CustomerName = CustomerName;
  context.ConstructionFullName = ConstructionFullName;
  context.SortMode = SortMode;
  context.StockItems = PrintStockItems != 0;
  context.Setting = PrintSetting;
  CTagRunPlan plan;
  {
    rbui::CWaitCursor wait;
    plan = PlanTagRun(m_app, all, selection, confirm.Range(), TagFormOfType(PrintSetting.Type));
  }
  // The plan is moved into the job; from here on it must be read through job.Plan(), not through
  // the local variable.
  CFabTagPrintJob job(m_app, std::move(plan), context, TagColors);
  // Nothing to print is said at once, without asking for a printer.
  if (job.Plan().Pages == 0) {
    m_lastTagOutcome = EPrintOutcome::Empty;
    ReportPrintOutcome(m_lastTagOutcome, true);
    return;
  }
  job.Print();
  m_lastTagOutcome = job.m_lastOutcome;
}

void CDlgFabOutput::reject() {
  rbui::Ui().Beep();
  QDialog::reject();
}

// ---- 一覧印刷モード設定 ----

CDlgListPrintMode::CDlgListPrintMode(QWidget* parent) : rbui::CSettingsDialog(parent) {
  setWindowTitle(QStringLiteral("一覧印刷モード設定"));
  auto* box = new QGroupBox(QStringLiteral("モード"), this);
  auto* radios = new QVBoxLayout(box);
  m_radioMode[0] = new QRadioButton(QStringLiteral("定尺項目印字無し"), box);
  m_radioMode[1] = new QRadioButton(QStringLiteral("定尺項目印字有り"), box);
  m_radioMode[0]->setObjectName("radio1029");
  m_radioMode[1]->setObjectName("radio1030");
  radios->addWidget(m_radioMode[0]);
  radios->addWidget(m_radioMode[1]);
  m_radioMode[0]->setChecked(true);
  auto* keys = new QGridLayout;
  m_btnOK = AddKeyButton(keys, 0, 1, "実行", "F12");
  m_btnCancel = AddKeyButton(keys, 1, 2, "中断", "ESC");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(box);
  layout->addLayout(keys);
  connect(m_btnOK, &QPushButton::clicked, this, [this] {
    rbui::Ui().Beep();
    accept();
  });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  // F12 is tied to the button, so it takes the same path as a click: beep, then accept. Enter only
  // moves the focus.
  MapKey(Qt::Key_F12, m_btnOK);
  SetEnterMovesFocus(true);
  StampKeyTime();  // an Enter right after opening is not taken
}

// The two radio buttons share one parent box, so Qt keeps exactly one of them checked and looking
// at the second is enough.
int CDlgListPrintMode::Mode() const { return m_radioMode[1]->isChecked() ? 1 : 0; }

void CDlgListPrintMode::reject() {
  rbui::Ui().Beep();
  QDialog::reject();
}
