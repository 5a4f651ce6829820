// Renders the top menu, every menu and the calculation run offscreen into PNG files under
// build/screenshots (build artefacts for a look by eye), and checks that every label can be drawn
// with the dialog's Japanese font: a label in a font without those characters would render as
// empty boxes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QSet>
#include <memory>

#include "common/ui/tests/qtapp.h"
#include "launcher/dlgcalcrun.h"
#include "launcher/dlgfloorlist.h"
#include "launcher/dlggeneralspec.h"
#include "launcher/dlginitialize.h"
#include "launcher/dlgsetupinfo.h"
#include "launcher/dlgspanlist.h"
#include "launcher/dlgstructconfig.h"
#include "launcher/dlgsystemsetting.h"
#include "common/ui/dlgusingstock.h"
#include "launcher/dlgtopmenu.h"
#include "launcher/menus.h"
#include "launcher/tests/launcherfixture.h"

namespace rblaunch {
namespace {

class ScreenshotTest : public rblaunchtest::CLauncherFixture {
 protected:
  // Qt needs its application object before the first widget is constructed. The base fixture is
  // already built at this point, but the test bodies, which create the dialogs, run later.
  ScreenshotTest() { rbuitest::App(); }

  // Every visible text of the dialog, with the font it is drawn in.
  static void ExpectReadable(QWidget& dialog, const std::string& name) {
    // Each text is paired with its own widget's font, because a child may be drawn in another font
    // than the dialog's and the glyph check has to ask the font really used.
    std::vector<std::pair<QString, QFont>> texts{{dialog.windowTitle(), dialog.font()}};
    // Hidden buttons are left out, so the dialog must have been shown before this runs; Shoot does
    // that first. Labels and group titles are taken whether visible or not.
    for (auto* b : dialog.findChildren<QAbstractButton*>())
      if (b->isVisible()) texts.emplace_back(b->text(), b->font());
    for (auto* l : dialog.findChildren<QLabel*>()) texts.emplace_back(l->text(), l->font());
    for (auto* g : dialog.findChildren<QGroupBox*>()) texts.emplace_back(g->title(), g->font());
    // Counted over all texts of the dialog together: one purely Latin label is fine, but a dialog
    // without a single Japanese character fails, since the glyph check alone would then prove
    // nothing about the font.
    int japanese = 0;
    for (const auto& [text, font] : texts) {
      QFontMetrics metrics(font);
      for (QChar ch : text) {
        if (ch == QLatin1Char('\n')) continue;  // a note's line break
        EXPECT_TRUE(metrics.inFont(ch)) << name << ": '" << text.toStdString() << "' char "
                                        << int(ch.unicode());
        // The Japanese kana and common kanji blocks lie above U+3000, so Latin letters, digits and
        // signs such as ± (U+00B1) do not count.
        if (ch.unicode() >= 0x3000) ++japanese;
      }
    }
    EXPECT_GT(japanese, 0) << name;
  }

  // Shows, grabs, saves and then checks the texts. The ASSERT on a null image returns from this
  // function only, so the caller's loop still goes on to its next dialog.
  static void Shoot(QWidget& dialog, const std::string& name) {
    dialog.show();
    // The size is settled before the grab so that the picture has the extent the layout asks for.
    dialog.adjustSize();
    QImage image = dialog.grab().toImage();
    ASSERT_FALSE(image.isNull()) << name;
    QSet<QRgb> colours;
    // Sampling each third pixel in both directions reads about one ninth of the image; that is
    // enough to tell a drawn dialog from a flat area, where the set would hold one or two colours.
    for (int y = 0; y < image.height(); y += 3)
      for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 8) << name << " rendered as a blank area";
    // QImage::save does not create folders, so the path has to exist before the file is written.
    QDir().mkpath(RB_SCREENSHOT_DIR);
    const QString file = QStringLiteral(RB_SCREENSHOT_DIR "/%1.png").arg(QString::fromStdString(name));
    EXPECT_TRUE(image.save(file)) << file.toStdString();
    ExpectReadable(dialog, name);
  }
};

TEST_F(ScreenshotTest, TopMenuAndEveryMenuRenderWithJapaneseLabels) {
  InstallStandIn("BarSheets");
  {
    // The inner scope destroys the top menu before the other menus are constructed.
    CDlgTopMenu menu(app);
    Shoot(menu, "topmenu");
  }
  // The dialogs have no parent widget, so this vector owns them; they stay alive together until
  // the test body ends, which is before the fixture's app they were given goes away.
  std::vector<std::pair<std::string, std::unique_ptr<QWidget>>> dialogs;
  dialogs.emplace_back("entrymenu", std::make_unique<CDlgEntryMenu>(app));
  dialogs.emplace_back("calcmenu", std::make_unique<CDlgCalcMenu>(app));
  dialogs.emplace_back("auxmenu", std::make_unique<CDlgAuxMenu>(app, true));
  dialogs.emplace_back("extratoolsmenu", std::make_unique<CDlgExtraToolsMenu>(app));
  dialogs.emplace_back("sectionmenu", std::make_unique<CDlgSectionMenu>(app));
  dialogs.emplace_back("structmenu", std::make_unique<CDlgStructMenu>(app));
  dialogs.emplace_back("memberspecmenu", std::make_unique<CDlgMemberSpecMenu>(app));
  dialogs.emplace_back("calcrun", std::make_unique<CDlgCalcRun>(app));
  for (auto& [name, dialog] : dialogs) Shoot(*dialog, name);
}

TEST_F(ScreenshotTest, SettingsDialogsRenderWithJapaneseLabels) {
  std::vector<std::pair<std::string, std::unique_ptr<QWidget>>> dialogs;
  const std::string folder = project.ProjectFolder();
  dialogs.emplace_back("floorlist", std::make_unique<CDlgFloorList>(folder));
  dialogs.emplace_back("floordetail", std::make_unique<CDlgFloorDetail>(" GL ±", 0, "", 0));
  dialogs.emplace_back("spanlist", std::make_unique<CDlgSpanList>(folder));
  dialogs.emplace_back("spandetail", std::make_unique<CDlgSpanDetail>("X01", 0, "", true));
  dialogs.emplace_back("generalspec", std::make_unique<CDlgGeneralSpec>(app));
  dialogs.emplace_back("weldjointspec",
                       std::make_unique<CDlgWeldJointSpec>(CDlgWeldJointSpec::CValues{}));
  dialogs.emplace_back("structconfig", std::make_unique<CDlgStructConfig>(folder));
  dialogs.emplace_back("systemsetting", std::make_unique<CDlgSystemSetting>(app));
  dialogs.emplace_back("usingstock",
                       std::make_unique<rbui::CDlgUsingStock>(project.ProgramFolder(), folder));
  dialogs.emplace_back("setupinfo", std::make_unique<CDlgSetupInfo>(app));
  dialogs.emplace_back("supportinfo", std::make_unique<CDlgSupportInfo>());
  dialogs.emplace_back("initialize", std::make_unique<CDlgInitialize>(app));
  for (auto& [name, dialog] : dialogs) Shoot(*dialog, name);
}

}  // namespace
}  // namespace rblaunch
