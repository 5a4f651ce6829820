// The girder batch on a project that another program uses at the same time: a write lock held
// elsewhere is waited for (the popup says so) and no run is lost; another girder batch holding
// the project keeps it waiting, in batch mode up to its limit (then it ends with a failure and
// a message), with a window until the user presses "中断".
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "common/db/projectlock.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/girderproject.h"
#include "common/platform/uiservices.h"
#include "members/beam/girderbatch.h"

namespace {
using namespace girdertest;
using namespace std::chrono_literals;

class GirderBatchSharedTest : public ::testing::Test {
 protected:
  CProjectFixture fx;
  CCurrentDirectory cwd{fx.ProgramFolder()};
  rbui::CRecordingUi ui;
  rbui::CScopedUi scoped{ui};

  void SetUp() override {
    InFolder<CCtrlDBWorkFolder>(fx.ProgramFolder()).StoreFolder(fx.ProjectFolder());
    WriteGirderProject(fx.ProjectFolder());
    app.m_strSharedBlockName = "rbtest_no_block_" + std::to_string(::getpid());
  }
  std::shared_ptr<CDbConnection> Db() { return CDbConnection::Get(fx.ProjectDb()); }
  std::vector<std::string> Log() {
    std::vector<std::string> out;
    auto& st = Db()->Prepare("SELECT [Document] FROM [LogData] ORDER BY [LogNo]");
    while (st.Step()) out.push_back(st.ColumnText(0));
    st.Reset();
    return out;
  }
  bool Shown(const std::string& text) const {
    for (const auto& p : ui.progresses)
      if (std::find(p.messages.begin(), p.messages.end(), text) != p.messages.end()) return true;
    return false;
  }
  CGirderApp app;
};

// Passes everything to the recorder and raises `waited` once a popup says the batch waits for
// another program's write, so a test thread can react to it.
class CWaitSignallingUi : public rbui::IUiServices {
 public:
  explicit CWaitSignallingUi(rbui::CRecordingUi& inner) : inner_(inner) {}
  std::atomic<bool> waited{false};

  rbui::Answer MessageBox(const std::string& text, const std::string& caption,
                          rbui::Buttons buttons, rbui::Icon icon) override {
    return inner_.MessageBox(text, caption, buttons, icon);
  }
  void Beep() override { inner_.Beep(); }
  void WarningSound() override { inner_.WarningSound(); }
  void BeginWaitCursor() override { inner_.BeginWaitCursor(); }
  void EndWaitCursor() override { inner_.EndWaitCursor(); }
  std::unique_ptr<rbui::IProgress> CreateProgress() override {
    return std::make_unique<CProgress>(inner_.CreateProgress(), waited);
  }

 private:
  class CProgress : public rbui::IProgress {
   public:
    CProgress(std::unique_ptr<rbui::IProgress> inner, std::atomic<bool>& waited)
        : inner_(std::move(inner)), waited_(waited) {}
    void SetTitle(const std::string& t) override { inner_->SetTitle(t); }
    void SetCaption(const std::string& c) override { inner_->SetCaption(c); }
    void SetMessage(const std::string& m) override {
      inner_->SetMessage(m);
      if (m.find("書き込み終了待ち") != std::string::npos) waited_ = true;
    }
    void Close() override { inner_->Close(); }
    void EnableCancel(bool on) override { inner_->EnableCancel(on); }
    bool CancelRequested() override { return inner_->CancelRequested(); }

   private:
    std::unique_ptr<rbui::IProgress> inner_;
    std::atomic<bool>& waited_;
  };
  rbui::CRecordingUi& inner_;
};

const std::vector<std::string> kAllRuns = {"計算終了[1]", "計算終了[2]", "計算失敗[3] 符号 G9、階 3F の断面が登録されていません。",
                                           "明細生成不良[4]（配筋される鉄筋がありません）"};

// A girder run that meets another program's write lock for longer than the busy timeout waits
// for it: it is not logged as failed with its lines never written.
TEST_F(GirderBatchSharedTest, AWriteLockHeldElsewhereIsWaitedForAndNoRunIsLost) {
  // A short busy timeout, so the batch meets it more than once; long enough that all its tries
  // together (about 2.4 s) outlast a release thread held up by a loaded machine.
  Db()->SetBusyTimeout(200);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open_v2(fx.ProjectDb().c_str(), &other, SQLITE_OPEN_READWRITE, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  // Its COMMIT waits for the batch's reads to end instead of failing and keeping the lock.
  sqlite3_busy_timeout(other, 10000);
  // The lock is let go only once the batch has said it waits (or after a long limit), so a
  // slow machine cannot finish its reads after the lock is already gone.
  CWaitSignallingUi signalling(ui);
  rbui::CScopedUi scopedSignalling{signalling};
  std::thread release([other, &signalling] {
    for (int i = 0; i < 500 && !signalling.waited.load(); ++i) std::this_thread::sleep_for(20ms);
    std::this_thread::sleep_for(100ms);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  });
  EXPECT_EQ(app.InitInstance({"1"}), 0);
  release.join();
  sqlite3_close_v2(other);
  Db()->SetBusyTimeout(CDbConnection::kBusyTimeoutMs);
  EXPECT_EQ(Log(), kAllRuns);
  EXPECT_TRUE(Shown("計算中．．．他のプログラムの書き込み終了待ち（1）"));
}

TEST_F(GirderBatchSharedTest, ABatchWithoutWindowWaitsForAnotherUpToItsLimit) {
  rbdb::CCalcMarker running = rbdb::CCalcMarker::ForBatch(fx.ProjectFolder(), "BeamLayout");
  ASSERT_TRUE(running.TryHold());
  app.m_BatchWaitLimit = 80ms;
  EXPECT_NE(app.InitInstance({"1"}), 0);
  EXPECT_TRUE(Log().empty());
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().text, kMsgBatchGaveUp);
  EXPECT_EQ(ui.messages.back().caption, "BeamLayout");

  // Another program's batch does not hold this one up.
  running.Release();
  rbdb::CCalcMarker column = rbdb::CCalcMarker::ForBatch(fx.ProjectFolder(), "ColumnLayout");
  ASSERT_TRUE(column.TryHold());
  CGirderApp second;
  second.m_strSharedBlockName = app.m_strSharedBlockName;
  EXPECT_EQ(second.InitInstance({"1"}), 0);
  EXPECT_EQ(Log(), kAllRuns);
}

TEST_F(GirderBatchSharedTest, AWindowedBatchWaitsUntilTheOtherEndsOrTheUserStops) {
  app.m_strProgramFolder = fx.ProgramFolder();
  app.m_strProjectFolder = fx.ProjectFolder();
  app.LoadContext();
  rbdb::CCalcMarker running = rbdb::CCalcMarker::ForBatch(fx.ProjectFolder(), "BeamLayout");
  ASSERT_TRUE(running.TryHold());

  // "中断" pressed while it waits: nothing is calculated and no end message comes.
  int polls = 0;
  ui.cancelProgress = [&] { return ++polls == 3; };
  const CGirderBatchResult stopped = RunGirderBatch(app, false);
  EXPECT_FALSE(stopped.Asked);
  EXPECT_EQ(stopped.Calculated, 0);
  EXPECT_TRUE(Log().empty());
  EXPECT_TRUE(Shown(kMsgBatchWaiting));
  EXPECT_NE(std::find(ui.events.begin(), ui.events.end(), "progress:cancel:on"), ui.events.end());
  EXPECT_EQ(ui.messages.back().text, "一括計算しますか？");

  // The other batch ends while this one waits: it goes on by itself.
  ui.cancelProgress = [&] {
    running.Release();
    return false;
  };
  const CGirderBatchResult done = RunGirderBatch(app, false);
  EXPECT_EQ(done.Calculated, 2);
  EXPECT_EQ(Log(), kAllRuns);
  EXPECT_EQ(ui.messages.back().text.rfind("計算は終了しました。", 0), 0u);
}

}  // namespace
