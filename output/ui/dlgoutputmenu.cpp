#include "output/ui/dlgoutputmenu.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/platform/uiservices.h"
#include "output/ui/dlgcustomizeoptions.h"
#include "output/ui/dlgcutlist.h"
#include "output/ui/dlgdetailoutput.h"
#include "output/ui/dlgdiameterlist.h"
#include "output/ui/dlgfaboutput.h"
#include "output/ui/dlglabourrates.h"
#include "output/ui/dlgspiralspecial.h"
#include "output/ui/dlgweightdistribution.h"

bool StockKindScreensEnabled(int weightKind) {
  return weightKind == kWeightStock || weightKind == kWeightStockLabour;
}

CDlgOutputMenu::CDlgOutputMenu(COutputApp& app, QWidget* parent)
    : rbui::CSuiteDialog(parent), m_app(app) {
  setWindowTitle("集計結果出力メニュー");

  auto* kindBox = new QGroupBox(" 重 量 種 別 ");
  auto* kindLayout = new QHBoxLayout(kindBox);
  m_kindGroup = new QButtonGroup(this);
  const char* const kKindLabels[4] = {"実    寸", "定    尺", "実寸歩掛", "定尺歩掛"};
  for (int k = 0; k < 4; ++k) {
    m_radioKind[k] = new QRadioButton(kKindLabels[k]);
    m_kindGroup->addButton(m_radioKind[k], k);
    kindLayout->addWidget(m_radioKind[k]);
  }
  m_radioKind[kWeightStock]->setChecked(true);

  auto* grid = new QGridLayout;
  int row = 0;
  auto add = [&](const char* label, const char* note) {
    auto* button = new QPushButton(label);
    button->setMinimumWidth(160);
    grid->addWidget(button, row, 0);
    auto* noteLabel = new QLabel(note);
    grid->addWidget(noteLabel, row, 1);
    m_notes[button] = {noteLabel, QString::fromUtf8(note)};
    button->setToolTip(QString::fromUtf8(note));
    ++row;
    return button;
  };
  m_btnWeightDistribution = add("重量分布表", "階層別・部位別質量印刷画面を開きます");
  m_btnCutList = add("丸 鋼 明 細 書", "カットリスト印刷画面を開きます");
  m_btnWeightBySize = add("径 別 重 量", "階層別・部位別・径別質量印刷画面を開きます");
  m_btnSpiralSpecial = add("ｽﾊﾟｲﾗﾙ・特殊鋼", "スパイラル・特殊鋼の質量印刷画面を開きます");
  m_btnJointCounts = add("圧接・溶接・切断", "圧接等の箇所数印刷画面を開きます");
  m_btnFabSummary = add("加工集計明細", "加工絵符・集計明細印刷画面を開きます");
  m_btnRawProcessed = add("生材・加工材", "生材・加工材仕分印刷画面を開きます");
  m_btnSizeDetails = add("寸法別詳細", "対象の部位を選択したカットリスト印刷画面を開きます");
  m_btnDetailOutput = add("加工明細出力", "集計前の生データ一覧印刷画面を開きます");
  m_btnLabourRates = add("歩掛設定", "部材・径毎に歩掛けを設定します");
  m_btnOptions = add("オプション", "カスタマイズオプション");

  // Screens that are part of the program; the others keep their buttons disabled.
  m_available = {m_btnWeightDistribution, m_btnWeightBySize, m_btnJointCounts, m_btnOptions,
                 m_btnFabSummary,         m_btnCutList,      m_btnSizeDetails, m_btnRawProcessed,
                 m_btnLabourRates,        m_btnSpiralSpecial,  m_btnDetailOutput};
  for (QPushButton* button : {m_btnWeightDistribution, m_btnCutList, m_btnWeightBySize,
                              m_btnSpiralSpecial, m_btnJointCounts, m_btnFabSummary,
                              m_btnRawProcessed, m_btnSizeDetails, m_btnDetailOutput,
                              m_btnLabourRates, m_btnOptions}) {
    const bool available = m_available.count(button) != 0;
    button->setEnabled(available);
    // A screen the program does not have yet says so when pointed at; the captions stay.
    if (!available) button->setToolTip(button->toolTip() + QStringLiteral("（未対応）"));
  }

  m_btnCancel = new QPushButton("中断(ESC)");
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(m_btnCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(kindBox);
  layout->addLayout(grid);
  layout->addLayout(bottom);

  m_openWeightDistribution = [this](int kind) {
    CDlgWeightDistribution screen(m_app, kind, this);
    screen.exec();
  };
  m_openWeightBySize = [this](int kind) {
    CDlgWeightBySize screen(m_app, kind, this);
    screen.exec();
  };
  m_openJointCounts = [this](int kind) {
    CDlgJointCountList screen(m_app, kind, this);
    screen.exec();
  };
  m_openSpiralSpecial = [this](int kind) {
    CDlgSpiralSpecial screen(m_app, kind, this);
    screen.exec();
  };

  m_openOptions = [this] {
    CDlgCustomizeOptions screen(m_app, this);
    screen.exec();
  };
  m_openFabSummary = [this] {
    CDlgFabOutput screen(m_app, this);
    screen.exec();
  };
  connect(m_btnFabSummary, &QPushButton::clicked, this, [this] { OnFabSummary(); });
  m_openDetailOutput = [this] {
    CDlgDetailOutput screen(m_app, this);
    screen.exec();
  };
  connect(m_btnDetailOutput, &QPushButton::clicked, this, [this] { OnDetailOutput(); });
  m_openCutList = [this](int kind, bool targetMode) {
    CDlgCutList screen(m_app, kind, targetMode, this);
    screen.exec();
  };
  m_openRawProcessed = [this](int kind) {
    CDlgRawProcessedList screen(m_app, kind, this);
    screen.exec();
  };
  m_openLabourRates = [this] {
    CDlgSetMultiple screen(m_app, this);
    screen.exec();
  };
  m_openMatrialName = [this] {
    CDlgSetMatrialName screen(m_app, this);
    screen.exec();
  };

  connect(m_kindGroup, &QButtonGroup::idClicked, this, [this] { OnKindChanged(); });
  connect(m_btnWeightDistribution, &QPushButton::clicked, this, [this] { OnWeightDistribution(); });
  connect(m_btnWeightBySize, &QPushButton::clicked, this, [this] { OnWeightBySize(); });
  connect(m_btnJointCounts, &QPushButton::clicked, this, [this] { OnJointCounts(); });
  connect(m_btnSpiralSpecial, &QPushButton::clicked, this, [this] { OnSpiralSpecial(); });
  connect(m_btnOptions, &QPushButton::clicked, this, [this] { OnOptions(); });
  connect(m_btnCutList, &QPushButton::clicked, this, [this] { OnCutList(); });
  connect(m_btnSizeDetails, &QPushButton::clicked, this, [this] { OnSizeDetails(); });
  connect(m_btnRawProcessed, &QPushButton::clicked, this, [this] { OnRawProcessed(); });
  connect(m_btnLabourRates, &QPushButton::clicked, this, [this] { OnLabourRates(); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] { reject(); });

  // F1 opens the grade-name dialog; F2 and F3 do nothing. Enter does nothing either (no
  // default button).
  ConsumeKeys({Qt::Key_F2, Qt::Key_F3});
  MapKey(Qt::Key_F1, [this] { OnMatrialName(); });
  MapKey(Qt::Key_Escape, [this] { reject(); });
}

int CDlgOutputMenu::WeightKind() const { return std::max(0, m_kindGroup->checkedId()); }

void CDlgOutputMenu::SetWeightKind(int kind) {
  if (kind < 0 || kind > 3) return;
  m_radioKind[kind]->setChecked(true);
  OnKindChanged();
}

QLabel* CDlgOutputMenu::Note(QPushButton* button) const {
  const auto found = m_notes.find(button);
  return found != m_notes.end() ? found->second.Label : nullptr;
}

void CDlgOutputMenu::OnKindChanged() {
  const bool stock = StockKindScreensEnabled(WeightKind());
  for (QPushButton* button : {m_btnCutList, m_btnSizeDetails, m_btnRawProcessed}) {
    button->setEnabled(stock && m_available.count(button) != 0);
    // A button greyed by the weight kind says which kinds open it, where its note stands and
    // when pointed at; the screen's own note comes back with a stock kind.
    if (m_available.count(button) == 0) continue;
    const CNote& note = m_notes.at(button);
    const QString text = stock ? note.Text : QString::fromUtf8(kMsgStockKindOnly);
    note.Label->setText(text);
    button->setToolTip(text);
  }
}

void CDlgOutputMenu::OnWeightDistribution() {
  rbui::Ui().Beep();
  if (m_openWeightDistribution) m_openWeightDistribution(WeightKind());
}

void CDlgOutputMenu::OnWeightBySize() {
  rbui::Ui().Beep();
  if (m_openWeightBySize) m_openWeightBySize(WeightKind());
}

void CDlgOutputMenu::OnJointCounts() {
  rbui::Ui().Beep();
  if (m_openJointCounts) m_openJointCounts(WeightKind());
}

void CDlgOutputMenu::OnSpiralSpecial() {
  rbui::Ui().Beep();
  if (m_openSpiralSpecial) m_openSpiralSpecial(WeightKind());
}

void CDlgOutputMenu::OnOptions() {
  rbui::Ui().Beep();
  if (m_openOptions) m_openOptions();
}

void CDlgOutputMenu::OnFabSummary() {
  rbui::Ui().Beep();
  if (m_openFabSummary) m_openFabSummary();
}

void CDlgOutputMenu::OnDetailOutput() {
  rbui::Ui().Beep();
  if (m_openDetailOutput) m_openDetailOutput();
}

void CDlgOutputMenu::OnCutList() {
  rbui::Ui().Beep();
  if (m_openCutList) m_openCutList(WeightKind(), false);
}

void CDlgOutputMenu::OnSizeDetails() {
  rbui::Ui().Beep();
  if (m_openCutList) m_openCutList(WeightKind(), true);
}

void CDlgOutputMenu::OnRawProcessed() {
  rbui::Ui().Beep();
  if (m_openRawProcessed) m_openRawProcessed(WeightKind());
}

void CDlgOutputMenu::OnLabourRates() {
  rbui::Ui().Beep();
  if (m_openLabourRates) m_openLabourRates();
}

void CDlgOutputMenu::OnMatrialName() {
  if (m_openMatrialName) m_openMatrialName();
}

void CDlgOutputMenu::reject() {
  if (rbui::Ui().MessageBox("中断しますか？", rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  rbui::Ui().Beep();
  QDialog::reject();
}
