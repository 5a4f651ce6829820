// Every program with a project on a project or control database that cannot be used: random
// bytes, a truncated file, an empty (0-byte) file, a project folder that is gone, a read-only
// project, and a control database without "[SizeInfo]". The member programs' batches run as
// processes; the other programs' start-ups run in this process with a recording user
// interface. Each case ends with one message naming the file and the reason (and a non-zero
// status), never with a run on an empty project; a damaged or empty project file is left
// byte for byte as it was (not rebuilt as a new empty project with the run passing as a
// success). A read-only project opens, but every window program says first that it cannot be
// saved, before any work is typed that its save would lose.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "common/db/ctrltables.h"
#include "common/db/projectheader.h"
#include "common/db/startcheck.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/girderproject.h"
#include "common/db/takeoffsettings.h"
#include "common/platform/guardedmain.h"
#include "common/platform/testing/otheruser.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"
#include "fabbook/fabbookapp.h"
#include "fabbook/fabexchangeapp.h"
#include "output/outputapp.h"
#include "settings/calcsettings.h"
#include "settings/girderspec.h"
#include "settings/methodspecs.h"
#include "settings/projectinfo.h"
#include "spacer/spacerapp.h"
#include "takeoff/exportapp.h"
#include "takeoff/takeoffapp.h"
#include "takeoff/takeoffmodeapp.h"
#include "tools/overlength/overlength.h"
#include "tools/runlog/runlogapp.h"
#include "tools/weldaudit/weldaudit.h"
#include "common/db/testing/nofault.h"

bool StartSectionRegister(int kind, const std::string& programFolder);
int StartMemberWindow(const std::string& programFolder);

namespace {

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// How a case spoils the fixture, and what every program must then say.
enum class EExpect {
  Damaged,    // "登録データを使用できません。" with the project file and the way to restore it;
              // file unchanged
  Empty,      // "登録データが空です（0 バイト）。"; file unchanged, still 0 bytes
  NoFolder,   // "登録データを使用できません。" ... "フォルダがありません。"
  ReadOnly,   // the project can be read: a window says it cannot be saved and goes on; a
              // batch's saves fail (status 2)
  NoMaster,   // "管理データを使用できません。" ... "[SizeInfo]"
};

struct CSpoil {
  const char* name;
  EExpect expect;
};

const CSpoil kSpoils[] = {
    {"random bytes", EExpect::Damaged},    {"truncated", EExpect::Damaged},
    {"zero bytes", EExpect::Empty},        {"project folder gone", EExpect::NoFolder},
    {"read-only", EExpect::ReadOnly},      {"no [SizeInfo]", EExpect::NoMaster},
};

class CBadProject {
 public:
  CBadProject() {
    CCtrlDBWorkFolder work;
    work.m_strFolder = fx.ProgramFolder();
    EXPECT_TRUE(work.StoreFolder(fx.ProjectFolder()));
    girdertest::WriteGirderProject(fx.ProjectFolder());
    CDbConnection::ReleaseAll();
  }

  void Spoil(const CSpoil& s) {
    CDbConnection::ReleaseAll();
    const std::string db = fx.ProjectDb();
    switch (s.expect) {
      case EExpect::Damaged:
        if (std::string(s.name) == "random bytes") {
          std::string bytes(8192, '\0');
          for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7919 % 251);
          WriteBytes(db, bytes);
        } else {
          // Cut at a page boundary: the header still reads, most pages are gone.
          std::filesystem::resize_file(db, std::filesystem::file_size(db) / 2 / 4096 * 4096);
        }
        break;
      case EExpect::Empty:
        WriteBytes(db, "");
        break;
      case EExpect::NoFolder:
        std::filesystem::remove_all(fx.ProjectFolder());
        break;
      case EExpect::ReadOnly:
        ::chmod(db.c_str(), 0444);
        ::chmod(fx.ProjectFolder().c_str(), 0555);
        break;
      case EExpect::NoMaster:
        CDbConnection::Get(fx.ControlDb())->Exec("DROP TABLE [SizeInfo]");
        CDbConnection::ReleaseAll();
        break;
    }
    m_bytes = ReadBytes(db);
  }

  // The project file as it was after spoiling (damaged and empty files are never touched, nor
  // is one whose permission bits let no one write, whoever runs the programs).
  void ExpectProjectUnchanged(const CSpoil& s) const {
    if (s.expect == EExpect::Damaged || s.expect == EExpect::Empty ||
        s.expect == EExpect::ReadOnly) {
      EXPECT_TRUE(ReadBytes(fx.ProjectDb()) == m_bytes) << "the project file was changed";
      if (s.expect == EExpect::Empty) { EXPECT_EQ(std::filesystem::file_size(fx.ProjectDb()), 0u); }
    }
  }

  // The message every program gives for the case (empty: none, start-up goes on).
  std::vector<std::string> ExpectedParts(const CSpoil& s) const {
    switch (s.expect) {
      case EExpect::Damaged:
        return {"登録データを使用できません。", fx.ProjectDb(), "保存データ復帰"};
      case EExpect::Empty:
        return {"登録データが空です（0 バイト）。", fx.ProjectDb(), "保存データ復帰"};
      case EExpect::NoFolder:
        return {"登録データを使用できません。", fx.ProjectFolder(), "フォルダがありません。"};
      case EExpect::ReadOnly:
        return {};
      case EExpect::NoMaster:
        return {"管理データを使用できません。", fx.ControlDb(), "[SizeInfo]"};
    }
    return {};
  }

  ~CBadProject() {
    ::chmod(fx.ProjectFolder().c_str(), 0755);
    ::chmod(fx.ProjectDb().c_str(), 0644);
  }

  CProjectFixture fx;

 private:
  std::string m_bytes;
};

// ---- the member programs' batches, as processes ---------------------------------------------

struct CRun {
  int status = -1;  // exit status; -1 when the program did not end normally
  std::string errors;
};

// Runs `exe 1` in the program folder. `asOtherUser`: as the unprivileged user "nobody", so a
// read-only file binds even when the tests run as the superuser.
CRun RunBatch(const CProjectFixture& fx, const std::string& exe, bool asOtherUser) {
  const std::string errorFile = fx.ProgramFolder() + "/../stderr.txt";
  CDbConnection::ReleaseAll();  // no connection may cross a fork
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(fx.ProgramFolder().c_str()) != 0) _exit(126);
    const int fd = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0 || dup2(fd, STDERR_FILENO) < 0) _exit(126);
    if (asOtherUser && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
      _exit(125);
    setenv("QT_QPA_PLATFORM", "rb-no-such-platform", 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    std::string name = exe, arg = "1";
    char* argv[] = {name.data(), arg.data(), nullptr};
    execv(("./" + exe).c_str(), argv);
    _exit(127);
  }
  CRun run;
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    run.status = WEXITSTATUS(status);
  run.errors = ReadBytes(errorFile);
  return run;
}

// One test per program, so that CTest runs them side by side.
class UnusableDatabasesBatch : public ::testing::TestWithParam<const char*> {};

TEST_P(UnusableDatabasesBatch, EndsWithTheReasonAndAStatus) {
  {
    const char* exe = GetParam();
    for (const CSpoil& s : kSpoils) {
      SCOPED_TRACE(std::string(exe) + ": " + s.name);
      CBadProject p;
      for (const char* program : {RB_BEAMLAYOUT, RB_COLUMNLAYOUT, RB_FOOTINGLAYOUT,
                                  RB_PIERLAYOUT, RB_DECKLAYOUT})
        if (std::filesystem::path(program).filename() == exe)
          std::filesystem::copy_file(program, p.fx.ProgramFolder() + "/" + exe);
      const bool asOther = s.expect == EExpect::ReadOnly && ::geteuid() == 0;
      if (asOther) {
        // The unprivileged user must reach the folders and read the databases.
        for (auto dir = std::filesystem::path(p.fx.ProgramFolder());
             dir != dir.root_path() && dir.filename().string().rfind("rbtest.", 0) != 0;
             dir = dir.parent_path())
          ::chmod(dir.c_str(), 0755);
        ::chmod(std::filesystem::path(p.fx.ProgramFolder()).parent_path().c_str(), 0755);
      }
      p.Spoil(s);
      const CRun run = RunBatch(p.fx, exe, asOther);
      ASSERT_NE(run.status, 125) << "cannot run as another user";
      if (s.expect == EExpect::ReadOnly) {
        // The girder fixture's runs cannot be saved (the girder program), and the others' row
        // naming their settings tables without a row cannot be logged: never a silent loss.
        EXPECT_EQ(run.status, rbapp::kExitNotSaved) << run.errors;
        continue;
      }
      EXPECT_EQ(run.status, rbapp::kExitStartFailed) << run.errors;
      for (const std::string& part : p.ExpectedParts(s))
        EXPECT_NE(run.errors.find(part), std::string::npos) << part << "\n" << run.errors;
      p.ExpectProjectUnchanged(s);
      if (s.expect == EExpect::NoMaster) {
        // The project itself is sound: the failure is in its log for whoever looks next.
        CDbConnection::ReleaseAll();
        const CDbValue rows = CDbConnection::Get(p.fx.ProjectDb())
                                  ->QueryValue("SELECT COUNT(*) FROM [LogData] WHERE [Document] = "
                                               "'一括計算中止：データを読めません'");
        CDbConnection::ReleaseAll();
        EXPECT_EQ(std::get<std::int64_t>(rows), 1) << "no log row for the start failure";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(MemberPrograms, UnusableDatabasesBatch,
                         ::testing::Values("BeamLayout.EXE", "ColumnLayout.EXE",
                                           "FootingLayout.EXE", "PierLayout.EXE",
                                           "DeckLayout.EXE"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           const std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

// ---- the other programs' start-up, in this process -------------------------------------------

// A start-up's outcome: 0 when it went on to its window, kNoProject when it said there is no
// project, else what the guarded main returned.
constexpr int kNoProject = 10;

struct CProgram {
  const char* name;
  std::function<int(const CProjectFixture&)> start;
};

CProgram SectionRegister(const char* name, int kind) {
  return {name, [kind](const CProjectFixture& fx) {
            return StartSectionRegister(kind, fx.ProgramFolder()) ? 0 : kNoProject;
          }};
}

std::vector<CProgram> Programs() {
  return {
      {"TallyRun",
       [](const CProjectFixture& fx) { return CTakeoffApp().StartUp(fx.ProgramFolder()) ? 0 : kNoProject; }},
      {"TallyModes",
       [](const CProjectFixture& fx) {
         return CTakeoffModeApp().StartUp(fx.ProgramFolder()) ? 0 : kNoProject;
       }},
      {"TallyPrint",
       [](const CProjectFixture& fx) {
         COutputApp app;
         return app.StartUp(fx.ProgramFolder(), "TallyPrint", "rbtest_no_block") ? 0
                                                                                      : kNoProject;
       }},
      {"FabBook",
       [](const CProjectFixture& fx) {
         CFabBookApp app;
         std::string error;
         const auto start =
             app.StartUp(fx.ProgramFolder(), "FabBook", &error, "rbtest_no_block");
         return start == CFabBookApp::EStart::kReady ? 0 : kNoProject;
       }},
      {"FabExchange",
       [](const CProjectFixture& fx) {
         rbfabx::CFabExchangeApp app;
         return app.StartUp(fx.ProgramFolder()) == rbfabx::CFabExchangeApp::EStart::kReady
                    ? 0
                    : kNoProject;
       }},
      {"Spacer",
       [](const CProjectFixture& fx) {
         CSpacerApp app;
         app.StartUp(fx.ProgramFolder());
         return 0;
       }},
      {"RunLogView",
       [](const CProjectFixture& fx) {
         CCurrentDirectory here(fx.ProgramFolder());
         return rblog::CRunLogViewApp().StartUp(fx.ProgramFolder()) ? 0 : kNoProject;
       }},
      {"WeldSpliceAudit",
       [](const CProjectFixture& fx) {
         return CWeldSpliceAuditApp().StartUp(fx.ProgramFolder()) ==
                        CWeldSpliceAuditApp::EStart::kNoProject
                    ? kNoProject
                    : 0;
       }},
      {"OverlengthAudit",
       [](const CProjectFixture& fx) {
         return COverlengthAudit().StartUp(fx.ProgramFolder()) ==
                        COverlengthAudit::EStart::kNoProject
                    ? kNoProject
                    : 0;
       }},
      {"ComputeRules",
       [](const CProjectFixture& fx) {
         return CCalcSettingsApp().StartUp(fx.ProgramFolder()) ? 0 : kNoProject;
       }},
      {"BeamSpecs",
       [](const CProjectFixture& fx) {
         return rbsettings::CGirderSpecApp().StartUp(fx.ProgramFolder()) ? 0 : kNoProject;
       }},
      // The method-setting program under one of its five names.
      {"ColumnSpecs",
       [](const CProjectFixture& fx) {
         return rbsettings::StartMethodSpecs(fx.ProgramFolder(),
                                             *rbsettings::FindSpecTable("ColumnSpecs"))
                            .result == rbsettings::ESpecStart::Open
                    ? 0
                    : kNoProject;
       }},
      {"SiteProfile",
       [](const CProjectFixture& fx) {
         rbsettings::CProjectInfoApp app;
         app.StartUp({fx.ProjectFolder()}, fx.ProgramFolder());
         return 0;
       }},
      // Every Layout program's window: their one shared start-up.
      {"LayoutWindow", [](const CProjectFixture& fx) { return StartMemberWindow(fx.ProgramFolder()); }},
      // The section registers: one start-up, the masters of their kind.
      SectionRegister("FootingSections", 0), SectionRegister("ColumnSections", 1),
      SectionRegister("BeamSections", 2), SectionRegister("PanelSections", 3),
      SectionRegister("DeckSections", 4),
      // LengthTotals' main runs this start-up itself; ProjectShift checks the two projects it
      // is given (its lists leave out what cannot be read).
      {"LengthTotals",
       [](const CProjectFixture& fx) {
         return rbdb::FindUsableProject(fx.ProgramFolder()).empty() ? kNoProject : 0;
       }},
  };
}

// The start-up on a read-only project, as a user whom its permissions bind (a child process
// as "nobody" when the tests run as the superuser, who may write anyway): it goes on to its
// window after one warning, captioned with the program's name, that names the project file
// and why it cannot be saved.
void ExpectToldCannotBeSaved(const CProgram& program, CBadProject& p, const CSpoil& s) {
  // Everything but the project itself may be written by that user.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(p.fx.ProgramFolder()))
    ::chmod(entry.path().c_str(), entry.is_directory() ? 0777 : 0666);
  ::chmod(p.fx.ProgramFolder().c_str(), 0777);
  rbtest::LetOthersReach(p.fx.ProgramFolder());
  p.Spoil(s);
  CDbConnection::ReleaseAll();
  const auto said = rbtest::RunAsBoundUser([&] {
    rbui::CRecordingUi ui;
    rbui::CScopedUi installed(ui);
    const int status = rbapp::GuardedMain(program.name, [&] { return program.start(p.fx); });
    std::string out = std::to_string(status);
    for (const auto& m : ui.messages) out += "\x1e" + m.caption + "\x1f" + m.text;
    return out;
  });
  ASSERT_TRUE(said.has_value()) << "the start-up could not run as a bound user";
  EXPECT_EQ(said->substr(0, said->find('\x1e')), "0") << *said;
  const std::string warning = std::string("\x1e") + program.name + "\x1f" +
                              rbtext::Format(kMsgProjectNotSavable, p.fx.ProjectDb().c_str(),
                                             kReasonFileNotWritable);
  EXPECT_NE(said->find(warning), std::string::npos) << *said;
}

// One test per program, so that CTest runs them side by side.
class UnusableDatabasesWindow : public ::testing::TestWithParam<int> {};

TEST_P(UnusableDatabasesWindow, SaysWhyAndEndsAtStartUp) {
  {
    const CProgram program = Programs()[static_cast<std::size_t>(GetParam())];
    for (const CSpoil& s : kSpoils) {
      SCOPED_TRACE(std::string(program.name) + ": " + s.name);
      CBadProject p;
      if (s.expect == EExpect::ReadOnly) {
        ExpectToldCannotBeSaved(program, p, s);
        continue;
      }
      p.Spoil(s);
      rbui::CRecordingUi ui;
      int status = -1;
      {
        rbui::CScopedUi installed(ui);
        status = rbapp::GuardedMain(program.name, [&] { return program.start(p.fx); });
      }
      CDbConnection::ReleaseAll();
      p.ExpectProjectUnchanged(s);
      EXPECT_EQ(status, rbapp::kExitStartFailed);
      // The failure is the last word (a program without the shared block said so first).
      ASSERT_FALSE(ui.messages.empty());
      const auto& said = ui.messages.back();
      EXPECT_EQ(said.caption, program.name);
      for (const std::string& part : p.ExpectedParts(s))
        EXPECT_NE(said.text.find(part), std::string::npos) << part << "\n" << said.text;
    }
  }
}

// The current project's folder that cannot be read ("[WorkFolder]" of the control database) is
// told, naming it and the file, and ends the start: never taken for "no project chosen". The
// project-information program is given its project by its caller and reads no current folder.
TEST_P(UnusableDatabasesWindow, AWorkFolderThatCannotBeReadIsToldNotTakenForNoProject) {
  const CProgram program = Programs()[static_cast<std::size_t>(GetParam())];
  if (std::string(program.name) == "SiteProfile") GTEST_SKIP() << "reads no current folder";
  CBadProject p;
  CDbConnection::Get(p.fx.ControlDb())->Exec("UPDATE [WorkFolder] SET [Folder] = x'01'");
  CDbConnection::ReleaseAll();
  rbui::CRecordingUi ui;
  int status = -1;
  {
    rbui::CScopedUi installed(ui);
    status = rbapp::GuardedMain(program.name, [&] { return program.start(p.fx); });
  }
  CDbConnection::ReleaseAll();
  EXPECT_EQ(status, rbapp::kExitStartFailed);
  ASSERT_FALSE(ui.messages.empty());
  const std::string& said = ui.messages.back().text;
  EXPECT_EQ(said.rfind(std::string(kSettingWorkFolder) + "を読めません。\n" + p.fx.ControlDb(), 0),
            0u)
      << said;
  EXPECT_NE(said.find("[Folder]"), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(WindowPrograms, UnusableDatabasesWindow,
                         ::testing::Range(0, static_cast<int>(Programs().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(Programs()[static_cast<std::size_t>(info.param)].name);
                         });

// ---- TallyExport's automatic mode --------------------------------------------------------------

TEST(UnusableDatabases, AutomaticExportKeepsThePreviousFiles) {
  const struct {
    const char* name;
    std::function<void(CBadProject&)> spoil;
    const char* says;
  } cases[] = {
      {"damaged project", [](CBadProject& p) { p.Spoil(kSpoils[0]); }, "登録データを使用できません。"},
      {"empty project", [](CBadProject& p) { p.Spoil(kSpoils[2]); }, "登録データが空です"},
      {"no take-off results",
       [](CBadProject& p) {
         CDbConnection::Get(p.fx.ProjectDb())->Exec("DROP TABLE [AmountResult]");
         CDbConnection::ReleaseAll();
       },
       "集計結果を読み込めませんでした。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CBadProject p;
    const std::string data = p.fx.ProjectFolder();
    const std::string control = p.fx.ProgramFolder() + "/../control.txt";
    WriteBytes(control, data + "\r\n");
    WriteBytes(data + "/RES.DAT", "previous stock export");
    WriteBytes(data + "/PIECE.DAT", "previous cut export");
    CExportApp app(p.fx.ProgramFolder());
    app.Settings.ZorvaFolder = p.fx.ProgramFolder();
    app.Settings.SaveSelectFileName = control;
    app.Settings.AutoSaveMode = true;
    c.spoil(p);
    rbui::CRecordingUi ui;
    int status = -1;
    {
      rbui::CScopedUi installed(ui);
      status = app.Run({});
    }
    EXPECT_NE(status, 0);
    EXPECT_EQ(ReadBytes(data + "/RES.DAT"), "previous stock export");
    EXPECT_EQ(ReadBytes(data + "/PIECE.DAT"), "previous cut export");
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_NE(ui.messages.back().text.find(c.says), std::string::npos) << ui.messages.back().text;
  }
}

// A folder longer than the settings columns hold is refused, never stored cut.
TEST(UnusableDatabases, ExportSettingsRefuseNamesTooLongToStore) {
  CProjectFixture fx;
  CExportSettings settings;
  settings.ZorvaFolder = "/" + std::string(310, 'a');
  settings.SaveSelectFileName = "/tmp/control.txt";
  EXPECT_FALSE(SaveExportSettings(fx.ProgramFolder(), settings));
  settings.ZorvaFolder = fx.ProgramFolder();
  settings.SaveSelectFileName = "/" + std::string(300, 'b');
  EXPECT_FALSE(SaveExportSettings(fx.ProgramFolder(), settings));
  CExportSettings stored;
  LoadExportSettings(fx.ProgramFolder(), &stored, dbtest::NoFault());
  EXPECT_EQ(stored, CExportSettings{});
  settings.SaveSelectFileName = "/tmp/control.txt";
  EXPECT_TRUE(SaveExportSettings(fx.ProgramFolder(), settings));
  LoadExportSettings(fx.ProgramFolder(), &stored, dbtest::NoFault());
  EXPECT_EQ(stored, settings);
}

}  // namespace
