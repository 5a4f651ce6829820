// The girder registration dialog, its span window and the extra-thickness dialogs, driven on the
// offscreen platform over a project built through the recordset classes: typed grid references
// and supports become span lengths and split sizes, "登録" writes the girder tables, "計算" lists
// the batch's lines for the run and "保存" appends them; a failed calculation offers nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "common/db/procdata.h"
#include "common/db/procdataowner.h"
#include "common/db/takeoffsettings.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "common/ui/dlgprocdatacheck.h"
#include "common/ui/settinglistctrl.h"
#include "common/ui/tests/qtapp.h"
#include "members/beam/girderbatch.h"
#include "common/db/testing/girderproject.h"
#include "members/beam/ui/dlggirderaddregister.h"
#include "common/ui/dlggirderaddsetting.h"
#include "members/beam/ui/dlggirderregister.h"
#include "common/db/testing/filledcolumns.h"

namespace {
using namespace girdertest;

// Ids of the first rows of the span window.
constexpr int kEndName[3] = {1008, 1015, 1018};
constexpr int kEndMark[3] = {1046, 1051, 1058};
constexpr int kGirderMark[2] = {1107, 1115};
constexpr int kLevel0 = 1109;
// A result no close gives: the dialog is still open while it is kept.
constexpr int kStillOpen = 42;

// Keeps a picture of a dialog beside the program folder, for a look at its layout.
void SaveScreenshot(QWidget& dialog, const char* name) {
  dialog.show();
  QApplication::processEvents();
  const char* programDir = std::getenv("RB_PROGRAM_DIR");
  const std::filesystem::path folder =
      std::filesystem::path(programDir ? programDir : ".").parent_path() / "artifacts";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(dialog.grab().save(QString::fromStdString((folder / name).string())));
  dialog.hide();
}

class GirderRegisterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rbuitest::App();
    WriteSettings(fx.ProjectFolder());
    WriteSection(fx.ProjectFolder(), 1, "G1", -1, 2, 400, 700, 4, 4, 25);
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = fx.ProjectFolder();
    app.LoadContext();
  }

  std::unique_ptr<CDlgGirderRegister> Open(std::int32_t number) {
    auto dialog = std::make_unique<CDlgGirderRegister>(app, number);
    dialog->SetKeyClock(clock.Fn());
    dialog->SetModalRunner([this](QDialog& d) { return Modal(d); });
    return dialog;
  }
  // Sub-dialogs: the check list saves when asked to, the others are answered by the test.
  int Modal(QDialog& d) {
    ++modals;
    if (auto* check = dynamic_cast<rbui::CDlgProcDataCheck*>(&d)) {
      shownLines = check->Lines();
      if (saveFromCheckList) {
        ui.QueueAnswer(rbui::Answer::Yes);
        check->OnSave();
      }
      return QDialog::Rejected;
    }
    return answerModal ? answerModal(d) : QDialog::Rejected;
  }
  static void Type(CDlgGirderRegister& d, int id, const char* text) {
    d.Edit(id)->setText(QString::fromUtf8(text));
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& m : ui.messages) texts.push_back(m.text);
    return texts;
  }
  // Every "[ProcData]" row in table order, without its number.
  std::vector<CProcDataRecord> Saved() {
    CCtrlDBProcData rs;
    rs.m_strFolder = fx.ProjectFolder();
    CRecordsetOpen<CCtrlDBProcData> open(rs);
    std::vector<CProcDataRecord> rows;
    for (; !rs.IsEOF(); rs.MoveNext()) {
      CProcDataRecord line;
      GetProcDataRow(rs, line);
      line.RcdNo = 0;
      rows.push_back(line);
    }
    return rows;
  }

  // Enters the two-span run X1..X3 with 600 mm columns and G1 girders.
  void EnterTwoSpans(CDlgGirderRegister& d) {
    Type(d, 1002, "2");
    Type(d, 1013, "2");
    d.OnSpanCountLeft();
    Type(d, kGirderMark[0], "G1");
    Type(d, kGirderMark[1], "G1");
    d.OnGirderLeft(0);
    d.OnGirderLeft(1);
    const char* names[3] = {"X1", "x2", "X3"};
    for (int e = 0; e < 3; ++e) {
      Type(d, kEndName[e], names[e]);
      d.OnSpanNameLeft(e);
      Type(d, kEndMark[e], "600");
      d.OnEndLeft(e);
    }
  }

  CProjectFixture fx;
  CCurrentDirectory cwd{fx.ProgramFolder()};
  rbui::CRecordingUi ui;
  rbui::CScopedUi scoped{ui};
  rbuitest::CFakeClock clock;
  CGirderApp app;
  int modals = 0;
  bool saveFromCheckList = false;
  CProcDataArray shownLines;
  std::function<int(QDialog&)> answerModal;
};

TEST_F(GirderRegisterTest, TwoSpanRunIsEnteredSavedCalculatedAndItsLinesAppended) {
  auto d = Open(1);
  EnterTwoSpans(*d);
  const CGirderRegistration& run = d->Run();
  EXPECT_EQ(run.Spans[0].SpanLength, 6000);
  EXPECT_EQ(run.Spans[1].SpanLength, 7000);
  EXPECT_EQ(d->Edit(1016)->text(), "X2");  // "x2" resolves like "X2"
  for (int e = 0; e < 3; ++e) {
    EXPECT_EQ(run.ColumnEnds[e].ChainSize, 600) << e;
    EXPECT_EQ(run.ColumnEnds[e].CposL, 300) << e;
    EXPECT_EQ(run.ColumnEnds[e].CposR, 300) << e;
  }
  EXPECT_EQ(run.Spans[0].GposL, 200);  // G1 is 400 wide, centred
  EXPECT_EQ(d->Edit(1048)->text(), "600");
  SaveScreenshot(*d, "dlggirderregister.png");

  ui.QueueAnswer(rbui::Answer::Yes);
  d->OnRegister();
  ASSERT_TRUE(d->Saved());
  EXPECT_EQ(d->Number(), 2);  // sequential entry: the next number, empty
  EXPECT_EQ(d->Edit(1000)->text(), "2");
  EXPECT_EQ(d->Run().Spans[0].GirderMark, "");

  CGirderRegistration stored;
  LoadRegistration(fx.ProjectFolder(), stored, 1);
  EXPECT_EQ(stored.Head.Floor, 2);
  EXPECT_EQ(stored.Head.Continuous, 2);
  EXPECT_EQ(stored.Head.StdMark, "G1");
  EXPECT_EQ(stored.Spans[1].SpanLength, 7000);
  EXPECT_EQ(stored.ColumnEnds[2].SpanName, "X3");
  EXPECT_EQ(stored.ColumnEnds[2].CposR, 300);

  // Back to run 1 and calculate it: the check list shows the lines and saves them.
  d->OnPrev();
  ASSERT_EQ(d->Number(), 1);
  saveFromCheckList = true;
  d->OnCalc();
  ASSERT_EQ(modals, 1);
  ASSERT_FALSE(shownLines.empty());
  const std::vector<CProcDataRecord> fromDialog = Saved();
  ASSERT_EQ(fromDialog.size(), shownLines.size());

  // The batch calculates the same run into the same lines, which replace those saved.
  CGirderBatchResult batch = RunGirderBatch(app, true);
  EXPECT_EQ(batch.Calculated, 1);
  EXPECT_EQ(Saved(), fromDialog);
}

// Run 1 is not registered, but a record left by the last version (its run deleted without it)
// names number 1 with three lines of G9. The new run's check list takes none of them: its 保存
// asks nothing about stored lines, its 登録 keeps the record that 保存 made as the run's, and the
// batch replaces the run's lines once and keeps G9's.
TEST_F(GirderRegisterTest, ANewRunTakesNoLineOfARecordNamingItsNumber) {
  auto db = CDbConnection::Get(fx.ProjectDb());
  for (std::int64_t n = 1; n <= 3; ++n)
    db->Exec("INSERT INTO [ProcData] (rowid, [RcdNo], [PartCode], [FloorIndex], [Group], [Mark], "
             "[PartName]) VALUES (?, ?, 1007, 2, 'X1', 'G9', '上筋')",
             {n, n});
  dbtest::FillEveryTableAsWritten(*db);
  db->Exec("INSERT INTO [ProcDataOwner] ([Program], [Member], [Owner], [FirstRcdNo], "
           "[LastRcdNo], [FirstRow], [LastRow]) VALUES (?, 1, 'X1', 1, 3, 1, 3)",
           {std::int64_t{static_cast<int>(EMemberProgram::Girder)}});
  dbtest::FillEveryTableAsWritten(*db);
  auto lines = [&](const char* mark) {
    return std::get<std::int64_t>(
        db->QueryValue("SELECT COUNT(*) FROM [ProcData] WHERE [Mark] = ?", {std::string(mark)}));
  };
  auto recordsOf1 = [&] {
    std::vector<int> named;
    for (const CLineRecord& r : ReadMemberRecords(*db, EMemberProgram::Girder))
      if (r.Member == 1) named.push_back(CountRecordedLines(*db, r));
    return named;
  };
  auto d = Open(1);
  EnterTwoSpans(*d);
  saveFromCheckList = true;
  d->OnCalc();
  saveFromCheckList = false;
  EXPECT_EQ(Texts(), std::vector<std::string>{rbui::kMsgSaveProcData});
  const std::int64_t run = lines("G1");
  ASSERT_GT(run, 0);
  EXPECT_EQ(run, static_cast<std::int64_t>(shownLines.size()));
  EXPECT_EQ(lines("G9"), 3);

  ui.QueueAnswer(rbui::Answer::Yes);
  d->OnRegister();
  ASSERT_TRUE(d->Saved());
  EXPECT_EQ(recordsOf1(), std::vector<int>{static_cast<int>(run)});

  EXPECT_EQ(RunGirderBatch(app, true).Calculated, 1);
  EXPECT_EQ(lines("G1"), run);
  EXPECT_EQ(lines("G9"), 3);
}

// 登録 of a run whose floor changed looks at the lines stored under its old key first; when
// they cannot be read it writes nothing and says why.
TEST_F(GirderRegisterTest, ARunIsNotRegisteredWhenItsStoredLinesCannotBeRead) {
  auto d = Open(1);
  EnterTwoSpans(*d);
  ui.QueueAnswer(rbui::Answer::Yes);
  d->OnRegister();
  ASSERT_TRUE(d->Saved());
  d->OnPrev();
  ASSERT_EQ(d->Number(), 1);
  CDbConnection::Get(fx.ProjectDb())->Exec("DROP TABLE [ProcData]");
  Type(*d, 1002, "3");
  ui.messages.clear();
  ui.QueueAnswer(rbui::Answer::Yes);
  d->OnRegister();
  ASSERT_EQ(Texts().size(), 2u);
  EXPECT_EQ(Texts()[1].rfind("保存されている計算結果（加工明細）を読めないため、登録しませんでした。", 0),
            0u)
      << Texts()[1];
  EXPECT_EQ(d->Number(), 1) << "the run stays on the screen";
  CGirderRegistration stored;
  LoadRegistration(fx.ProjectFolder(), stored, 1);
  EXPECT_EQ(stored.Head.Floor, 2);
}

TEST_F(GirderRegisterTest, FieldsReactWhenTheFocusLeavesThem) {
  auto d = Open(1);
  d->show();
  d->activateWindow();
  QApplication::processEvents();
  d->Edit(kEndMark[0])->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(d->MarkKind(), 1002);
  // The keypad "/" types "C" in a column mark.
  QTest::keyClick(d->Edit(kEndMark[0]), Qt::Key_Slash, Qt::KeypadModifier);
  EXPECT_EQ(d->Edit(kEndMark[0])->text(), "C");
  Type(*d, kEndMark[0], "601");
  d->Edit(kEndMark[1])->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(d->Run().ColumnEnds[0].ChainSize, 601);
  EXPECT_EQ(d->Run().ColumnEnds[0].CposL, 300);
  EXPECT_EQ(d->Run().ColumnEnds[0].CposR, 300);
  // Left placement with 200 on the left: the right part follows.
  qobject_cast<QRadioButton*>(d->Control(1054))->click();
  EXPECT_TRUE(d->Edit(1056)->isEnabled());
  EXPECT_FALSE(d->Edit(1057)->isEnabled());
  Type(*d, kEndMark[1], "600");
  Type(*d, 1056, "200");
  d->OnEndLeft(1);
  EXPECT_EQ(d->Run().ColumnEnds[1].CposR, 400);
  d->close();
}

// The floor's name follows what is typed in 登録階層 (it kept showing "2F" for floor 3).
TEST_F(GirderRegisterTest, TheFloorNameFollowsTheTypedFloor) {
  auto d = Open(1);
  const struct {
    const char* typed;
    std::string name;
  } cases[] = {
      {"3", app.m_FloorNames[3]},
      {"1", app.m_FloorNames[0]},  // floor 1 is named by the first entry
      {"", ""},
      {"x", ""},
      {"51", ""},
  };
  for (const auto& c : cases) {
    d->Edit(1002)->setText(QString::fromUtf8(c.typed));
    EXPECT_EQ(d->Edit(2530)->text().toStdString(), c.name) << c.typed;
  }
}

TEST_F(GirderRegisterTest, GridReferencesAndTheLoweredGirder) {
  auto d = Open(1);
  Type(*d, 1002, "2");
  Type(*d, 1013, "2");
  Type(*d, kEndName[0], "X1");
  d->OnSpanNameLeft(0);
  Type(*d, kEndName[1], "X60");  // past the last grid line: as typed, length 0
  d->OnSpanNameLeft(1);
  EXPECT_EQ(d->Edit(1016)->text(), "X60");
  EXPECT_EQ(d->Run().Spans[0].SpanLength, 0);
  Type(*d, kEndName[1], "X0");
  d->OnSpanNameLeft(1);
  EXPECT_EQ(d->Edit(1016)->text(), "X0");
  EXPECT_EQ(d->Run().Spans[0].SpanLength, 0);
  Type(*d, kEndName[1], "X3");
  d->OnSpanNameLeft(1);
  EXPECT_EQ(d->Run().Spans[0].SpanLength, 13000);

  for (int e = 0; e < 2; ++e) {
    Type(*d, kEndMark[e], "600");
    d->OnEndLeft(e);
  }
  Type(*d, kGirderMark[0], "G1");
  Type(*d, kLevel0, "-150");
  d->OnLevelLeft(0);
  const CGirderAddEntry& top = d->Run().Spans[0].Addition[0];
  EXPECT_EQ(top.Status[0], 1);
  EXPECT_EQ(top.Level[0], 150);
  EXPECT_EQ(top.Wide[0], 400);
  EXPECT_EQ(top.Length[0][0], 13000 - 600);
  Type(*d, kLevel0, "0");
  d->OnLevelLeft(0);
  EXPECT_EQ(d->Run().Spans[0].Addition[0].Status[0], 0);
  EXPECT_EQ(d->Run().Spans[0].Addition[0].Length[0][0], 0);

  // A range error stops the action before anything changes.
  Type(*d, 1002, "51");
  Type(*d, kLevel0, "-200");
  d->OnLevelLeft(0);
  EXPECT_EQ(d->Run().Spans[0].Addition[0].Status[0], 0);
  EXPECT_EQ(ui.messages.back().caption, rbui::kCaptionInputError);
}

TEST_F(GirderRegisterTest, SequentialEntryCommands) {
  auto d = Open(1);
  d->OnPrev();  // number 1: nothing, not even a beep
  EXPECT_EQ(ui.beeps, 0);
  EXPECT_EQ(d->Number(), 1);

  d->OnCopyLast();
  EXPECT_EQ(Texts().back(), kMsgNoLastRun);
  d->OnDeleteFront();
  EXPECT_EQ(Texts().back(), kMsgNoDeleteFront);

  EnterTwoSpans(*d);
  ui.QueueAnswer(rbui::Answer::Yes);
  d->OnRegister();
  ASSERT_EQ(d->Number(), 2);
  ui.QueueAnswer(rbui::Answer::Yes);
  d->OnCopyLast();
  EXPECT_EQ(d->Number(), 2);
  EXPECT_EQ(d->Run().Head.RcdNo, 2);
  EXPECT_EQ(d->Run().Spans[1].SpanLength, 7000);
  EXPECT_EQ(d->Edit(1115)->text(), "G1");

  // Front insert and delete work on the entries as shown; nothing is saved.
  ui.QueueAnswer(rbui::Answer::Yes);
  d->OnInsertFront();
  EXPECT_EQ(d->Run().Head.Continuous, 3);
  EXPECT_EQ(d->Run().Spans[0].GirderMark, "");
  EXPECT_EQ(d->Run().Spans[1].GirderMark, "G1");
  EXPECT_EQ(d->Run().ColumnEnds[1].SpanName, "X1");
  ui.QueueAnswer(rbui::Answer::Yes);
  d->OnDeleteFront();
  EXPECT_EQ(d->Run().Head.Continuous, 2);
  EXPECT_EQ(d->Run().ColumnEnds[0].SpanName, "X1");
  Type(*d, 1013, "50");
  d->OnInsertFront();
  EXPECT_EQ(Texts().back(), kMsgNoInsertFront);

  // "後へ" shows an empty next number; "中断" after changes leaves the tables as they were.
  d->OnNext();
  EXPECT_EQ(d->Number(), 3);
  EXPECT_EQ(d->Run().Spans[0].GirderMark, "");
  d->OnPrev();
  d->OnPrev();
  EXPECT_EQ(d->Number(), 1);
  Type(*d, 2525, "changed");
  d->setResult(kStillOpen);
  ui.QueueAnswer(rbui::Answer::No);
  d->reject();
  EXPECT_EQ(d->result(), kStillOpen);
  ui.QueueAnswer(rbui::Answer::Yes);
  d->reject();
  CGirderRegistration stored;
  LoadRegistration(fx.ProjectFolder(), stored, 1);
  EXPECT_EQ(stored.Head.GroupInfo, "");
  CGirderRegistration none;
  LoadRegistration(fx.ProjectFolder(), none, 2);
  EXPECT_EQ(none.Head.RcdNo, 0);
}

// A grid reference typed into a box past the span count went nowhere: the box stays closed
// until 連 is raised, and the window says so under the strip.
TEST_F(GirderRegisterTest, BoxesPastTheSpanCountOpenOnceTheCountIsRaisedAndTheWindowSaysSo) {
  auto d = Open(1);
  Type(*d, 1013, "1");
  d->OnSpanCountLeft();
  EXPECT_TRUE(d->Edit(kEndName[1])->isEnabled());
  EXPECT_FALSE(d->Edit(kEndName[2])->isEnabled());
  EXPECT_FALSE(d->Edit(kGirderMark[1])->isEnabled());
  auto* hint = d->findChild<QLabel*>(QStringLiteral("spanCountHint"));
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->text().toStdString(), kSpanCountHint);
  d->show();
  QApplication::processEvents();
  EXPECT_TRUE(hint->isVisible());
  d->hide();

  Type(*d, 1013, "2");
  d->OnSpanCountLeft();
  EXPECT_TRUE(d->Edit(kEndName[2])->isEnabled());
  EXPECT_TRUE(d->Edit(kGirderMark[1])->isEnabled());
}

TEST_F(GirderRegisterTest, ScrollingToTheRightEnd) {
  auto d = Open(1);
  Type(*d, 1013, "50");
  d->OnScroll(EScroll::RightEnd);
  EXPECT_EQ(d->TopRow(), 43);
  EXPECT_EQ(d->Edit(1172)->text(), "43");
  EXPECT_TRUE(d->Edit(1164 - 8)->isEnabled());  // span row 6 = span 49
  EXPECT_FALSE(d->Edit(1164)->isEnabled());     // span row 7 = span 50 does not exist
  EXPECT_EQ(d->Edit(1164)->text(), "");
  EXPECT_TRUE(d->Edit(1033)->isEnabled());      // end row 7 = column end 50
  EXPECT_FALSE(d->Edit(1036)->isEnabled());     // end row 8 does not exist
  Type(*d, 1033, "X9");
  Type(*d, 1036, "ignored");
  d->OnScroll(EScroll::LeftEnd);
  EXPECT_EQ(d->Run().ColumnEnds[50].SpanName, "X9");
  EXPECT_EQ(d->Edit(1008)->text(), "");
}

// A failed calculation says that it failed and, on its second line, why.
TEST_F(GirderRegisterTest, FailedCalculationOffersNoLinesAndSaysWhy) {
  struct Case {
    const char* name;
    std::function<void(CDlgGirderRegister&)> enter;
    std::string reason;
  };
  const std::string floor = app.m_FloorNames[2];
  const Case cases[] = {
      {"no section for the mark and floor",
       [](CDlgGirderRegister& d) {
         Type(d, kGirderMark[0], "G9");
         d.OnGirderLeft(0);
       },
       "符号 G9、階 " + floor + " の断面が登録されていません。"},
      {"no span",
       [](CDlgGirderRegister& d) {
         for (int g : kGirderMark) Type(d, g, "");
         d.OnGirderLeft(0);
         d.OnGirderLeft(1);
       },
       "計算するスパンがありません（符号とスパン長のあるスパンが登録されていません）。"},
      {"a span that is not a length (its ends in reverse)",
       [](CDlgGirderRegister& d) {
         const char* names[3] = {"X3", "x2", "X1"};
         for (int e = 0; e < 3; ++e) {
           Type(d, kEndName[e], names[e]);
           d.OnSpanNameLeft(e);
         }
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.messages.clear();
    auto d = Open(1);
    EnterTwoSpans(*d);
    c.enter(*d);
    app.m_FabLines.push_back(CProcDataRecord{});  // lines of an earlier calculation
    d->OnCalc();
    EXPECT_EQ(modals, 0);
    EXPECT_TRUE(app.m_FabLines.empty());
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.back().caption, rbui::kCaptionError);
    if (c.reason.empty())  // named by the run check, as the batch names it
      EXPECT_EQ(ui.messages.back().text.rfind("計算できませんでした。\nスパン 1: スパン長 ", 0),
                0u)
          << ui.messages.back().text;
    else
      EXPECT_EQ(ui.messages.back().text, std::string("計算できませんでした。\n") + c.reason);
    EXPECT_TRUE(Saved().empty());
  }
}

// The fields that only show a value (number, resolved span names, column sizes) looked
// editable and Enter stopped on them; they are shown read-only and Enter passes them by.
TEST_F(GirderRegisterTest, ReadOnlyFieldsAreSkippedByEnter) {
  auto d = Open(1);
  EnterTwoSpans(*d);
  d->show();
  d->activateWindow();
  QApplication::processEvents();
  constexpr int kResolved0 = 1009;
  constexpr int kSize0 = 1048;
  for (int id : {1000, kResolved0, kSize0}) {
    SCOPED_TRACE(id);
    ASSERT_NE(d->Edit(id), nullptr);
    EXPECT_TRUE(d->Edit(id)->isReadOnly());
    EXPECT_EQ(d->Edit(id)->focusPolicy(), Qt::NoFocus);
    EXPECT_NE(d->Edit(id)->palette().color(QPalette::Base),
              d->Edit(kEndName[0])->palette().color(QPalette::Base));
  }
  d->Edit(kEndName[0])->setFocus();
  clock.Advance(1000);
  QTest::keyClick(d->Edit(kEndName[0]), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), d->Edit(kEndMark[0]))
      << "Enter skips the resolved span name";
  clock.Advance(1000);
  QTest::keyClick(d->Edit(kEndMark[0]), Qt::Key_Return);
  EXPECT_NE(QApplication::focusWidget(), d->Edit(kSize0)) << "Enter skips the column size";
  d->close();
}

TEST_F(GirderRegisterTest, F7TwiceWithinTheGuardCalculatesOnce) {
  auto d = Open(1);
  EnterTwoSpans(*d);
  d->show();
  d->activateWindow();
  QApplication::processEvents();
  d->Edit(2525)->setFocus();
  clock.Advance(1000);
  QTest::keyClick(d->Edit(2525), Qt::Key_F7);
  clock.Advance(100);
  QTest::keyClick(d->Edit(2525), Qt::Key_F7);
  EXPECT_EQ(modals, 1);
  clock.Advance(200);
  QTest::keyClick(d->Edit(2525), Qt::Key_F7);
  EXPECT_EQ(modals, 2);
  d->close();
}

TEST_F(GirderRegisterTest, ProgramsStartedFromTheDialog) {
  auto d = Open(1);
  ui.QueueAnswer(rbui::Answer::Yes);
  d->OnDrawCheck();
  EXPECT_EQ(ui.messages.back().text, "プログラム [BarSheets.EXE] が見つかりません。");
  EXPECT_EQ(ui.messages.back().caption, rbui::kCaptionSystemError);
  // "描画確認" saved the run although the program was missing.
  CGirderRegistration stored;
  LoadRegistration(fx.ProjectFolder(), stored, 1);
  EXPECT_EQ(stored.Head.RcdNo, 1);

  // A section register that keeps running: the dialog ignores 登録, 中断 and 描画確認.
  const std::string program = fx.ProgramFolder() + "/" + kSectionProgram;
  { std::ofstream(program) << "#!/bin/sh\nexec sleep 30\n"; }
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  pid_t started = 0;
  d->SetProgramStarter([&](const std::string& folder, const std::string& file, int* error) {
    rbproc::ChildHandle child = rbproc::StartProgram(folder, file, {}, error);
    started = child.pid;
    return child;
  });
  d->OnSections();
  ASSERT_GT(started, 0);
  const size_t shown = ui.messages.size();
  d->setResult(kStillOpen);
  d->OnRegister();
  d->reject();
  d->OnDrawCheck();
  EXPECT_EQ(ui.messages.size(), shown);
  EXPECT_EQ(d->result(), kStillOpen);

  // Once it has ended the sections are read again and the dialog answers.
  CPartGirderRecord added;
  {
    InFolder<CCtrlDBPartGirder> rs(fx.ProjectFolder());
    CRecordsetOpen<CCtrlDBPartGirder> open(rs);
    CCtrlDBPartGirder::InitRecord(&added);
    added.RcdNo = 99;  // a number after every section of the fixture, as the section program gives
    added.Mark = "G5";
    added.Floor = -1;
    added.SizeX[0] = 450;
    rs.AddNew();
    rs.SetRecord(added);
    rs.Update();
  }
  ::kill(started, SIGTERM);
  ::usleep(200000);
  Type(*d, kGirderMark[0], "G5");
  d->OnGirderLeft(0);
  EXPECT_EQ(d->Run().Spans[0].GposL, 225);
  ui.QueueAnswer(rbui::Answer::Yes);
  d->reject();
  EXPECT_EQ(d->result(), QDialog::Rejected);
}

TEST_F(GirderRegisterTest, ExtraThicknessOfASpan) {
  auto d = Open(1);
  EnterTwoSpans(*d);
  int settingsOpened = 0;
  answerModal = [&](QDialog& dialog) {
    if (dynamic_cast<CDlgGirderAddSetting*>(&dialog)) {
      ++settingsOpened;
      return int(QDialog::Rejected);
    }
    auto* add = dynamic_cast<CDlgGirderAddRegister*>(&dialog);
    if (!add) return int(QDialog::Rejected);
    EXPECT_EQ(add->Field(1869)->text(), "G1");
    EXPECT_EQ(add->Field(2646)->text(), "400");
    EXPECT_EQ(add->Field(2647)->text(), "700");
    EXPECT_EQ(add->Field(2648)->text(), "5400");
    add->OnSettings();
    add->Check(1429)->setChecked(true);
    add->Field(1431)->setText("200");
    add->Field(1452)->setText("50");
    add->Field(1315)->setText("1500");
    add->Field(1333)->setText("900");
    ui.QueueAnswer(rbui::Answer::Yes);
    add->accept();
    return add->result();
  };
  CGirderRegistration before = d->Run();
  d->OnAddSetting(0);
  EXPECT_EQ(settingsOpened, 1);
  const CGirderAddEntry& top = d->Run().Spans[0].Addition[0];
  EXPECT_EQ(top.Status[1], 1);
  EXPECT_EQ(top.Wide[1], 200);
  EXPECT_EQ(top.Level[1], 50);
  EXPECT_EQ(top.Length[1][0], 1500);
  EXPECT_EQ(d->Run().Spans[0].Addition[2].Length[3][1], 900);
  EXPECT_EQ(d->Run().Spans[1].Addition[0], before.Spans[1].Addition[0]);
}

class GirderAddDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { rbuitest::App(); }
  CProjectFixture fx;
  rbui::CRecordingUi ui;
  rbui::CScopedUi scoped{ui};
};

TEST_F(GirderAddDialogTest, RegistrationKeepsUnshownSlotsAndAsksBeforeLeaving) {
  CGirderAddRegisterParams params;
  params.ProgramFolder = fx.ProgramFolder();
  params.Entries[0].Length[0][0] = 11;  // "全体" has no range field
  params.Entries[1].Length[1][1] = 22;  // nor the second range of "端部"
  CDlgGirderAddRegister zero(params);
  SaveScreenshot(zero, "dlggirderaddregister.png");
  EXPECT_FALSE(zero.Check(1428)->isChecked());
  EXPECT_EQ(zero.Field(1427)->text(), "0");
  ui.QueueAnswer(rbui::Answer::Yes);
  zero.accept();
  ASSERT_EQ(zero.result(), QDialog::Accepted);
  EXPECT_EQ(zero.Entries(), params.Entries);

  CDlgGirderAddRegister cancel(params);
  cancel.Field(1427)->setText("5");
  cancel.setResult(kStillOpen);
  ui.QueueAnswer(rbui::Answer::No);
  cancel.reject();
  EXPECT_EQ(cancel.result(), kStillOpen);
  EXPECT_EQ(cancel.Field(1427)->text(), "5");
  ui.QueueAnswer(rbui::Answer::Yes);
  cancel.reject();
  EXPECT_EQ(cancel.result(), QDialog::Rejected);

  // Fields must be numbers: the framework's message and no question.
  CDlgGirderAddRegister bad(params);
  bad.Field(1439)->setText("x");
  const size_t before = ui.messages.size();
  bad.accept();
  EXPECT_EQ(ui.messages.size(), before + 1);
  EXPECT_EQ(ui.messages.back().caption, rbui::kCaptionInputError);
}

// The pictures' font that cannot be read is told as the dialog opens; the dialog works on with
// its own font.
TEST_F(GirderAddDialogTest, APictureFontThatCannotBeReadIsToldAsItOpens) {
  CGirderAddRegisterParams params;
  params.ProgramFolder = fx.ProgramFolder();
  CDbConnection::Get(fx.ControlDb())->Exec("UPDATE [FontInfoA] SET [lfHeight] = x'01'");
  const size_t before = ui.messages.size();
  CDlgGirderAddRegister dialog(params);
  ASSERT_EQ(ui.messages.size(), before + 1);
  EXPECT_EQ(ui.messages.back().text.rfind(std::string(kSettingPrintFont) + "を読めません。", 0), 0u)
      << ui.messages.back().text;
  EXPECT_EQ(dialog.Field(1427)->text(), "0");
}

TEST_F(GirderAddDialogTest, SettingsShowDefaultsKeepTypedRulesAndSave) {
  CGirderAddRuleTable confirmed{};
  int confirmations = 0;
  CGirderAddSettingParams params;
  params.ProjectFolder = fx.ProjectFolder();
  params.Confirmed = [&](const CGirderAddRuleTable& rules) {
    confirmed = rules;
    ++confirmations;
  };
  CDlgGirderAddSetting d(params);
  SaveScreenshot(d, "dlggirderaddsetting.png");
  EXPECT_EQ(d.Field(1869)->text(), "16");
  EXPECT_TRUE(d.Field(1869)->isEnabled());
  EXPECT_EQ(d.Field(2624)->text(), "350");
  EXPECT_EQ(d.Field(2626)->text(), "350");
  EXPECT_EQ(d.Field(2625)->text(), "2");
  EXPECT_EQ(d.Field(2627)->text(), "3");
  EXPECT_FALSE(d.Field(2631)->isEnabled());
  EXPECT_EQ(d.Field(2631)->text(), "");
  EXPECT_FALSE(d.Field(2632)->isEnabled());
  EXPECT_EQ(d.Field(2635)->text(), "");
  EXPECT_EQ(d.Field(2636)->text(), "10");
  EXPECT_EQ(d.Field(2637)->text(), "1000");
  EXPECT_EQ(d.Field(2640)->text(), "35");
  EXPECT_EQ(d.Field(2641)->text(), "");
  EXPECT_TRUE(qobject_cast<QRadioButton*>(d.Control(2643))->isChecked());

  // "ピッチ指定" switches the count fields off and the pitch field on at once.
  qobject_cast<QRadioButton*>(d.Control(2623))->click();
  EXPECT_FALSE(d.Field(2625)->isEnabled());
  EXPECT_TRUE(d.Field(2628)->isEnabled());

  d.Field(2628)->setText("12abc");
  d.Field(2633)->setText("abc");
  d.Field(2634)->setText("-5");
  qobject_cast<QRadioButton*>(d.Control(1008))->click();  // to "下部"
  EXPECT_EQ(d.Field(2628)->text(), "");
  EXPECT_EQ(d.Rules()[0].PiecePitch, 12);
  EXPECT_EQ(d.Rules()[0].BellyLimit, 0);
  qobject_cast<QRadioButton*>(d.Control(1007))->click();  // back to "上部"
  EXPECT_EQ(d.Field(2628)->text(), "12");
  EXPECT_EQ(d.Field(2633)->text(), "");
  EXPECT_EQ(d.Field(2634)->text(), "");  // a negative number shows empty

  // A failed save is reported and the dialog stays open; nothing reaches the program's rules.
  auto db = CDbConnection::Get(fx.ProjectDb());
  db->Exec("CREATE TRIGGER stop BEFORE INSERT ON [MethodGirderAddition] "
           "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  ui.QueueAnswer(rbui::Answer::Yes);
  d.accept();
  EXPECT_NE(d.result(), QDialog::Accepted);
  EXPECT_EQ(ui.messages.back().caption, rbui::kCaptionError);
  EXPECT_EQ(confirmations, 0);
  db->Exec("DROP TRIGGER stop");

  ui.QueueAnswer(rbui::Answer::No);
  d.accept();
  EXPECT_NE(d.result(), QDialog::Accepted);
  ui.QueueAnswer(rbui::Answer::Yes);
  d.accept();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(confirmations, 1);
  EXPECT_EQ(confirmed[0].PiecePitch, 12);
  EXPECT_EQ(std::get<std::int64_t>(db->QueryValue("SELECT COUNT(*) FROM [MethodGirderAddition]")),
            12);
  EXPECT_EQ(std::get<std::int64_t>(db->QueryValue(
                "SELECT [PartIdx] FROM [MethodGirderAddition] ORDER BY rowid LIMIT 1 OFFSET 11")),
            11);
}

// Rules that cannot be read (a value not of its column's kind) are told when the dialog opens,
// naming the setting, the file and the damage; the defaults shown in their place are never
// saved over them: 登録 tells it again, asks nothing, and nothing reaches the program's rules.
TEST_F(GirderAddDialogTest, RulesThatCannotBeReadAreToldAndNeverSavedOver) {
  auto db = CDbConnection::Get(fx.ProjectDb());
  db->Exec("INSERT INTO [MethodGirderAddition] ([PartIdx], [MainSize]) VALUES (0, 19), (1, 'D19')");
  dbtest::FillEveryTableAsWritten(*db);
  int confirmations = 0;
  CGirderAddSettingParams params;
  params.ProjectFolder = fx.ProjectFolder();
  params.Confirmed = [&](const CGirderAddRuleTable&) { ++confirmations; };
  ui.messages.clear();
  CDlgGirderAddSetting d(params);
  ASSERT_EQ(ui.messages.size(), 1u);
  const std::string fault = ui.messages[0].text;
  EXPECT_EQ(fault.rfind(std::string(kSettingGirderAddRules) + "を読めません。\n" + fx.ProjectDb(), 0),
            0u)
      << fault;
  EXPECT_NE(fault.find("の列 [MainSize] の値が壊れています"), std::string::npos) << fault;
  EXPECT_EQ(ui.messages[0].caption, rbui::kCaptionError);
  EXPECT_EQ(d.Field(1869)->text(), "16") << "the defaults, not the row read before the damage";
  d.accept();
  EXPECT_NE(d.result(), QDialog::Accepted);
  ASSERT_EQ(ui.messages.size(), 2u) << "no 登録しますか？";
  EXPECT_EQ(ui.messages[1].text, fault);
  EXPECT_EQ(confirmations, 0);
  EXPECT_EQ(std::get<std::int64_t>(db->QueryValue("SELECT COUNT(*) FROM [MethodGirderAddition]")),
            2);
}

}  // namespace
