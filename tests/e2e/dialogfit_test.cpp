// Every dialog of Launchpad, ProjectPicker, BeamLayout, TallyRun (with TallyModes) and
// TallyPrint, and of the other programs with windows, opened as the program opens it on the
// offscreen platform: with a window frame around it, it fits a screen area of 1280 x 680 (a
// 1280 x 720 screen with a panel), and no column header of its lists is cut short. Each dialog
// is kept as a PNG under build/screenshots/fit for a look by eye.
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>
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
#include "common/ui/qtui.h"
#include "tests/e2e/dialogfit.h"

namespace {

// The screen area every dialog must fit with its frame.
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 680;
// A window frame as desktops draw it: borders left and right, the title bar and a border.
constexpr int kFrameWidth = 2 * 4;
constexpr int kFrameHeight = 30 + 2 * 4;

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
  void footingSections();
  void deckSections();
  void panelSections();
  void footingSubDialogs();
  void columnBeamSections();
  void footingPierLayouts();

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
  dialog.grab().save(m_shots + "/" + name + ".png");
  dialog.hide();
  return failures;
}

void DialogFitTest::CheckAll(const dialogfit::DialogList& dialogs) {
  QStringList failures;
  for (const auto& [name, make] : dialogs) {
    std::unique_ptr<QWidget> dialog = make();
    if (!dialog) {
      failures << name + ": not built";
      continue;
    }
    failures << Check(name, *dialog);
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

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The programs' own start-up: font substitutions and Qt's Japanese texts.
  rbui::CQtUi ui;
  DialogFitTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "dialogfit_test.moc"
