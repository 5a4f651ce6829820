// ColumnSections' printed register into PDF files: pages of 10 sections, an empty register on
// one page with its frame, and the texts of a row read back.
#include <gtest/gtest.h>

#include "common/db/database.h"
#include "common/db/sectionops.h"
#include "common/print/testing/pdftools.h"
#include "sections/columnsectiontexts.h"
#include "sections/ui/columnsectionprint.h"
#include "sections/ui/tests/sectionprintfixture.h"

namespace {

// Prints a register of column sections from a temporary project and checks the PDF by its page
// count and extracted text. SetUp supplies the materials, Store fills the part table, and the
// inherited Print renders whatever is stored at that moment, so each test stores or deletes rows
// before it prints. The last test needs no project or PDF: it calls the text functions directly on
// a record in memory.
class ColumnSectionPrintTest : public CSectionPrintFixture<CColumnSectionPrintJob> {
 protected:
  ColumnSectionPrintTest() : CSectionPrintFixture(ESectionKind::Column) {}
  void SetUp() override {
    CSectionPrintFixture::SetUp();
    app.m_nMaterialCount = 3;
    app.m_Materials[0] = {1003, "SD345", 0};
    app.m_Materials[1] = {2001, "ｾﾝ断筋", 1};
    app.m_Materials[2] = {1004, "SD390", 0};
  }
  void Store(int count) {
    CCtrlDBPartChain rs;
    rs.m_strFolder = fx.ProjectFolder();
    // Record numbers start at 1 and match the marks, so record 12 carries the mark CX12.
    for (std::int32_t n = 1; n <= count; ++n) {
      CPartChainRecord s;
      s.Mark = "CX" + std::to_string(n);
      s.Floor = 2;
      s.SizeX = s.SizeY = 700;
      s.HoopMainSize = 13;
      s.HoopMainPitch = 100;
      ASSERT_TRUE(SaveRecord(rs, n, &s));
    }
  }
};

TEST_F(ColumnSectionPrintTest, TenSectionsAPage) {
  Store(12);
  std::string pdf = Print();
  EXPECT_EQ(rbprinttest::PdfPageCount(pdf), 2);
  const std::string text = rbprinttest::PdfText(pdf);
  for (const char* mark : {"柱断面登録", "工事名称：本社ビル新築工事", "仕様準拠", "CX1", "CX10",
                           "1ページ", "2ページ", "一般部フープ", "00012 ( 2)2FL"})
    EXPECT_NE(text.find(mark), std::string::npos) << mark;
  // CX10 is the tenth section and closes page 1, leaving CX11 and CX12 for page 2. CX1 would not
  // do here, since it is also the start of CX11.
  EXPECT_EQ(rbprinttest::PdfText(pdf, 2, 2).find("CX10"), std::string::npos);
}

// Ten sections fill a page exactly and must not start a second one.
TEST_F(ColumnSectionPrintTest, ExactlyTenAndAnEmptyRegister) {
  Store(10);
  EXPECT_EQ(rbprinttest::PdfPageCount(Print()), 1);
  CDbConnection::Get(fx.ProjectDb())->Exec("DELETE FROM [PartChain]", {});
  const std::string empty = Print();
  EXPECT_EQ(rbprinttest::PdfPageCount(empty), 1);
  EXPECT_NE(rbprinttest::PdfText(empty).find("柱断面登録"), std::string::npos);
}

TEST(ColumnSectionPrintTexts, MaterialsAndConditionalLines) {
  CMasterStore masters;
  masters.m_nMaterialCount = 3;
  masters.m_Materials[0] = {1003, "SD345", 0};
  masters.m_Materials[1] = {2001, "ｾﾝ断筋", 1};
  masters.m_Materials[2] = {1004, "SD390", 0};
  // The main-bar material is a position in the list of Type 0 grades.
  EXPECT_EQ(MainBarMaterialName(2, masters), "SD390");
  // Position 0 is the entry for following the specification, so the grades count from 1: SD345,
  // then SD390, and 3 is past the end.
  EXPECT_EQ(MainBarMaterialName(0, masters), "仕様準拠");
  EXPECT_EQ(MainBarMaterialName(3, masters), "");
  // This lookup counts the materials of both types, so position 2 is the Type 1 entry that the
  // main-bar list skips.
  EXPECT_EQ(SectionMaterialName(2, masters), "ｾﾝ断筋");
  EXPECT_EQ(SectionMaterialName(4, masters), "");

  CPartChainRecord s;
  s.RcdNo = 7;
  s.Floor = -1;
  s.HoopTypeListMainIndex = 1;
  s.HoopMainSizeP = 13;
  s.HoopMainPitchP = 100;
  s.HoopMainTypePIndex = 0;
  auto texts = ColumnSectionPrintTexts(s, masters);
  // Matches position and text exactly, so a right text in a wrong column counts as missing.
  auto has = [&](int x, int y, const std::string& text) {
    for (const auto& t : texts)
      if (t.x == x && t.y == y && t.text == text) return true;
    return false;
  };
  // Floor -1 prints as an asterisk with the name for all floors, and record number 7 is padded to
  // five digits.
  EXPECT_TRUE(has(0, 20, "00007 ( *)各階共通"));
  EXPECT_TRUE(has(780, 0, "B : 仕様準拠"));
  EXPECT_TRUE(has(780, 40, "D : "));
  // Without size or pitch the general-part hoops print only their shape line.
  EXPECT_FALSE(has(1240, 0, "仕様準拠"));
  EXPECT_TRUE(has(1240, 120, "形状:ｽﾊﾟｲﾗﾙ型"));
  EXPECT_TRUE(has(1640, 0, "仕様準拠"));
  EXPECT_TRUE(has(1820, 0, "D13 @ 100"));
  for (const auto& t : texts) EXPECT_LT(t.x, 2040) << t.text;  // no auxiliary ties
}

}  // namespace
