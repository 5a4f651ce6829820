// The drawing program's remembered printer in "BSPRSEL.mdb": made empty with the program folder's
// databases, kept over a rebuild, one row written, edited and forgotten, and a missing file never
// created by the program's own calls.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/db/printerselect.h"
#include "common/db/programfolder.h"
#include "common/db/testing/dbfixture.h"

namespace {

TEST(PrinterSelectTest, OneRowSavedEditedAndForgotten) {
  CProjectFixture fx;
  const std::string folder = fx.ProgramFolder();
  ASSERT_TRUE(PrinterSelectExists(folder));
  EXPECT_FALSE(LoadPrinterSelect(folder).has_value());  // made empty

  const CPrinterSelection first{kPaperCodeA4, "", "Office-Laser", ""};
  ASSERT_TRUE(SavePrinterSelect(folder, first));
  EXPECT_EQ(LoadPrinterSelect(folder), first);
  const CPrinterSelection second{kPaperCodeB4, "", "Plotter", ""};
  ASSERT_TRUE(SavePrinterSelect(folder, second));
  EXPECT_EQ(LoadPrinterSelect(folder), second);
  {
    CDBPrinterSelect rs;
    rs.m_strFolder = folder;
    CRecordsetOpen<CDBPrinterSelect> open(rs);
    EXPECT_EQ(rs.GetRecordCount(), 1);  // the first row is edited, not a second one added
  }

  // A rebuild of the program folder keeps the row.
  EnsureProgramFolderDatabases(folder);
  EXPECT_EQ(LoadPrinterSelect(folder), second);

  ASSERT_TRUE(ForgetPrinterSelect(folder));
  EXPECT_FALSE(LoadPrinterSelect(folder).has_value());
  EXPECT_TRUE(ForgetPrinterSelect(folder));  // nothing left to forget is no failure
}

TEST(PrinterSelectTest, MissingFileIsNeverCreated) {
  CProjectFixture fx;
  const std::string folder = fx.ProgramFolder();
  std::filesystem::remove(folder + "/" + kPrinterSelectDbFile);
  EXPECT_FALSE(LoadPrinterSelect(folder).has_value());
  EXPECT_FALSE(SavePrinterSelect(folder, {kPaperCodeA4, "", "Office-Laser", ""}));
  EXPECT_FALSE(ForgetPrinterSelect(folder));
  EXPECT_FALSE(PrinterSelectExists(folder));
  // The build's database step makes it again, empty.
  EnsureProgramFolderDatabases(folder);
  EXPECT_TRUE(PrinterSelectExists(folder));
  EXPECT_FALSE(LoadPrinterSelect(folder).has_value());
}

}  // namespace
