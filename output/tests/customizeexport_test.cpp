// The file export of the customize options: single save, both-files save and "last.save".
// "last.save" without its trailing separator still names the folder
// (the files are not written beside it under a joined name).
#include "output/customizeexport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/platform/testing/expectedfile.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"
#include "takeoff/testing/exportproject.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes unchanged for exact comparison. A file that cannot be opened reads
// as an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A project, an output folder and a recording user interface for one test. `ui` is declared before
// `installed`, which refers to it, and both exist before the app loads, so messages from loading
// are recorded instead of shown.
struct CCustomizeFixture {
  exporttest::CExportProject project;
  CTempFolder out;
  rbui::CRecordingUi ui;
  rbui::CScopedUi installed{ui};
  COutputApp app;

  CCustomizeFixture() {
    app.ProgramFolder = project.ProgramFolder();
    app.ProjectFolder = project.ProjectFolder();
    app.LoadProject();
    // Anything reported while loading is dropped, so the message counts in the tests cover the
    // export alone.
    ui.messages.clear();
  }
  std::string InProject(const char* name) const { return project.ProjectFolder() + "/" + name; }
  std::string LastSave() const { return ReadAll(project.ProgramFolder() + "/last.save"); }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& m : ui.messages) texts.push_back(m.caption + ":" + m.text.substr(0, 30));
    return texts;
  }
};

// Plays the file dialog: it returns a fixed path and records the suggested name and start folder
// it was given. An empty path acts as a cancelled dialog. The pointers are captured by value, so
// their targets must outlive the chooser.
CCustomizeExport::FileChooser Choose(std::string path, std::string* defaultName = nullptr,
                                     std::string* start = nullptr) {
  return [=](const std::string& name, const std::string& folder) {
    if (defaultName) *defaultName = name;
    if (start) *start = folder;
    return path;
  };
}

TEST(CustomizeExport, SingleSaveThenBothFilesWriteTheExportProgramsBytes) {
  CCustomizeFixture fx;
  CCustomizeExport exporter(fx.app);
  EXPECT_EQ(exporter.List().RowCount(), 4);
  const std::string outDir = fx.out.Path() + "/out";
  fs::create_directories(outDir);

  std::string defaultName, start = "unset";
  ASSERT_TRUE(exporter.SaveOneFile(Choose(outDir + "/RES.DAT", &defaultName, &start)));
  EXPECT_EQ(defaultName, "RES.DAT");
  // "unset" was overwritten with an empty string, which shows that the chooser was called and that
  // there is no start folder before the first save.
  EXPECT_EQ(start, "");
  ASSERT_EQ(fx.ui.messages.size(), 2u);
  EXPECT_EQ(fx.ui.messages[0].text, "以下のファイル名で保存します。\n\n最終保存先：\n[ " + outDir +
                                        "/RES.DAT ]\n\n及び\n\n選択現場フォルダ：\n[ " +
                                        fx.InProject("RES.DAT") + " ]\n\nよろしいですか？");
  EXPECT_EQ(fx.ui.messages[1].text, "保存しました！");
  EXPECT_EQ(fx.ui.messages[1].caption, "確認");
  // The folder is stored with its trailing separator. SaveBothFiles further down takes its target
  // from this file, so the single save has to come first.
  EXPECT_EQ(fx.LastSave(), outDir + "/");
  rbtest::CompareWithExpected(exporttest::kExpectedFolder, "RES.DAT", ReadAll(outDir + "/RES.DAT"));
  EXPECT_EQ(ReadAll(fx.InProject("RES.DAT")), ReadAll(outDir + "/RES.DAT"));

  fx.ui.messages.clear();
  // With the project copy gone, its comparison below can only pass if the second save writes it
  // again.
  fs::remove(fx.InProject("RES.DAT"));
  ASSERT_TRUE(exporter.SaveBothFiles());
  // Saving both files leaves the exporter on the cut view, although the test began with the
  // default one.
  EXPECT_EQ(exporter.Options().View, kExportCutView);
  ASSERT_EQ(fx.ui.messages.size(), 2u);
  EXPECT_EQ(fx.ui.messages[1].text, "保存しました！");
  for (const char* name : {"RES.DAT", "PIECE.DAT"}) {
    rbtest::CompareWithExpected(exporttest::kExpectedFolder, name, ReadAll(outDir + "/" + name));
    EXPECT_EQ(ReadAll(fx.InProject(name)), ReadAll(outDir + "/" + name)) << name;
  }
}

TEST(CustomizeExport, SingleSaveOfTheCutViewUnderAnotherName) {
  CCustomizeFixture fx;
  CCustomizeExport exporter(fx.app);
  exporter.Rebuild({kExportWithoutScrews, false, kExportCutView});
  std::string defaultName;
  ASSERT_TRUE(exporter.SaveOneFile(Choose(fx.out.Path() + "/A.DAT", &defaultName)));
  EXPECT_EQ(defaultName, "PIECE.DAT");
  std::string expected;
  exporter.List().AppendFileBytes(&expected);
  // Records are 256 bytes. The full files hold 24 of them, so dropping the one screw row leaves
  // 23, or 5888 bytes.
  EXPECT_EQ(expected.size(), 256u * 23);  // the screw row is left out
  EXPECT_EQ(ReadAll(fx.out.Path() + "/A.DAT"), expected);
  EXPECT_EQ(ReadAll(fx.InProject("A.DAT")), expected);
}

TEST(CustomizeExport, NoOrCancelWritesNothing) {
  CCustomizeFixture fx;
  CCustomizeExport exporter(fx.app);
  // With a last folder on record, SaveBothFiles gets as far as its question, which the queued No
  // then refuses.
  ASSERT_TRUE(WriteLastSaveFolder(fx.project.ProgramFolder(), fx.out.Path() + "/"));
  EXPECT_FALSE(exporter.SaveOneFile(Choose("")));  // cancelled file dialog
  EXPECT_TRUE(fx.ui.messages.empty());
  fx.ui.QueueAnswer(rbui::Answer::No);
  EXPECT_FALSE(exporter.SaveOneFile(Choose(fx.out.Path() + "/x/RES.DAT")));
  fx.ui.QueueAnswer(rbui::Answer::No);
  EXPECT_FALSE(exporter.SaveBothFiles());
  // One question for each of the two refused saves; the cancelled file dialog asked nothing.
  EXPECT_EQ(fx.ui.messages.size(), 2u);
  EXPECT_EQ(fx.LastSave(), fx.out.Path() + "/");
  EXPECT_FALSE(fs::exists(fx.InProject("RES.DAT")));
  // An empty output folder also shows that the "x" folder of the refused path was not created.
  EXPECT_EQ(std::distance(fs::directory_iterator(fx.out.Path()), {}), 0);
}

TEST(CustomizeExport, BothFilesNeedAWritableLastFolder) {
  CCustomizeFixture fx;
  CCustomizeExport exporter(fx.app);
  // No "last.save": refused before anything is written.
  EXPECT_FALSE(exporter.SaveBothFiles());
  ASSERT_EQ(fx.ui.messages.size(), 1u);
  EXPECT_EQ(fx.ui.messages[0].text, kMsgNoLastFolder);
  EXPECT_FALSE(fs::exists(fx.InProject("RES.DAT")));

  // A last folder that cannot be written: the project files are written, the failure is told.
  fx.ui.messages.clear();
  // The "gone" folder is never created, so the copies to the last folder fail while those in the
  // project succeed.
  ASSERT_TRUE(WriteLastSaveFolder(fx.project.ProgramFolder(), fx.out.Path() + "/gone/"));
  EXPECT_FALSE(exporter.SaveBothFiles());
  EXPECT_EQ(fx.ui.messages.back().text, "正常に保存できませんでした！");
  EXPECT_EQ(fx.ui.messages.back().caption, "エラー");
  // Both project files are complete at 24 records, 6144 bytes each, despite the reported failure.
  EXPECT_EQ(fs::file_size(fx.InProject("RES.DAT")), 256u * 24);
  EXPECT_EQ(fs::file_size(fx.InProject("PIECE.DAT")), 256u * 24);

  // "last.save" without the trailing separator still names the folder.
  fx.ui.messages.clear();
  ASSERT_TRUE(WriteLastSaveFolder(fx.project.ProgramFolder(), fx.out.Path()));
  EXPECT_TRUE(exporter.SaveBothFiles());
  EXPECT_TRUE(fs::exists(fx.out.Path() + "/RES.DAT"));
  EXPECT_TRUE(fs::exists(fx.out.Path() + "/PIECE.DAT"));
}

TEST(CustomizeExport, AFailedSecondCopyKeepsTheLastFolder) {
  CCustomizeFixture fx;
  CCustomizeExport exporter(fx.app);
  // A directory already holding the name keeps a file from being opened there.
  fs::create_directory(fx.InProject("RES.DAT"));  // the project copy cannot be written
  EXPECT_FALSE(exporter.SaveOneFile(Choose(fx.out.Path() + "/RES.DAT")));
  EXPECT_EQ(fx.ui.messages.back().text, "正常に保存できませんでした！");
  // The chosen file stays in place after the failure; it is not rolled back when the project copy
  // fails.
  EXPECT_TRUE(fs::exists(fx.out.Path() + "/RES.DAT"));
  // The last folder is recorded only when both copies succeed, so a failed save leaves no
  // "last.save" behind.
  EXPECT_FALSE(fs::exists(fx.project.ProgramFolder() + "/last.save"));
}

TEST(CustomizeExport, LastSaveIsCp932WithoutLineEnd) {
  CTempFolder dir;
  ASSERT_TRUE(WriteLastSaveFolder(dir.Path(), "/出力/"));
  // The whole content is compared, so a line end or a UTF-8 byte sequence would fail the test.
  EXPECT_EQ(ReadAll(dir / "last.save"), rbtext::Utf8ToCp932("/出力/"));
  EXPECT_EQ(ReadLastSaveFolder(dir.Path()), "/出力/");
  // A missing "last.save" reads as an empty folder name, not as an error.
  EXPECT_EQ(ReadLastSaveFolder(dir / "none"), "");
}

}  // namespace
