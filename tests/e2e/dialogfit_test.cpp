// Every dialog of Launchpad, ProjectPicker, BeamLayout, TallyRun (with TallyModes) and
// TallyPrint, and of the other programs with windows, opened as the program opens it on the
// offscreen platform: with a window frame around it, it fits a screen area of 1280 x 680 (a
// 1280 x 720 screen with a panel) without scrolling its fields inside where the screen has room,
// no column header of its lists is cut short, every list shows all its columns and scrolls down
// only, never across (none cuts its last columns, none opens a few hundred pixels wide), every
// number a field shows is shown whole (the windows whose fields have ranges are opened a second
// time with the widest value of each range: "00" never stands for 100) and every plan picture
// lies within its frame. Each dialog is kept as a PNG under build/screenshots/fit for a look by
// eye.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/db/ctrltables.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/girderproject.h"
#include "common/platform/uiservices.h"
#include "common/ui/dialogfit.h"
#include "common/ui/planview.h"
#include "common/ui/qtui.h"
#include "tests/e2e/dialogfit.h"

namespace {

// The screen area every dialog must fit with its frame.
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 680;
// A window frame as desktops draw it: borders left and right, the title bar and a border.
constexpr int kFrameWidth = 2 * 4;
constexpr int kFrameHeight = 30 + 2 * 4;

// Words in Latin letters a window may show: units, key names, file kinds and codes the users'
// documents and steel grades use, the suite's and its programs' names (the names of their
// files). Any other word is English or internal where the user reads Japanese.
const QSet<QString>& AllowedLatinWords() {
  static const QSet<QString> words = {
      // units
      "mm", "cm", "kg", "kN", "t",
      // keys and the button word Japanese windows use
      "ESC", "Esc", "F", "Ctrl", "Shift", "Alt", "Enter", "Tab", "Del", "DEL", "PgUp", "PgDn",
      "OK",
      // the section totals' unit label as the suite has always written it ("㎡(床壁) or mm(梁)")
      "or",
      // file kinds and formats
      "PDF", "DXF", "CAD", "CSV", "xlsx", "mdb", "MDB", "txt", "TXT", "EXE",
      // codes of bars, grades, shapes and marks
      "D", "SD", "SR", "SDR", "SRR", "U", "S", "P", "G", "C", "B", "W", "X", "Y", "Z", "No",
      "NO", "CB", "FG", "FB", "SB", "FC", "QVCONST", "CTRLMAIN", "QVTYPE",
      // the concrete's design strength (Fc21) the anchorage and lap tables are chosen by
      "Fc",
      // structure kinds (SRC造, WRC造), the roof floor (RF), the axes (XY), bar names the
      // users' drawings use (TOP筋, STP: stirrups, CS: a spacer), the shape types (TYPE-A), the
      // symbols of the span length and the anchorage (lo, dx2), a storage medium (MO)
      "SRC", "RC", "WRC", "RF", "PH", "XY", "TOP", "STP", "CS", "TYPE", "lo", "dx", "MO",
      // the suite's name and its programs' names
      "zizoz", "ZORVA", "Launchpad", "ProjectPicker", "BeamLayout", "ColumnLayout",
      "FootingLayout", "PierLayout", "PanelLayout", "DeckLayout", "TallyRun", "TallyModes",
      "TallyExport", "TallyPrint", "FabBook", "FabExchange", "Spacer", "ComputeRules",
      "BeamSpecs", "SiteProfile", "OverallSpecs", "ColumnSpecs", "FootingSpecs", "PanelSpecs",
      "DeckSpecs", "WeldSpliceAudit", "OverlengthAudit", "RunLogView", "LengthTotals",
      "ProjectShift", "ColumnSections", "PanelSections", "BeamSections", "FootingSections",
      "DeckSections", "BarSheets",
  };
  return words;
}

// The Latin words of a text that are not allowed; a file name or path ("QVCONST.MDB",
// "/home/a/b") counts as a file name.
QStringList EnglishWords(const QString& text) {
  static const QRegularExpression path(QStringLiteral(R"([\w.-]*[/\\][^\s]*|\b\w+\.\w+\b)"));
  static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
  QString rest = text;
  rest.replace(path, QStringLiteral(" "));
  QStringList found;
  for (auto it = word.globalMatch(rest); it.hasNext();) {
    const QString w = it.next().captured();
    if (!AllowedLatinWords().contains(w)) found << w;
  }
  return found;
}

// A database column named in a text shown to the user ("[MainPieceY]").
bool NamesColumn(const QString& text) {
  static const QRegularExpression column(QStringLiteral(R"(\[[A-Za-z][A-Za-z0-9]*\])"));
  return column.match(text).hasMatch();
}

}  // namespace

class DialogFitTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();
  void init();
  void launchpad();
  void projectPicker();
  void beamLayout();
  void tallyRun();
  void tallyPrint();
  void otherPrograms();
  void fabBookCommands();
  void footingSections();
  void deckSections();
  void panelSections();
  void footingSubDialogs();
  void columnBeamSections();
  void footingPierLayouts();
  void columnLayout();
  void methodSpecs();
  void wallSlabSheets();

 private:
  // Opens the dialog at its opening size and checks it; returns the failures as text.
  QStringList Check(const QString& name, QWidget& dialog);
  void CheckAll(const dialogfit::DialogList& dialogs);
  dialogfit::CheckDialogs Checker() {
    return [this](const dialogfit::DialogList& d) { CheckAll(d); };
  }

  std::unique_ptr<CProjectFixture> m_fx;
  std::unique_ptr<CCurrentDirectory> m_cwd;
  rbui::CRecordingUi m_ui;
  std::unique_ptr<rbui::CScopedUi> m_installed;
  QString m_shots;
};

void DialogFitTest::initTestCase() {
  m_fx = std::make_unique<CProjectFixture>();
  m_cwd = std::make_unique<CCurrentDirectory>(m_fx->ProgramFolder());
  m_installed = std::make_unique<rbui::CScopedUi>(m_ui);
  CCtrlDBWorkFolder work;
  work.m_strFolder = m_fx->ProgramFolder();
  QVERIFY(work.StoreFolder(m_fx->ProjectFolder()));
  girdertest::WriteGirderProject(m_fx->ProjectFolder());
  m_shots = QStringLiteral(RB_SCREENSHOT_DIR "/fit");
  QDir().mkpath(m_shots);
}

void DialogFitTest::init() {
  CCtrlDBWorkFolder work;
  work.m_strFolder = m_fx->ProgramFolder();
  QVERIFY(work.StoreFolder(m_fx->ProjectFolder()));
}

void DialogFitTest::cleanupTestCase() {
  m_installed.reset();
  m_cwd.reset();
  m_fx.reset();
}

QStringList DialogFitTest::Check(const QString& name, QWidget& dialog) {
  QStringList failures;
  dialog.show();
  QApplication::processEvents();
  const QSize size = dialog.frameGeometry().size().expandedTo(
      dialog.size() + QSize(kFrameWidth, kFrameHeight));
  if (size.width() > kScreenWidth || size.height() > kScreenHeight)
    failures << QStringLiteral("%1: %2 x %3 with its frame does not fit %4 x %5")
                    .arg(name)
                    .arg(size.width())
                    .arg(size.height())
                    .arg(kScreenWidth)
                    .arg(kScreenHeight);

  // The title is read whole: the window is at least as wide as its title and caption buttons.
  if (dialog.isWindow() && dialog.width() < rbui::TitleFitWidth(dialog))
    failures << QStringLiteral("%1: %2 px wide, its title \"%3\" needs %4")
                    .arg(name)
                    .arg(dialog.width())
                    .arg(dialog.windowTitle())
                    .arg(rbui::TitleFitWidth(dialog));

  // Column headers: each visible section is at least as wide as its text and the header's
  // own margins.
  for (QHeaderView* header : dialog.findChildren<QHeaderView*>()) {
    if (!header->isVisible() || header->orientation() != Qt::Horizontal || !header->model())
      continue;
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int s = 0; s < header->count(); ++s) {
      if (header->isSectionHidden(s) || header->sectionSize(s) == 0) continue;
      const QString text = header->model()->headerData(s, Qt::Horizontal).toString();
      int needed = 0;
      for (const QString& line : text.split('\n'))
        needed = std::max(needed, header->fontMetrics().horizontalAdvance(line));
      if (needed > 0 && needed + margin > header->sectionSize(s))
        failures << QStringLiteral("%1: header \"%2\" needs %3 px, has %4")
                        .arg(name, text)
                        .arg(needed + margin)
                        .arg(header->sectionSize(s));
    }
  }
  // Fields are not scrolled inside the dialog: the page of a dialog too large for the screen
  // scrolls only when its fields cannot be laid out within it.
  for (QScrollArea* page : dialog.findChildren<QScrollArea*>(QStringLiteral("scrolledPage"))) {
    for (QScrollBar* bar : {page->horizontalScrollBar(), page->verticalScrollBar()})
      if (bar->isVisible() && bar->maximum() > 0)
        failures << QStringLiteral("%1: its fields scroll %2 px inside the dialog")
                        .arg(name)
                        .arg(bar->maximum());
  }
  // A list shows all its columns: it may scroll down, never across, even in a window as wide as
  // the screen (the weight distribution cut 合計 off there, ColumnLayout's two lists scrolled).
  // The project list, the fabrication book and the member-kind choice, wider than the screen,
  // scroll across once the window is as wide as the screen allows.
  // TallyPrint's member-kind and floor choice has a column for every member kind of the master.
  static const QSet<QString> widerThanScreen = {QStringLiteral("projectselect"),
                                                QStringLiteral("fabbook"),
                                                QStringLiteral("selectpartex")};
  for (QTableView* view : dialog.findChildren<QTableView*>()) {
    if (!view->isVisible() || view->model() == nullptr) continue;
    const int hidden = view->horizontalHeader()->length() - view->viewport()->width();
    if (hidden > 0 &&
        (!widerThanScreen.contains(name) || dialog.width() < rbui::kMaxDialogWidth))
      failures << QStringLiteral("%1: %2 px of list %3's columns are out of view in a window "
                                 "%4 px wide")
                      .arg(name)
                      .arg(hidden)
                      .arg(view->objectName())
                      .arg(dialog.width());
  }
  // A plan picture lies within its frame: every line and shape inside the picture's area, and
  // the area inside the control.
  for (CPlanView* view : dialog.findChildren<CPlanView*>()) {
    if (!view->isVisible()) continue;
    const CPlanPicture picture = view->Picture();
    const QRect area(QPoint(picture.ClipLeft, picture.ClipTop),
                     QPoint(picture.ClipRight, picture.ClipBottom));
    if (!view->rect().adjusted(0, 0, 1, 1).contains(area))
      failures << QStringLiteral("%1: picture %2's area lies outside its control")
                      .arg(name, view->objectName());
    for (const CPlanPrimitive& item : picture.Items) {
      if (item.Shape == EPlanShape::Text) continue;
      if (!area.contains(QPoint(item.X1, item.Y1)) || !area.contains(QPoint(item.X2, item.Y2))) {
        failures << QStringLiteral("%1: picture %2 draws beyond its frame (%3,%4 - %5,%6)")
                        .arg(name, view->objectName())
                        .arg(item.X1)
                        .arg(item.Y1)
                        .arg(item.X2)
                        .arg(item.Y2);
        break;
      }
    }
  }
  // Number fields: the value a field shows fits inside it whole (a field too narrow scrolls
  // its text, so "1000" reads "000").
  static const QRegularExpression number(QStringLiteral("^[-+]?[0-9][0-9.,]*$"));
  for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
    if (!edit->isVisible() || !number.match(edit->text().trimmed()).hasMatch()) continue;
    if (qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) ||
        qobject_cast<QComboBox*>(edit->parentWidget()))
      continue;
    const int frame =
        edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit)
                         : 0;
    const QMargins margins = edit->textMargins();
    // The line edit keeps 2 px inside its frame on either side.
    const int room = edit->width() - 2 * frame - 2 * 2 - margins.left() - margins.right();
    const int needed = edit->fontMetrics().horizontalAdvance(edit->text());
    if (needed > room)
      failures << QStringLiteral("%1: field %2 shows \"%3\" in %4 px, needs %5")
                      .arg(name, edit->objectName(), edit->text())
                      .arg(room)
                      .arg(needed);
  }
  // Every text the window shows is in Japanese: titles, labels, buttons, group boxes, list
  // headers and the items of its lists and choices.
  QStringList texts{dialog.windowTitle()};
  for (QLabel* label : dialog.findChildren<QLabel*>()) texts << label->text();
  for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) texts << button->text();
  for (QGroupBox* box : dialog.findChildren<QGroupBox*>()) texts << box->title();
  for (QHeaderView* header : dialog.findChildren<QHeaderView*>()) {
    if (!header->model()) continue;
    for (int s = 0; s < header->count(); ++s)
      texts << header->model()->headerData(s, header->orientation()).toString();
  }
  for (QComboBox* combo : dialog.findChildren<QComboBox*>())
    for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
  for (const QString& text : texts) {
    const QStringList words = EnglishWords(text);
    if (!words.isEmpty())
      failures << QStringLiteral("%1: \"%2\" shows %3").arg(name, text, words.join(", "));
    if (NamesColumn(text))
      failures << QStringLiteral("%1: \"%2\" names a database column").arg(name, text);
  }
  dialog.grab().save(m_shots + "/" + name + ".png");
  dialog.hide();
  return failures;
}

void DialogFitTest::CheckAll(const dialogfit::DialogList& dialogs) {
  QStringList failures;
  for (const auto& [name, make] : dialogs) {
    const std::size_t shown = m_ui.messages.size();
    std::unique_ptr<QWidget> dialog = make();
    if (!dialog) {
      failures << name + ": not built";
      continue;
    }
    failures << Check(name, *dialog);
    // A message the window showed while it opened is in Japanese and names no column.
    for (std::size_t i = shown; i < m_ui.messages.size(); ++i) {
      const QString text = QString::fromStdString(m_ui.messages[i].text);
      const QString caption = QString::fromStdString(m_ui.messages[i].caption);
      for (const QString& t : {text, caption}) {
        const QStringList words = EnglishWords(t);
        if (!words.isEmpty())
          failures << QStringLiteral("%1: message \"%2\" shows %3").arg(name, t, words.join(", "));
        if (NamesColumn(t))
          failures << QStringLiteral("%1: message \"%2\" names a database column").arg(name, t);
      }
    }
  }
  QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
}

void DialogFitTest::launchpad() {
  dialogfit::LaunchpadDialogs(*m_fx, Checker());
}

void DialogFitTest::projectPicker() {
  dialogfit::ProjectPickerDialogs(*m_fx, Checker());
}

void DialogFitTest::beamLayout() {
  dialogfit::BeamLayoutDialogs(*m_fx, Checker());
}

void DialogFitTest::tallyRun() {
  QVERIFY(dialogfit::TallyRunDialogs(*m_fx, Checker()));
}

void DialogFitTest::tallyPrint() {
  QVERIFY(dialogfit::TallyPrintDialogs(*m_fx, Checker()));
}

void DialogFitTest::otherPrograms() {
  QVERIFY(dialogfit::OtherProgramsDialogs(*m_fx, Checker()));
}

void DialogFitTest::fabBookCommands() {
  QVERIFY(dialogfit::FabBookCommandDialogs(*m_fx, Checker()));
}

void DialogFitTest::footingSections() {
  dialogfit::FootingSectionsDialogs(*m_fx, Checker());
}

void DialogFitTest::deckSections() {
  dialogfit::DeckSectionsDialogs(*m_fx, Checker());
}

void DialogFitTest::panelSections() {
  QVERIFY(dialogfit::PanelSectionsDialogs(*m_fx, Checker()));
}

void DialogFitTest::footingSubDialogs() {
  dialogfit::FootingSubDialogs(*m_fx, Checker());
}

void DialogFitTest::columnBeamSections() {
  dialogfit::ColumnBeamSectionsDialogs(*m_fx, Checker());
}

void DialogFitTest::footingPierLayouts() {
  dialogfit::FootingPierLayoutDialogs(*m_fx, Checker());
}

void DialogFitTest::columnLayout() {
  dialogfit::ColumnLayoutDialogs(*m_fx, Checker());
}

void DialogFitTest::methodSpecs() {
  QVERIFY(dialogfit::MethodSpecsDialogs(*m_fx, Checker()));
}

void DialogFitTest::wallSlabSheets() {
  dialogfit::WallSlabSheetsDialogs(*m_fx, Checker());
}

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The programs' own start-up: font substitutions and Qt's Japanese texts.
  rbui::CQtUi ui;
  DialogFitTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "dialogfit_test.moc"
