// The exchange program's windows on a generated project with scripted answers: the main dialog
// with its site name and the send, the receive dialog, the content check with 検索設定, and the
// environment dialog's Enter filter. Edge cases shown: a failed send or receive is
// reported, leaves the databases as they were, and takes the progress popup and the wait cursor
// down; a ticked item the transfer database lacks is named and the project keeps its own; the
// content check of a missing transfer database is reported and the receive dialog stays.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>

#include "common/db/testing/triggerrefusal.h"
#include "common/db/database.h"
#include "common/db/projectheader.h"
#include "common/db/projectsettings.h"
#include "common/db/startcheck.h"
#include "common/db/takeoffsettings.h"
#include "common/db/testing/readonlyproject.h"
#include "common/platform/uiservices.h"
#include "common/ui/dlgsearchsetting.h"
#include "common/ui/tests/qtapp.h"
#include "fabbook/fabexchange.h"
#include "fabbook/fabexchangeapp.h"
#include "fabbook/tests/fabbookfixture.h"
#include "fabbook/ui/dlgfabexchange.h"
#include "fabbook/ui/dlgreceiveselect.h"
#include "common/db/testing/nofault.h"

namespace {

using fabtest::CFabFixture;
using fabtest::kBeam;
using fabtest::kFooting;
using rbfab::CDlgExchangeEnv;
using rbfab::CDlgFabExchange;
using rbfab::CDlgReceiveContents;
using rbfab::CDlgReceiveSelect;

constexpr char kSendQuestion[] =
    "確認:現在設定されている検索条件により加工明細データを抽出します！\n"
    "準備が出来ましたら　”はい(Y)”　を選択してください！";
constexpr char kReceiveQuestion[] =
    "確認:加工明細以外のデータは現在のデータに上書きされます。\n"
    "準備が出来ましたら　”はい(Y)”　を選択してください！";

class FabExchangeDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(app.StartUp(t.fx.ProgramFolder()), rbfabx::CFabExchangeApp::EStart::kReady);
  }

  std::string Project() const { return t.fx.ProjectFolder(); }
  std::string Transfer() const { return app.TransferFolder; }
  std::string TransferDb() const { return Transfer() + "/" + kProjectDbFile; }

  static CFabBookLine Numbered(int rcdNo, int part, int floor, const std::string& mark) {
    CFabBookLine l = CFabFixture::Line(part, floor, mark, 1000 + rcdNo);
    l.RcdNo = rcdNo;
    return l;
  }
  static void AddRowsTo(const std::string& folder, const std::vector<CFabBookLine>& lines) {
    CCtrlDBProcData rs;
    rs.m_strFolder = folder;
    rs.SetFilter("0");
    CRecordsetOpen<CCtrlDBProcData> open(rs);
    CTransaction tx(rs.Connection());
    for (const CFabBookLine& l : lines) {
      rs.AddNew();
      SetProcDataRow(rs, l);
      rs.Update();
    }
    tx.Commit();
  }
  static void StoreSite(const std::string& folder, const std::string& name) {
    CCtrlDBInfomation rs;
    rs.m_strFolder = folder;
    CInformationRecord r;
    r.ConstructionName = name;
    r.ConstructionNameSub = name + "棟";
    r.CustomerName = name + "建設";
    r.DesignName = name + "設計";
    r.AdditionalName = name + "積算";
    r.BuildName = name + "施工";
    r.ConstructionAddress = "住所";
    ASSERT_TRUE(rs.DeleteAll());
    ASSERT_TRUE(rs.StoreTexts(&r));
  }
  static std::vector<std::int32_t> Numbers(const std::string& folder) {
    CSearchCondition all;
    InitSearchCondition(&all);
    std::vector<std::int32_t> out;
    for (const CFabBookLine& l : rbfabx::CollectLines(folder, all, {})) out.push_back(l.RcdNo);
    return out;
  }
  static CSearchCondition StoredCondition(const std::string& folder) {
    CSearchCondition c;
    InitSearchCondition(&c);
    CCtrlDBSerachMode rs;
    rs.m_strFolder = folder;
    rs.LoadCondition(&c, {}, nullptr, dbtest::NoFault());
    return c;
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& m : ui.messages) out.push_back(m.caption + ":" + m.text);
    return out;
  }
  // The dialogs opened through the runner are answered in turn by `handlers`; each sees the
  // dialog it gets (checked by type) and returns its result.
  template <class T>
  void Then(std::function<int(T&)> handler) {
    handlers.push_back([handler](QDialog& d) {
      auto* typed = dynamic_cast<T*>(&d);
      if (typed == nullptr) {
        ADD_FAILURE() << "another dialog opened";
        return int(QDialog::Rejected);
      }
      return handler(*typed);
    });
  }
  rbfab::ExchangeModalRunner Runner() {
    return [this](QDialog& d) {
      ++opened;
      if (handlers.empty()) {
        ADD_FAILURE() << "an unexpected dialog opened";
        return int(QDialog::Rejected);
      }
      auto next = handlers.front();
      handlers.pop_front();
      return next(d);
    };
  }

  rbuitest::CAppReady ready;
  CFabFixture t;
  rbui::CRecordingUi ui;
  rbui::CScopedUi installed{ui};
  rbfabx::CFabExchangeApp app;
  std::deque<std::function<int(QDialog&)>> handlers;
  int opened = 0;
};

TEST_F(FabExchangeDialogsTest, MainDialogShowsTheSiteAndSendsBehindTheProgress) {
  StoreSite(Project(), "現場A");
  AddRowsTo(Project(), {Numbered(10, kFooting, 0, "F1"), Numbered(20, kBeam, 3, "G3"),
                        Numbered(30, kBeam, 1, "G1")});
  CSearchCondition stored;
  InitSearchCondition(&stored);
  stored.FloorEndIdx = 1;
  CCtrlDBSerachMode mode;
  mode.m_strFolder = Project();
  ASSERT_TRUE(mode.SaveCondition(&stored, app.Parts));

  CDlgFabExchange d(app);
  EXPECT_EQ(d.SiteName()->text().toStdString(), "現場A");
  EXPECT_EQ(d.SiteNameSub()->text().toStdString(), "現場A棟");

  // No: nothing happens.
  ui.QueueAnswer(rbui::Answer::No);
  d.OnCreateSendData();
  EXPECT_EQ(Texts(), std::vector<std::string>{kSendQuestion});
  EXPECT_TRUE(ui.progresses.empty());
  EXPECT_TRUE(Numbers(Transfer()).empty());

  ui.messages.clear();
  ui.events.clear();
  d.OnCreateSendData();
  EXPECT_EQ(Texts(),
            (std::vector<std::string>{
                kSendQuestion,
                "確認:[ 2 ]のデータを転送しました。\n検索の条件に合わず転送しなかった加工明細が 1 "
                "件あります。すべての加工明細を転送するには、加工帳の「検索 (F 3)」で条件を見直して"
                "ください。"}));
  EXPECT_EQ(Numbers(Transfer()), (std::vector<std::int32_t>{10, 30}));
  ASSERT_EQ(ui.progresses.size(), 1u);
  const auto& p = ui.progresses[0];
  EXPECT_EQ(p.titles, std::vector<std::string>{"転送データ作成"});
  EXPECT_EQ(p.captions, std::vector<std::string>{" 転送データ作成"});
  ASSERT_FALSE(p.messages.empty());
  EXPECT_EQ(p.messages.front(), "作成中．．．加工明細の取得中");
  EXPECT_TRUE(p.closed);
  EXPECT_EQ(ui.waitDepth, 0);
  // The popup is down before the closing beep and message.
  const auto close = std::find(ui.events.begin(), ui.events.end(), "progress:close");
  ASSERT_NE(close, ui.events.end());
  EXPECT_EQ(*(close + 1), "beep");
  // The program now holds the condition it sent (the project's), with the project's floors.
  EXPECT_EQ(app.Condition, stored);
  EXPECT_EQ(app.Floors.FloorName[1], "1F");
}

// A send with nothing to send (a registered 終了番号 999,999, every line numbered above it) says
// so with the lines the condition left out, and the transfer database keeps the lines of the
// send before.
// Site texts that cannot be read show empty, and both windows that show them say why as they
// open: the project's in the main dialog, the received and the project's in the receive dialog.
TEST_F(FabExchangeDialogsTest, SiteTextsThatCannotBeReadAreToldAsTheWindowsOpen) {
  StoreSite(Project(), "現場A");
  AddRowsTo(Project(), {Numbered(10, kFooting, 0, "F1")});
  ASSERT_TRUE(rbfabx::SendToTransfer(Project(), Transfer(), {}).Ok);
  CDbConnection::Get(t.fx.ProjectDb())
      ->Exec("UPDATE [Information] SET [ConstructionName] = x'01'");
  const std::string head = std::string("エラー:") + kSettingSiteTexts + "を読めません。\n";
  {
    CDlgFabExchange d(app);
    EXPECT_EQ(d.SiteName()->text().toStdString(), "");
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0].rfind(head + t.fx.ProjectDb(), 0), 0u) << Texts()[0];
  }
  ui.messages.clear();
  {
    CDlgReceiveSelect d(app);
    ASSERT_EQ(Texts().size(), 1u) << "the received texts were read";
    EXPECT_EQ(Texts()[0].rfind(head + t.fx.ProjectDb(), 0), 0u) << Texts()[0];
  }
}

TEST_F(FabExchangeDialogsTest, NothingToSendIsToldAndTheTransferKeepsItsLines) {
  AddRowsTo(Project(), {Numbered(1000001, kBeam, 1, "G1"), Numbered(1000002, kBeam, 2, "G2")});
  CDlgFabExchange d(app);
  d.OnCreateSendData();
  ASSERT_EQ(Numbers(Transfer()), (std::vector<std::int32_t>{1000001, 1000002}));
  CSearchCondition registered;
  InitSearchCondition(&registered);
  registered.EndRcdNo = 999999;
  CCtrlDBSerachMode mode;
  mode.m_strFolder = Project();
  ASSERT_TRUE(mode.SaveCondition(&registered, app.Parts));

  ui.messages.clear();
  d.OnCreateSendData();
  EXPECT_EQ(Texts(),
            (std::vector<std::string>{
                kSendQuestion,
                "確認:転送する加工明細がありません。転送用のデータは前のままです。\n検索の条件に"
                "合わず転送しなかった加工明細が 2 件あります。すべての加工明細を転送するには、"
                "加工帳の「検索 (F 3)」で条件を見直してください。"}));
  EXPECT_EQ(ui.messages.back().icon, rbui::Icon::Warning);
  EXPECT_EQ(Numbers(Transfer()), (std::vector<std::int32_t>{1000001, 1000002}));
  ASSERT_EQ(ui.progresses.size(), 2u);
  EXPECT_TRUE(ui.progresses[1].closed);
  EXPECT_EQ(ui.waitDepth, 0);
}

TEST_F(FabExchangeDialogsTest, AFailedSendIsReportedAndTheProgressComesDown) {
  AddRowsTo(Project(), {Numbered(1, kBeam, 0, "G1")});
  StoreSite(Transfer(), "前回");
  CDbConnection::Get(TransferDb())
      ->Exec("CREATE TRIGGER refuse BEFORE INSERT ON [ProcData] "
             "BEGIN SELECT RAISE(ABORT, 'write refused'); END");
  const CSearchCondition before = app.Condition;
  CDlgFabExchange d(app);
  d.OnCreateSendData();
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].caption, "エラー");
  EXPECT_NE(ui.messages[1].text.find(
                dbtest::TriggerRefusal(TransferDb(), "[ProcData]", "write refused")),
            std::string::npos)
      << ui.messages[1].text;
  ASSERT_EQ(ui.progresses.size(), 1u);
  EXPECT_TRUE(ui.progresses[0].closed);
  EXPECT_EQ(ui.waitDepth, 0);
  EXPECT_EQ(rbfabx::LoadSiteTexts(Transfer(), dbtest::NoFault()).ConstructionName, "前回");
  EXPECT_EQ(app.Condition, before);
}

TEST_F(FabExchangeDialogsTest, ReceiveDialogAppendsTheTickedItemsAndStaysOpen) {
  StoreSite(Project(), "現場B");
  StoreSite(Transfer(), "現場A");
  AddRowsTo(Project(), {Numbered(120, kFooting, 0, "P")});
  AddRowsTo(Transfer(), {Numbered(5, kBeam, 0, "G5"), Numbered(6, kBeam, 1, "G6"),
                         Numbered(9, kBeam, 2, "G9")});

  CDlgFabExchange main(app);
  main.SetModalRunner(Runner());
  Then<CDlgReceiveSelect>([&](CDlgReceiveSelect& r) {
    EXPECT_EQ(r.Field(1007)->text().toStdString(), "現場A");
    EXPECT_EQ(r.Field(1008)->text().toStdString(), "現場A棟");
    EXPECT_EQ(r.Field(1009)->text().toStdString(), "現場B");
    EXPECT_EQ(r.Field(1010)->text().toStdString(), "現場B棟");
    const rbfabx::CReceiveItems items = r.Items();
    EXPECT_FALSE(items.Information || items.Floors || items.Condition);
    EXPECT_TRUE(items.Lines);

    r.show();
    ui.QueueAnswer(rbui::Answer::No);
    r.OnReceive();
    EXPECT_EQ(Numbers(Project()), std::vector<std::int32_t>{120});
    EXPECT_TRUE(ui.progresses.empty());

    ui.messages.clear();
    r.OnReceive();
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{kReceiveQuestion, "確認:[ 3 ]のデータを転送しました。"}));
    EXPECT_EQ(Numbers(Project()), (std::vector<std::int32_t>{120, 121, 122, 123}));
    EXPECT_TRUE(r.isVisible()) << "the receive dialog stays open";
    EXPECT_EQ(rbfabx::LoadSiteTexts(Project(), dbtest::NoFault()).ConstructionName, "現場B")
        << "not ticked";
    EXPECT_EQ(ui.progresses.size(), 1u);
    const auto& p = ui.progresses[0];
    EXPECT_EQ(p.titles, std::vector<std::string>{"転送データ受信"});
    EXPECT_EQ(p.captions, std::vector<std::string>{" 転送データ受信"});
    EXPECT_NE(std::find(p.messages.begin(), p.messages.end(), "受信中．．．加工明細の転送[1](121)"),
              p.messages.end());
    EXPECT_TRUE(p.closed);

    // Nothing ticked: the question, the popup and the message with 0.
    r.Item(1006)->setChecked(false);
    ui.messages.clear();
    r.OnReceive();
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{kReceiveQuestion, "確認:[ 0 ]のデータを転送しました。"}));
    EXPECT_EQ(ui.progresses.size(), 2u);
    EXPECT_EQ(Numbers(Project()).size(), 4u);
    r.reject();
    return r.result();
  });
  main.OnReceive();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(ui.waitDepth, 0);
}

TEST_F(FabExchangeDialogsTest, ReceivedFloorsAndConditionBecomeTheProgramsAndMissingItemsAreNamed) {
  AddRowsTo(Transfer(), {Numbered(5, kBeam, 0, "G5"), Numbered(6, kBeam, 1, "G6"),
                         Numbered(9, kBeam, 2, "G9")});
  CSearchCondition sent;
  InitSearchCondition(&sent);
  sent.FloorStartIdx = 1;
  CCtrlDBSerachMode mode;
  mode.m_strFolder = Transfer();
  ASSERT_TRUE(mode.SaveCondition(&sent, app.Parts));
  CFloorTable transferFloors;
  transferFloors.Reset(kMaxFloors);
  for (int i = 0; i < kMaxFloors; ++i) transferFloors.FloorName[i] = "T" + std::to_string(i);
  ReplaceFloors(Transfer(), transferFloors);
  CDbConnection::Get(TransferDb())->Exec("DELETE FROM [Information]");
  StoreSite(Project(), "現場B");

  CDlgReceiveSelect r(app);
  for (int id : {1003, 1004, 1005}) r.Item(id)->setChecked(true);
  r.OnReceive();
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         kReceiveQuestion,
                         "確認:" + rbfabx::SkippedMessage({"現場情報"}),
                         // Left out by the received condition: its own advice.
                         "確認:[ 2 ]のデータを転送しました。\n" +
                             rbfabx::ReceiveLeftOutText(1, true)}));
  EXPECT_EQ(rbfabx::LoadSiteTexts(Project(), dbtest::NoFault()).ConstructionName, "現場B");
  EXPECT_EQ(Numbers(Project()), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(app.Condition, sent);
  EXPECT_EQ(app.Floors.FloorName[2], "T2");
  EXPECT_EQ(LoadFloorTable(Project(), dbtest::NoFault()).FloorName[2], "T2");
}

// A receive whose condition leaves every line of the transfer database out says that nothing
// was received and why, as a warning like the send's, and writes nothing, the ticked site texts
// included.
TEST_F(FabExchangeDialogsTest, AReceiveWhoseConditionLeavesEveryLineOutSaysNothingWasReceived) {
  StoreSite(Project(), "現場B");
  StoreSite(Transfer(), "現場A");
  AddRowsTo(Project(), {Numbered(120, kFooting, 0, "P")});
  AddRowsTo(Transfer(), {Numbered(5, kBeam, 0, "G5"), Numbered(6, kBeam, 1, "G6")});
  app.Condition.EndRcdNo = 4;
  CDlgReceiveSelect r(app);
  r.Item(1003)->setChecked(true);
  r.OnReceive();
  EXPECT_EQ(Texts(),
            (std::vector<std::string>{
                kReceiveQuestion,
                "確認:受信する加工明細がありません。現在のデータは前のままです。\n検索の条件に合わず"
                "受信しなかった加工明細が 2 件あります。すべての加工明細を受信するには、加工帳の"
                "「検索 (F 3)」で条件を見直してください。"}));
  EXPECT_EQ(ui.messages.back().icon, rbui::Icon::Warning);
  EXPECT_EQ(Numbers(Project()), std::vector<std::int32_t>{120});
  EXPECT_EQ(rbfabx::LoadSiteTexts(Project(), dbtest::NoFault()).ConstructionName, "現場B");
  ASSERT_EQ(ui.progresses.size(), 1u);
  EXPECT_TRUE(ui.progresses[0].closed);
  EXPECT_EQ(ui.waitDepth, 0);
}

// With 検索条件 ticked the transfer database's own condition replaces the project's: 内容確認 counts
// with it and tells what it leaves out with advice that can help (untick 検索条件, or send
// again), and 受信実行 says the same; F12, which the button's label shows, runs the receive.
TEST_F(FabExchangeDialogsTest, ATickedConditionIsTheOneCountedAndF12Receives) {
  StoreSite(Transfer(), "現場A");
  AddRowsTo(Project(), {Numbered(120, kFooting, 0, "P")});
  AddRowsTo(Transfer(), {Numbered(5, kBeam, 0, "G5"), Numbered(6, kBeam, 1, "G6")});
  CSearchCondition sent;
  InitSearchCondition(&sent);
  sent.EndRcdNo = 4;  // every transfer line left out; the program's condition takes them all
  {
    CCtrlDBSerachMode rs;
    rs.m_strFolder = Transfer();
    ASSERT_TRUE(rs.SaveCondition(&sent, {}));
  }
  const std::string advice = rbfabx::ReceiveLeftOutText(2, true);
  EXPECT_NE(advice.find("「検索条件」のチェックを外して"), std::string::npos) << advice;
  EXPECT_EQ(advice.find("加工帳"), std::string::npos) << advice;

  CDlgReceiveSelect r(app);
  r.SetModalRunner(Runner());
  r.Item(1005)->setChecked(true);
  Then<CDlgReceiveContents>([&](CDlgReceiveContents& c) {
    EXPECT_EQ(c.Field(1007)->text().toStdString(), "0");
    EXPECT_EQ(c.LeftOutNote()->Note().toStdString(), advice);
    return int(QDialog::Rejected);
  });
  r.OnContents();
  EXPECT_EQ(opened, 1);

  r.show();
  ui.messages.clear();
  ui.QueueAnswer(rbui::Answer::Yes);
  QTest::keyClick(&r, Qt::Key_F12);
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         kReceiveQuestion,
                         "確認:受信する加工明細がありません。現在のデータは前のままです。\n" +
                             advice}));
  EXPECT_EQ(Numbers(Project()), std::vector<std::int32_t>{120});
}

// 受信 into a project made read-only is refused before its question, naming the project's file,
// why and what to do; nothing is read into it.
TEST_F(FabExchangeDialogsTest, AReceiveIntoAReadOnlyProjectIsRefusedBeforeTheQuestion) {
  AddRowsTo(Transfer(), {Numbered(5, kBeam, 0, "G5")});
  for (const rbdbtest::CReadOnlyMode& mode : rbdbtest::kReadOnlyModes) {
    SCOPED_TRACE(mode.name);
    ui.messages.clear();
    rbdbtest::CReadOnlyProject readOnly(t.fx.ProjectDb(), mode);
    const std::string before = readOnly.Bytes();
    CDlgReceiveSelect r(app);
    r.OnReceive();
    EXPECT_EQ(Texts(), std::vector<std::string>{"エラー:" + readOnly.Refusal("受信")});
    EXPECT_TRUE(ui.progresses.empty());
    EXPECT_EQ(readOnly.Bytes(), before);
  }
}

TEST_F(FabExchangeDialogsTest, ContentCheckCountsWithTheProgramsConditionAndSearchSettingOnlyStores) {
  StoreSite(Transfer(), "現場A");
  AddRowsTo(Transfer(), {Numbered(5, kBeam, 0, "G5"), Numbered(6, kBeam, 1, "G6"),
                         Numbered(9, kBeam, 2, "G9")});
  app.Condition.FloorEndIdx = 1;
  const CSearchCondition held = app.Condition;

  CDlgReceiveSelect r(app);
  r.SetModalRunner(Runner());
  Then<CDlgReceiveContents>([&](CDlgReceiveContents& c) {
    const std::pair<int, const char*> shown[] = {
        {1002, "現場A"},     {1003, "現場A棟"},   {1004, ""},        {1005, ""},
        {1001, "現場A建設"}, {1006, "現場A設計"}, {1008, "現場A積算"}, {1010, "現場A施工"},
        {1007, "2"}};
    for (const auto& [id, text] : shown) EXPECT_EQ(c.Field(id)->text().toStdString(), text) << id;
    EXPECT_EQ(c.LeftOutNote()->Note().toStdString(), rbfabx::ReceiveLeftOutText(1));
    EXPECT_FALSE(c.LeftOutNote()->isHidden());

    // 検索設定: the shared dialog opens on the program's condition and stores a new one.
    Then<rbtakeoff::CDlgSearchSetting>([&](rbtakeoff::CDlgSearchSetting& s) {
      EXPECT_EQ(s.m_floorEnd->currentIndex(), 1);
      EXPECT_EQ(s.m_floorStart->count(), 51);
      EXPECT_EQ(s.m_floorStart->itemText(1).contains("1F"), true) << s.m_floorStart->itemText(1).toStdString();
      s.m_floorEnd->setCurrentIndex(2);
      s.m_register->click();
      return s.result();
    });
    c.SearchButton()->click();
    EXPECT_EQ(StoredCondition(Project()).FloorEndIdx, 2);
    EXPECT_EQ(app.Condition, held) << "the running program keeps its condition";
    EXPECT_EQ(c.Field(1007)->text().toStdString(), "2") << "the count is not redone";
    return int(QDialog::Rejected);
  });
  r.OnContents();
  EXPECT_EQ(opened, 2);
  ASSERT_EQ(ui.progresses.size(), 1u);
  EXPECT_EQ(ui.progresses[0].titles, std::vector<std::string>{"受信データ確認"});
  EXPECT_EQ(ui.progresses[0].messages, std::vector<std::string>{"確認中．．．受信データ確認"});
  EXPECT_TRUE(ui.progresses[0].closed);

  // A later receive of the same run selects with the condition held.
  ui.messages.clear();
  r.OnReceive();
  EXPECT_EQ(Numbers(Project()), (std::vector<std::int32_t>{1, 2}));

  // The transfer database gone: reported, the content check does not open.
  CDbConnection::ReleaseAll();
  std::filesystem::remove(TransferDb());
  ui.messages.clear();
  r.OnContents();
  EXPECT_EQ(opened, 2);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, "エラー");
  EXPECT_EQ(ui.waitDepth, 0);
  EXPECT_TRUE(ui.progresses.back().closed);
}

TEST_F(FabExchangeDialogsTest, AFailedReceiveIsReportedAndLeavesTheProject) {
  StoreSite(Project(), "現場B");
  StoreSite(Transfer(), "現場A");
  AddRowsTo(Transfer(), {Numbered(5, kBeam, 0, "G5")});
  CDbConnection::Get(t.fx.ProjectDb())
      ->Exec("CREATE TRIGGER refuse BEFORE INSERT ON [ProcData] "
             "BEGIN SELECT RAISE(ABORT, 'write refused'); END");
  CDlgReceiveSelect r(app);
  r.Item(1003)->setChecked(true);
  r.OnReceive();
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].caption, "エラー");
  EXPECT_NE(ui.messages[1].text.find(
                dbtest::TriggerRefusal(t.fx.ProjectDb(), "[ProcData]", "write refused")),
            std::string::npos)
      << ui.messages[1].text;
  EXPECT_EQ(rbfabx::LoadSiteTexts(Project(), dbtest::NoFault()).ConstructionName, "現場B");
  EXPECT_TRUE(Numbers(Project()).empty());
  EXPECT_TRUE(ui.progresses.back().closed);
  EXPECT_EQ(ui.waitDepth, 0);
}

TEST_F(FabExchangeDialogsTest, EnvironmentShowsTheFolderAndMovesTheFocusOncePer150ms) {
  rbuitest::CFakeClock clock;
  CDlgFabExchange main(app);
  main.SetModalRunner(Runner());
  Then<CDlgExchangeEnv>([&](CDlgExchangeEnv& e) {
    EXPECT_EQ(e.FolderField()->text().toStdString(), t.fx.ProgramFolder() + "/SENDTO");
    e.SetKeyClock(clock.Fn());
    e.show();
    e.activateWindow();
    e.FolderField()->setFocus();
    QApplication::processEvents();
    clock.Advance(200);
    QTest::keyClick(e.FolderField(), Qt::Key_F1);  // swallowed
    EXPECT_TRUE(e.isVisible());
    QTest::keyClick(e.FolderField(), Qt::Key_Return);
    EXPECT_EQ(e.focusWidget(), e.CancelButton()) << "the first Enter moves on";
    // Back on the field (a click), another Enter 100 ms after the first is dropped...
    e.FolderField()->setFocus();
    clock.Advance(100);
    QTest::keyClick(e.FolderField(), Qt::Key_Return);
    EXPECT_EQ(e.focusWidget(), e.FolderField()) << "a repeat within 150 ms";
    // ...and one more than 150 ms after it moves on again.
    clock.Advance(60);
    QTest::keyClick(e.FolderField(), Qt::Key_Return);
    EXPECT_EQ(e.focusWidget(), e.CancelButton());
    // On 中断 Enter presses it: a beep, closed.
    const int beeps = ui.beeps;
    QTest::keyClick(e.CancelButton(), Qt::Key_Return);
    EXPECT_FALSE(e.isVisible());
    EXPECT_EQ(ui.beeps, beeps + 1);
    return e.result();
  });
  main.OnEnvironment();
  EXPECT_EQ(opened, 1);
}

}  // namespace
