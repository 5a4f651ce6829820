// The drawing program's remembered printer in "BSPRSEL.mdb": made empty with the program folder's
// databases, kept over a rebuild, one row written, edited and forgotten, a missing file never
// created by the program's own calls, and a row that cannot be read told apart from no row.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/db/printerselect.h"
#include "common/db/programfolder.h"
#include "common/db/testing/dbfixture.h"
#include "common/db/testing/tablefault.h"
#include "common/db/testing/nofault.h"

namespace {

TEST(PrinterSelectTest, OneRowSavedEditedAndForgotten) {
  CProjectFixture fx;
  const std::string folder = fx.ProgramFolder();
  ASSERT_TRUE(PrinterSelectExists(folder));
  EXPECT_FALSE(LoadPrinterSelect(folder, dbtest::NoFault()).has_value());  // made empty

  const CPrinterSelection first{kPaperCodeA4, "", "Office-Laser", ""};
  ASSERT_TRUE(SavePrinterSelect(folder, first));
  EXPECT_EQ(LoadPrinterSelect(folder, dbtest::NoFault()), first);
  const CPrinterSelection second{kPaperCodeB4, "", "Plotter", ""};
  ASSERT_TRUE(SavePrinterSelect(folder, second));
  EXPECT_EQ(LoadPrinterSelect(folder, dbtest::NoFault()), second);
  {
    CDBPrinterSelect rs;
    rs.m_strFolder = folder;
    CRecordsetOpen<CDBPrinterSelect> open(rs);
    EXPECT_EQ(rs.GetRecordCount(), 1);  // the first row is edited, not a second one added
  }

  // A rebuild of the program folder keeps the row.
  EnsureProgramFolderDatabases(folder);
  EXPECT_EQ(LoadPrinterSelect(folder, dbtest::NoFault()), second);

  ASSERT_TRUE(ForgetPrinterSelect(folder));
  EXPECT_FALSE(LoadPrinterSelect(folder, dbtest::NoFault()).has_value());
  EXPECT_TRUE(ForgetPrinterSelect(folder));  // nothing left to forget is no failure
}

TEST(PrinterSelectTest, MissingFileIsNeverCreated) {
  CProjectFixture fx;
  const std::string folder = fx.ProgramFolder();
  std::filesystem::remove(folder + "/" + kPrinterSelectDbFile);
  EXPECT_FALSE(LoadPrinterSelect(folder, dbtest::NoFault()).has_value());
  EXPECT_FALSE(SavePrinterSelect(folder, {kPaperCodeA4, "", "Office-Laser", ""}));
  EXPECT_FALSE(ForgetPrinterSelect(folder));
  EXPECT_FALSE(PrinterSelectExists(folder));
  // The build's database step makes it again, empty.
  EnsureProgramFolderDatabases(folder);
  EXPECT_TRUE(PrinterSelectExists(folder));
  EXPECT_FALSE(LoadPrinterSelect(folder, dbtest::NoFault()).has_value());
}

// A file that is there whose row cannot be read gives no printer and a fault naming the setting,
// the file and why; a file without a row, or no file at all, gives no printer and no fault.
TEST(PrinterSelectTest, AnUnreadableRowIsToldAndNoRowIsNot) {
  using dbtest::ETableFault;
  for (const ETableFault fault : {ETableFault::DamagedValue, ETableFault::LostColumn,
                                  ETableFault::DroppedTable, ETableFault::Lock}) {
    SCOPED_TRACE(dbtest::TableFaultName(fault));
    CProjectFixture fx;
    const std::string path = fx.ProgramFolder() + "/" + kPrinterSelectDbFile;
    ASSERT_TRUE(SavePrinterSelect(fx.ProgramFolder(), {kPaperCodeA4, "", "Office-Laser", ""}));
    dbtest::CTableFault broken(fault, path, "[PrinterSelect]",
                               fault == ETableFault::LostColumn ? "[DeviceName]" : "[Index]");
    std::string told;
    EXPECT_FALSE(LoadPrinterSelect(fx.ProgramFolder(), &told).has_value());
    EXPECT_EQ(told.rfind(dbtest::UnreadableHead(kSettingPrinterSelect, path), 0), 0u) << told;
    EXPECT_NE(told.find(broken.Says()), std::string::npos) << told;
  }
  // A row, no row, no file: nothing to tell.
  CProjectFixture fx;
  const std::string folder = fx.ProgramFolder();
  std::string told;
  ASSERT_TRUE(SavePrinterSelect(folder, {kPaperCodeA4, "", "Office-Laser", ""}));
  EXPECT_TRUE(LoadPrinterSelect(folder, &told).has_value());
  ASSERT_TRUE(ForgetPrinterSelect(folder));
  EXPECT_FALSE(LoadPrinterSelect(folder, &told).has_value());
  CDbConnection::ReleaseAll();
  std::filesystem::remove(folder + "/" + kPrinterSelectDbFile);
  EXPECT_FALSE(LoadPrinterSelect(folder, &told).has_value());
  EXPECT_EQ(told, "");
  EXPECT_FALSE(PrinterSelectExists(folder));
}

}  // namespace
