// The export program: its export and settings dialogs, and "TallyExport.EXE" run as a process.
// Edge cases shown: settings open with the "--setup" switch; the automatic mode reports
// a failure on standard error with a non-zero status and opens no window; its own settings that
// cannot be read are told, nothing is exported with them and nothing is stored over them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest/QTest>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/db/database.h"
#include "common/db/dbfault.h"
#include "common/db/locations.h"
#include "common/db/startcheck.h"
#include "common/db/testing/tablefault.h"
#include "common/db/takeoffsettings.h"
#include "common/platform/files.h"
#include "common/platform/text.h"
#include "common/platform/testing/expectedfile.h"
#include "common/platform/uiservices.h"
#include "common/ui/tests/qtapp.h"
#include "takeoff/testing/exportproject.h"
#include "takeoff/ui/dlgresultexport.h"
#include "common/db/testing/nofault.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct CExportFixture {
  exporttest::CExportProject project;
  CTempFolder programDir;  // the export program's own folder
  std::string control = programDir / "control.txt";

  CExportFixture() { std::ofstream(control) << project.ProjectFolder() << "\r\n"; }
  void Configure(bool automatic) {
    ASSERT_TRUE(
        SaveExportSettings(programDir.Path(), {project.ProgramFolder(), control, automatic}));
  }
  std::string InProject(const char* name) const { return project.ProjectFolder() + "/" + name; }
};

QString Cell(QTableView* view, int row, int column) {
  return view->model()->index(row, column).data().toString();
}

TEST(ResultExportDialog, ListAndSaveAll) {
  rbuitest::CAppReady ready;
  CExportFixture fx;
  rbui::CRecordingUi ui;
  rbui::CScopedUi installed(ui);
  fx.Configure(false);
  CExportApp app(fx.programDir.Path());
  app.ReadSettings();
  app.ReadDataFolder();
  app.LoadData();

  rbtakeoff::CDlgResultExport dlg(app);
  EXPECT_EQ(dlg.windowTitle(), "積算集計データ変換保存");
  EXPECT_EQ(dlg.m_editFolder->text().toStdString(), fx.project.ProjectFolder());
  EXPECT_FALSE(dlg.m_btnSaveOne->isEnabled());
  EXPECT_EQ(dlg.m_editCount->text(), "4");
  EXPECT_EQ(Cell(dlg.m_listHeader, 2, 1), "東京都港区港南１－２－３");
  EXPECT_EQ(Cell(dlg.m_listRecords, 3, 2), "１階");
  EXPECT_EQ(Cell(dlg.m_listRecords, 1, 7), "0");  // the refused stock choice

  dlg.m_radioFilter[1]->click();  // ネジ除外
  EXPECT_EQ(dlg.m_editCount->text(), "3");
  dlg.m_radioFilter[0]->click();
  dlg.m_radioView[1]->click();
  EXPECT_EQ(dlg.m_listRecords->model()->headerData(7, Qt::Horizontal).toString(), "切寸寸法(mm)");

  ui.messages.clear();
  ASSERT_TRUE(dlg.SaveAll());
  EXPECT_TRUE(ui.messages.empty());  // no message on success
  EXPECT_TRUE(dlg.m_radioView[1]->isChecked());
  for (const char* name : {"RES.DAT", "PIECE.DAT"})
    rbtest::CompareWithExpected(exporttest::kExpectedFolder, name, ReadAll(fx.InProject(name)));

  // A file no one may write is never replaced, and is named with why.
  const std::string res = fx.InProject("RES.DAT"), resBefore = ReadAll(res);
  ::chmod(res.c_str(), 0444);
  ui.messages.clear();
  EXPECT_FALSE(dlg.SaveAll());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, rbtext::Format(kMsgFileNotReplaceable, kExportSaveWhat,
                                                res.c_str(), kReasonFileNotWritable));
  EXPECT_EQ(ReadAll(res), resBefore);
  EXPECT_EQ(fs::status(res).permissions(), fs::perms(0444));
  ::chmod(res.c_str(), 0644);

  // A file that cannot be written is reported.
  ui.messages.clear();
  fs::remove(fx.InProject("PIECE.DAT"));
  fs::create_directory(fx.InProject("PIECE.DAT"));
  EXPECT_FALSE(dlg.SaveAll());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, "エラー");

  QSignalSpy closed(&dlg, &QDialog::rejected);
  ui.QueueAnswer(rbui::Answer::No);
  dlg.m_btnCancel->click();
  EXPECT_EQ(closed.count(), 0);
  dlg.m_btnCancel->click();  // answered Yes
  EXPECT_EQ(closed.count(), 1);
}

TEST(SetupDialog, BrowseAndRegister) {
  rbuitest::CAppReady ready;
  CTempFolder dir;
  rbui::CRecordingUi ui;
  rbui::CScopedUi installed(ui);
  rbtakeoff::CDlgSetup dlg(dir.Path(), {});
  EXPECT_EQ(dlg.windowTitle(), "動作設定");
  std::string start;
  dlg.m_browseFolder = [&](const std::string& from) {
    start = from;
    return std::string("/suite/program");
  };
  dlg.m_btnBrowse->click();
  EXPECT_EQ(start, dir.Path());  // an empty field starts at the program folder
  EXPECT_EQ(dlg.m_editZorva->text(), "/suite/program");
  dlg.m_btnBrowse->click();
  EXPECT_EQ(start, "/suite/program");
  dlg.m_editControl->setText("/data/制御.txt");
  dlg.m_checkAutoSave->setChecked(true);

  // No "TALLYEXPORT.MDB" yet: registering makes it and stores the row.
  QSignalSpy accepted(&dlg, &QDialog::accepted);
  dlg.show();
  QTest::keyClick(dlg.focusWidget() ? dlg.focusWidget() : &dlg, Qt::Key_F12);
  EXPECT_EQ(accepted.count(), 1);
  CExportSettings stored;
  ASSERT_TRUE(LoadExportSettings(dir.Path(), &stored, dbtest::NoFault()));
  EXPECT_EQ(stored, (CExportSettings{"/suite/program", "/data/制御.txt", true}));

  // A settings database that cannot be written: reported, the dialog stays open.
  rbtakeoff::CDlgSetup failing(dir / "no/such/folder", {});
  QSignalSpy failingAccepted(&failing, &QDialog::accepted);
  failing.m_btnRegister->click();
  EXPECT_EQ(failingAccepted.count(), 0);
  EXPECT_EQ(ui.messages.back().caption, "エラー");
}

struct CRun {
  int status = -1;
  std::string errors;
};

// Runs TallyExport.EXE in `folder` without any window system and waits for it.
CRun RunProgram(const std::string& folder, const std::vector<std::string>& args = {}) {
  const std::string exe = folder + "/TallyExport.EXE";
  fs::copy_file(RB_TALLYEXPORT, exe, fs::copy_options::overwrite_existing);
  const std::string errorFile = folder + "/stderr.txt";
  CDbConnection::ReleaseAll();  // no connection may cross a fork
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(126);
    const int fd = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || dup2(fd, STDERR_FILENO) < 0) _exit(126);
    setenv("QT_QPA_PLATFORM", "rb-no-such-platform", 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    std::vector<std::string> all{exe};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  CRun run;
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    run.status = WEXITSTATUS(status);
  run.errors = ReadAll(errorFile);
  return run;
}

// The user's own copies kept beside the files (an hour old) stay as they are.
TEST(TallyExportProgram, AutomaticModeWritesTheReviewedFiles) {
  CExportFixture fx;
  fx.Configure(true);
  const std::vector<std::string> users = {"RES.DAT.backup", "RES.DAT.old001", "PIECE.DAT.Plan01"};
  for (const std::string& name : users) {
    const std::string path = fx.project.ProjectFolder() + "/" + name;
    std::ofstream(path) << name;
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
  }
  const CRun run = RunProgram(fx.programDir.Path());
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  for (const char* name : {"RES.DAT", "PIECE.DAT"}) {
    const std::string bytes = ReadAll(fx.InProject(name));
    EXPECT_EQ(bytes.size(), 256u * (20 + exporttest::ExportRows().size())) << name;
    rbtest::CompareWithExpected(exporttest::kExpectedFolder, name, bytes);
  }
  for (const std::string& name : users)
    EXPECT_EQ(ReadAll(fx.project.ProjectFolder() + "/" + name), name);
}

TEST(TallyExportProgram, AutomaticModeFailuresEndWithAMessageOnStandardError) {
  {
    CExportFixture fx;  // an empty control file
    fx.Configure(true);
    std::ofstream(fx.control, std::ios::trunc).close();
    const CRun run = RunProgram(fx.programDir.Path());
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.errors.find("ZORVA積算データを認識できません。"), std::string::npos)
        << run.errors;
  }
  {
    CExportFixture fx;  // a data folder where RES.DAT cannot be written
    fx.Configure(true);
    fs::create_directory(fx.InProject("RES.DAT"));
    const CRun run = RunProgram(fx.programDir.Path());
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.errors.find("正常に保存できませんでした！"), std::string::npos) << run.errors;
    EXPECT_FALSE(fs::exists(fx.InProject("PIECE.DAT")));
  }
}

// A take-off row holding NULL where the take-off always writes a number (a weight, a size, a
// floor) is damage: the automatic run tells it naming the file, the table, the column and the
// row, ends non-zero and writes no file, never a weight or a size of 0.
TEST(TallyExportProgram, ANullTakeOffValueIsToldAndNothingIsExported) {
  for (const char* column : {"[RealWeight]", "[SizeCode]", "[FloorIndex]"}) {
    SCOPED_TRACE(column);
    CExportFixture fx;
    fx.Configure(true);
    const std::string second = "rowid = (SELECT MIN(rowid) + 1 FROM [AmountResult])";
    std::int64_t number = 0;
    {
      auto db = CDbConnection::Get(fx.InProject(kProjectDbFile));
      db->Exec(std::string("UPDATE [AmountResult] SET ") + column + " = NULL WHERE " + second);
      number = std::get<std::int64_t>(
          db->QueryValue("SELECT [RcdNo] FROM [AmountResult] WHERE " + second));
    }
    const CRun run = RunProgram(fx.programDir.Path());
    EXPECT_NE(run.status, 0) << run.errors;
    // The row by its number among the results, the file by its folder, the value as empty.
    EXPECT_NE(run.errors.find(fx.InProject(kProjectDbFile) + " の表 [AmountResult]（集計結果 No." +
                              std::to_string(number) + "）の列 " + column +
                              " の値が壊れています（空です）"),
              std::string::npos)
        << run.errors;
    EXPECT_FALSE(fs::exists(fx.InProject("RES.DAT")));
    EXPECT_FALSE(fs::exists(fx.InProject("PIECE.DAT")));
  }
}

// A setting the export writes by that cannot be read (the sort keys, the floors, the project's
// texts) is told with the setting and nothing is exported: never in the default order, with
// floors of no name or without the project's texts.
TEST(TallyExportProgram, ASettingThatCannotBeReadIsToldAndNothingIsExported) {
  const struct {
    const char* setting;
    const char* spoil;
  } cases[] = {
      {kSettingSortKeys, "ALTER TABLE [AmountLoadMode] DROP COLUMN [TypeIndex]"},
      {kSettingFloors, "INSERT INTO [FloorInfo] ([Index], [FloorLevel]) VALUES (0, 'x')"},
      {kSettingSiteTexts,
       "DELETE FROM [Information]; INSERT INTO [Information] ([ConstructionName]) VALUES (X'FF00')"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    CExportFixture fx;
    fx.Configure(true);
    rbui::CRecordingUi ui;
    rbui::CScopedUi installed(ui);
    // Damaged after the project's table check, as a file damaged while the program runs.
    CDbConnection::Get(fx.InProject(kProjectDbFile))->Exec(c.spoil);
    CExportApp app(fx.programDir.Path());
    app.ReadSettings();
    EXPECT_EQ(app.Run({}), 1);
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_NE(ui.messages.back().text.find(std::string(c.setting) + "を読めません。"),
              std::string::npos)
        << ui.messages.back().text;
    EXPECT_TRUE(app.Rows.empty());
    EXPECT_FALSE(fs::exists(fx.InProject("RES.DAT")));
    EXPECT_FALSE(fs::exists(fx.InProject("PIECE.DAT")));
  }
}

// The export's own settings ("[Envelopemant]" of "TALLYEXPORT.MDB") that cannot be read: told
// naming the setting, the file and why; the run ends without exporting (in the window and in
// the automatic mode alike) and the settings dialog stores nothing over the row. A database
// without a row is no fault: the settings are empty and the checks say so, as ever.
using dbtest::ETableFault;

struct CSettingsFaultCase {
  const char* name;
  ETableFault fault;
  std::vector<std::string> says;  // parts of the message besides its head
};

std::vector<CSettingsFaultCase> SettingsFaultCases() {
  return {
      {"a damaged value", ETableFault::DamagedValue,
       {"[Envelopemant]", "[AutoSaveMode]", kAdviceExportSettings}},
      {"a dropped column", ETableFault::LostColumn,
       {"[Envelopemant]", "[SaveSelectFileName]", kAdviceExportSettings}},
      {"a dropped table", ETableFault::DroppedTable,
       {rbtext::Format(kReasonMissingTable, "[Envelopemant]"), kAdviceExportSettings}},
      {"another program's lock", ETableFault::Lock, {kReasonBusy, kAdviceBusy}},
      {"no row", ETableFault::NoRow, {}},
  };
}

// The settings database of `fx` spoiled as `fault` says.
struct CSpoiledSettings : dbtest::CTableFault {
  CSpoiledSettings(CExportFixture& fx, ETableFault fault)
      : CTableFault(fault, DbPath(fx), "[Envelopemant]",
                    fault == ETableFault::LostColumn ? "[SaveSelectFileName]" : "[AutoSaveMode]") {}
  static std::string DbPath(CExportFixture& fx) {
    return rbfs::ResolveCaseInsensitive(fx.programDir.Path(), kExportDbFile);
  }
};

TEST(TallyExportSettings, ARowThatCannotBeReadIsToldNeverExportedWithNorStoredOver) {
  rbuitest::CAppReady ready;
  for (const CSettingsFaultCase& c : SettingsFaultCases()) {
    SCOPED_TRACE(c.name);
    CExportFixture fx;
    fx.Configure(true);
    rbui::CRecordingUi ui;
    rbui::CScopedUi installed(ui);
    CSpoiledSettings spoiled(fx, c.fault);
    const std::string bytesBefore = ReadAll(spoiled.Path());

    CExportApp app(fx.programDir.Path());
    app.ReadSettings();
    EXPECT_EQ(app.Settings, CExportSettings{});
    EXPECT_EQ(app.Run({}), 1);
    ASSERT_EQ(ui.messages.size(), 1u);
    const std::string told = ui.messages[0].text;
    if (c.fault == ETableFault::NoRow) {
      EXPECT_EQ(app.SettingsFault, "");
      EXPECT_EQ(told, kMsgExportCtrlIncomplete);  // the empty settings, as without a row
    } else {
      EXPECT_EQ(app.SettingsFault, told);
      EXPECT_EQ(told.rfind(rbtext::Format("%sを読めません。\n%s", kSettingExport,
                                          spoiled.Path().c_str()),
                           0),
                0u)
          << told;
      for (const std::string& part : c.says)
        EXPECT_NE(told.find(part), std::string::npos) << part << "\n" << told;
    }
    EXPECT_FALSE(fs::exists(fx.InProject("RES.DAT")));
    EXPECT_FALSE(fs::exists(fx.InProject("PIECE.DAT")));

    // The settings dialog tells the fault as it opens and at 登録 stores nothing over the row.
    ui.messages.clear();
    rbtakeoff::CDlgSetup dlg(fx.programDir.Path(), app.Settings, app.SettingsFault);
    dlg.m_editZorva->setText(QString::fromStdString(fx.project.ProgramFolder()));
    dlg.m_editControl->setText(QString::fromStdString(fx.control));
    QSignalSpy accepted(&dlg, &QDialog::accepted);
    dlg.m_btnRegister->click();
    spoiled.Release();
    if (c.fault == ETableFault::NoRow) {
      EXPECT_TRUE(ui.messages.empty());
      EXPECT_EQ(accepted.count(), 1);  // a row is added
      CExportSettings stored;
      EXPECT_TRUE(LoadExportSettings(fx.programDir.Path(), &stored, dbtest::NoFault()));
      continue;
    }
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, app.SettingsFault);
    EXPECT_EQ(ui.messages[1].text, app.SettingsFault);
    EXPECT_EQ(accepted.count(), 0);
    CDbConnection::ReleaseAll();
    EXPECT_EQ(ReadAll(spoiled.Path()), bytesBefore);
  }
}

// The program run without a display tells settings it cannot read on standard error, ends
// non-zero and writes nothing, whatever mode the unread row would have chosen.
TEST(TallyExportProgram, SettingsThatCannotBeReadEndTheRunOnStandardError) {
  for (const CSettingsFaultCase& c : SettingsFaultCases()) {
    // A lock is told in-process, without the busy wait; without a row the program is not in
    // automatic mode and needs a window system.
    if (c.fault == ETableFault::Lock || c.fault == ETableFault::NoRow) continue;
    SCOPED_TRACE(c.name);
    CExportFixture fx;
    fx.Configure(true);
    CSpoiledSettings spoiled(fx, c.fault);
    const CRun run = RunProgram(fx.programDir.Path());
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_NE(run.errors.find(rbtext::Format("%sを読めません。\n%s", kSettingExport,
                                             spoiled.Path().c_str())),
              std::string::npos)
        << run.errors;
    EXPECT_FALSE(fs::exists(fx.InProject("RES.DAT")));
    EXPECT_FALSE(fs::exists(fx.InProject("PIECE.DAT")));
  }
}

}  // namespace
