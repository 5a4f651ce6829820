// The export program without its windows: settings, control file, checks, loads and the writing
// of both files. Edge cases shown: settings entered while "TALLYEXPORT.MDB" is missing
// are stored (the database is made); an empty or relative data folder is refused; a file that
// cannot be written is reported and the automatic mode ends with a non-zero status.
#include "takeoff/exportapp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/db/locations.h"
#include "common/platform/testing/expectedfile.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"
#include "takeoff/testing/exportproject.h"
#include "common/db/testing/nofault.h"

namespace {

namespace fs = std::filesystem;

// Runs the export program against real files in temporary folders and looks at the messages, the
// exit status and the files left on disk. The first tests take the stored settings, the control
// file and the checks one at a time. The later ones share CAutoRun, which writes a control file
// naming the fixture project, fills in the settings and lets Run go from there to RES.DAT and
// PIECE.DAT. Files pass through two binary helpers, so CR LF and CP932 bytes are compared exactly
// as stored.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary that closes at the end of the statement, so the bytes are on file
// before the caller's next line reads them. Earlier content is replaced, not appended to.
void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(ExportSettings, StoredInTheFirstRowAndMadeWhenTheDatabaseIsMissing) {
  CTempFolder dir;
  const std::string program = dir / "program";
  fs::create_directories(program);
  CExportSettings settings;
  // A failed load must leave the caller's settings at their defaults, which the next line
  // compares.
  EXPECT_FALSE(LoadExportSettings(program, &settings, dbtest::NoFault()));  // no database yet
  EXPECT_EQ(settings, CExportSettings{});

  const CExportSettings first{"/suite", "/data/control.txt", true};
  ASSERT_TRUE(SaveExportSettings(program, first));
  EXPECT_TRUE(fs::exists(program + "/" + kExportDbFile));
  ASSERT_TRUE(LoadExportSettings(program, &settings, dbtest::NoFault()));
  EXPECT_EQ(settings, first);

  // Differs from the first settings in every field, with non-ASCII paths and the flag turned off,
  // so a value kept from the first save would show.
  const CExportSettings second{"/他の/フォルダ", "/data/制御.txt", false};
  ASSERT_TRUE(SaveExportSettings(program, second));
  ASSERT_TRUE(LoadExportSettings(program, &settings, dbtest::NoFault()));
  EXPECT_EQ(settings, second);
  // Two saves must leave one row: the second overwrites the first row and does not add another.
  EXPECT_EQ(std::get<std::int64_t>(CDbConnection::Get(program + "/" + kExportDbFile)
                                       ->QueryValue("SELECT COUNT(*) FROM [Envelopemant]")),
            1);

  EXPECT_FALSE(SaveExportSettings(dir / "no/such/folder", first));
}

// The text ends at CR LF, LF or the end of the file, at most 199 bytes are kept, and the result is
// UTF-8 even when the file holds CP932. With 197 letters and a three-byte character the limit
// would leave two bytes of that character, so the whole character goes and 197 bytes remain.
TEST(ExportControlFile, FirstLineNamesTheDataFolder) {
  CTempFolder dir;
  const std::string file = dir / "control.txt";
  const std::string kanji = "現場フォルダ";
  struct {
    const char* name;
    std::string content;
    std::string expected;
  } cases[] = {
      {"CR LF ends the line", dir.Path() + "/Site01\r\nsecond line\r\n", dir.Path() + "/Site01"},
      {"LF alone", "/data/a\nb", "/data/a"},
      {"no line end", "/data/a", "/data/a"},
      {"250 characters keep 199 bytes", std::string(250, 'x'), std::string(199, 'x')},
      {"empty file", "", ""},
      {"CP932 bytes", rbtext::Utf8ToCp932("/data/" + kanji) + "\r\n", "/data/" + kanji},
      // 197 bytes then a three-byte character: the limit cuts it, the rest stays UTF-8.
      {"UTF-8 cut by the limit", std::string(197, 'a') + "漢", std::string(197, 'a')},
      // 198 bytes then a double-byte CP932 character: its lead byte is dropped.
      {"CP932 cut by the limit", std::string(198, 'a') + rbtext::Utf8ToCp932("漢"),
       std::string(198, 'a')},
  };
  for (const auto& c : cases) {
    WriteAll(file, c.content);
    EXPECT_EQ(ReadExportControlFile(file), c.expected) << c.name;
  }
  // A missing file and an empty path give the same empty text as an empty file, and
  // CheckDataFolder refuses an empty folder.
  EXPECT_EQ(ReadExportControlFile(dir / "missing.txt"), "");
  EXPECT_EQ(ReadExportControlFile(""), "");
}

// Each assignment cures one fault, so the message moves on to the next check until the empty text
// says that all passed.
TEST(ExportApp, ChecksOfSettingsAndDataFolder) {
  exporttest::CExportProject project;
  CTempFolder dir;
  const std::string control = dir / "control.txt";
  WriteAll(control, project.ProjectFolder() + "\r\n");

  CExportApp app(dir.Path());
  EXPECT_EQ(app.CheckSettings(), kMsgExportCtrlIncomplete);
  app.Settings.ZorvaFolder = dir.Path();  // no "CTRLMAIN.mdb" there
  EXPECT_EQ(app.CheckSettings(), kMsgExportCtrlIncomplete);
  app.Settings.ZorvaFolder = project.ProgramFolder();
  EXPECT_EQ(app.CheckSettings(), kMsgExportNoControlFile);
  app.Settings.SaveSelectFileName = dir / "missing.txt";
  EXPECT_EQ(app.CheckSettings(), kMsgExportNoControlFile);
  app.Settings.SaveSelectFileName = control;
  EXPECT_EQ(app.CheckSettings(), "");

  // Reads the control file named in the settings, so those must be set before this call.
  app.ReadDataFolder();
  EXPECT_EQ(app.DataFolder, project.ProjectFolder());
  EXPECT_EQ(app.CheckDataFolder(), "");
  // An empty path, a relative one, and a folder that exists but holds no project.
  for (const std::string& folder : {std::string(), std::string("Data/Folder001"), dir.Path()}) {
    app.DataFolder = folder;
    const std::string message = app.CheckDataFolder();
    // rfind with position 0 can only match at the start, so this compares the beginning of the
    // message and leaves the rest of it open.
    EXPECT_EQ(
        message.rfind("ZORVA積算データを認識できません。\n\n指定フォルダ:[ " + folder + " ]", 0),
        0u)
        << "[" << folder << "] " << message;
  }
}

// Members are built in the order declared and destroyed in reverse, so the recording UI exists
// before it is installed and outlives both the installation and the application. Keep that order.
struct CAutoRun {
  exporttest::CExportProject project;
  CTempFolder dir;
  rbui::CRecordingUi ui;
  rbui::CScopedUi installed{ui};
  CExportApp app{dir.Path()};

  CAutoRun() {
    WriteAll(dir / "control.txt", project.ProjectFolder() + "\r\n");
    // Set in memory only, not saved. Tests change these fields again before Run, so Run has to go
    // by them.
    app.Settings = {project.ProgramFolder(), dir / "control.txt", true};
  }
  std::string Res() const { return project.ProjectFolder() + "/RES.DAT"; }
  std::string Piece() const { return project.ProjectFolder() + "/PIECE.DAT"; }
};

TEST(ExportApp, AutomaticModeWritesBothFilesWithoutQuestions) {
  CAutoRun run;
  bool dialogShown = false;
  // The callback returns 0, the same as a good automatic run, so the status alone could not show
  // that the dialog was opened; the flag does.
  EXPECT_EQ(run.app.Run([&] {
    dialogShown = true;
    return 0;
  }),
            0);
  EXPECT_FALSE(dialogShown);
  EXPECT_TRUE(run.ui.messages.empty());
  // Stops the test on a wrong count, before front() is called on a list that might be empty.
  ASSERT_EQ(run.app.Rows.size(), exporttest::ExportRows().size());
  // Default sort keys: member kind descending first.
  EXPECT_EQ(run.app.Rows.front().PartCode, 7777);
  EXPECT_EQ(run.app.Header.ConstructionName, "（仮称）港南ビル新築工事");
  ASSERT_EQ(run.ui.progresses.size(), 1u);
  EXPECT_EQ(run.ui.progresses[0].messages,
            (std::vector<std::string>{
                "起動中．．．径データロード中", "起動中．．．材質データロード中",
                "起動中．．．部位データロード中", "起動中．．．標準材料データロード中",
                "起動中．．．階層データロード中", "起動中．．．物件データロード中",
                "起動中．．．集計結果データロード中"}));
  const std::string res = ReadAll(run.Res());
  const std::string piece = ReadAll(run.Piece());
  // 24 records of 256 bytes are 6144 bytes: the 20 header records and four data records.
  EXPECT_EQ(res.size(), 256u * 24);
  rbtest::CompareWithExpected(exporttest::kExpectedFolder, "RES.DAT", res);
  rbtest::CompareWithExpected(exporttest::kExpectedFolder, "PIECE.DAT", piece);
}

TEST(ExportApp, OutsideAutomaticModeTheDialogRuns) {
  CAutoRun run;
  run.app.Settings.AutoSaveMode = false;
  // The dialog's status comes back unchanged. The rows are loaded, but no file is written without
  // the automatic mode.
  EXPECT_EQ(run.app.Run([] { return 7; }), 7);
  EXPECT_FALSE(fs::exists(run.Res()));
  EXPECT_EQ(run.app.Rows.size(), exporttest::ExportRows().size());
}

// Each block has its own CAutoRun, so messages and project files of one failure cannot reach the
// next.
TEST(ExportApp, AutomaticModeFailuresAreReportedWithANonZeroStatus) {
  {
    CAutoRun run;  // an empty control file: no data folder
    WriteAll(run.dir / "control.txt", "");
    // The callback is empty, so these runs must end without calling the dialog.
    EXPECT_EQ(run.app.Run({}), 1);
    ASSERT_EQ(run.ui.messages.size(), 1u);
    EXPECT_EQ(run.ui.messages[0].caption, "エラー");
  }
  {
    // PIECE.DAT cannot be replaced: the old RES.DAT stays as it was (the two files are one
    // export), and the failure is told.
    CAutoRun run;
    WriteAll(run.Res(), "previous stock export");
    // A folder under the file's name keeps the file from being put in place.
    fs::create_directory(run.Piece());
    EXPECT_EQ(run.app.Run({}), 1);
    ASSERT_EQ(run.ui.messages.size(), 1u);
    EXPECT_EQ(run.ui.messages[0].text, "正常に保存できませんでした！\n\n[ " + run.Piece() + " ]");
    EXPECT_EQ(ReadAll(run.Res()), "previous stock export");
    EXPECT_TRUE(fs::is_directory(run.Piece()));
    // A name containing ".DAT." has something after the extension, so leftovers of either output
    // are found while RES.DAT itself does not match.
    for (const auto& entry : fs::directory_iterator(run.project.ProjectFolder()))
      EXPECT_EQ(entry.path().filename().string().find(".DAT."), std::string::npos)
          << "temporary file left: " << entry.path();
  }
  {
    CAutoRun run;  // RES.DAT cannot be written: an old RES.DAT is kept whole, no PIECE.DAT
    fs::create_directory(run.Res());
    EXPECT_EQ(run.app.Run({}), 1);
    EXPECT_FALSE(fs::exists(run.Piece()));
    for (const auto& entry : fs::directory_iterator(run.project.ProjectFolder()))
      EXPECT_EQ(entry.path().filename().string().rfind("RES.DAT.", 0), std::string::npos)
          << "temporary file left: " << entry.path();
  }
  {
    CAutoRun run;  // settings without the control database's folder
    run.app.Settings.ZorvaFolder.clear();
    EXPECT_EQ(run.app.Run({}), 1);
    ASSERT_EQ(run.ui.messages.size(), 1u);
    EXPECT_EQ(run.ui.messages[0].caption, kExportAppTitle);
  }
}

}  // namespace
