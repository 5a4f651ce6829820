// A section an editor cannot read (a value not of its column's kind) is told as the editor shows
// it, naming the section, the file and the damage, and 登録 tells it again and stores nothing:
// the blank fields shown in its place never replace the stored row. Every section editor alike.
// The girder and column editors' shape pictures that cannot be read are told once as the editor
// opens, naming the table and the file; pictures read whole are not.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/db/database.h"
#include "common/db/takeoffsettings.h"
#include "common/db/testing/dbfixture.h"
#include "common/platform/uiservices.h"
#include "common/ui/testing/unreadrowtest.h"
#include "common/ui/tests/qtapp.h"
#include "sections/ui/dlgbasesection.h"
#include "sections/ui/dlgcolumnsection.h"
#include "sections/ui/dlggirdersection.h"
#include "sections/ui/dlgslabsection.h"
#include "sections/ui/dlgwallsection.h"

namespace {

struct CEditorCase {
  const char* name;
  ESectionKind kind;
  const char* table;
  const char* spoil;  // a section numbered 2 whose value is not of its column's kind
  const char* column;
  // Opens the editor on section 2 and presses 登録.
  std::function<void(CSectionRegisterApp&)> openAndRegister;
};

template <class Dialog>
std::function<void(CSectionRegisterApp&)> Register(void (Dialog::*onRegister)()) {
  return [onRegister](CSectionRegisterApp& app) {
    Dialog dialog(app, 2);
    (dialog.*onRegister)();
  };
}

TEST(UnreadSection, ASectionThatCannotBeReadIsToldAndNeverStoredOver) {
  rbuitest::CAppReady ready;
  const CEditorCase cases[] = {
      {"footing", ESectionKind::Footing, "[PartBase]",
       "INSERT INTO [PartBase] ([RcdNo], [Mark], [Height]) VALUES (2, 'F1', 'abc')", "[Height]",
       Register(&CDlgBaseSection::OnOK)},
      {"column", ESectionKind::Column, "[PartChain]",
       "INSERT INTO [PartChain] ([RcdNo], [Mark], [MainPieceX]) VALUES (2, 'C1', 'abc')",
       "[MainPieceX]", Register(&CDlgColumnSection::OnRegister)},
      {"girder", ESectionKind::Girder, "[PartGirder]",
       "INSERT INTO [PartGirder] ([RcdNo], [Mark], [Floor]) VALUES (2, 'G1', 'abc')", "[Floor]",
       Register(&CDlgGirderSection::OnRegister)},
      {"slab", ESectionKind::Slab, "[PartSlab]",
       "INSERT INTO [PartSlab] ([RcdNo], [Mark], [Thickness]) VALUES (2, 'S1', 'abc')",
       "[Thickness]", Register(&CDlgSlabSection::OnRegister)},
      {"wall", ESectionKind::Wall, "[PartWall]",
       "INSERT INTO [PartWall] ([RcdNo], [Mark], [Thickness]) VALUES (2, 'W1', 'abc')",
       "[Thickness]", Register(&CDlgWallSection::OnRegister)},
  };
  for (const CEditorCase& c : cases) {
    SCOPED_TRACE(c.name);
    CProjectFixture fx;
    CCurrentDirectory cwd(fx.ProgramFolder());
    rbui::CRecordingUi ui;
    rbui::CScopedUi scoped(ui);
    CSectionRegisterApp app(c.kind);
    app.m_strProgramFolder = fx.ProgramFolder();
    app.m_strProjectFolder = fx.ProjectFolder();
    rbuitest::ExpectUnreadRowRefused(ui, *CDbConnection::Get(fx.ProjectDb()), fx.ProjectDb(),
                                     c.spoil, "断面（番号 2）", c.table, c.column,
                                     [&] { c.openAndRegister(app); });
  }
}

TEST(UnreadSection, PicturesThatCannotBeReadAreToldOnceAsTheEditorOpens) {
  rbuitest::CAppReady ready;
  const struct {
    const char* name;
    ESectionKind kind;
    std::function<void(CSectionRegisterApp&)> open;
  } editors[] = {
      {"girder", ESectionKind::Girder,
       [](CSectionRegisterApp& app) { CDlgGirderSection dialog(app, 1); }},
      {"column", ESectionKind::Column,
       [](CSectionRegisterApp& app) { CDlgColumnSection dialog(app, 1); }},
  };
  for (const auto& e : editors) {
    for (const bool damaged : {false, true}) {
      SCOPED_TRACE(std::string(e.name) + (damaged ? ", a damaged picture" : ", pictures read"));
      CProjectFixture fx;
      CCurrentDirectory cwd(fx.ProgramFolder());
      if (damaged) CDbConnection::Get(fx.ControlDb())->Exec("UPDATE [TYPE-SUB] SET [Detail] = X'FF00'");
      rbui::CRecordingUi ui;
      rbui::CScopedUi scoped(ui);
      CSectionRegisterApp app(e.kind);
      app.m_strProgramFolder = fx.ProgramFolder();
      app.m_strProjectFolder = fx.ProjectFolder();
      e.open(app);
      const std::string head =
          std::string(kSettingShapes) + "を読めません。\n" + fx.ControlDb();
      int told = 0;
      for (const auto& m : ui.messages)
        if (m.text.rfind(head, 0) == 0) {
          ++told;
          EXPECT_NE(m.text.find("[TYPE-SUB]"), std::string::npos) << m.text;
          EXPECT_EQ(m.caption, rbui::kCaptionError);
        }
      EXPECT_EQ(told, damaged ? 1 : 0);
    }
  }
}

}  // namespace
