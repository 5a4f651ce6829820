/*
 * Checks how facts about the machine and the installation are gathered, turned into rows of item
 * and value, and printed as one page. The parsers for mounts, memory and system name get fixed
 * texts, so their results do not depend on the machine, while the folder tests build a small
 * program folder and read it back. GatherSetupInfo fills a CSetupInfo, SetupInfoRows turns it into
 * ordered rows, and PrintSetupInfo asks first and then prints them. The print tests send their
 * output to PDF files in a temporary folder and read the page count, size and text from there.
 */
#include "launcher/setupinfo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "common/print/printerchooser.h"
#include "common/print/testing/pdftools.h"
#include "common/ui/tests/qtapp.h"

namespace {

namespace fs = std::filesystem;

// The inner scope closes the stream before the time is set; a write flushed on closing would
// otherwise replace the given time with the current one.
void WriteFile(const std::string& path, std::size_t size, std::int64_t mtime) {
  {
    std::ofstream out(path, std::ios::binary);
    out << std::string(size, 'x');
  }
  // The file clock may count from another epoch than the Unix seconds given here, so the time is
  // converted and not just cast.
  fs::last_write_time(path, std::chrono::file_clock::from_sys(std::chrono::sys_seconds(
                                std::chrono::seconds(mtime))));
}

// Dates in the list are local dates; the tests run in a fixed zone.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    // The old value is copied at once, since the pointer from getenv may no longer hold after
    // setenv. The comma joins both assignments under the one if.
    if (const char* old = std::getenv("TZ")) m_old = old, m_had = true;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~ScopedTimeZone() {
    if (m_had)
      ::setenv("TZ", m_old.c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }

 private:
  std::string m_old;
  // Tells a TZ that was not set from one set to an empty text; the destructor removes the variable
  // in the first case and restores it in the second.
  bool m_had = false;
};

TEST(SetupInfoMounts, ParsesTheMountTableAndListsOnlyVolumes) {
  const std::string table =
      "/dev/sda2 / ext4 rw,relatime 0 0\n"
      "proc /proc proc rw,nosuid 0 0\n"
      "sysfs /sys sysfs rw 0 0\n"
      "devpts /dev/pts devpts rw 0 0\n"
      "tmpfs /run tmpfs rw 0 0\n"
      "tmpfs /run/user/1000 tmpfs rw 0 0\n"
      "tmpfs /tmp tmpfs rw 0 0\n"
      "/dev/loop3 /snap/core/123 squashfs ro 0 0\n"
      "/dev/sdb1 /media/user/USB\\040STICK vfat rw 0 0\n"
      "/dev/sr0 /media/user/DISC iso9660 ro 0 0\n"
      "server:/export /mnt/share nfs4 rw 0 0\n"
      "//nas/data /mnt/nas cifs rw 0 0\n"
      "overlay / overlay rw 0 0\n"
      "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
      "\n";
  const std::vector<CMountEntry> mounts = ParseMountTable(table);
  // The table has 15 lines and the blank last one gives no entry, which leaves 14.
  ASSERT_EQ(mounts.size(), 14u);
  // The mount table writes a blank in a path as the octal escape \040 (decimal 32), which has to
  // be decoded.
  EXPECT_EQ(mounts[8].MountPoint, "/media/user/USB STICK");
  EXPECT_EQ(mounts[8].Device, "/dev/sdb1");
  EXPECT_EQ(mounts[8].FsType, "vfat");

  struct Case {
    size_t index;
    bool removable;
    std::optional<CVolumeKind> kind;
  };
  // The type alone does not decide: of the three tmpfs mounts only /tmp counts as a RAM disk,
  // while those under /run are left out. Likewise the ext4 and overlay roots are fixed disks but
  // the squashfs under /snap is not listed, and iso9660 gives a CD-ROM although its device is also
  // marked removable.
  for (const Case& c : {Case{0, false, CVolumeKind::Fixed}, Case{1, false, std::nullopt},
                        Case{2, false, std::nullopt}, Case{3, false, std::nullopt},
                        Case{4, false, std::nullopt}, Case{5, false, std::nullopt},
                        Case{6, false, CVolumeKind::RamDisk}, Case{7, false, std::nullopt},
                        Case{8, true, CVolumeKind::Removable}, Case{9, true, CVolumeKind::CdRom},
                        Case{10, false, CVolumeKind::Network},
                        Case{11, false, CVolumeKind::Network}, Case{12, false, CVolumeKind::Fixed},
                        Case{13, false, std::nullopt}}) {
    EXPECT_EQ(ClassifyMount(mounts[c.index], c.removable), c.kind) << mounts[c.index].MountPoint;
  }
}

TEST(SetupInfoSystem, ParsesMemoryAndSystemName) {
  const CMemoryStatus memory = ParseMemInfo(
      "MemTotal:       16314608 kB\nMemFree:         1000000 kB\n"
      "MemAvailable:    8157304 kB\nSwapTotal:       2097148 kB\nSwapFree:        2097148 kB\n");
  // The figures are in kB and are multiplied in 64 bits: 16314608 * 1024 = 16706158592 does not
  // fit into 32.
  EXPECT_EQ(memory.TotalPhys, 16314608ull * 1024);
  // Available memory is taken from MemAvailable, not from the smaller MemFree.
  EXPECT_EQ(memory.AvailPhys, 8157304ull * 1024);
  EXPECT_EQ(memory.TotalSwap, 2097148ull * 1024);
  EXPECT_EQ(memory.FreeSwap, 2097148ull * 1024);

  // Quotes around the value are removed, and the NAME line before it must not be taken for
  // PRETTY_NAME.
  EXPECT_EQ(ParseOsPrettyName("NAME=\"Ubuntu\"\nPRETTY_NAME=\"Ubuntu 24.04.1 LTS\"\nID=ubuntu\n"),
            "Ubuntu 24.04.1 LTS");
  EXPECT_EQ(ParseOsPrettyName("PRETTY_NAME=Debian\n"), "Debian");
  EXPECT_EQ(ParseOsPrettyName("ID=x\n"), "");
}

TEST(SetupInfoRowsTest, ListsEveryFactInOrder) {
  ScopedTimeZone tz("UTC");
  CSetupInfo info;
  info.OsName = "Test Linux 1.0 (Linux 6.1 x86_64)";
  // Sizes are cut to whole megabytes, so the 5 extra bytes vanish: 16 * 1024 = 16384MB.
  info.TotalPhys = 16ull * 1024 * 1048576 + 5;  // beyond 32 bits
  info.AvailPhys = 1048575;                     // under 1 MB: 0
  info.TotalVirtual = 2048ull * 1048576;
  info.AvailVirtual = 1024ull * 1048576;
  info.HomeFolder = "/home/user";
  info.TempFolder = "/tmp";
  // The free space comes before the total in the initializer: 10 GB and one byte free of 20 GB
  // gives 10240MB in the row.
  info.Volumes = {{"/", CVolumeKind::Fixed, 10ull * 1048576 * 1024 + 1, 20ull << 30},
                  {"/media/cd", CVolumeKind::CdRom, 0, 0}};
  // Noon UTC still falls on the same date in zones less than 12 hours ahead, but the fixed zone
  // makes the result exact; 86400 seconds less gives the day before, 04/24.
  const std::int64_t t = 1745582400;  // 2025-04-25 12:00 UTC
  // A size above 32 bits must be printed in full. Databases show their size in bytes, modules only
  // their date.
  info.BaseDatabases = {{"QVCONST.MDB", t, 3'000'000'000LL}};
  info.Modules = {{"Launchpad.EXE", t, 1234}, {"BeamLayout.EXE", t - 86400, 99}};

  const std::vector<CSetupInfoRow> expected = {
      {"OS Version", "Test Linux 1.0 (Linux 6.1 x86_64)"},
      {"物理メモリ", "16384MB"},
      {"利用可能物理メモリ", "0MB"},
      {"仮想メモリ", "2048MB"},
      {"利用可能仮想メモリ", "1024MB"},
      {"ホーム フォルダ", "/home/user"},
      {"Temp フォルダ", "/tmp"},
      {"ドライヴ情報", "/ 固定ディスク 空き容量(10240MB)"},
      {"ドライヴ情報", "/media/cd CD-ROM 空き容量(0MB)"},
      {"インストール フォルダ", "/opt/rebar"},
      {"基本データベース(最終更新日時)", "QVCONST.MDB (2025/04/25) [3000000000 bytes]"},
      {"モジュール名(最終更新日時)", "Launchpad.EXE (2025/04/25)"},
      {"モジュール名(最終更新日時)", "BeamLayout.EXE (2025/04/24)"},
  };
  EXPECT_EQ(SetupInfoRows(info, "/opt/rebar"), expected);
}

class SetupInfoFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(m_folder / "MDB");
    fs::create_directories(m_folder / "SendTo");
  }
  CTempFolder m_temp;
  // Declared after m_temp because its initializer reads that folder's path; members are
  // initialized in order of declaration.
  fs::path m_folder = fs::path(m_temp.Path()) / "program";
};

TEST_F(SetupInfoFolders, ListsDatabasesAndProgramsOfTheInstallation) {
  const std::string program = m_folder.string();
  WriteFile(program + "/MDB/QVCONST.MDB", 300, 1700000000);
  WriteFile(program + "/MDB/extra.mdb", 10, 1700000100);
  WriteFile(program + "/MDB/notes.txt", 10, 1700000000);
  fs::create_directories(m_folder / "MDB" / "sub.mdb");  // a folder is no file
  WriteFile(program + "/Launchpad.EXE", 50, 1700000200);
  WriteFile(program + "/tool.exe", 60, 1700000300);
  // A database beside the programs belongs to neither list: only the MDB folder supplies the base
  // databases, and modules are the .exe files.
  WriteFile(program + "/CTRLMAIN.mdb", 70, 1700000000);

  const CSetupInfo info = GatherSetupInfo(program);
  // The order ignores letter case: by byte values the capital Q would come before the small e. The
  // ending is matched in either case too, and the .txt file and the folder named sub.mdb are
  // missing.
  EXPECT_EQ(info.BaseDatabases,
            (std::vector<CSetupFileEntry>{{"extra.mdb", 1700000100, 10},
                                          {"QVCONST.MDB", 1700000000, 300}}));
  EXPECT_TRUE(info.TransferDatabases.empty());  // "SendTo" is empty
  EXPECT_EQ(info.Modules, (std::vector<CSetupFileEntry>{{"Launchpad.EXE", 1700000200, 50},
                                                         {"tool.exe", 1700000300, 60}}));
  // An empty "SendTo" gives no row of its kind.
  for (const CSetupInfoRow& row : SetupInfoRows(info, program))
    EXPECT_NE(row.Item, "転送用データベース(最終更新日時)");

  // Facts of the machine this runs on.
  EXPECT_FALSE(info.OsName.empty());
  EXPECT_GT(info.TotalPhys, 0u);
  EXPECT_LE(info.AvailPhys, info.TotalPhys);
  EXPECT_FALSE(info.TempFolder.empty());
  bool fixedWithSpace = false;
  for (const CSetupVolume& volume : info.Volumes)
    if (volume.Kind == CVolumeKind::Fixed && volume.Total > 0 && volume.Free <= volume.Total)
      fixedWithSpace = true;
  // Needs at least one fixed volume with a known size on the machine that runs the test.
  EXPECT_TRUE(fixedWithSpace);
}

TEST_F(SetupInfoFolders, MissingSubfoldersAndLongListsAreHandled) {
  fs::remove_all(m_folder / "SendTo");
  fs::remove_all(m_folder / "MDB");
  fs::create_directories(m_folder / "mdb");  // the folder name in other letter case
  // 120 files are more than the list takes; the names are padded to three digits so that name
  // order is also number order, and the cut after 100 leaves DB000 to DB099.
  for (int i = 0; i < 120; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "DB%03d.mdb", i);
    WriteFile((m_folder / "mdb" / name).string(), 1, 1700000000);
  }
  const CSetupInfo info = GatherSetupInfo(m_folder.string());
  // An ASSERT, because front() and back() below are undefined on an empty list.
  ASSERT_EQ(info.BaseDatabases.size(), kSetupMaxFiles);
  EXPECT_EQ(info.BaseDatabases.front().Name, "DB000.mdb");
  EXPECT_EQ(info.BaseDatabases.back().Name, "DB099.mdb");
  EXPECT_TRUE(info.TransferDatabases.empty());
  EXPECT_TRUE(info.Modules.empty());
}

class SetupInfoPrintTest : public ::testing::Test {
 protected:
  void SetUp() override { rbuitest::App(); }
  CProjectFixture m_fixture;
  // The order of these members matters: the working directory needs the fixture's folder, and each
  // scoped object refers to the one declared before it and is destroyed first.
  CCurrentDirectory m_cwd{m_fixture.ProgramFolder()};
  CTempFolder m_out;
  rbprint::CPdfPrinterChooser m_chooser{m_out.Path()};
  rbprint::CScopedPrinterChooser m_scopedChooser{m_chooser};
  rbui::CRecordingUi m_ui;
  rbui::CScopedUi m_scopedUi{m_ui};
};

TEST_F(SetupInfoPrintTest, PrintsOnePortraitPageWithTheList) {
  const std::vector<CSetupInfoRow> rows =
      SetupInfoRows(GatherSetupInfo(m_fixture.ProgramFolder()), m_fixture.ProgramFolder());
  m_ui.QueueAnswer(rbui::Answer::Yes);
  ASSERT_TRUE(PrintSetupInfo(rows));
  // One message is the question before printing, the other the notice after it.
  ASSERT_EQ(m_ui.messages.size(), 2u);
  EXPECT_EQ(m_ui.messages[0].text, "印刷しますか？");
  EXPECT_EQ(m_ui.messages[0].caption, "確認");
  EXPECT_EQ(m_ui.messages[0].buttons, rbui::Buttons::YesNo);
  EXPECT_EQ(m_ui.events.front(), "beep");

  ASSERT_EQ(m_chooser.m_files.size(), 1u);
  const std::string pdf = m_chooser.m_files[0];
  // A print to PDF ends naming its file.
  EXPECT_EQ(m_ui.messages[1].text, "印刷が終了しました。\nFILE : [ " + pdf + " ]");
  EXPECT_EQ(rbprinttest::PdfPageCount(pdf), 1);
  const rbprinttest::PdfPageSize size = rbprinttest::PdfFirstPageSize(pdf);
  // 210 mm / 25.4 * 72 = 595.3 points, and 297 mm gives 841.9 in the same way.
  EXPECT_NEAR(size.width, 595.3, 1.0);  // A4 portrait
  EXPECT_NEAR(size.height, 841.9, 1.0);
  EXPECT_EQ(rbprinttest::PdfInfoField(pdf, "Title"), "セットアップ情報");
  const std::string text = rbprinttest::PdfText(pdf);
  // The text stops at the bracket because the date after it is that of the day the test runs.
  EXPECT_NE(text.find("セットアップ情報 ("), std::string::npos);
  EXPECT_NE(text.find("OS Version:"), std::string::npos);
  EXPECT_NE(text.find("インストール フォルダ:"), std::string::npos);
}

// A list longer than a page still prints one page: the rows below its end are cut off.
TEST_F(SetupInfoPrintTest, LongListStaysOnOnePage) {
  std::vector<CSetupInfoRow> rows;
  for (int i = 1; i <= 150; ++i)
    rows.push_back({"モジュール名(最終更新日時)", "MODULE" + std::to_string(i)});
  // The job is built directly with a fixed date, so no question is asked and the heading can be
  // checked in full.
  CSetupInfoPrint job(rows, "2025/04/25");
  job.Print();
  ASSERT_EQ(m_chooser.m_files.size(), 1u);
  const std::string pdf = m_chooser.m_files[0];
  EXPECT_EQ(rbprinttest::PdfPageCount(pdf), 1);
  const std::string text = rbprinttest::PdfText(pdf);
  EXPECT_NE(text.find("セットアップ情報 (2025/04/25)"), std::string::npos);
  // The line break keeps MODULE10 and the like from matching in place of the first row.
  EXPECT_NE(text.find("MODULE1\n"), std::string::npos);
  EXPECT_EQ(text.find("MODULE150"), std::string::npos);
}

TEST_F(SetupInfoPrintTest, AnsweringNoPrintsNothing) {
  m_ui.QueueAnswer(rbui::Answer::No);
  EXPECT_FALSE(PrintSetupInfo({{"OS Version", "x"}}));
  // The question comes before the printer is chosen, so a no must leave the chooser uncalled.
  EXPECT_EQ(m_chooser.m_nCalls, 0);
  EXPECT_EQ(m_ui.beeps, 1);
}

TEST(SetupInfoPageTextTest, HeadingBlankLineAndOneLinePerRow) {
  EXPECT_EQ(SetupInfoPageText({{"OS Version", "Linux"}, {"Temp フォルダ", "/tmp"}}, "2025/04/25"),
            "セットアップ情報 (2025/04/25)\n\nOS Version:Linux\nTemp フォルダ:/tmp\n");
}

}  // namespace
