// The send and receive through the transfer database. Edge cases shown: each send and
// each receive is one transaction (a failure leaves the database as it was); a missing transfer
// database or a ticked item it lacks is reported before anything is written and the project
// keeps its data; old transfer lines that cannot be deleted fail the send; the receive numbers
// after the project's highest record number read inside its write transaction.
#include "fabbook/fabexchange.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/db/testing/triggerrefusal.h"
#include "common/db/procdata.h"
#include "common/db/database.h"
#include "common/db/dbfault.h"
#include "common/db/procdata.h"
#include "common/db/projectheader.h"
#include "common/db/projectsettings.h"
#include "common/db/schema.h"
#include "common/db/startcheck.h"
#include "common/db/testing/olderkinds.h"
#include "fabbook/tests/fabbookfixture.h"
#include "common/db/testing/nofault.h"
#include "common/db/testing/filledcolumns.h"

namespace {

using fabtest::CFabFixture;
using fabtest::kBeam;
using fabtest::kColumn;
using fabtest::kFooting;

class FabExchangeTest : public ::testing::Test {
 protected:
  std::string Program() { return f.fx.ProgramFolder(); }
  std::string Project() { return f.fx.ProjectFolder(); }
  std::string Transfer() { return rbfabx::TransferFolder(Program()); }

  static CFabBookLine Numbered(int rcdNo, int part, int floor, const std::string& mark) {
    CFabBookLine l = CFabFixture::Line(part, floor, mark, 1000 + rcdNo);
    l.RcdNo = rcdNo;
    l.MatrialTypeIndex = 1;
    l.StandardLengthCode = 3;
    l.PartLength[7] = rcdNo;
    l.WeldCount = 2;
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

  static void StoreCondition(const std::string& folder, const CSearchCondition& c) {
    CCtrlDBSerachMode rs;
    rs.m_strFolder = folder;
    ASSERT_TRUE(rs.SaveCondition(&c, {}));
  }

  static void StoreSite(const std::string& folder, const std::string& name) {
    CCtrlDBInfomation rs;
    rs.m_strFolder = folder;
    CInformationRecord r;
    r.ConstructionName = name;
    r.ConstructionNameSub = name + "棟";
    r.CustomerName = "建設";
    ASSERT_TRUE(rs.DeleteAll());
    ASSERT_TRUE(rs.StoreTexts(&r));
  }

  static CInformationRecord Site(const std::string& folder) {
    CCtrlDBInfomation rs;
    rs.m_strFolder = folder;
    CInformationRecord r;
    rs.LoadTexts(&r, dbtest::NoFault());
    return r;
  }

  // Every row of the tables the exchange writes, as text, in table order.
  static std::string Dump(const std::string& folder) {
    auto conn = CDbConnection::Get(folder + "/" + kProjectDbFile);
    std::string out;
    for (const char* table : {"Information", "FloorInfo", "SearchMode", "ProcData"}) {
      out += std::string(table) + ":";
      CStatement& st = conn->Prepare(std::string("SELECT * FROM [") + table + "] ORDER BY rowid");
      while (st.Step()) {
        for (int c = 0; c < st.ColumnCount(); ++c) out += st.ColumnText(c) + ",";
        out += ";";
      }
      st.Reset();
    }
    return out;
  }

  static std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  static std::vector<std::int32_t> Numbers(const std::string& folder) {
    std::vector<std::int32_t> out;
    CSearchCondition all;
    InitSearchCondition(&all);
    for (const CFabBookLine& l : rbfabx::CollectLines(folder, all, {})) out.push_back(l.RcdNo);
    return out;
  }

  CFloorTable floors;
  CSearchCondition condition;
  CFabFixture f;
  void SetUp() override { InitSearchCondition(&condition); }
};

// The condition sent names its member kinds by their codes beside their positions, so a receive
// after the master gained 廊下 and ベランダ takes the kind it was sent with (桁梁), not 廊下, which
// took its position; a transfer file whose condition an older program sent by positions alone
// is read on the lines it holds (those it was sent with), and the project's log says so.
TEST_F(FabExchangeTest, TheSentConditionNamesItsKindsWhateverTheMasterGains) {
  constexpr int kGirderOnWalls = 1607, kCorridor = 1302;
  dbtest::MakeOlderMaster(f.fx.ControlDb());
  const std::vector<CPartInfoEntry> older = dbtest::LoadedMaster(Program());
  AddRowsTo(Project(), {Numbered(10, kGirderOnWalls, 1, "G1"), Numbered(20, kCorridor, 1, "S1"),
                        Numbered(30, kBeam, 1, "G2")});
  CSearchCondition c;
  InitSearchCondition(&c);
  c.PartCode[0] = kGirderOnWalls;
  {
    CCtrlDBSerachMode rs;
    rs.m_strFolder = Project();
    ASSERT_TRUE(rs.SaveCondition(&c, older));
  }
  rbfabx::CExchangeResult r =
      rbfabx::SendToTransfer(Project(), Transfer(), CSearchScope{kMaxFloors, &older});
  ASSERT_TRUE(r.Ok) << r.Error;
  EXPECT_EQ(Numbers(Transfer()), std::vector<std::int32_t>{10});
  ASSERT_TRUE(UpdateMemberKindMaster(Program()));
  const std::vector<CPartInfoEntry> grown = dbtest::LoadedMaster(Program());

  for (const bool olderProgram : {false, true}) {
    SCOPED_TRACE(olderProgram ? "sent by positions alone" : "sent with codes");
    if (olderProgram) dbtest::ForgetKindCodes(rbfabx::TransferDatabasePath(Transfer()));
    auto project = CDbConnection::Get(f.fx.ProjectDb());
    project->Exec("DELETE FROM [LogData]");
    rbfabx::CReceiveItems items;
    items.Condition = true;
    CSearchCondition received = condition;
    r = rbfabx::ReceiveFromTransfer(Project(), Transfer(), items, floors, received,
                                    CSearchScope{kMaxFloors, &grown});
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(r.Lines, 1);
    EXPECT_EQ(received, c);
    CSearchCondition stored;
    CCtrlDBSerachMode rs;
    rs.m_strFolder = Project();
    ASSERT_TRUE(rs.LoadCondition(&stored, grown, nullptr, dbtest::NoFault()));
    EXPECT_EQ(stored, c);
    EXPECT_EQ(std::get<std::int64_t>(project->QueryValue(
                  "SELECT COUNT(*) FROM [LogData] WHERE [PartIndex] = 1607 AND [Document] LIKE "
                  "'%部位マスタに廊下・ベランダが加わる前の番号として読み替えました%'")),
              olderProgram ? 1 : 0);
  }
}

TEST_F(FabExchangeTest, SendCopiesTheMatchingLinesWithTheirNumbersAndIsRepeatable) {
  AddRowsTo(Project(), {Numbered(10, kFooting, 0, "F1"), Numbered(20, kColumn, 3, "C1"),
                        Numbered(30, kBeam, 1, "G1")});
  CSearchCondition c;
  InitSearchCondition(&c);
  c.FloorEndIdx = 1;
  StoreCondition(Project(), c);
  StoreSite(Project(), "現場A");

  rbfabx::CExchangeResult r = rbfabx::SendToTransfer(Project(), Transfer(), {});
  ASSERT_TRUE(r.Ok) << r.Error;
  EXPECT_EQ(r.Lines, 2);
  EXPECT_EQ(rbfabx::DoneMessage(r.Lines), "[ 2 ]のデータを転送しました。");
  EXPECT_EQ(Numbers(Transfer()), (std::vector<std::int32_t>{10, 30}));
  EXPECT_EQ(Site(Transfer()).ConstructionName, "現場A");
  CSearchCondition sent;
  CCtrlDBSerachMode mode;
  mode.m_strFolder = Transfer();
  ASSERT_TRUE(mode.LoadCondition(&sent, {}, nullptr, dbtest::NoFault()));
  EXPECT_EQ(sent, c);
  // The running program takes the floors and condition the send read from the project.
  EXPECT_EQ(r.Condition, c);
  EXPECT_EQ(r.Floors, LoadFloorTable(Project(), dbtest::NoFault()));
  EXPECT_EQ(r.Floors.Count, 51);

  const std::string first = Dump(Transfer());
  r = rbfabx::SendToTransfer(Project(), Transfer(), {});
  ASSERT_TRUE(r.Ok) << r.Error;
  EXPECT_EQ(Dump(Transfer()), first);
}

// A send tells how many lines its condition left out. One that finds nothing to send (a
// registered 終了番号 999,999 with every line numbered above it, or a project without lines)
// says so and writes nothing: the transfer database keeps, byte for byte, what the send before
// left in it.
TEST_F(FabExchangeTest, ASendTellsWhatItsConditionLeftOutAndNothingToSendWritesNothing) {
  AddRowsTo(Project(), {Numbered(1000001, kFooting, 0, "F1"), Numbered(1000002, kBeam, 1, "G1"),
                        Numbered(1000003, kBeam, 3, "G3")});
  StoreSite(Project(), "現場A");
  const std::string advice =
      "すべての加工明細を転送するには、加工帳の「検索 (F 3)」で条件を見直してください。";
  const struct {
    const char* name;
    std::int32_t endRcdNo, endFloor;
    bool emptyProject;
    bool sends;
    std::vector<std::int32_t> transferred;  // what the transfer database holds after the send
    std::int64_t leftOut;
    std::string message;
  } cases[] = {
      {"the defaults", kLargestRcdNo, 50, false, true, {1000001, 1000002, 1000003}, 0,
       "[ 3 ]のデータを転送しました。"},
      {"floors 0..1 leave the 3F line out", kLargestRcdNo, 1, false, true, {1000001, 1000002}, 1,
       "[ 2 ]のデータを転送しました。\n検索の条件に合わず転送しなかった加工明細が 1 件あります。" +
           advice},
      {"every line above the registered end", 999999, 50, false, false, {1000001, 1000002}, 3,
       "転送する加工明細がありません。転送用のデータは前のままです。\n"
       "検索の条件に合わず転送しなかった加工明細が 3 件あります。" +
           advice},
      {"a project without lines", kLargestRcdNo, 50, true, false, {1000001, 1000002}, 0,
       "転送する加工明細がありません。転送用のデータは前のままです。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CSearchCondition condition;
    InitSearchCondition(&condition);
    condition.EndRcdNo = c.endRcdNo;
    condition.FloorEndIdx = c.endFloor;
    StoreCondition(Project(), condition);
    if (c.emptyProject) CDbConnection::Get(f.fx.ProjectDb())->Exec("DELETE FROM [ProcData]");
    StoreSite(Project(), c.name);
    CDbConnection::ReleaseAll();
    const std::string before = FileBytes(rbfabx::TransferDatabasePath(Transfer()));
    const rbfabx::CExchangeResult r = rbfabx::SendToTransfer(Project(), Transfer(), {});
    EXPECT_EQ(r.LeftOut, c.leftOut);
    EXPECT_EQ(Numbers(Transfer()), c.transferred);
    if (!c.sends) {
      EXPECT_FALSE(r.Ok);
      EXPECT_TRUE(r.NothingToTransfer);
      EXPECT_EQ(r.Error, c.message);
      EXPECT_EQ(r.Error, rbfabx::NothingToSendMessage(r.LeftOut));
      CDbConnection::ReleaseAll();
      EXPECT_EQ(FileBytes(rbfabx::TransferDatabasePath(Transfer())), before);
      EXPECT_EQ(Site(Transfer()).ConstructionName, "floors 0..1 leave the 3F line out");
    } else {
      ASSERT_TRUE(r.Ok) << r.Error;
      EXPECT_FALSE(r.NothingToTransfer);
      EXPECT_EQ(rbfabx::SentMessage(r), c.message);
      EXPECT_EQ(Site(Transfer()).ConstructionName, c.name);
    }
  }
}

TEST_F(FabExchangeTest, SendWithoutConditionUsesTheDefaultsAndFillsAll51Floors) {
  auto conn = CDbConnection::Get(f.fx.ProjectDb());
  conn->Exec("DELETE FROM [SearchMode]");
  conn->Exec("DELETE FROM [FloorInfo] WHERE [Index] >= 10");
  AddRowsTo(Project(), {Numbered(1, kFooting, 50, "F1"), Numbered(999999, kBeam, 0, "G1")});

  rbfabx::CExchangeResult r = rbfabx::SendToTransfer(Project(), Transfer(), {});
  ASSERT_TRUE(r.Ok) << r.Error;
  EXPECT_EQ(r.Lines, 2);
  CSearchCondition sent, defaults;
  InitSearchCondition(&defaults);
  CCtrlDBSerachMode mode;
  mode.m_strFolder = Transfer();
  ASSERT_TRUE(mode.LoadCondition(&sent, {}, nullptr, dbtest::NoFault()));
  EXPECT_EQ(sent, defaults);
  EXPECT_EQ(defaults.FloorStartIdx, 0);
  EXPECT_EQ(defaults.FloorEndIdx, 50);
  EXPECT_EQ(defaults.EndRcdNo, kLargestRcdNo);

  CFloorTable table;
  CCtrlDBFloorInfo fl;
  fl.m_strFolder = Transfer();
  EXPECT_EQ(fl.LoadFloors(&table, kMaxFloors), 51);
  EXPECT_EQ(table.FloorName[3], "3F");
  EXPECT_EQ(table.FloorName[10], "");
  EXPECT_EQ(table.FloorLevel[50], 0);
}

// Lines numbered past six digits, up to the largest number a line can hold, are sent, counted
// and received whole under the condition an older program saved in a project or transfer file
// (record numbers 1 to 999,999, no kind codes); a receive whose lines would be numbered past the largest number
// writes nothing and says what to do.
TEST_F(FabExchangeTest, LinesPastSixDigitsAreSentCountedAndReceivedUnderAnOlderCondition) {
  const std::vector<std::int32_t> numbers = {5,          999999,     1000000,
                                             1000005,    2147483000, kLargestRcdNo};
  for (const std::int32_t n : numbers) {
    CFabBookLine l = CFabFixture::Line(kBeam, 1, "G", 5000);
    l.RcdNo = n;
    AddRowsTo(Project(), {l});
  }
  CSearchCondition older;
  InitSearchCondition(&older);
  older.EndRcdNo = 999999;
  StoreCondition(Project(), older);
  dbtest::ForgetKindCodes(f.fx.ProjectDb());

  const rbfabx::CExchangeResult sent = rbfabx::SendToTransfer(Project(), Transfer(), {});
  ASSERT_TRUE(sent.Ok) << sent.Error;
  EXPECT_EQ(sent.Lines, 6);
  EXPECT_EQ(Numbers(Transfer()), numbers);
  EXPECT_EQ(sent.Condition.EndRcdNo, kLargestRcdNo);

  // A transfer file saved with the older condition: counted and received whole.
  StoreCondition(Transfer(), older);
  dbtest::ForgetKindCodes(rbfabx::TransferDatabasePath(Transfer()));
  const rbfabx::CTransferContents contents =
      rbfabx::ReadTransferContents(Transfer(), sent.Condition, CSearchScope{});
  ASSERT_TRUE(contents.Ok) << contents.Error;
  EXPECT_EQ(contents.Lines, 6);
  const std::string other = Program() + "/Data/Folder002";
  std::filesystem::create_directories(other);
  EnsureProjectDatabase(other + "/" + kProjectDbFile);
  rbfabx::CReceiveItems items;
  items.Condition = true;
  rbfabx::CExchangeResult got =
      rbfabx::ReceiveFromTransfer(other, Transfer(), items, floors, condition, {});
  ASSERT_TRUE(got.Ok) << got.Error;
  EXPECT_EQ(got.Lines, 6);
  EXPECT_EQ(condition.EndRcdNo, kLargestRcdNo);

  // The project has given numbers up to five below the largest: six lines do not fit.
  auto conn = CDbConnection::Get(other + "/" + kProjectDbFile);
  SetLastGivenRcdNo(*conn, kLargestRcdNo - 5);
  const std::string before = Dump(other);
  got = rbfabx::ReceiveFromTransfer(other, Transfer(), {true, true, true, true}, floors, condition,
                                    {});
  EXPECT_FALSE(got.Ok);
  EXPECT_EQ(got.Error, RcdNoUsedUpText());
  EXPECT_EQ(Dump(other), before);
  EXPECT_EQ(LastGivenRcdNo(*conn), kLargestRcdNo - 5);
  // Five do, the last taking the largest number.
  CDbConnection::Get(Transfer() + "/" + kProjectDbFile)
      ->Exec("DELETE FROM [ProcData] WHERE [RcdNo] = 5");
  got = rbfabx::ReceiveFromTransfer(other, Transfer(), {}, floors, condition, {});
  ASSERT_TRUE(got.Ok) << got.Error;
  EXPECT_EQ(Numbers(other).back(), kLargestRcdNo);
}

// A transfer file whose site texts cannot be read is refused by the content check, naming them
// and the file, never shown with empty texts.
TEST_F(FabExchangeTest, ATransferFileWhoseSiteTextsCannotBeReadIsRefusedNamingThem) {
  AddRowsTo(Project(), {Numbered(10, kFooting, 0, "F1")});
  StoreSite(Project(), "現場A");
  ASSERT_TRUE(rbfabx::SendToTransfer(Project(), Transfer(), {}).Ok);
  const std::string file = rbfabx::TransferDatabasePath(Transfer());
  CDbConnection::Get(file)->Exec("UPDATE [Information] SET [ConstructionNameSub] = x'01'");
  const rbfabx::CTransferContents contents =
      rbfabx::ReadTransferContents(Transfer(), condition, CSearchScope{});
  EXPECT_FALSE(contents.Ok);
  EXPECT_EQ(contents.Error.rfind(std::string(kSettingSiteTexts) + "を読めません。\n" + file, 0),
            0u)
      << contents.Error;
  EXPECT_NE(contents.Error.find("[ConstructionNameSub]"), std::string::npos);
}

// A transfer file an older version made (no kind codes in its condition, none of the line
// records' tables) is received from elsewhere and read as it is: listing its contents and
// receiving from it leave its bytes as they were. The send, which writes it, makes the columns
// it writes and nothing else of this version's tables.
TEST_F(FabExchangeTest, AnOlderTransferFileIsReadAsItIsAndTheSendMakesWhatItWrites) {
  AddRowsTo(Project(), {Numbered(10, kFooting, 0, "F1"), Numbered(20, kColumn, 3, "C1"),
                        Numbered(30, kBeam, 1, "G1")});
  StoreSite(Project(), "現場A");
  ASSERT_TRUE(rbfabx::SendToTransfer(Project(), Transfer(), {}).Ok);
  const std::string file = rbfabx::TransferDatabasePath(Transfer());
  {
    auto db = CDbConnection::Get(file);
    for (const char* table : {"ProcDataOwner", "ProcDataNumber", "ProcDataHand", "MethodAll"})
      db->Exec(std::string("DROP TABLE IF EXISTS [") + table + "]");
    for (const char* column : {"PartCode", "PartCodeIndex"})
      for (int n = 0; n < kSearchPartSlots; ++n)
        db->Exec("ALTER TABLE [SearchMode] DROP COLUMN [" + std::string(column) +
                 std::to_string(n) + "]");
    db->Exec("ALTER TABLE [SearchMode] DROP COLUMN [PartIndexOlder]");
  }
  CDbConnection::ReleaseAll();
  const auto bytes = [&] {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const std::string before = bytes();

  const rbfabx::CTransferContents contents =
      rbfabx::ReadTransferContents(Transfer(), condition, CSearchScope{});
  ASSERT_TRUE(contents.Ok) << contents.Error;
  EXPECT_EQ(contents.Site.ConstructionName, "現場A");
  EXPECT_EQ(contents.Lines, 3);
  rbfabx::CReceiveItems items{true, true, true, true};
  const rbfabx::CExchangeResult got =
      rbfabx::ReceiveFromTransfer(Project(), Transfer(), items, floors, condition, {});
  ASSERT_TRUE(got.Ok) << got.Error;
  EXPECT_EQ(got.Lines, 3);
  EXPECT_EQ(bytes(), before) << "a read wrote into the received file";

  const rbfabx::CExchangeResult sent = rbfabx::SendToTransfer(Project(), Transfer(), {});
  ASSERT_TRUE(sent.Ok) << sent.Error;
  EXPECT_EQ(sent.Lines, 6);
  auto db = CDbConnection::Get(file);
  // Only what the send writes is made.
  EXPECT_FALSE(db->TableExists("MethodAll"));
  EXPECT_FALSE(db->TableExists("ProcDataOwner"));
  CSearchCondition stored;
  CCtrlDBSerachMode mode;
  mode.m_strFolder = Transfer();
  ASSERT_TRUE(mode.LoadCondition(&stored, {}, nullptr, dbtest::NoFault()));
  EXPECT_EQ(stored, sent.Condition);
}

TEST_F(FabExchangeTest, SendFailsWithoutTransferDatabaseAndRollsBackOnAWriteError) {
  AddRowsTo(Project(), {Numbered(1, kFooting, 0, "F1"), Numbered(2, kBeam, 0, "BAD")});
  StoreSite(Project(), "現場A");
  StoreSite(Transfer(), "前回");
  auto transfer = CDbConnection::Get(Transfer() + "/" + kProjectDbFile);
  transfer->Exec(
      "CREATE TRIGGER fail_bad BEFORE INSERT ON [ProcData] WHEN NEW.[Mark] = 'BAD' "
      "BEGIN SELECT RAISE(ABORT, 'write refused'); END");
  const std::string before = Dump(Transfer());
  rbfabx::CExchangeResult r = rbfabx::SendToTransfer(Project(), Transfer(), {});
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(r.Error.rfind(dbtest::TriggerRefusal(Transfer() + "/" + kProjectDbFile, "[ProcData]",
                                                 "write refused"),
                          0),
            0u)
      << r.Error;
  EXPECT_EQ(Dump(Transfer()), before);  // the header written first is taken back as well

  // Old transfer lines that cannot be deleted fail the send.
  transfer->Exec("DROP TRIGGER fail_bad");
  AddRowsTo(Transfer(), {Numbered(7, kBeam, 0, "OLD")});
  transfer->Exec(
      "CREATE TRIGGER keep_old BEFORE DELETE ON [ProcData] "
      "BEGIN SELECT RAISE(ABORT, 'delete refused'); END");
  r = rbfabx::SendToTransfer(Project(), Transfer(), {});
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(Numbers(Transfer()), (std::vector<std::int32_t>{7}));
  EXPECT_EQ(Site(Transfer()).ConstructionName, "前回");

  CDbConnection::ReleaseAll();
  std::filesystem::remove(Transfer() + "/" + kProjectDbFile);
  r = rbfabx::SendToTransfer(Project(), Transfer(), {});
  EXPECT_FALSE(r.Ok);
  EXPECT_NE(r.Error.find(kProjectDbFile), std::string::npos) << r.Error;
}

// The content check and the receive tell how many of the transfer database's lines their
// condition left out, in the one wording. A receive of lines that finds none to take (every line
// left out, or a transfer database without lines) says so and why, as a send with nothing to send
// does, and writes nothing: the other ticked items stay as the project had them.
TEST_F(FabExchangeTest, TheContentCheckAndTheReceiveTellWhatTheirConditionLeftOut) {
  AddRowsTo(Transfer(), {Numbered(5, kBeam, 0, "G5"), Numbered(6, kBeam, 1, "G6"),
                         Numbered(9, kBeam, 2, "G9")});
  StoreSite(Transfer(), "受信現場");
  const std::string advice =
      "すべての加工明細を受信するには、加工帳の「検索 (F 3)」で条件を見直してください。";
  const std::string nothing = "受信する加工明細がありません。現在のデータは前のままです。";
  const struct {
    const char* name;
    std::int32_t endRcdNo, endFloor;
    bool emptyTransfer;
    std::int64_t lines, leftOut;
    bool receives;
    std::string message;
  } cases[] = {
      {"the defaults", kLargestRcdNo, 50, false, 3, 0, true, "[ 3 ]のデータを転送しました。"},
      {"floors 0..1", kLargestRcdNo, 1, false, 2, 1, true,
       "[ 2 ]のデータを転送しました。\n検索の条件に合わず受信しなかった加工明細が 1 件あります。" +
           advice},
      {"every line above the end", 4, 50, false, 0, 3, false,
       nothing + "\n検索の条件に合わず受信しなかった加工明細が 3 件あります。" + advice},
      {"a transfer database without lines", kLargestRcdNo, 50, true, 0, 0, false, nothing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DeleteEveryLine(*CDbConnection::Get(f.fx.ProjectDb()));
    if (c.emptyTransfer)
      DeleteEveryLine(*CDbConnection::Get(Transfer() + "/" + kProjectDbFile));
    StoreSite(Project(), "格納現場");
    CSearchCondition applied = condition;
    applied.EndRcdNo = c.endRcdNo;
    applied.FloorEndIdx = c.endFloor;
    const rbfabx::CTransferContents contents =
        rbfabx::ReadTransferContents(Transfer(), applied, CSearchScope{});
    ASSERT_TRUE(contents.Ok) << contents.Error;
    EXPECT_EQ(contents.Lines, c.lines);
    EXPECT_EQ(contents.LeftOut, c.leftOut);
    rbfabx::CReceiveItems items;
    items.Information = true;
    const rbfabx::CExchangeResult r =
        rbfabx::ReceiveFromTransfer(Project(), Transfer(), items, floors, applied, {});
    EXPECT_EQ(r.LeftOut, c.leftOut);
    EXPECT_EQ(static_cast<std::int64_t>(Numbers(Project()).size()), c.lines);
    if (c.receives) {
      ASSERT_TRUE(r.Ok) << r.Error;
      EXPECT_FALSE(r.NothingToTransfer);
      EXPECT_EQ(r.Lines, c.lines);
      EXPECT_EQ(rbfabx::ReceivedMessage(r), c.message);
      EXPECT_EQ(Site(Project()).ConstructionName, "受信現場");
    } else {
      EXPECT_FALSE(r.Ok);
      EXPECT_TRUE(r.NothingToTransfer);
      EXPECT_EQ(r.Error, c.message);
      EXPECT_EQ(r.Error, rbfabx::NothingToReceiveMessage(r.LeftOut));
      EXPECT_EQ(Site(Project()).ConstructionName, "格納現場") << "nothing written";
    }
  }
}

// With 検索条件 ticked the transfer database's own condition replaces the project's: the content
// check counts with the condition the receive will apply, and what was left out is told with
// advice that can help (untick 検索条件, or send again), never the fabrication book's 検索, which
// sets the project's condition the receive does not apply.
TEST_F(FabExchangeTest, ATakenConditionIsTheOneCountedAndItsAdviceCanHelp) {
  AddRowsTo(Transfer(), {Numbered(5, kBeam, 0, "G5"), Numbered(6, kBeam, 1, "G6"),
                         Numbered(9, kBeam, 2, "G9")});
  CSearchCondition sent = condition;
  sent.EndRcdNo = 4;  // leaves every transfer line out; the project's condition takes them all
  StoreCondition(Transfer(), sent);
  const std::string advice =
      "受信データの検索の条件に合わず受信しなかった加工明細が 3 件あります。すべての加工明細を"
      "受信するには、受信項目の「検索条件」のチェックを外して受信するか、送信元で条件を見直して"
      "送信用データを作り直してください。";
  for (bool taken : {false, true}) {
    SCOPED_TRACE(taken ? "検索条件 ticked" : "検索条件 not ticked");
    const rbfabx::CTransferContents contents =
        rbfabx::ReadTransferContents(Transfer(), condition, CSearchScope{}, taken);
    ASSERT_TRUE(contents.Ok) << contents.Error;
    EXPECT_EQ(contents.Lines, taken ? 0 : 3);
    EXPECT_EQ(contents.LeftOut, taken ? 3 : 0);
    EXPECT_EQ(rbfabx::ReceiveLeftOutText(contents.LeftOut, contents.TransferCondition),
              taken ? advice : "");
  }
  rbfabx::CReceiveItems items;
  items.Condition = true;
  CSearchCondition running = condition;
  const rbfabx::CExchangeResult r =
      rbfabx::ReceiveFromTransfer(Project(), Transfer(), items, floors, running, {});
  EXPECT_FALSE(r.Ok);
  EXPECT_TRUE(r.NothingToTransfer);
  EXPECT_EQ(r.Error,
            "受信する加工明細がありません。現在のデータは前のままです。\n" + advice);
  EXPECT_EQ(r.Error.find("加工帳"), std::string::npos);
  EXPECT_EQ(running.EndRcdNo, condition.EndRcdNo) << "nothing taken";
}

// A project line whose number is no whole number from 1 (a footing's line, below the largest
// number or the largest) is told by the send, which reads and sends every line, naming the table,
// the column and the row, and nothing is sent; the receive, which only numbers its lines after the
// largest number given, takes them in after it where that largest is sound, the damaged line left
// as it stands for every reader to tell.
TEST_F(FabExchangeTest, AProjectLineNumberedWithoutAWholeNumberIsToldByTheSend) {
  const struct {
    const char* value;
    int row;  // its row: 1 a footing's line below the largest, 3 the largest
    // Below the largest, no number the receive gives meets it; a fraction or a text that is
    // itself the largest is told.
    bool received;
  } cases[] = {{"1.5", 1, true}, {"20.5", 2, true}, {"30.5", 3, false},
               {"-7", 1, true},  {"NULL", 2, true}, {"'x'", 1, false}};
  AddRowsTo(Transfer(), {Numbered(5, kBeam, 0, "G5")});
  const std::string sentBefore = Dump(Transfer());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " in row " + std::to_string(c.row));
    auto conn = CDbConnection::Get(f.fx.ProjectDb());
    DeleteEveryLine(*conn);
    AddRowsTo(Project(), {Numbered(10, kFooting, 0, "F1"), Numbered(20, kColumn, 0, "C1"),
                          Numbered(30, kBeam, 0, "G1")});
    SetLastGivenRcdNo(*conn, 30);
    conn->Exec(std::string("UPDATE [ProcData] SET [RcdNo] = ") + c.value +
               " WHERE rowid = " + std::to_string(c.row));
    const rbfabx::CExchangeResult sent = rbfabx::SendToTransfer(Project(), Transfer(), {});
    EXPECT_FALSE(sent.Ok);
    EXPECT_NE(sent.Error.find(f.fx.ProjectDb() + " の表 [ProcData]（行番号 " +
                              std::to_string(c.row) + "）の列 [RcdNo] の値が壊れています"),
              std::string::npos)
        << sent.Error;
    EXPECT_EQ(Dump(Transfer()), sentBefore);
    const rbfabx::CExchangeResult received =
        rbfabx::ReceiveFromTransfer(Project(), Transfer(), {}, floors, condition, {});
    EXPECT_EQ(received.Ok, c.received) << received.Error;
    if (c.received) {
      EXPECT_EQ(conn->QueryValue("SELECT MAX([RcdNo]) FROM [ProcData]"), CDbValue{std::int64_t{31}});
    } else {
      EXPECT_NE(received.Error.find("[ProcData]（行番号 " + std::to_string(c.row) +
                                    "）の列 [RcdNo] の値が壊れています"),
                std::string::npos)
          << received.Error;
    }
  }
}

TEST_F(FabExchangeTest, ReceiveAppendsAfterTheProjectsHighestNumber) {
  struct Case {
    std::vector<int> project;
    std::vector<std::int32_t> expected;
    std::string firstProgress;
  };
  const Case cases[] = {
      {{120}, {120, 121, 122, 123}, "受信中．．．加工明細の転送[1](121)"},
      {{}, {1, 2, 3}, "受信中．．．加工明細の転送[1](1)"},
  };
  AddRowsTo(Transfer(), {Numbered(5, kBeam, 0, "G5"), Numbered(6, kBeam, 1, "G6"),
                         Numbered(9, kBeam, 2, "G9")});
  for (const Case& c : cases) {
    auto conn = CDbConnection::Get(f.fx.ProjectDb());
    DeleteEveryLine(*conn);  // as the calculation run empties every line
    for (int n : c.project) AddRowsTo(Project(), {Numbered(n, kFooting, 0, "P")});
    std::vector<std::string> progress;
    rbfabx::CExchangeResult r = rbfabx::ReceiveFromTransfer(
        Project(), Transfer(), {}, floors, condition, {},
        [&](const std::string& s) { progress.push_back(s); });
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(r.Lines, 3);
    EXPECT_EQ(Numbers(Project()), c.expected);
    // The lines taken in are entered by hand as far as the project's members are concerned.
    EXPECT_EQ(conn->QueryValue("SELECT COUNT(*) FROM [ProcDataHand]"), CDbValue{std::int64_t{3}});
    EXPECT_NE(std::find(progress.begin(), progress.end(), c.firstProgress), progress.end());
    std::vector<std::string> marks;
    for (const CFabBookLine& l : rbfabx::CollectLines(Project(), condition, {}))
      if (l.Mark != "P") marks.push_back(l.Mark);
    EXPECT_EQ(marks, (std::vector<std::string>{"G5", "G6", "G9"}));
  }

  // Nothing ticked: nothing written, 0 lines.
  const std::string before = Dump(Project());
  rbfabx::CReceiveItems none;
  none.Lines = false;
  rbfabx::CExchangeResult r =
      rbfabx::ReceiveFromTransfer(Project(), Transfer(), none, floors, condition, {});
  ASSERT_TRUE(r.Ok) << r.Error;
  EXPECT_EQ(r.Lines, 0);
  EXPECT_EQ(Dump(Project()), before);
}

// A project whose count of given numbers cannot be read (a text, a blob, or none where one is
// always stored) is told, naming its file, the table and the column, with how to get it back;
// nothing is received: no line numbered on a guess, nor the site, the floors or the condition.
TEST_F(FabExchangeTest, AReceiveIntoAProjectWhoseGivenNumbersCannotBeReadWritesNothing) {
  StoreSite(Project(), "現場B");
  StoreSite(Transfer(), "現場A");
  AddRowsTo(Project(), {Numbered(1, kFooting, 0, "P")});
  AddRowsTo(Transfer(), {Numbered(5, kBeam, 0, "G5"), Numbered(6, kBeam, 1, "G6")});
  CDbConnection::Get(Transfer() + "/" + kProjectDbFile)
      ->Exec("UPDATE [FloorInfo] SET [FloorName] = 'Y'");
  auto conn = CDbConnection::Get(f.fx.ProjectDb());
  for (const char* stored : {"'x'", "x'01'", "NULL"}) {
    SCOPED_TRACE(stored);
    dbtest::FillEveryTableAsWritten(*conn);
    conn->Exec(std::string("DELETE FROM [ProcDataNumber]; INSERT INTO [ProcDataNumber] (rowid, "
                           "[LastRcdNo]) VALUES (1, ") +
               stored + ")");
    const std::string before = Dump(Project());
    const CFloorTable floorsBefore = floors;
    const CSearchCondition conditionBefore = condition;
    const rbfabx::CExchangeResult r = rbfabx::ReceiveFromTransfer(
        Project(), Transfer(), {true, true, true, true}, floors, condition, {});
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Lines, 0);
    // The file once, by its folder and name, at the head of the reason that names its table; a
    // number missing told as empty.
    const std::string words =
        std::string(stored) == "NULL" ? "（空です）" : "（0 以上の整数ではありません）";
    EXPECT_EQ(r.Error, "登録データを読めません。\n" + f.fx.ProjectDb() +
                           " の表 [ProcDataNumber]（行番号 1）の列 [LastRcdNo] の値が壊れています" +
                           words + "。\n" + kAdviceRestoreProject);
    EXPECT_EQ(Dump(Project()), before);
    EXPECT_EQ(conn->QueryValue("SELECT COUNT(*) FROM [ProcDataHand]"), CDbValue{std::int64_t{0}});
    EXPECT_EQ(floors, floorsBefore);
    EXPECT_EQ(condition, conditionBefore);
  }
}

// Lines of a transfer file that no bar can be (a negative count, a length of 0) are counted and
// left out, never imported as they stand. (A length that is no number is damage: the file is
// refused whole.)
TEST_F(FabExchangeTest, RefusedLinesAreCountedAndTheRestComesOnlyAfterYes) {
  CFabBookLine negative = Numbered(2, kBeam, 0, "BAD1");
  negative.SumPiece = -5;
  AddRowsTo(Transfer(), {Numbered(1, kBeam, 0, "G1"), negative, Numbered(3, kBeam, 0, "G3"),
                         Numbered(4, kBeam, 0, "BAD2")});
  CDbConnection::Get(Transfer() + "/" + kProjectDbFile)
      ->Exec("UPDATE [ProcData] SET [TotalLength] = 0 WHERE [Mark] = 'BAD2'");
  StoreSite(Transfer(), "現場A");
  StoreSite(Project(), "現場B");
  const std::string before = Dump(Project());
  const rbfabx::CReceiveItems all{true, true, true, true};

  struct Case {
    const char* name;
    bool ask, answer;
  };
  for (const Case& c : {Case{"no question to ask", false, false}, Case{"answered no", true, false}}) {
    SCOPED_TRACE(c.name);
    int asked = 0;
    rbfabx::CTakeTheRestFn ask;
    if (c.ask)
      ask = [&](std::int32_t refused, const std::string& reason) {
        ++asked;
        EXPECT_EQ(refused, 2);
        EXPECT_NE(reason.find("本数 -5"), std::string::npos) << reason;
        return c.answer;
      };
    const rbfabx::CExchangeResult r =
        rbfabx::ReceiveFromTransfer(Project(), Transfer(), all, floors, condition, {}, {}, ask);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.Declined);
    EXPECT_EQ(r.Refused, 2);
    EXPECT_EQ(asked, c.ask ? 1 : 0);
    EXPECT_EQ(Dump(Project()), before);  // neither the lines nor the site, floors or condition
  }

  const rbfabx::CExchangeResult r = rbfabx::ReceiveFromTransfer(
      Project(), Transfer(), all, floors, condition, {}, {},
      [](std::int32_t, const std::string&) { return true; });
  ASSERT_TRUE(r.Ok) << r.Error;
  EXPECT_EQ(r.Refused, 2);
  EXPECT_EQ(r.Lines, 2);
  std::vector<std::string> marks;
  for (const CFabBookLine& l : rbfabx::CollectLines(Project(), condition, {}))
    marks.push_back(l.Mark);
  EXPECT_EQ(marks, (std::vector<std::string>{"G1", "G3"}));
  EXPECT_EQ(Site(Project()).ConstructionName, "現場A");
}

TEST_F(FabExchangeTest, ReceivedConditionSelectsTheLinesAndBecomesCurrent) {
  AddRowsTo(Transfer(), {Numbered(5, kBeam, 0, "G5"), Numbered(6, kBeam, 1, "G6"),
                         Numbered(9, kBeam, 2, "G9")});
  CSearchCondition sent;
  InitSearchCondition(&sent);
  sent.FloorStartIdx = 1;
  sent.FloorEndIdx = 2;
  StoreCondition(Transfer(), sent);
  rbfabx::CReceiveItems items;
  items.Condition = true;
  rbfabx::CExchangeResult r =
      rbfabx::ReceiveFromTransfer(Project(), Transfer(), items, floors, condition, {});
  ASSERT_TRUE(r.Ok) << r.Error;
  EXPECT_EQ(r.Lines, 2);
  EXPECT_EQ(condition, sent);
  CSearchCondition stored;
  CCtrlDBSerachMode mode;
  mode.m_strFolder = Project();
  ASSERT_TRUE(mode.LoadCondition(&stored, {}, nullptr, dbtest::NoFault()));
  EXPECT_EQ(stored, sent);
}

// A received condition's range of numbers (番号指定) names the lines by the numbers their sender
// gave them: received with the lines, it is stored as the numbers those lines take here, so the
// take-off's condition reads exactly them; received without lines, the project keeps its own
// range. Either is told; the rest of the condition is taken as it stands.
TEST_F(FabExchangeTest, AReceivedNumberRangeNamesTheReceivedLinesByTheirNewNumbers) {
  using ERange = rbfabx::CExchangeResult::ERange;
  std::vector<CFabBookLine> sent;
  for (int n = 1; n <= 5; ++n) {
    sent.push_back(Numbered(n, kBeam, 0, "T" + std::to_string(n)));
    sent.back().RcdNo = 1000000 + n;
  }
  AddRowsTo(Transfer(), sent);
  // The lines the sent condition left out are told as any receive under it tells them.
  const auto leftOut = [](int n) { return "\n" + rbfabx::ReceiveLeftOutText(n, true); };
  const struct {
    const char* name;
    std::int32_t sentStart, sentEnd;
    bool lines;
    ERange range;
    std::int32_t storedStart, storedEnd;
    std::vector<std::string> tallied;  // the project's lines the stored condition reads
    std::string message;
  } cases[] = {
      {"a range inside the sent lines", 1000002, 1000004, true, ERange::Renumbered, 4, 6,
       {"T2", "T3", "T4"},
       "[ 3 ]のデータを転送しました。\n受信データの検索条件の番号指定（1000002～1000004）は、"
       "受信した加工明細に付けた新しい番号（4～6）にして登録しました。" +
           leftOut(2)},
      {"a start alone", 1000004, kSearchLastRcdNo, true, ERange::Renumbered, 4, 5, {"T4", "T5"},
       "[ 2 ]のデータを転送しました。\n受信データの検索条件の番号指定（1000004～）は、受信した"
       "加工明細に付けた新しい番号（4～5）にして登録しました。" +
           leftOut(3)},
      {"no range", kSearchFirstRcdNo, kSearchLastRcdNo, true, ERange::Taken, kSearchFirstRcdNo,
       kSearchLastRcdNo, {"P1", "P2", "P3", "T1", "T2", "T3", "T4", "T5"},
       "[ 5 ]のデータを転送しました。"},
      {"a range without lines", 1000002, 1000004, false, ERange::Kept, 2, 3, {"P2", "P3"},
       "[ 0 ]のデータを転送しました。\n受信データの検索条件の番号指定（1000002～1000004）は転送元の"
       "加工明細の番号のため受信せず、番号指定は現在のまま（2～3）です。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DeleteEveryLine(*CDbConnection::Get(f.fx.ProjectDb()));
    AddRowsTo(Project(), {Numbered(1, kFooting, 0, "P1"), Numbered(2, kFooting, 0, "P2"),
                          Numbered(3, kFooting, 0, "P3")});
    CSearchCondition own = condition;
    own.StartRcdNo = 2;
    own.EndRcdNo = 3;
    StoreCondition(Project(), own);
    CSearchCondition fromSender = condition;
    fromSender.StartRcdNo = c.sentStart;
    fromSender.EndRcdNo = c.sentEnd;
    fromSender.FloorEndIdx = 2;
    StoreCondition(Transfer(), fromSender);

    rbfabx::CReceiveItems items;
    items.Condition = true;
    items.Lines = c.lines;
    CSearchCondition running = own;
    const rbfabx::CExchangeResult r =
        rbfabx::ReceiveFromTransfer(Project(), Transfer(), items, floors, running, {});
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(r.Range, c.range);
    EXPECT_EQ(rbfabx::ReceivedMessage(r), c.message);
    CSearchCondition stored;
    CCtrlDBSerachMode mode;
    mode.m_strFolder = Project();
    ASSERT_TRUE(mode.LoadCondition(&stored, {}, nullptr, dbtest::NoFault()));
    EXPECT_EQ(stored, running) << "the running program takes what is stored";
    EXPECT_EQ(stored.StartRcdNo, c.storedStart);
    EXPECT_EQ(stored.EndRcdNo, c.storedEnd);
    EXPECT_EQ(stored.FloorEndIdx, 2) << "the rest of the condition is taken";
    std::vector<std::string> tallied;
    for (const CFabBookLine& l : rbfabx::CollectLines(Project(), stored, {}))
      tallied.push_back(l.Mark);
    EXPECT_EQ(tallied, c.tallied);
  }
}

TEST_F(FabExchangeTest, MissingItemsAreSkippedAndTheProjectKeepsItsOwn) {
  StoreSite(Project(), "現場B");
  auto transfer = CDbConnection::Get(Transfer() + "/" + kProjectDbFile);
  transfer->Exec("DELETE FROM [Information]");
  transfer->Exec("DELETE FROM [FloorInfo]");
  AddRowsTo(Transfer(), {Numbered(5, kBeam, 0, "G5")});
  const CFloorTable projectFloors = LoadFloorTable(Project(), dbtest::NoFault());
  floors = projectFloors;

  rbfabx::CReceiveItems items;
  items.Information = true;
  items.Floors = true;
  rbfabx::CExchangeResult r =
      rbfabx::ReceiveFromTransfer(Project(), Transfer(), items, floors, condition, {});
  ASSERT_TRUE(r.Ok) << r.Error;
  EXPECT_EQ(r.Lines, 1);
  EXPECT_EQ(r.Skipped, (std::vector<std::string>{"現場情報", "階層情報"}));
  EXPECT_EQ(Site(Project()).ConstructionName, "現場B");
  EXPECT_EQ(LoadFloorTable(Project(), dbtest::NoFault()), projectFloors);
  EXPECT_EQ(floors, projectFloors);
}

TEST_F(FabExchangeTest, ReceiveFailureOrMissingTransferLeavesTheProjectAsItWas) {
  StoreSite(Project(), "現場B");
  StoreSite(Transfer(), "現場A");
  AddRowsTo(Project(), {Numbered(1, kFooting, 0, "P")});
  AddRowsTo(Transfer(), {Numbered(5, kBeam, 0, "G5"), Numbered(6, kBeam, 0, "BAD")});
  auto conn = CDbConnection::Get(f.fx.ProjectDb());
  conn->Exec("UPDATE [FloorInfo] SET [FloorName] = 'X' WHERE [Index] = 1");
  auto tconn = CDbConnection::Get(Transfer() + "/" + kProjectDbFile);
  tconn->Exec("UPDATE [FloorInfo] SET [FloorName] = 'Y'");
  conn->Exec(
      "CREATE TRIGGER fail_bad BEFORE INSERT ON [ProcData] WHEN NEW.[Mark] = 'BAD' "
      "BEGIN SELECT RAISE(ABORT, 'write refused'); END");
  const std::string before = Dump(Project());
  rbfabx::CReceiveItems all{true, true, true, true};
  const CFloorTable floorsBefore = floors;
  const CSearchCondition conditionBefore = condition;
  rbfabx::CExchangeResult r =
      rbfabx::ReceiveFromTransfer(Project(), Transfer(), all, floors, condition, {});
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(r.Error,
            dbtest::ProjectTriggerRefusal(f.fx.ProjectDb(), "[ProcData]", "write refused"));
  EXPECT_EQ(Dump(Project()), before);
  EXPECT_EQ(floors, floorsBefore);
  EXPECT_EQ(condition, conditionBefore);

  CDbConnection::ReleaseAll();
  std::filesystem::remove(Transfer() + "/" + kProjectDbFile);
  r = rbfabx::ReceiveFromTransfer(Project(), Transfer(), all, floors, condition, {});
  EXPECT_FALSE(r.Ok);
  EXPECT_FALSE(r.Error.empty());
  EXPECT_EQ(Dump(Project()), before);
}

// A transfer file with a damaged table (a column "[ProcData]" has always had missing, a value
// not of its column's kind) is refused by the content check and the receive, naming the file
// and what is damaged: no line is received with size 0, and the project is left as it was.
TEST_F(FabExchangeTest, ADamagedTransferFileIsRefusedNamingTheFileAndWritesNothing) {
  const struct {
    const char* name;
    const char* spoil;
    const char* told;
    bool checked;  // the content check, which reads the lines, refuses it too
  } cases[] = {
      {"size column dropped", "ALTER TABLE [ProcData] DROP COLUMN [SizeCode]",
       "QVCONST.MDB の表 [ProcData] に列 [SizeCode] がありません。", true},
      {"a size given as text", "UPDATE [ProcData] SET [SizeCode] = 'D13x' WHERE [RcdNo] = 6",
       "の列 [SizeCode] の値が壊れています（整数ではありません）。", true},
      {"a floor level as a blob",
       "INSERT INTO [FloorInfo] ([Index], [FloorName], [FloorLevel]) VALUES (0, '1F', x'0102')",
       "の列 [FloorLevel] の値が壊れています（整数ではありません）。", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CFabFixture fixture;
    const std::string program = fixture.fx.ProgramFolder();
    const std::string project = fixture.fx.ProjectFolder();
    const std::string transfer = rbfabx::TransferFolder(program);
    StoreSite(project, "現場B");
    StoreSite(transfer, "現場A");
    AddRowsTo(project, {Numbered(1, kFooting, 0, "P")});
    AddRowsTo(transfer, {Numbered(5, kBeam, 0, "G5"), Numbered(6, kBeam, 0, "G6")});
    const std::string file = rbfabx::TransferDatabasePath(transfer);
    CDbConnection::Get(file)->Exec(c.spoil);
    CDbConnection::ReleaseAll();
    const std::string before = Dump(project);

    const rbfabx::CTransferContents contents =
        rbfabx::ReadTransferContents(transfer, condition, CSearchScope{});
    EXPECT_EQ(contents.Ok, !c.checked);
    rbfabx::CReceiveItems all{true, true, true, true};
    CFloorTable received = floors;
    CSearchCondition taken = condition;
    const rbfabx::CExchangeResult r =
        rbfabx::ReceiveFromTransfer(project, transfer, all, received, taken, {});
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Lines, 0);
    for (const std::string& told : {c.checked ? contents.Error : r.Error, r.Error}) {
      EXPECT_EQ(told.rfind("受信データを読めません。\n" + file, 0), 0u) << told;
      EXPECT_NE(told.find(c.told), std::string::npos) << told;
    }
    EXPECT_EQ(Dump(project), before);
    EXPECT_EQ(received, floors);
    EXPECT_EQ(taken, condition);
    CDbConnection::ReleaseAll();
  }
}

TEST_F(FabExchangeTest, SendThenReceiveIntoAnotherProjectCopiesEveryColumn) {
  const std::string other = Program() + "/Data/Folder002";
  std::filesystem::create_directories(other);
  EnsureProjectDatabase(other + "/" + kProjectDbFile);
  AddRowsTo(other, {Numbered(40, kFooting, 0, "B")});
  AddRowsTo(Project(), {Numbered(10, kFooting, 0, "F1"), Numbered(20, kColumn, 3, "C1"),
                        Numbered(30, kBeam, 1, "G1")});
  CSearchCondition c;
  InitSearchCondition(&c);
  c.FloorEndIdx = 1;
  StoreCondition(Project(), c);

  ASSERT_TRUE(rbfabx::SendToTransfer(Project(), Transfer(), {}).Ok);
  rbfabx::CExchangeResult r =
      rbfabx::ReceiveFromTransfer(other, Transfer(), {}, floors, condition, {});
  ASSERT_TRUE(r.Ok) << r.Error;
  EXPECT_EQ(r.Lines, 2);
  CProcDataArray sent = rbfabx::CollectLines(Project(), c, {});
  CProcDataArray got = rbfabx::CollectLines(other, condition, {});
  ASSERT_EQ(got.size(), 3u);
  got.erase(got.begin());  // the row B had before
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(got[0].RcdNo, 41);
  EXPECT_EQ(got[1].RcdNo, 42);
  for (size_t i = 0; i < sent.size(); ++i) {
    got[i].RcdNo = sent[i].RcdNo;
    EXPECT_EQ(got[i].MatrialTypeIndex, 0);
    got[i].MatrialTypeIndex = sent[i].MatrialTypeIndex;
    EXPECT_EQ(got[i], sent[i]) << i;
  }
}

TEST_F(FabExchangeTest, ContentCheckReadsTheSiteAndCountsTheMatchingLines) {
  AddRowsTo(Transfer(), {Numbered(5, kBeam, 0, "G5"), Numbered(6, kBeam, 1, "G6"),
                         Numbered(9, kBeam, 2, "G9")});
  condition.FloorEndIdx = 1;
  StoreSite(Transfer(), "現場A");
  rbfabx::CTransferContents c =
      rbfabx::ReadTransferContents(Transfer(), condition, CSearchScope{});
  ASSERT_TRUE(c.Ok) << c.Error;
  EXPECT_EQ(c.Lines, 2);
  EXPECT_EQ(c.Site.ConstructionName, "現場A");
  EXPECT_EQ(c.Site.ConstructionNameSub, "現場A棟");
  EXPECT_EQ(c.Site.CustomerName, "建設");

  // No header row: empty texts, the lines still counted.
  CDbConnection::Get(Transfer() + "/" + kProjectDbFile)->Exec("DELETE FROM [Information]");
  c = rbfabx::ReadTransferContents(Transfer(), condition, CSearchScope{});
  ASSERT_TRUE(c.Ok) << c.Error;
  EXPECT_EQ(c.Lines, 2);
  EXPECT_EQ(c.Site, CInformationRecord{});

  CDbConnection::ReleaseAll();
  std::filesystem::remove(Transfer() + "/" + kProjectDbFile);
  c = rbfabx::ReadTransferContents(Transfer(), condition, CSearchScope{});
  EXPECT_FALSE(c.Ok);
  EXPECT_NE(c.Error.find(kProjectDbFile), std::string::npos) << c.Error;
}

// A receive whose process is killed midway (after its first part of lines, with the header and
// floors already written inside its transaction) leaves the project as it was.
TEST_F(FabExchangeTest, AReceiveKilledMidwayLeavesTheProjectAsItWas) {
  StoreSite(Project(), "現場B");
  StoreSite(Transfer(), "現場A");
  AddRowsTo(Project(), {Numbered(1, kFooting, 0, "P")});
  std::vector<CFabBookLine> many;
  for (int i = 1; i <= 12000; ++i) many.push_back(Numbered(i, kBeam, i % 6, "G"));
  AddRowsTo(Transfer(), many);
  CDbConnection::Get(Transfer() + "/" + kProjectDbFile)
      ->Exec("UPDATE [FloorInfo] SET [FloorName] = 'Y'");
  const std::string before = Dump(Project());
  CDbConnection::ReleaseAll();  // the child opens its own connections

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    rbfabx::CReceiveItems all{true, true, true, true};
    int parts = 0;
    rbfabx::ReceiveFromTransfer(Project(), Transfer(), all, floors, condition, {},
                                [&](const std::string& step) {
                                  if (step.find("加工明細の転送[") != std::string::npos &&
                                      ++parts == 2)
                                    ::kill(::getpid(), SIGKILL);
                                });
    ::_exit(0);  // not reached when the kill came
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the receive ended before it was killed";
  EXPECT_EQ(Dump(Project()), before);
  EXPECT_EQ(Site(Project()).ConstructionName, "現場B");
}

}  // namespace
