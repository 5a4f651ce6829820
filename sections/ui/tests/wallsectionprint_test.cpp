// PanelSections' printed register into PDF files: pages of 5 sections, and a single wall's row
// without the bars it does not lay, read back with the poppler tools.
#include <gtest/gtest.h>

#include <cctype>

#include "common/db/database.h"
#include "common/db/sectionops.h"
#include "common/print/testing/pdftools.h"
#include "sections/ui/wallsectionprint.h"
#include "sections/ui/tests/sectionprintfixture.h"

namespace {

class WallSectionPrintTest : public CSectionPrintFixture<CWallSectionPrintJob> {
 protected:
  WallSectionPrintTest() : CSectionPrintFixture(ESectionKind::Wall) {}
  void Store(int count) {
    CCtrlDBPartWall rs;
    rs.m_strFolder = fx.ProjectFolder();
    for (std::int32_t n = 1; n <= count; ++n) {
      CPartWallRecord s;
      InitRecord(&s);
      s.Mark = "WX" + std::to_string(n);
      s.FloorIndex = 2;
      s.Thickness = 200;
      ASSERT_TRUE(SaveRecord(rs, n, &s));
    }
  }
};

TEST_F(WallSectionPrintTest, ElevenSectionsArePagesOfFiveFiveAndOne) {
  Store(11);
  const std::string pdf = Print();
  ASSERT_EQ(rbprinttest::PdfPageCount(pdf), 3);
  const std::string text = rbprinttest::PdfText(pdf);
  for (const char* part : {"壁断面登録", "工事名称：本社ビル新築工事", "全範囲未満", "全範囲以上",
                           "開口部（かぶせ）", "00011 ( 2)2FL", "3ページ"})
    EXPECT_NE(text.find(part), std::string::npos) << part;
  const std::string pages[] = {rbprinttest::PdfText(pdf, 1, 1), rbprinttest::PdfText(pdf, 2, 2),
                               rbprinttest::PdfText(pdf, 3, 3)};
  auto onPage = [&](int page, int n) {
    const std::string mark = "WX" + std::to_string(n);
    const std::string& t = pages[page - 1];
    for (size_t at = t.find(mark); at != std::string::npos; at = t.find(mark, at + 1))
      if (at + mark.size() == t.size() ||
          !std::isdigit(static_cast<unsigned char>(t[at + mark.size()])))
        return true;
    return false;
  };
  for (int n = 1; n <= 11; ++n) {
    const int page = (n - 1) / 5 + 1;
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(onPage(p, n), p == page) << "WX" << n << " page " << p;
  }
}

TEST_F(WallSectionPrintTest, ExactlyFiveAndAnEmptyRegister) {
  Store(5);
  EXPECT_EQ(rbprinttest::PdfPageCount(Print()), 1);
  CDbConnection::Get(fx.ProjectDb())->Exec("DELETE FROM [PartWall]", {});
  const std::string empty = Print();
  EXPECT_EQ(rbprinttest::PdfPageCount(empty), 1);
  EXPECT_NE(rbprinttest::PdfText(empty).find("壁断面登録"), std::string::npos);
}

// A single wall's printed row shows none of the inner face, width ties and covering bars stored
// with it; the same wall as a double one prints them.
TEST_F(WallSectionPrintTest, ASingleWallPrintsOnlyTheBarsItLays) {
  for (int sw : {0, 1}) {
    SCOPED_TRACE(sw == 0 ? "double" : "single");
    CCtrlDBPartWall rs;
    rs.m_strFolder = fx.ProjectFolder();
    CPartWallRecord s;
    InitRecord(&s);
    s.Mark = "W18";
    s.FloorIndex = 2;
    s.SW = sw;
    s.VerHorType[0][1][0] = 13;  // inner vertical
    s.VerHorType[0][1][1] = 10;
    s.VerHorType[0][1][2] = 200;
    s.RSize = 10;  // width ties
    s.RHPitch = 1000;
    s.RVPitch = 900;
    s.RestFLength = 350;  // covering bars' embedment
    ASSERT_TRUE(SaveRecord(rs, 1, &s));
    const std::string text = rbprinttest::PdfText(Print());
    ASSERT_NE(text.find("W18"), std::string::npos);
    for (const char* stored : {"D13-10", "1000", "350"})
      EXPECT_EQ(text.find(stored) != std::string::npos, sw == 0) << stored;
  }
}

}  // namespace
