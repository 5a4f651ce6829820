// A whole sheet-like DXF file, written in the order of the CAD output (header, line-type and
// style tables, entities) with Japanese texts on three layers, arcs, circles, a dimension and a
// joined run. The result must equal the reviewed file tests/expected/sheet.dxf byte for byte;
// the reader check (check_dxf.py) reads that same file with an independent DXF library.
// RB_UPDATE_EXPECTED=1 rewrites the expected file (review the difference before committing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "common/platform/testing/expectedfile.h"
#include "drawing/cadoutput.h"
#include "drawing/dxfwriter.h"
#include "drawing/sheetview.h"
#include "drawing/tests/dxftest.h"

namespace {

using rbdraw::CDimensionSpec;
using rbdraw::CDxfWriter;

std::filesystem::path Expected(const char* name = "sheet.dxf") {
  return rbtest::SourceDir() / "drawing/tests/expected" / name;
}

void WriteSample(CDxfWriter& w) {
  rbdraw::WriteSheetDxfStart(w);

  // Layer 1: the sheet border and a frame line, in the writer's default layer.
  w.Rectangle(500, 500, 58900, 41500);
  w.MoveTo(500, 4300);
  w.LineTo(58900, 4300);

  // Layer 2: texts, among them full-width, half-width katakana and a character CP932 lacks.
  const std::string previousLayer = w.SetLayer("文字");
  const int previousHeight = w.SetTextHeight(400);
  w.Text(24500, 3300, "工事名称：テスト邸新築工事");
  w.SetTextHeight(280);
  w.Text(1000, 3500, "備考");
  w.Text(1000, 3100, "ｾﾝ断筋 D13@200");
  w.Text(1000, 2700, "鉄筋①");
  w.Text(1000, 2300, "𠮷");  // outside CP932: written as "?"
  w.SetTextHeight(previousHeight);

  // Layer 3: the girder: a joined run of main-bar pieces, hooks, joint marks and a dimension.
  w.SetLayer("配筋");
  const int previousColor = w.SetColor(3);
  w.m_joinMode = true;
  w.MoveToJoined(5500, 30000);
  w.LineToJoined(7500, 30000);
  w.MoveToJoined(7500, 30000);
  w.LineToJoined(9500, 30000);
  w.MoveToJoined(9500, 30000);
  w.LineToJoined(9500, 29000);  // bent down: ends the run
  w.MoveToJoined(12000, 30000);
  w.LineToJoined(14000, 30000);
  w.m_joinMode = false;
  if (w.HasHeldPiece()) w.LineToJoined(w.HeldX(), w.HeldY());
  w.Arc(5000, 29500, 6000, 30500, 5500, 30500, 5500, 29500);
  w.Circle(7500, 30000, 60);
  w.Ellipse(9440, 28940, 9560, 29060);
  const std::string previousType = w.SetLineType("CENTER1");
  w.MoveTo(5500, 25000);
  w.LineTo(14000, 25000);
  w.SetLineType(previousType);
  w.SetColor(previousColor);
  w.SetTextHeight(300);
  CDimensionSpec d;
  d.x1 = 5500, d.y1 = 37000, d.x2 = 9500, d.y2 = 37000;
  d.offset = 0, d.extension1 = 0, d.extension2 = 0;
  d.markSize1 = d.markSize2 = 20;
  d.text = "4000";
  w.DimensionLine(d);
  w.SetLayer(previousLayer);

  w.EndSection();
}

TEST(DxfGolden, SampleSheetEqualsTheReviewedFile) {
  rbdraw::testing::CScratchFolder folder;
  CDxfWriter w;
  ASSERT_TRUE(w.Open(folder.Path(), "SHEET.DXF"));
  WriteSample(w);
  ASSERT_TRUE(w.Close());
  const std::string written = rbdraw::testing::ReadBytes(folder.File("SHEET.DXF"));
  if (const char* update = std::getenv("RB_UPDATE_EXPECTED"); update && *update == '1')
    rbdraw::testing::WriteBytes(Expected().string(), written);
  EXPECT_EQ(written, rbdraw::testing::ReadBytes(Expected().string()));
}

}  // namespace

namespace {

// The title frame of page 3 of 5 of a girder plan at 1:50, alone in a file.
TEST(DxfGolden, TitleFrameEqualsTheReviewedFile) {
  rbdraw::CTitleFrameData d;
  d.MemberKind = 0;
  d.ViewMode = 3;
  d.PageCount = 5;
  d.ScaleDenominator = 50;
  d.FileNumber = "No.1234";
  d.Construction = "テスト邸新築工事";
  d.Builder = "施工会社Ａ";
  d.Date = "2026.12.13";
  d.DrawingName = "大梁配筋図";
  d.Notes = {"40d", "10d", "", "", "", "", "40"};
  d.DrawingNo[2] = "S-3";

  rbdraw::testing::CScratchFolder folder;
  CDxfWriter w;
  ASSERT_TRUE(w.Open(folder.Path(), "FRAME.DXF"));
  rbdraw::WriteSheetDxfStart(w);
  const std::string layer = w.SetLayer("配筋");
  const int color = w.SetColor(3);
  w.SetLineType("CENTER1");
  rbdraw::CSheetView::DxfTitleFrame(d, 2, w);
  EXPECT_EQ(w.SetLayer(layer), "配筋");
  EXPECT_EQ(w.SetColor(color), 3);
  EXPECT_EQ(w.SetLineType("CONTINUOUS"), "CENTER1");
  EXPECT_EQ(w.GetTextHeight(), 500);
  w.EndSection();
  ASSERT_TRUE(w.Close());
  const std::string written = rbdraw::testing::ReadBytes(folder.File("FRAME.DXF"));
  if (const char* update = std::getenv("RB_UPDATE_EXPECTED"); update && *update == '1')
    rbdraw::testing::WriteBytes(Expected("frame.dxf").string(), written);
  EXPECT_EQ(written, rbdraw::testing::ReadBytes(Expected("frame.dxf").string()));
}

}  // namespace
