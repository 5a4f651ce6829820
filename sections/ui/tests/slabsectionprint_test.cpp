// DeckSections' printed register into PDF files: pages of 6 sections and the texts of the frame
// and a row read back.
#include <gtest/gtest.h>

#include "common/db/database.h"
#include "common/db/sectionops.h"
#include "common/print/testing/pdftools.h"
#include "sections/ui/slabsectionprint.h"
#include "sections/ui/tests/sectionprintfixture.h"

namespace {

class SlabSectionPrintTest : public CSectionPrintFixture<CSlabSectionPrintJob> {
 protected:
  SlabSectionPrintTest() : CSectionPrintFixture(ESectionKind::Slab) {}
  void Store(int count) {
    for (std::int32_t n = 1; n <= count; ++n) {
      CPartSlabRecord s;
      InitRecord(&s);
      s.Mark = "SX" + std::to_string(n);
      s.Floor = n == 1 ? "2" : "*";
      s.Thickness = 150;
      s.Bar[0][0][0][0] = 10;
      s.Bar[0][0][0][2] = 200;
      ASSERT_TRUE(SaveSlabSection(fx.ProjectFolder(), n, s));
    }
  }
};

TEST_F(SlabSectionPrintTest, SixSectionsAPage) {
  Store(13);
  const std::string pdf = Print();
  ASSERT_EQ(rbprinttest::PdfPageCount(pdf), 3);
  const std::string text = rbprinttest::PdfText(pdf);
  for (const char* mark : {"床断面登録", "工事名称：本社ビル新築工事", "属性・種別", "端部", "中央",
                           "柱列", "補強", "00001 ( 2)2FL", "SX6", "種別: ﾀﾞﾌﾞﾙ", "床厚: 150",
                           "上: D10- 0 @200", "肩筋: D 0", "3ページ"})
    EXPECT_NE(text.find(mark), std::string::npos) << mark;
  EXPECT_EQ(rbprinttest::PdfText(pdf, 2, 2).find("SX6"), std::string::npos);
  EXPECT_NE(rbprinttest::PdfText(pdf, 2, 2).find("SX7"), std::string::npos);
  EXPECT_NE(rbprinttest::PdfText(pdf, 3, 3).find("SX13"), std::string::npos);
}

TEST_F(SlabSectionPrintTest, ExactlySixAndAnEmptyRegister) {
  Store(6);
  EXPECT_EQ(rbprinttest::PdfPageCount(Print()), 1);
  CDbConnection::Get(fx.ProjectDb())->Exec("DELETE FROM [PartSlab]", {});
  const std::string empty = Print();
  EXPECT_EQ(rbprinttest::PdfPageCount(empty), 1);
  EXPECT_NE(rbprinttest::PdfText(empty).find("床断面登録"), std::string::npos);
}

}  // namespace
