// BeamSections' printed register into PDF files: pages of 4 sections, and each layer's own
// diameter on the page.
#include <gtest/gtest.h>

#include "common/db/sectionops.h"
#include "common/print/testing/pdftools.h"
#include "sections/ui/girdersectionprint.h"
#include "sections/ui/tests/sectionprintfixture.h"

namespace {

// Stores girder sections in a project database, prints the register and checks the page count and
// text read back from the PDF. SetUp adds two materials to the project the base prepares, and
// Store writes sections numbered from 1. Print then runs the job over whatever the project holds,
// so Store has to come first.
class GirderSectionPrintTest : public CSectionPrintFixture<CGirderSectionPrintJob> {
 protected:
  GirderSectionPrintTest() : CSectionPrintFixture(ESectionKind::Girder) {}
  void SetUp() override {
    CSectionPrintFixture::SetUp();
    app.m_nMaterialCount = 2;
    app.m_Materials[0] = {1003, "SD345", 0};
    app.m_Materials[1] = {2001, "ｾﾝ断筋", 1};
  }
  void Store(int count) {
    for (std::int32_t n = 1; n <= count; ++n) {
      CPartGirderRecord s;
      CCtrlDBPartGirder::InitRecord(&s);
      s.Mark = "GX" + std::to_string(n);
      s.Floor = 2;
      s.Type = 2;
      // Section 9, the one alone on the last page, is the only cantilever.
      s.Canti = n == 9 ? 1 : 0;
      s.SizeX[0] = 400;
      s.SizeY[0] = 800;
      // Three layers of three different diameters.
      s.MainSizeUL[0][0] = 29;
      s.MainSizeUL[1][0] = 25;
      s.MainSizeUL[2][0] = 19;
      s.MainSizeDL[1][0] = 16;
      // Gives 4, 3 and 2 bars; the layer is the second index here but the first in MainSizeUL.
      for (int l = 0; l < 3; ++l) s.MainPieceU[0][l] = 4 - l;
      // Counted from 1: 2 selects m_Materials[1], expected in print as ｽﾀﾗｯﾌﾟ:ｾﾝ断筋.
      s.STPMtrialIndex = 2;
      s.STPSize[0] = 13;
      s.STPPitch[0] = 200;
      ASSERT_TRUE(SaveGirderSection(fx.ProjectFolder(), n, &s));
    }
  }
};

TEST_F(GirderSectionPrintTest, FourSectionsAPageWithEveryLayer) {
  Store(9);
  const std::string pdf = Print();
  // Nine sections fill pages of 4 + 4 + 1; a wrong count stops the test before page 3 is read.
  ASSERT_EQ(rbprinttest::PdfPageCount(pdf), 3);
  const std::string text = rbprinttest::PdfText(pdf);
  for (const char* mark : {"梁断面登録", "工事名称：本社ビル新築工事", "3ページ", "主筋:仕様準拠",
                           "ｽﾀﾗｯﾌﾟ:ｾﾝ断筋", "00001 ( 2)2FL", "一段: D29", "二段: D25",
                           "三段: D19", "二段: D16", "U13 @ 200", "巾止: D10 @1000", "片持ち"})
    EXPECT_NE(text.find(mark), std::string::npos) << mark;
  const std::string first = rbprinttest::PdfText(pdf, 1, 1);
  const std::string last = rbprinttest::PdfText(pdf, 3, 3);
  EXPECT_NE(first.find("GX4"), std::string::npos);
  EXPECT_EQ(first.find("GX5"), std::string::npos);
  EXPECT_NE(last.find("GX9"), std::string::npos);
  EXPECT_EQ(last.find("GX8"), std::string::npos);
}

TEST_F(GirderSectionPrintTest, EmptyRegisterPrintsItsFrame) {
  // Nothing is stored, yet one page with its headings is expected.
  const std::string pdf = Print();
  EXPECT_EQ(rbprinttest::PdfPageCount(pdf), 1);
  // The register's title names the document (and so the PDF file offered), not "印刷".
  EXPECT_EQ(rbprinttest::PdfInfoField(pdf, "Title"), "梁断面登録");
  EXPECT_NE(rbprinttest::PdfText(pdf).find("材種・形状"), std::string::npos);
}

}  // namespace
