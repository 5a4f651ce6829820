// The DXF writer: group encoding, header and tables, entities, joined lines, the dimension
// figure, the open/close states, and a failed write (no partial file).
#include "drawing/dxfwriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "drawing/tests/dxftest.h"

namespace {

using rbdraw::CDimensionSpec;
using rbdraw::CDxfFileStream;
using rbdraw::CDxfWriter;
using rbdraw::testing::CScratchFolder;
using rbdraw::testing::ReadBytes;
using rbdraw::testing::WriteBytes;

const std::string kEof = "  0\r\nEOF\r\n";

// Groups written as "code|value" lines joined by CR LF, as they appear in the file.
std::string G(std::initializer_list<std::pair<const char*, const char*>> groups) {
  std::string out;
  for (auto& [code, value] : groups) out += std::string(code) + "\r\n" + value + "\r\n";
  return out;
}

// Runs `body` on an open writer and returns what it wrote (without the end-of-file group).
std::string Written(const std::function<void(CDxfWriter&)>& body) {
  CScratchFolder folder;
  CDxfWriter w;
  EXPECT_TRUE(w.Open(folder.Path(), "T.DXF"));
  body(w);
  EXPECT_TRUE(w.Close());
  std::string bytes = ReadBytes(folder.File("T.DXF"));
  EXPECT_GE(bytes.size(), kEof.size());
  EXPECT_EQ(bytes.substr(bytes.size() - kEof.size()), kEof);
  return bytes.substr(0, bytes.size() - kEof.size());
}

std::string LineEntity(const char* x1, const char* y1, const char* x2, const char* y2) {
  return G({{"  0", "LINE"}, {"  8", "ADD_LINE"}, {"  6", "CONTINUOUS"}, {" 62", "7"},
            {" 10", x1}, {" 20", y1}, {" 11", x2}, {" 21", y2}});
}

TEST(DxfWriter, HeaderDeclaresVersionAndCodePageAndEndsWithLineTypeScale) {
  const std::string header = Written([](CDxfWriter& w) {
    w.SetLineTypeScale(100);
    w.WriteHeader();
  });
  const std::string head = G({{"  0", "SECTION"}, {"  2", "HEADER"}, {"  9", "$ACADVER"},
                              {"  1", "AC1009"}, {"  9", "$DWGCODEPAGE"}, {"  3", "ANSI_932"},
                              {"  9", "$INSBASE"}});
  EXPECT_EQ(header.substr(0, head.size()), head);
  const std::string tail = G({{"  9", "$LTSCALE"}, {" 40", "100"}, {"  0", "ENDSEC"}});
  ASSERT_GE(header.size(), tail.size());
  EXPECT_EQ(header.substr(header.size() - tail.size()), tail);
  EXPECT_NE(header.find(G({{"  9", "$EXTMAX"}, {" 10", "59400"}, {" 20", "42000"}})),
            std::string::npos);
  // Every line ends in CR LF: no bare LF anywhere.
  for (std::size_t i = 0; i < header.size(); ++i)
    if (header[i] == '\n') {
      EXPECT_EQ(header[i - 1], '\r') << "at " << i;
    }
}

struct EncodingCase {
  const char* name;
  std::function<void(CDxfWriter&)> body;
  std::string expected;
};

class DxfEncoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(DxfEncoding, WritesTheGroups) { EXPECT_EQ(Written(GetParam().body), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Cases, DxfEncoding,
    ::testing::Values(
        EncodingCase{"LineTypeHeadPadsCountToSix", [](CDxfWriter& w) { w.WriteLineTypeTableHead(); },
                     G({{"  2", "LTYPE"}, {" 70", "     9"}})},
        EncodingCase{"DashedLineTypeWithRealLengths", [](CDxfWriter& w) { w.WriteLineTypeDashed(); },
                     G({{"  0", "LTYPE"}, {"  5", "21"}, {"  2", "DASHED1"}, {" 70", "    64"},
                        {"  3", "--  --  --  --  --  --  --  --  "}, {" 72", "    65"},
                        {" 73", "     2"}, {" 40", "2.500000"}, {" 49", "1.250000"},
                        {" 49", "-1.250000"}})},
        EncodingCase{"ContinuousDescriptionInCp932",
                     [](CDxfWriter& w) { w.WriteLineTypeContinuous(); },
                     G({{"  0", "LTYPE"}, {"  5", "20"}, {"  2", "CONTINUOUS"}, {" 70", "    64"},
                        {"  3", "\x8e\xc0\x90\xfc"}, {" 72", "    65"}, {" 73", "     0"},
                        {" 40", "0.000000"}})},
        EncodingCase{"StyleHeadAndVerticalStyle",
                     [](CDxfWriter& w) {
                       w.WriteStyleTableHead();
                       w.WriteStyleVertical();
                     },
                     G({{"  2", "STYLE"}, {"  5", "3"}, {"100", "AcDbSymbolTable"},
                        {" 70", "     1"}, {"  0", "STYLE"}, {"  5", "26"},
                        {"100", "AcDbSymbolTableRecord"}, {"100", "AcDbTextStyleTableRecord"},
                        {"  2", "TATEGAKI"}, {" 70", "    68"}, {" 40", "0.0"}, {" 41", "1.0"},
                        {" 50", "0.0"}, {" 71", "     0"}, {" 42", "1.0"}, {"  3", "txt"},
                        {"  4", "bigfont.shx"}})},
        EncodingCase{"LineWithNegativeCoordinatesAndNoThickness",
                     [](CDxfWriter& w) {
                       w.MoveTo(-1250, 0);
                       w.LineTo(300, -7);
                     },
                     LineEntity("-1250", "0", "300", "-7")},
        EncodingCase{"RectangleIsFourLinesFromTopLeft",
                     [](CDxfWriter& w) { w.Rectangle(0, 10, 20, 0); },
                     LineEntity("0", "10", "20", "10") + LineEntity("20", "10", "20", "0") +
                         LineEntity("20", "0", "0", "0") + LineEntity("0", "0", "0", "10")},
        EncodingCase{"EllipseBecomesCircleOfHalfTheWidth",
                     [](CDxfWriter& w) { w.Ellipse(0, 0, 5, 7); },
                     G({{"  0", "CIRCLE"}, {"  8", "ADD_LINE"}, {"  6", "CONTINUOUS"},
                        {" 62", "7"}, {" 10", "2"}, {" 20", "3"}, {" 40", "2"}})},
        EncodingCase{"ArcFromRightToUp",
                     [](CDxfWriter& w) { w.Arc(0, 0, 100, 100, 100, 50, 50, 100); },
                     G({{"  0", "ARC"}, {"  8", "ADD_LINE"}, {"  6", "CONTINUOUS"}, {" 62", "7"},
                        {" 10", "50"}, {" 20", "50"}, {" 40", "50"}, {" 50", "0.000000"},
                        {" 51", "90.000000"}})},
        // A level text is widened by the sheet's mapping across over up (group 41 1.007247),
        // so that it runs as long along x as printed; one running up is not.
        EncodingCase{"TextInCp932WithTextColourOnTheLayerSet",
                     [](CDxfWriter& w) {
                       w.SetLayer("文字");
                       w.SetColor(3);  // lines only: texts keep colour 1
                       w.SetTextHeight(250);
                       w.Text(10, -20, "主筋①");
                     },
                     G({{"  0", "TEXT"}, {"  8", "\x95\xb6\x8e\x9a"}, {"  6", "CONTINUOUS"},
                        {" 62", "1"}, {" 10", "10"}, {" 20", "-20"}, {" 40", "250"}, {" 41", "1.007247"},
                        {" 50", "0"}, {"  1", "\x8e\xe5\x8b\xd8\x87\x40"}})},
        // A turned text's insertion point lies back along its direction: a right-aligned one
        // pointing up starts its width (`DxfTextWidth`: two bytes of 0.5 / 0.725 of the height,
        // 275 units) below.
        EncodingCase{"TurnedRightAlignedTextStartsBackAlongItsDirection",
                     [](CDxfWriter& w) {
                       w.SetTextHeight(200);
                       w.Text(1000, 2000, "AB", rbdraw::EDxfTextAlign::Right, 90.0);
                     },
                     G({{"  0", "TEXT"}, {"  8", "ADD_LINE"}, {"  6", "CONTINUOUS"},
                        {" 62", "1"}, {" 10", "1000"}, {" 20", "1725"}, {" 40", "200"},
                        {" 41", "1"}, {" 50", "90.000000"}, {"  1", "AB"}, {" 72", "2"},
                        {" 11", "1000"}, {" 21", "2000"}})},
        EncodingCase{"JoinedRunBecomesOneLine",
                     [](CDxfWriter& w) {
                       w.m_joinMode = true;
                       w.MoveToJoined(0, 0);
                       w.LineToJoined(100, 0);
                       w.MoveToJoined(100, 0);
                       w.LineToJoined(250, 0);
                       w.MoveToJoined(300, 0);
                       w.LineToJoined(300, 50);
                     },
                     LineEntity("0", "0", "250", "0") + LineEntity("300", "0", "300", "50")},
        // A flushed run is let go, so a second flush (the elevation's and the CAD output's)
        // does not write it again as a LINE of no length.
        EncodingCase{"HeldRunFlushedTwiceIsWrittenOnce",
                     [](CDxfWriter& w) {
                       w.m_joinMode = true;
                       w.MoveToJoined(0, 0);
                       w.LineToJoined(100, 0);
                       w.MoveToJoined(100, 0);
                       w.LineToJoined(250, 0);
                       for (int flush = 0; flush < 2; ++flush) {
                         w.m_joinMode = false;
                         if (w.HasHeldPiece()) w.LineToJoined(w.HeldX(), w.HeldY());
                       }
                       EXPECT_FALSE(w.HasHeldPiece());
                     },
                     LineEntity("0", "0", "250", "0")},
        EncodingCase{"JoinedRunThatTurnsBackEndsAtTheLastEnd",
                     [](CDxfWriter& w) {
                       w.m_joinMode = true;
                       w.MoveToJoined(0, 0);
                       w.LineToJoined(250, 0);
                       w.LineToJoined(200, 0);
                       w.LineToJoined(200, 80);
                     },
                     LineEntity("0", "0", "200", "0") + LineEntity("200", "0", "200", "80")},
        EncodingCase{"JoinModeOffWritesEveryPiece",
                     [](CDxfWriter& w) {
                       w.MoveToJoined(0, 0);
                       w.LineToJoined(100, 0);
                       w.MoveToJoined(100, 0);
                       w.LineToJoined(250, 0);
                     },
                     LineEntity("0", "0", "100", "0") + LineEntity("100", "0", "250", "0")},
        // The text "4000", 1000 units high, is as wide as a CAD program draws it in the printed
        // sheet font whose capitals are that high: its 4 bytes at half the font's size
        // (1000 / 0.725 units), 2758 units. Centred on 7500 it starts 2758 / 2 = 1379 before
        // it: 7500 - 1379 = 6121.
        EncodingCase{"DimensionWithDotsAndMiddleText",
                     [](CDxfWriter& w) {
                       CDimensionSpec d;
                       d.x1 = 5500, d.y1 = 37000, d.x2 = 9500, d.y2 = 37000;
                       d.offset = 0, d.extension1 = 0, d.extension2 = 0;
                       d.markSize1 = d.markSize2 = 20;
                       d.text = "4000";
                       w.DimensionLine(d);
                     },
                     LineEntity("5500", "37000", "9500", "37000") +
                         G({{"  0", "CIRCLE"}, {"  8", "ADD_LINE"}, {"  6", "CONTINUOUS"},
                            {" 62", "7"}, {" 10", "5500"}, {" 20", "37000"}, {" 40", "20"},
                            {"  0", "CIRCLE"}, {"  8", "ADD_LINE"}, {"  6", "CONTINUOUS"},
                            {" 62", "7"}, {" 10", "9500"}, {" 20", "37000"}, {" 40", "20"},
                            {"  0", "TEXT"}, {"  8", "ADD_LINE"}, {"  6", "CONTINUOUS"},
                            {" 62", "1"}, {" 10", "6111"}, {" 20", "37000"}, {" 40", "1000"},
                            {" 41", "1.007247"}, {" 50", "0"}, {"  1", "4000"}, {" 72", "1"},
                            {" 11", "7500"}, {" 21", "37000"}})},
        // A dimension up the y axis: its text runs along it, as the screen turns it, and starts
        // the same 1379 units (half of "4000") below its middle 500: 500 - 1379 = -879.
        EncodingCase{"UprightDimensionTurnsItsText",
                     [](CDxfWriter& w) {
                       CDimensionSpec d;
                       d.x1 = 0, d.y1 = 0, d.x2 = 0, d.y2 = 1000;
                       d.offset = 0, d.extension1 = 0, d.extension2 = 0;
                       d.markSize1 = d.markSize2 = 20;
                       d.text = "4000";
                       w.DimensionLine(d);
                     },
                     LineEntity("0", "0", "0", "1000") +
                         G({{"  0", "CIRCLE"}, {"  8", "ADD_LINE"}, {"  6", "CONTINUOUS"},
                            {" 62", "7"}, {" 10", "0"}, {" 20", "0"}, {" 40", "20"},
                            {"  0", "CIRCLE"}, {"  8", "ADD_LINE"}, {"  6", "CONTINUOUS"},
                            {" 62", "7"}, {" 10", "0"}, {" 20", "1000"}, {" 40", "20"},
                            {"  0", "TEXT"}, {"  8", "ADD_LINE"}, {"  6", "CONTINUOUS"},
                            {" 62", "1"}, {" 10", "0"}, {" 20", "-879"}, {" 40", "1000"},
                            {" 41", "1"}, {" 50", "90.000000"}, {"  1", "4000"}, {" 72", "1"},
                            {" 11", "0"}, {" 21", "500"}})},
        EncodingCase{"DimensionWithExtensionsTicksAndTextBeyondPointTwo",
                     [](CDxfWriter& w) {
                       w.SetTextHeight(100);
                       CDimensionSpec d;
                       d.x1 = 0, d.y1 = 0, d.x2 = 1000, d.y2 = 0;
                       d.offset = 50, d.extension2 = 0;
                       d.endMark1 = d.endMark2 = 1;
                       d.markSize1 = d.markSize2 = 10;
                       d.textMode = 2;
                       d.text = "A";
                       w.DimensionLine(d);
                     },
                     // The quarter turn is the constant 1.5707963, so sin(phi) is just under
                     // 1 and every product with it truncates one unit short: the dimension line
                     // lies at y 49, the extension at point 1 ends at 0.2 h + 50 - 1 = 69, the
                     // ticks of half-length 10 span 39..59. Text 0.8 h = 80 beyond point 2,
                     // a leader of 1.5 text widths (one byte, half of h wide): 75.
                     LineEntity("0", "49", "1000", "49") + LineEntity("0", "0", "0", "69") +
                         LineEntity("-10", "39", "10", "59") +
                         LineEntity("990", "39", "1010", "59") +
                         G({{"  0", "TEXT"}, {"  8", "ADD_LINE"}, {"  6", "CONTINUOUS"},
                            {" 62", "1"}, {" 10", "1080"}, {" 20", "49"}, {" 40", "100"},
                            {" 41", "1.007247"}, {" 50", "0"}, {"  1", "A"}}) +
                         LineEntity("1000", "49", "1075", "49")}),
    [](const ::testing::TestParamInfo<EncodingCase>& info) { return info.param.name; });

// A text of the sheet runs as long on the sheet as printed in every direction: its printed
// length in units of its height's y mapping, widened by the factor of its direction, reaches
// that length through the sheet's mapping (kDxfPerMmX along x, kDxfPerMmY along y).
TEST(DxfWriter, TextsAreAsLongOnTheSheetAsPrintedInEveryDirection) {
  const double size = 3;  // mm, the printed font
  const double height = size * rbdraw::kSheetFontCapital * rbdraw::kDxfPerMmY;
  const double printed = rbdraw::SheetTextWidth("D25-2 6000", size);
  for (const double angle : {0.0, 10.0, 45.0, 90.0, 135.0, 180.0, -60.0, 270.0}) {
    const double units =
        rbdraw::DxfTextWidth("D25-2 6000", height) * rbdraw::DxfSheetWidthFactor(angle);
    const double t = angle * 3.14159265358979323846 / 180;
    EXPECT_NEAR(std::hypot(units * std::cos(t) / rbdraw::kDxfPerMmX,
                           units * std::sin(t) / rbdraw::kDxfPerMmY),
                printed, 1e-9)
        << angle;
  }
}

TEST(DxfWriter, AngleDegreesIsCounterclockwiseFromTheXAxis) {
  EXPECT_DOUBLE_EQ(CDxfWriter::AngleDegrees(0, 0, 10, 0), 0.0);
  EXPECT_NEAR(CDxfWriter::AngleDegrees(0, 0, 0, 10), 90.0, 1e-6);
  EXPECT_NEAR(CDxfWriter::AngleDegrees(0, 0, -10, 0), 180.0, 1e-6);
  EXPECT_NEAR(CDxfWriter::AngleDegrees(5, 5, 5, -5), -90.0, 1e-6);
}

TEST(DxfWriter, ClosedWriterWritesNothingAndSettersStillWork) {
  CDxfWriter w;
  EXPECT_FALSE(w.Close());
  EXPECT_FALSE(w.WriteHeader());
  EXPECT_FALSE(w.LineTo(1, 1));
  EXPECT_FALSE(w.Text(0, 0, "x"));
  EXPECT_FALSE(w.DimensionLine({}));
  EXPECT_TRUE(w.WriteLineTypeCenter());  // the records report success without a file
  EXPECT_EQ(w.SetLayer("A"), "ADD_LINE");
  EXPECT_EQ(w.SetColor(3), 7);
  EXPECT_EQ(w.SetTextHeight(250), 1000);
  EXPECT_EQ(w.GetLineTypeScale(), 100);
}

TEST(DxfWriter, SecondOpenFailsAndKeepsTheFirstFile) {
  CScratchFolder folder;
  CDxfWriter w;
  ASSERT_TRUE(w.Open(folder.Path(), "A.DXF"));
  EXPECT_FALSE(w.Open(folder.Path(), "B.DXF"));
  w.MoveTo(0, 0);
  w.LineTo(1, 1);
  EXPECT_TRUE(w.Close());
  EXPECT_FALSE(w.Close());
  EXPECT_EQ(ReadBytes(folder.File("A.DXF")), LineEntity("0", "0", "1", "1") + kEof);
  EXPECT_FALSE(std::filesystem::exists(folder.File("B.DXF")));
  EXPECT_EQ(folder.EntryCount(), 1);
}

TEST(DxfWriter, OpenFailsInAFolderThatDoesNotExist) {
  CScratchFolder folder;
  CDxfWriter w;
  EXPECT_FALSE(w.Open(folder.File("missing"), "A.DXF"));
  EXPECT_FALSE(w.IsOpen());
}

TEST(DxfWriter, ReplacesAnExistingFileOnlyOnClose) {
  CScratchFolder folder;
  WriteBytes(folder.File("A.DXF"), "old");
  CDxfWriter w;
  ASSERT_TRUE(w.Open(folder.Path(), "A.DXF"));
  w.Circle(1, 2, 3);
  EXPECT_EQ(ReadBytes(folder.File("A.DXF")), "old");
  ASSERT_TRUE(w.Close());
  EXPECT_NE(ReadBytes(folder.File("A.DXF")), "old");
  EXPECT_EQ(folder.EntryCount(), 1);
}

// The writer checks every write: a failed write (a full disk) and a writer destroyed while open
// leave no partial file, and the file they would replace stays as it was.
class CFailingStream : public CDxfFileStream {
 public:
  explicit CFailingStream(std::size_t allowed) : m_allowed(allowed) {}

 protected:
  std::size_t RawWrite(const char* data, std::size_t size, std::FILE* file) override {
    const std::size_t n = std::min(size, m_allowed);
    m_allowed -= n;
    return n > 0 ? CDxfFileStream::RawWrite(data, n, file) : 0;
  }

 private:
  std::size_t m_allowed;
};

TEST(DxfWriter, FailedWriteLeavesNoFileAndKeepsTheOldOne) {
  for (std::size_t allowed : {std::size_t{0}, std::size_t{1000}, std::size_t{200000}}) {
    SCOPED_TRACE(allowed);
    CScratchFolder folder;
    WriteBytes(folder.File("OLD.DXF"), "old");
    for (const char* name : {"NEW.DXF", "OLD.DXF"}) {
      CDxfWriter w([allowed] { return std::make_unique<CFailingStream>(allowed); });
      ASSERT_TRUE(w.Open(folder.Path(), name));
      w.WriteHeader();
      w.BeginEntities();
      for (int i = 0; i < 10000; ++i) w.LineTo(i, i);
      w.EndSection();
      EXPECT_FALSE(w.Close());
    }
    EXPECT_FALSE(std::filesystem::exists(folder.File("NEW.DXF")));
    EXPECT_EQ(ReadBytes(folder.File("OLD.DXF")), "old");
    EXPECT_EQ(folder.EntryCount(), 1);
  }
}

TEST(DxfWriter, WriterDestroyedWhileOpenLeavesNoFile) {
  CScratchFolder folder;
  WriteBytes(folder.File("OLD.DXF"), "old");
  {
    CDxfWriter w;
    ASSERT_TRUE(w.Open(folder.Path(), "OLD.DXF"));
    w.WriteHeader();
  }
  {
    CDxfWriter w;
    ASSERT_TRUE(w.Open(folder.Path(), "NEW.DXF"));
    w.WriteHeader();
  }
  EXPECT_EQ(ReadBytes(folder.File("OLD.DXF")), "old");
  EXPECT_EQ(folder.EntryCount(), 1);
}

}  // namespace
