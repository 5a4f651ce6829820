// FootingSections' printed register into PDF files: 30 sections on pages of 14, 14 and 2 at
// several printer resolutions, an empty register on one page with its frame, and the texts of a
// row read back.
#include <gtest/gtest.h>

#include <QPrinter>

#include "common/platform/text.h"
#include "common/print/testing/pdftools.h"
#include "sections/footingsectionkind.h"
#include "sections/ui/footingsectionprint.h"
#include "sections/ui/tests/sectionprintfixture.h"

namespace {

// Checks the register print at two levels. The fixture tests store records in the project
// database, run the print job into a PDF through Print() and search the text extracted from chosen
// pages, so Store() has to come before Print(). The last test needs neither database nor printer:
// it calls FootingSectionPrintTexts on a record in memory and looks texts up by their position.
class FootingSectionPrintTest : public CSectionPrintFixture<CFootingSectionPrintJob> {
 protected:
  FootingSectionPrintTest() : CSectionPrintFixture(ESectionKind::Footing) {}
  void Store(int count) {
    for (std::int32_t n = 1; n <= count; ++n) {
      CPartBaseRecord s;
      CCtrlDBPartBase().InitRecord(&s);
      s.Mark = rbtext::Format("FS%02d", static_cast<int>(n));
      // Covers both floor forms in one print: index 2 comes out as "( 2)2FL", -1 as "( *)各階共通".
      s.FloorIndex = n == 1 ? 2 : -1;
      s.TypeIndex = 2;
      s.Size[0] = 2400, s.Size[1] = 1200, s.Size[2] = 900, s.Size[3] = 800;
      s.Height = 850;
      s.SkirtSize = 13, s.SkirtPitch = 200;
      s.SideSize = 10, s.SidePiece = 2, s.SidePitch = 150;
      s.CenterSize = 13, s.CenterPitch = 300;
      // A failed save ends Store() only; the calling test carries on.
      ASSERT_TRUE(SavePartBase(fx.ProjectFolder(), n, &s));
    }
  }
};

TEST_F(FootingSectionPrintTest, ThirtySectionsOnPagesOfFourteenAtAnyResolution) {
  Store(30);
  for (int dpi : {72, 300, 1200}) {
    // dpi is captured by value because chooser keeps the function beyond this pass of the loop.
    chooser.m_userSettings = [dpi](QPrinter& printer) { printer.setResolution(dpi); };
    const std::string pdf = Print();
    ASSERT_EQ(rbprinttest::PdfPageCount(pdf), 3) << dpi;
    const std::string first = rbprinttest::PdfText(pdf, 1, 1);
    const std::string third = rbprinttest::PdfText(pdf, 3, 3);
    // FS14 closes page 1 and FS29 (2 x 14 + 1) opens page 3; their neighbours FS15 and FS28 must
    // be absent, which catches a break shifted by one row.
    EXPECT_NE(first.find("FS14"), std::string::npos) << dpi;
    EXPECT_EQ(first.find("FS15"), std::string::npos) << dpi;
    EXPECT_NE(third.find("FS29"), std::string::npos) << dpi;
    EXPECT_NE(third.find("FS30"), std::string::npos) << dpi;
    EXPECT_EQ(third.find("FS28"), std::string::npos) << dpi;
  }
  // A register print ends without a notice; each print to PDF names its file.
  ASSERT_EQ(ui.messages.size(), 3u);
  EXPECT_EQ(ui.messages.back().text,
            "印刷が終了しました。\nFILE : [ " + chooser.m_files.back() + " ]");
  const std::string text = rbprinttest::PdfText(chooser.m_files.back());
  for (const char* piece : {"基礎断面登録一覧", "工事名称：本社ビル新築工事", "1ページ", "3ページ",
                            "形状寸法(mm)", "00001 ( 2)2FL", "00002 ( *)各階共通", "五角形Ａ",
                            "共通 D13 @200", "D10 2本", "@150", "D13 @300"})
    EXPECT_NE(text.find(piece), std::string::npos) << piece;
}

TEST_F(FootingSectionPrintTest, AnEmptyRegisterPrintsItsFrame) {
  const std::string pdf = Print();
  EXPECT_EQ(rbprinttest::PdfPageCount(pdf), 1);
  EXPECT_NE(rbprinttest::PdfText(pdf).find("基礎断面登録一覧"), std::string::npos);
  EXPECT_EQ(CFootingSectionPrintJob::RowsPerPage(), 14);
}

TEST(FootingSectionPrintTexts, SizesSkirtAndFloorOfARow) {
  CFloorTable floors;
  floors.FloorName[4] = "4FL";
  CPartBaseRecord s;
  CCtrlDBPartBase().InitRecord(&s);
  s.RcdNo = 12;
  s.Mark = "F1";
  s.FloorIndex = 4;
  s.Size[0] = 1500, s.Size[2] = 700;  // B below 1: its label without a value
  s.SkirtType = 1;
  const auto texts = FootingSectionPrintTexts(s, floors);
  // A position without a text gives "(none)", so the comparison fails with a readable value.
  auto at = [&](int x, int y) {
    for (const auto& t : texts)
      if (t.x == x && t.y == y) return t.text;
    return std::string("(none)");
  };
  EXPECT_EQ(at(0, 0), "00012 ( 4)4FL");
  // The value is right-aligned in six characters after the label: 1500 takes two leading spaces,
  // 700 three.
  EXPECT_EQ(at(920, 0), "A:  1500");
  EXPECT_EQ(at(920, 40), "B:");
  EXPECT_EQ(at(920, 80), "C:   700");
  EXPECT_EQ(at(1520, 40), "個別");
  s.SkirtType = 0;
  // No name was set for floor 60, so its number is printed with 不明.
  s.FloorIndex = 60;
  const auto common = FootingSectionPrintTexts(s, floors);
  EXPECT_EQ(common[0].text, "00012 (60)不明");
  bool none = false;
  // Only x is compared, leaving the line within the row open.
  for (const auto& t : common) none = none || (t.x == 1520 && t.text == "無し");
  EXPECT_TRUE(none);
}

}  // namespace
