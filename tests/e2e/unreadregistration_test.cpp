// Every member program's registration dialog on a registration it cannot read (a value not of its
// column's kind): the registration is told as the dialog shows it, naming it, the file and the
// damage, and 登録 tells it again, asks nothing and stores nothing: the blank fields shown in its
// place never replace the stored row.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/db/database.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "common/ui/testing/unreadrowtest.h"
#include "common/ui/tests/qtapp.h"
#include "members/beam/ui/dlggirderregister.h"
#include "members/column/ui/dlgcolumnregister.h"
#include "members/footing/ui/dlgfootingregister.h"
#include "members/pier/ui/dlgpedestalregister.h"
#include "members/slab/ui/dlgslabregister.h"
#include "members/wall/ui/dlgwallregister.h"

namespace {

// Shows registration 2 in the program's dialog and presses 登録.
template <class App, class Dialog>
void OpenAndRegister(const CProjectFixture& fx, void (Dialog::*registers)()) {
  App app;
  app.m_strProgramFolder = fx.ProgramFolder();
  app.m_strProjectFolder = fx.ProjectFolder();
  Dialog dialog(app, 2);
  (dialog.*registers)();
}

struct CCase {
  const char* program;
  const char* table;
  const char* spoil;  // registration 2 with a value not of its column's kind
  const char* column;
  std::function<void(const CProjectFixture&)> openAndRegister;
};

TEST(UnreadRegistration, ARegistrationThatCannotBeReadIsToldAndNeverStoredOver) {
  rbuitest::CAppReady ready;
  const CCase cases[] = {
      {"BeamLayout", "[SingleGirder]",
       "INSERT INTO [SingleGirder] ([RcdNo], [StdMark], [Continuous]) VALUES (2, 'G1', 'abc')",
       "[Continuous]", [](const CProjectFixture& fx) {
         OpenAndRegister<CGirderApp>(fx, &CDlgGirderRegister::OnRegister);
       }},
      {"ColumnLayout", "[SingleChain]",
       "INSERT INTO [SingleChain] ([RcdNo], [HeadMultiple]) VALUES (2, 'abc')",
       "[HeadMultiple]", [](const CProjectFixture& fx) {
         OpenAndRegister<CColumnApp>(fx, &CDlgColumnRegister::OnRegister);
       }},
      {"FootingLayout", "[SingleBase]",
       "INSERT INTO [SingleBase] ([RcdNo], [Mark], [Multiple]) VALUES (2, 'F1', 'abc')",
       "[Multiple]", [](const CProjectFixture& fx) {
         OpenAndRegister<CFootingApp>(fx, &CDlgFootingRegister::OnRegister);
       }},
      {"PierLayout", "[SingleBaseChain]",
       // A pedestal is saved whole: the row is, but for its multiple.
       "INSERT INTO [SingleBaseChain] ([RcdNo], [Floor], [Mark], [Height], [Multiple], "
       "[UpperSpace], [LowerSpace], [TopSize], [TopPiece], [AnchorD], [AnchorM], "
       "[UpperHookType], [LowerAnchorType]) "
       "VALUES (2, 1, 'P1', 1000, 'abc', 60, 100, 13, 2, 15, 150, 0, 0)",
       "[Multiple]", [](const CProjectFixture& fx) {
         OpenAndRegister<CPedestalApp>(fx, &CDlgPedestalRegister::OnRegister);
       }},
      {"DeckLayout", "[SingleSlab]",
       "INSERT INTO [SingleSlab] ([RcdNo], [Mark], [Multiple]) VALUES (2, 'S1', 'abc')",
       "[Multiple]", [](const CProjectFixture& fx) {
         OpenAndRegister<CSlabApp>(fx, &CDlgSlabRegister::OnRegister);
       }},
      {"PanelLayout", "[SingleWall]",
       "INSERT INTO [SingleWall] ([RcdNo], [Mark], [Multiple]) VALUES (2, 'W1', 'abc')",
       "[Multiple]", [](const CProjectFixture& fx) {
         OpenAndRegister<CWallApp>(fx, &CDlgWallRegister::OnOK);
       }},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(c.program);
    CProjectFixture fx;
    CCurrentDirectory cwd(fx.ProgramFolder());
    rbui::CRecordingUi ui;
    rbui::CScopedUi scoped(ui);
    rbuitest::ExpectUnreadRowRefused(ui, *CDbConnection::Get(fx.ProjectDb()), fx.ProjectDb(),
                                     c.spoil, "登録データ（番号 2）", c.table, c.column,
                                     [&] { c.openAndRegister(fx); });
  }
}

}  // namespace
