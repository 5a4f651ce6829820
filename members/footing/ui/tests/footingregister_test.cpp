// The footing registration dialog on the offscreen platform over the footing fixture project:
// loading and stepping (the section always follows the registration), "登録" with its failure,
// the mark's lookup on leaving the field (a mark of other letter case is cleared), the range's
// check and the strip footing's outline, "計算" into the check list, "描画確認" with its flags,
// the keys, and a screenshot of the plan with its bars.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

#include "common/db/batchreport.h"
#include "common/db/takeoffsettings.h"
#include "common/db/testing/tablefault.h"
#include "common/platform/text.h"
#include "common/rebar/memberlines.h"
#include "common/ui/dlgprocdatacheck.h"
#include "common/ui/registrationsave.h"
#include "common/ui/tests/qtapp.h"
#include "members/common/memberreglist.h"
#include "members/common/testing/memberapptest.h"
#include "members/footing/footingbatch.h"
#include "members/footing/tests/footingproject.h"
#include "members/footing/ui/dlgfootingdrawcheck.h"
#include "members/footing/ui/dlgfootingregister.h"

namespace {
using namespace membertest;
using namespace footingtest;

class FootingRegisterTest : public CMemberAppTest {
 protected:
  void SetUp() override {
    rbuitest::App();
    WriteFootingProject(fx.ProjectFolder());
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = fx.ProjectFolder();
    app.LoadMastersAndSettings();
  }

  std::unique_ptr<CDlgFootingRegister> Open(std::int32_t number) {
    auto d = std::make_unique<CDlgFootingRegister>(app, number);
    d->SetKeyClock(clock.Fn());
    d->SetModalRunner([this](QDialog& dialog) {
      ++modals;
      if (auto* check = dynamic_cast<rbui::CDlgProcDataCheck*>(&dialog)) {
        listed = check->Lines().size();
        if (onCheck) onCheck(*check);
        return int(QDialog::Rejected);
      }
      if (auto* flags = dynamic_cast<CDlgFootingDrawCheck*>(&dialog)) {
        flagsShown = {flags->BaseBox()->isChecked(), flags->SkirtBox()->isChecked()};
        if (!answerFlags) return int(QDialog::Rejected);
        flags->BaseBox()->setChecked(answerFlags->first);
        flags->SkirtBox()->setChecked(answerFlags->second);
        flags->OnRegister();
        return flags->result();
      }
      return int(QDialog::Rejected);
    });
    return d;
  }
  static void Type(CDlgFootingRegister& d, int id, const char* text) {
    d.Edit(id)->setText(QString::fromUtf8(text));
  }
  static std::string Field(CDlgFootingRegister& d, int id) {
    return d.Edit(id)->text().toStdString();
  }
  static void Show(CDlgFootingRegister& d) {
    if (d.isVisible()) return;
    d.show();
    d.activateWindow();
    QApplication::processEvents();
  }
  // A key as the user presses it on the shown dialog, to the control with the focus.
  static void Press(CDlgFootingRegister& d, Qt::Key key) {
    Show(d);
    QWidget* target = d.focusWidget() ? d.focusWidget() : &d;
    QTest::keyClick(target, key);
  }
  // Types into a field the way the user does: the focus comes in, the text is typed and the
  // focus moves on to the next control.
  static void Enter(CDlgFootingRegister& d, int id, const char* text) {
    Show(d);
    d.Edit(id)->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    Type(d, id, text);
    d.Edit(2525)->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
  }
  static int EnabledBoxes(CDlgFootingRegister& d) {
    int n = 0;
    for (int k = 0; k < 8; ++k) n += d.Eccentric(k)->isEnabled();
    return n;
  }
  CSingleBaseRecord Stored(std::int32_t number) {
    CCtrlDBSingleBase rs;
    rs.m_strFolder = fx.ProjectFolder();
    CSingleBaseRecord r;
    EXPECT_TRUE(rs.LoadRecord(number, &r)) << number;
    return r;
  }

  CFootingApp app;
  rbuitest::CFakeClock clock;
  int modals = 0;
  size_t listed = 0;
  std::function<void(rbui::CDlgProcDataCheck&)> onCheck;
  std::pair<bool, bool> flagsShown;
  std::optional<std::pair<bool, bool>> answerFlags;
};

TEST_F(FootingRegisterTest, LoadingShowsTheRegistrationWithItsSection) {
  auto d = Open(1);
  const std::pair<int, const char*> fields[] = {{1000, "1"},     {1002, "2"}, {1001, "F1"},
                                                {1137, "2"},     {2525, "X1-Y1"},
                                                {2518, "四角形"}, {2533, "0"}};
  for (const auto& [id, text] : fields) EXPECT_EQ(Field(*d, id), text) << id;
  EXPECT_EQ(d->Section().Mark, "F1");
  // A rectangle has vertices a..d: four boxes in force, no range.
  EXPECT_EQ(EnabledBoxes(*d), 4);
  EXPECT_TRUE(d->Eccentric(3)->isEnabled());
  EXPECT_FALSE(d->Eccentric(4)->isEnabled());
  EXPECT_FALSE(d->Edit(2533)->isEnabled());
  for (int id : {3, 4, 2534, 2535}) EXPECT_FALSE(d->Button(id)->isEnabled()) << id;
}

// Stepping through the registrations shows each one's own section: one without a mark, or whose
// mark has no section, shows the reset section, never the previous registration's.
TEST_F(FootingRegisterTest, SteppingShowsEachRegistrationsOwnSection) {
  CSingleBaseRecord bare = Registration(4, "", 1);
  WriteRegistration(fx.ProjectFolder(), bare);
  auto d = Open(1);
  // 前へ at number 1 does nothing, not even a beep.
  const int beeps = ui.beeps;
  d->OnPrev();
  EXPECT_EQ(d->Number(), 1);
  EXPECT_EQ(ui.beeps, beeps);

  d->OnNext();  // 2: a mark without a section
  EXPECT_EQ(Field(*d, 1001), "F9");
  EXPECT_EQ(d->Section().Mark, "");
  EXPECT_EQ(Field(*d, 2518), "四角形");  // the reset section
  EXPECT_EQ(EnabledBoxes(*d), 0);
  d->OnNext();  // 3: strip of range 0
  EXPECT_EQ(Field(*d, 2518), "布基礎");
  EXPECT_TRUE(d->Edit(2533)->isEnabled());
  EXPECT_EQ(EnabledBoxes(*d), 0);
  EXPECT_EQ(d->Plan(0, 0, 300, 300).Items.size(), 3u);  // frame and centre lines only
  d->OnPrev();
  d->OnPrev();
  EXPECT_EQ(d->Section().Mark, "F1");
  d->OnNext();
  d->OnNext();
  d->OnNext();  // 4: no mark
  EXPECT_EQ(Field(*d, 1001), "");
  EXPECT_EQ(d->Section().Mark, "");
  EXPECT_EQ(EnabledBoxes(*d), 0);
  // Past the last registration: an empty one with multiple 1.
  d->OnNext();
  EXPECT_EQ(Field(*d, 1000), "5");
  EXPECT_EQ(Field(*d, 1137), "1");
  EXPECT_EQ(Field(*d, 1002), "0");
  EXPECT_EQ(Field(*d, 1001), "");
}

TEST_F(FootingRegisterTest, RegisterStoresTheRegistrationAndMovesOn) {
  auto d = Open(5);
  Show(*d);
  Type(*d, 1002, "3");
  Type(*d, 1001, "F1");
  Type(*d, 1137, "4");
  Type(*d, 2525, "X2-Y3");
  d->Eccentric(1)->setChecked(true);
  ui.QueueAnswer(rbui::Answer::No);
  d->OnRegister();
  EXPECT_EQ(d->Number(), 5);
  EXPECT_FALSE(d->Saved());

  ui.QueueAnswer(rbui::Answer::Yes);
  d->OnRegister();
  EXPECT_EQ(ui.messages.back().text, kMsgFootingRegisterAsk);
  EXPECT_EQ(ui.messages.back().caption, rbui::kCaptionConfirm);
  EXPECT_TRUE(d->Saved());
  EXPECT_EQ(Field(*d, 1000), "6");
  EXPECT_EQ(Field(*d, 1001), "");
  EXPECT_EQ(d->focusWidget(), d->Control(1002));
  const CSingleBaseRecord r = Stored(5);
  EXPECT_EQ(r.Floor, 3);
  EXPECT_EQ(r.Mark, "F1");
  EXPECT_EQ(r.Multiple, 4);
  EXPECT_EQ(r.BaseInfo, "X2-Y3");
  EXPECT_EQ(r.Anchor[1], 1);
  EXPECT_EQ(r.Anchor[0], 0);
  d->hide();
}

// A save that fails is told, and the registration stays on screen.
TEST_F(FootingRegisterTest, AFailedSaveIsToldAndKeepsTheRegistration) {
  auto d = Open(7);
  Type(*d, 1001, "F1");
  Project()->Exec("PRAGMA query_only = ON");
  ui.QueueAnswer(rbui::Answer::Yes);
  d->OnRegister();
  Project()->Exec("PRAGMA query_only = OFF");
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().text, kMsgFootingSaveFailed);
  EXPECT_EQ(ui.messages.back().caption, rbui::kCaptionError);
  EXPECT_FALSE(d->Saved());
  EXPECT_EQ(d->Number(), 7);
  EXPECT_EQ(Field(*d, 1001), "F1");
}

TEST_F(FootingRegisterTest, LeavingTheMarkLooksItsSectionUp) {
  CPartBaseRecord quoted = RectSection("F'1", 3);
  quoted.TypeIndex = 0;  // a triangle: three sides
  CFootingOutline o;
  const std::int32_t dims[8] = {1200, 900};
  BuildFootingOutline(0, dims, &o);
  o.ToRecord(&quoted);
  ASSERT_TRUE(SavePartBase(fx.ProjectFolder(), 3, &quoted));
  auto d = Open(6);
  Type(*d, 1002, "3");
  // Quotes are marks like any other letter.
  Enter(*d, 1001, "F'1");
  EXPECT_EQ(Field(*d, 1001), "F'1");
  EXPECT_EQ(d->Section().Mark, "F'1");
  EXPECT_EQ(Field(*d, 2518), "三角形");
  EXPECT_EQ(EnabledBoxes(*d), 3);
  // Other letter case: the filter finds the row, the exact comparison clears the mark.
  const int warnings = ui.warnings;
  Enter(*d, 1001, "f1");
  EXPECT_EQ(Field(*d, 1001), "");
  EXPECT_EQ(d->Registration().Mark, "");
  EXPECT_EQ(d->Section().Mark, "");
  EXPECT_EQ(EnabledBoxes(*d), 0);
  EXPECT_EQ(ui.warnings, warnings + 1);
  // A mark no section carries stays, with the reset section.
  Enter(*d, 1001, "F1' OR '1'='1");
  EXPECT_EQ(Field(*d, 1001), "F1' OR '1'='1");
  EXPECT_EQ(d->Section().Mark, "");
  d->hide();
}

// Sections ("[PartBase]") that cannot be read, when a registration is shown or its mark is left,
// are told naming the table, the file and why, never shown as a mark without a section in
// silence. A mark without a section says nothing, as above.
TEST_F(FootingRegisterTest, ASectionThatCannotBeReadIsTold) {
  const dbtest::CMadeDatabases kept({fx.ProjectDb()});
  for (const dbtest::CTableFaultCase& c : dbtest::kTableFaults) {
    SCOPED_TRACE(c.name);
    kept.Reset();  // each case starts from the same file
    auto d = Open(2);  // "F9", a mark without a section
    ui.messages.clear();
    {
      dbtest::CTableFault spoiled(c.fault, fx.ProjectDb(), "[PartBase]", "[TypeIndex]");
      Enter(*d, 1001, "F1");
      d->OnPrev();  // registration 1, "F1", with its section
    }
    EXPECT_EQ(d->Section().Mark, "");
    if (c.says == nullptr) {
      EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
      continue;
    }
    // The lock keeps registration 1 itself from being read: that is told as its own fault.
    ASSERT_EQ(ui.messages.size(), 2u);
    const std::size_t sections = c.fault == dbtest::ETableFault::Lock ? 1 : 2;
    for (std::size_t i = 0; i < sections; ++i) {
      const std::string& told = ui.messages[i].text;
      EXPECT_EQ(told.rfind(dbtest::UnreadableHead(kFootingSectionName, fx.ProjectDb()),
                           0),
                0u)
          << told;
      EXPECT_NE(told.find(c.says), std::string::npos) << told;
    }
    d->hide();
  }
}

TEST_F(FootingRegisterTest, TheRangeIsCheckedAndDrawsTheStrip) {
  auto d = Open(3);
  Show(*d);
  EXPECT_EQ(EnabledBoxes(*d), 0);
  const size_t shown = ui.messages.size();
  Enter(*d, 2533, "100000");
  ASSERT_EQ(ui.messages.size(), shown + 1);
  EXPECT_EQ(ui.messages.back().caption, rbui::kCaptionInputError);
  EXPECT_EQ(d->Registration().Length, 0);
  Enter(*d, 2533, "4000");
  EXPECT_EQ(d->Registration().Length, 4000);
  EXPECT_EQ(EnabledBoxes(*d), 4);
  EXPECT_EQ(d->Section().Points[5], 4000);  // the rectangle 600 x 4000
  d->hide();
}

TEST_F(FootingRegisterTest, CalculateListsTheLinesAndDrawCheckSetsTheFlags) {
  auto d = Open(1);
  d->OnCalc();
  EXPECT_EQ(modals, 1);
  EXPECT_EQ(listed, 8u);
  // With both flags off the plan shows only the outline, also after the calculation.
  const CFootingPlan plain = d->Plan(0, 0, 400, 300);
  EXPECT_EQ(plain.Items.size(), 7u);

  answerFlags = std::pair{true, false};
  d->OnDrawCheck();
  EXPECT_EQ(flagsShown, (std::pair{false, false}));
  EXPECT_TRUE(d->DrawBaseBars());
  EXPECT_FALSE(d->DrawSkirtBars());
  EXPECT_TRUE(app.m_FabLines.empty());  // calculated for the drawing only
  int base = 0;
  for (const CPlanPrimitive& p : d->Plan(0, 0, 400, 300).Items) base += p.Pen == kPlanBaseBarPen;
  EXPECT_GT(base, 0);
  // 中断 in the flag dialog keeps the flags.
  answerFlags.reset();
  d->OnDrawCheck();
  EXPECT_EQ(flagsShown, (std::pair{true, false}));
  EXPECT_TRUE(d->DrawBaseBars());
}

TEST_F(FootingRegisterTest, FunctionKeysActAtOnce) {
  auto d = Open(2);
  Press(*d, Qt::Key_F5);  // no guard: at once after opening
  EXPECT_EQ(d->Number(), 1);
  Press(*d, Qt::Key_F6);
  EXPECT_EQ(d->Number(), 2);
  Press(*d, Qt::Key_F7);  // registration 2's mark has no section: said, no check list
  EXPECT_EQ(modals, 0);
  EXPECT_EQ(ui.messages.back().text, kMsgCalcNoSection);
  Press(*d, Qt::Key_F3);
  EXPECT_EQ(modals, 1);
  ui.QueueAnswer(rbui::Answer::No);
  const size_t shown = ui.messages.size();
  Press(*d, Qt::Key_F12);
  ASSERT_EQ(ui.messages.size(), shown + 1);
  EXPECT_EQ(ui.messages.back().text, kMsgFootingRegisterAsk);
  d->hide();
}

TEST_F(FootingRegisterTest, KeypadTypesFootingMarkLetters) {
  auto d = Open(6);
  Show(*d);
  d->Edit(1001)->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(d->MarkKind(), kFootingMarkKind);
  QTest::keyClick(d->Edit(1001), Qt::Key_Slash, Qt::KeypadModifier);
  QTest::keyClick(d->Edit(1001), Qt::Key_1);
  QTest::keyClick(d->Edit(1001), Qt::Key_Minus, Qt::KeypadModifier);  // no letter for footings
  EXPECT_EQ(Field(*d, 1001), "F1-");
  d->hide();
}

// The dialog with its plan and both kinds of bars, kept in build/screenshots for a look by eye.
TEST_F(FootingRegisterTest, Screenshot) {
  auto d = Open(1);
  d->Eccentric(0)->setChecked(true);
  d->OnEccentricClicked();
  answerFlags = std::pair{true, true};
  d->OnDrawCheck();
  d->show();
  d->adjustSize();
  QApplication::processEvents();
  QImage image = d->grab().toImage();
  ASSERT_FALSE(image.isNull());
  const QRect area = d->Control(2427)->geometry();
  int red = 0, olive = 0;
  for (int y = area.top(); y < area.bottom(); ++y)
    for (int x = area.left(); x < area.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      red += c.red() == 255 && c.green() == 0 && c.blue() == 0;
      olive += c.red() == 128 && c.green() == 128 && c.blue() == 0;
    }
  EXPECT_GT(red, 50);
  EXPECT_GT(olive, 100);
  QDir().mkpath(RB_SCREENSHOT_DIR);
  EXPECT_TRUE(image.save(QStringLiteral(RB_SCREENSHOT_DIR "/footingregister.png")));
  d->hide();
}

// 計算 of a registration whose mark has no section says so, never showing an empty check list
// without a word.
TEST_F(FootingRegisterTest, CalculateWithoutASectionSaysSo) {
  auto d = Open(2);  // "F9": no section
  d->OnCalc();
  EXPECT_EQ(modals, 0);
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().text, kMsgCalcNoSection);
  EXPECT_EQ(ui.messages.back().caption, rbui::kCaptionError);
}

// The check list's 保存 of a member whose lines are stored: asked; Yes replaces exactly its
// lines, No adds them again; the same mark at another position keeps its lines.
TEST_F(FootingRegisterTest, SavingAgainAsksToReplaceTheMembersLines) {
  CSingleBaseRecord other = Registration(4, "F1", 2);
  other.BaseInfo = "X2-Y1";
  WriteRegistration(fx.ProjectFolder(), other);
  onCheck = [](rbui::CDlgProcDataCheck& check) { check.SaveToProcData(); };
  auto rows = [this] {
    return std::get<std::int64_t>(Project()->QueryValue("SELECT COUNT(*) FROM [ProcData]"));
  };
  auto replaceAsked = [this] {
    return std::count_if(ui.messages.begin(), ui.messages.end(), [](const auto& m) {
      return m.text == rbtext::Format(kMsgReplaceLinesAsk, 8);
    });
  };
  Open(4)->OnCalc();
  Open(1)->OnCalc();
  EXPECT_EQ(rows(), 16);
  EXPECT_EQ(replaceAsked(), 0) << "nothing of either was stored";

  const struct {
    rbui::Answer answer;
    std::int64_t rows;
  } cases[] = {{rbui::Answer::Yes, 16}, {rbui::Answer::No, 24}};
  for (const auto& c : cases) {
    ui.messages.clear();
    ui.QueueAnswer(c.answer);
    Open(1)->OnCalc();
    EXPECT_EQ(replaceAsked(), 1);
    EXPECT_EQ(rows(), c.rows);
  }
  // Registration 4's eight lines are still there.
  EXPECT_EQ(std::get<std::int64_t>(Project()->QueryValue(
                "SELECT COUNT(*) FROM [ProcData] WHERE [Group] = 'X2-Y1'")),
            8);
}

// Two windows of one program on one project both show new registration 4, each with its own
// group. B saves its lines from the check list and registers 4; A saves its lines from the check
// list (before or after B) and registers: B's registration and lines stay as they are, A is
// stored under 5 (the next number free), told, with its lines as its own; each registration's
// lines are its records'. A window that never registers leaves no record of its own behind once
// it shows another registration or closes: its lines stay, found by key.
TEST_F(FootingRegisterTest, TwoWindowsOnOneNewNumberOverwriteNothing) {
  onCheck = [](rbui::CDlgProcDataCheck& check) { check.SaveToProcData(); };
  const auto fill = [](CDlgFootingRegister& d, const char* group) {
    Type(d, 1002, "2");
    Type(d, 1001, "F1");
    Type(d, 2525, group);
  };
  const auto records = [this] {
    std::vector<std::pair<std::int32_t, bool>> named;  // member, tagged
    for (const CLineRecord& r : ReadMemberRecords(*Project(), EMemberProgram::Footing))
      named.emplace_back(r.Member, IsUnsavedIdentity(r.Identity));
    std::sort(named.begin(), named.end());
    return named;
  };
  const auto linesOf = [this](std::int32_t n, CDlgFootingRegister& d) {
    const CFoundLines found =
        FindMemberLines(*Project(), FootingLinesKeys(*Project(), d.Calc()), {n});
    std::set<std::string> groups;
    for (const CLineRecord& r : found.Records) {
      auto& st = Project()->Prepare(
          "SELECT DISTINCT [Group] FROM [ProcData] WHERE [RcdNo] BETWEEN ? AND ?");
      CStatementReset reset(st);
      st.BindInt(1, r.FirstRcdNo);
      st.BindInt(2, r.LastRcdNo);
      while (st.Step()) groups.insert(st.ColumnText(0));
    }
    return std::make_tuple(found.RecordedLines, static_cast<int>(found.RowIds.size()), groups);
  };
  for (const bool bFirst : {true, false}) {
    SCOPED_TRACE(bFirst ? "B registers before A's 保存" : "A's 保存 before B registers");
    Project()->Exec("DELETE FROM [SingleBase] WHERE [RcdNo] > 3");
    Project()->Exec("DELETE FROM [ProcData]");
    Project()->Exec("DELETE FROM [ProcDataOwner]");
    ui.messages.clear();
    auto a = Open(4);
    auto b = Open(4);
    fill(*a, "XA");
    fill(*b, "XB");
    const auto registerB = [&] {
      b->OnCalc();
      ui.QueueAnswer(rbui::Answer::Yes);
      b->OnRegister();
      ASSERT_TRUE(b->Saved());
    };
    if (bFirst) registerB();
    a->OnCalc();
    if (!bFirst) registerB();
    EXPECT_EQ(Stored(4).BaseInfo, "XB");
    ui.QueueAnswer(rbui::Answer::Yes);
    a->OnRegister();
    ASSERT_TRUE(a->Saved());
    EXPECT_EQ(ui.messages.back().text, rbtext::Format(rbui::kMsgNumberTakenMeanwhile, 4, 5));
    EXPECT_EQ(a->Number(), 6) << "moved on after the number given";
    EXPECT_EQ(Stored(4).BaseInfo, "XB") << "B's registration as it was";
    EXPECT_EQ(Stored(5).BaseInfo, "XA");
    EXPECT_EQ(records(), (std::vector<std::pair<std::int32_t, bool>>{{4, false}, {5, false}}));
    EXPECT_EQ(linesOf(4, *a), std::make_tuple(8, 0, std::set<std::string>{"XB"}));
    EXPECT_EQ(linesOf(5, *a), std::make_tuple(8, 0, std::set<std::string>{"XA"}));
  }
  // A window saving lines for a new registration it never registers.
  for (const bool closed : {true, false}) {
    SCOPED_TRACE(closed ? "the window closed" : "the window moved on");
    Project()->Exec("DELETE FROM [SingleBase] WHERE [RcdNo] > 3");
    Project()->Exec("DELETE FROM [ProcData]");
    Project()->Exec("DELETE FROM [ProcDataOwner]");
    auto a = Open(4);
    fill(*a, "XA");
    a->OnCalc();
    EXPECT_EQ(records(), (std::vector<std::pair<std::int32_t, bool>>{{4, true}}));
    if (closed)
      a.reset();
    else
      a->OnNext();
    EXPECT_TRUE(records().empty());
    CSingleBaseRecord later = Registration(7, "F1", 2);
    later.BaseInfo = "XA";
    WriteRegistration(fx.ProjectFolder(), later);
    auto d = Open(7);
    EXPECT_EQ(linesOf(7, *d), std::make_tuple(0, 8, std::set<std::string>{})) << "found by key";
  }
}

// Window A shows stored registration 4 (group XA); the list deletes 4; window B opens 4 as new,
// saves its lines from the check list and registers it (group XB). A's 登録 then writes nothing
// over B's registration: it says so and offers the next free number, under which A is stored on
// Yes; No writes nothing. Neither answer asks about B's lines as if A's key had changed, and
// B's registration keeps its eight lines. Registered the other way round (A before B), A is
// stored again under 4, which no registration held, and B under the next number, told.
TEST_F(FootingRegisterTest, AWindowSavesOnlyOverTheRegistrationItShowed) {
  onCheck = [](rbui::CDlgProcDataCheck& check) { check.SaveToProcData(); };
  const auto count = [this](const char* sql) {
    return std::get<std::int64_t>(Project()->QueryValue(sql));
  };
  const struct {
    const char* name;
    bool bFirst;           // B registers before A's 登録
    rbui::Answer offered;  // A's answer to the free number offered
    std::optional<std::int32_t> aAt;
    std::int32_t bAt;
    std::vector<std::string> told;  // after each window's "登録しますか？"
  } cases[] = {
      {"B first, A takes the number offered", true, rbui::Answer::Yes, 5, 4,
       {rbtext::Format(rbui::kMsgShownRowChangedAsk, 4, 5)}},
      {"B first, A declines", true, rbui::Answer::No, std::nullopt, 4,
       {rbtext::Format(rbui::kMsgShownRowChangedAsk, 4, 5)}},
      {"A first", false, rbui::Answer::Yes, 4, 5,
       {rbtext::Format(rbui::kMsgNumberTakenMeanwhile, 4, 5)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Project()->Exec("DELETE FROM [SingleBase] WHERE [RcdNo] > 3");
    Project()->Exec("DELETE FROM [ProcData]");
    Project()->Exec("DELETE FROM [ProcDataOwner]");
    CSingleBaseRecord shown = Registration(4, "F1", 2);
    shown.BaseInfo = "XA";
    WriteRegistration(fx.ProjectFolder(), shown);
    auto a = Open(4);
    DeleteMemberRegistrations(EMemberList::Footing, fx.ProjectFolder(), {4});
    auto b = Open(4);
    Type(*b, 1002, "2");
    Type(*b, 1001, "F1");
    Type(*b, 2525, "XB");
    b->OnCalc();
    ASSERT_EQ(count("SELECT COUNT(*) FROM [ProcData] WHERE [Group] = 'XB'"), 8);
    ui.messages.clear();
    const auto registerB = [&] {
      ui.QueueAnswer(rbui::Answer::Yes);
      b->OnRegister();
      ASSERT_TRUE(b->Saved());
    };
    if (c.bFirst) registerB();
    ui.QueueAnswer(rbui::Answer::Yes);
    ui.QueueAnswer(c.offered);
    a->OnRegister();
    if (!c.bFirst) registerB();
    std::vector<std::string> told;
    for (const auto& m : ui.messages)
      if (m.text != kMsgFootingRegisterAsk) told.push_back(m.text);
    EXPECT_EQ(told, c.told);
    EXPECT_EQ(a->Saved(), c.aAt.has_value());
    EXPECT_EQ(Stored(c.bAt).BaseInfo, "XB") << "B's registration as it was";
    if (c.aAt) {
      EXPECT_EQ(Stored(*c.aAt).BaseInfo, "XA");
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM [SingleBase] WHERE [RcdNo] > 3"), c.aAt ? 2 : 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM [ProcData] WHERE [Group] = 'XB'"), 8);
    const CFoundLines bLines =
        FindMemberLines(*Project(), FootingLinesKeys(*Project(), b->Calc()), {c.bAt});
    EXPECT_EQ(bLines.RecordedLines, 8) << "B's lines are its records'";
  }
}

}  // namespace
