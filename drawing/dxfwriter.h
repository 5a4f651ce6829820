#pragma once
// The DXF file of a bar-arrangement sheet: a text DXF of version "AC1009" written group by group.
//
// The sheet renderers draw with integer coordinates in drawing units; the writer turns each call
// into DXF groups and knows of the sheet only its size in drawing units and the measure of its
// texts (`DxfTextWidth`). Besides lines, texts, circles and arcs it has a
// joined-line mode that merges touching horizontal pieces into one LINE, and the dimension figure
// (a line, extension lines, end marks and a text).
//
// Every line ends in CR LF, written explicitly, so the file is the same on every platform.
// Texts are written as CP932 bytes ("?" for a character CP932 cannot hold), and the header
// declares the code page ($DWGCODEPAGE ANSI_932) so that readers decode them on any locale. A
// group value is one line: a text's line breaks and control characters are written as blanks
// (`rbtext::OneLineText`), so no text can end a group early or add groups to the file.
//
// The file is written under a temporary name in the target folder and only renamed to its own
// name by a successful `Close`: a failed write, a full disk or a writer destroyed while open
// leaves no partial file and an existing file of that name untouched.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform/replacefile.h"
#include "drawing/sheetfont.h"

namespace rbdraw {

// Drawing coordinates are whole units: a computed position is cut toward zero.
inline int Trunc(double v) { return static_cast<int>(v); }

// DXF drawing units per sheet mm, along x and along y (the A3 sheet of 420 x 297 mm spans
// 58400 x 41000 units).
inline constexpr double kDxfPerMmX = 58400.0 / 420.0;
inline constexpr double kDxfPerMmY = 41000.0 / 297.0;
// The width in drawing units of a DXF text of `height` units, as a CAD program draws it: in the
// sheet font (sheetfont.h) whose capitals are that high (kSheetFontCapital), a byte
// 0.5 / 0.725 of the height. A drawing unit is as long along x as along y in a CAD program, so
// the width is in the height's own units, whatever the sheet's mapping of paper to units. The
// one measure of a DXF text: the writer places an aligned text's insertion point by it, the
// sheet places and fits its texts by it.
double DxfTextWidth(std::string_view text, double height);
// The sheet's texts are as long in a CAD program as on paper: a text as high as the printed
// capitals in y's units would run kDxfPerMmY / kDxfPerMmX of its printed length along x, so the
// writer widens each TEXT (group 41) by the factor of its direction, `angle` degrees from the x
// axis: kDxfLevelTextFactor along x, 1 along y, the length of a unit along that direction on
// the sheet in between.
inline constexpr double kDxfLevelTextFactor = kDxfPerMmX / kDxfPerMmY;
double DxfSheetWidthFactor(double angle);

// One dimension figure: the two measured points, extension lines, end marks, the offset of the
// dimension line and its text. The defaults are those `CDraw::InitDimension` sets.
struct CDimensionSpec {
  std::int32_t x1 = 0, y1 = 0;
  std::int32_t x2 = 0, y2 = 0;
  std::int32_t extension1 = 1, extension2 = 1;  // draw an extension line at point 1 / point 2
  // End mark at each end: 0 dot, 1 tick, 2 arrowhead inside the end, 3 arrowhead outside it
  // with a tail; any other value draws no mark.
  std::int32_t endMark1 = 0, endMark2 = 0;
  std::int32_t markSize1 = 1, markSize2 = 1;  // radius of the dot, half-length of the tick
  std::int32_t offset = 12;                   // distance of the dimension line from the points
  std::int32_t textMode = 0;  // 0 text at the middle, 1 beyond point 1, 2 beyond point 2
  double extraAngle = 0.0;    // radians, added to the direction of the offset
  std::string text;           // UTF-8
};

// The strokes of a dimension figure, shared by the DXF and the screen forms: the dimension line,
// then per end its extension line and end mark, in drawing order. A dot is the box of the mark.
struct CDimensionStroke {
  bool dot = false;
  std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct CDimensionLayout {
  std::vector<CDimensionStroke> strokes;
  double theta = 0.0;  // direction from point 1 to point 2, radians
  std::int32_t ex1 = 0, ey1 = 0, ex2 = 0, ey2 = 0;  // the ends of the dimension line
  std::int32_t midX = 0, midY = 0;                  // the middle of the dimension line
};

// `h` is the reference text height. Every product with a real factor is truncated toward zero
// before it is added to a coordinate.
CDimensionLayout LayoutDimension(const CDimensionSpec& spec, double h);

// Where a dimension's text stands, the same in both forms: its box (text height `h`, width
// `width` along the dimension line) stands with its foot on the dimension line at (x, y),
// centred on the middle (side 0, text mode 0), ending 0.8 h before point 1 (side -1, mode 1) or
// starting 0.8 h beyond point 2 (side 1, mode 2). A text beyond an end (side not 0) has a
// leader from that end, 1.5 text widths long. No text for any other mode.
struct CDimensionTextPlace {
  bool shown = false;
  std::int32_t x = 0, y = 0;
  int side = 0;
  CDimensionStroke leader;  // side not 0 only
};
CDimensionTextPlace PlaceDimensionText(const CDimensionSpec& spec, const CDimensionLayout& layout,
                                       double h, double width);

// How a TEXT stands on its point: its baseline on it, and starting there, centred on it or
// ending there (the DXF's horizontal justification 0, 1 and 2).
enum class EDxfTextAlign { Left = 0, Centre = 1, Right = 2 };

// The box a dimension's text is printed in, in drawing units: the font's size `h` of
// `PlaceDimensionText`, the text's printed width, and the descent: how far the glyphs' baseline
// stands above the box's foot. The DXF stands the text on that baseline.
struct CDimensionTextBox {
  double size = 0, width = 0, descent = 0;
};

// Where the writer's bytes go: a file replaced whole on `Commit` (`rbfs::CReplaceFile`); tests
// replace `RawWrite` to make writes fail.
using CDxfFileStream = rbfs::CReplaceFile;

class CDxfWriter {
 public:
  using StreamFactory = std::function<std::unique_ptr<CDxfFileStream>()>;

  CDxfWriter();
  // Tests pass a factory of failing streams.
  explicit CDxfWriter(StreamFactory factory);
  // A writer destroyed while open discards its temporary file: no partial file is left.
  virtual ~CDxfWriter();
  CDxfWriter(const CDxfWriter&) = delete;
  CDxfWriter& operator=(const CDxfWriter&) = delete;

  // Opens folder + "/" + name. False when a file is already open (it stays open) or when the
  // file cannot be created.
  bool Open(const std::string& folder, const std::string& name);
  // Writes 0/EOF and puts the file in place. False when nothing is open or when any write
  // since `Open` failed (then no file is left and an existing file is untouched).
  bool Close();
  bool IsOpen() const { return m_open; }
  const std::string& Path() const { return m_path; }

  bool WriteHeader();
  bool BeginSection();
  bool BeginTables();
  bool BeginTable();
  bool EndTable();
  bool EndSection();
  bool BeginEntities();
  bool WriteLineTypeTableHead();
  // The line-type and style records return true even when nothing is open (and then write
  // nothing). Each record carries its handle, the line types' (20, 21, 22) apart from the style
  // table's (3) and its records' (10, 26). The line types have no subclass markers: a reader
  // refuses an R12 LTYPE record that holds them.
  bool WriteLineTypeContinuous();
  bool WriteLineTypeDashed();
  bool WriteLineTypeCenter();
  bool WriteStyleTableHead();
  bool WriteStyleStandard();
  bool WriteStyleVertical();

  // Setters work whether or not a file is open; they return the previous value.
  std::string SetLayer(const std::string& layer);
  std::string SetLineType(const std::string& lineType);
  std::int32_t SetColor(std::int32_t color);
  std::int32_t SetTextHeight(std::int32_t height);
  void SetLineTypeScale(std::int32_t scale) { m_lineTypeScale = scale; }
  std::int32_t GetLineTypeScale() const { return m_lineTypeScale; }
  std::int32_t GetTextHeight() const { return m_textHeight; }
  // The texts' width factor (their glyphs condensed along, 1 as printed), returning the previous
  // one. Group 41 is that times the sheet's factor of the text's direction
  // (`DxfSheetWidthFactor`), to six places and never wider.
  double SetTextWidthFactor(double factor);

  // Join mode merges horizontal pieces in `LineToJoined`; the owner sets it directly. To finish a
  // held run the owner switches join mode off and draws `LineToJoined` to the held end, which
  // writes the run and lets go of it, so a second such flush writes nothing twice.
  bool m_joinMode = false;
  bool HasHeldPiece() const { return m_held; }
  std::int32_t HeldX() const { return m_heldX; }
  std::int32_t HeldY() const { return m_heldY; }

  bool MoveTo(std::int32_t x, std::int32_t y);
  bool LineTo(std::int32_t x, std::int32_t y);
  bool MoveToJoined(std::int32_t x, std::int32_t y);
  bool LineToJoined(std::int32_t x, std::int32_t y);
  // A TEXT in the writer's text height, its baseline through (x, y), running `angle` degrees
  // counterclockwise from the x axis. A centred or right-aligned text is placed by its alignment
  // point (x, y); its insertion point is where a reader that does not justify texts would start
  // it: half or all of its width back along its direction, its width `DxfTextWidth` times its
  // group 41.
  bool Text(std::int32_t x, std::int32_t y, std::string_view text,
            EDxfTextAlign align = EDxfTextAlign::Left, double angle = 0.0);
  bool Circle(std::int32_t x, std::int32_t y, std::int32_t radius);
  bool Ellipse(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
  bool Rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
  // The arc in the form of the screen call: a box and two points whose directions from the box
  // centre give the start and end angles; the arc runs counterclockwise from start to end.
  bool Arc(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
           std::int32_t x3, std::int32_t y3, std::int32_t x4, std::int32_t y4);
  // Direction from point 1 to point 2 in degrees, counterclockwise from the x axis (-180..180).
  static double AngleDegrees(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
  // The dimension figure with its text in the writer's text height, placed as
  // `PlaceDimensionText` places it for the text box `box` and running along the dimension line,
  // as the screen turns it. Without a box: a box of the writer's text height, half of it wide
  // per CP932 byte, the baseline on its foot.
  bool DimensionLine(CDimensionSpec spec);
  bool DimensionLine(CDimensionSpec spec, const CDimensionTextBox& box);

  bool WriteGroupInt(int code, std::int32_t value);
  bool WriteGroupInt6(int code, std::int32_t value);  // right-aligned in six characters
  bool WriteGroupReal(int code, double value);        // six decimals
  // UTF-8, written as CP932 on one line: line breaks and control characters become blanks.
  bool WriteGroupText(int code, std::string_view text);
  bool WriteGroupVariable(int code, std::string_view name);  // "$" + name

 private:
  bool EntityHead(const char* name, std::int32_t color);
  bool WriteLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
  bool WriteLineType(const char* name, int handle, const char* description, int count,
                     double total, const double* dashes);
  bool WriteStyle(const char* name, int handle, int flags, const char* lastHeight);
  void Code(int code);
  void Flush();
  void Abandon();

  StreamFactory m_factory;
  std::unique_ptr<CDxfFileStream> m_stream;
  std::string m_buffer;
  std::string m_path;
  bool m_open = false;
  bool m_failed = false;
  std::string m_version = "AC1009";
  std::string m_layer = "ADD_LINE";
  std::int32_t m_joinedX = 0, m_joinedY = 0;
  std::int32_t m_color = 7;
  std::int32_t m_textColor = 1;
  std::int32_t m_textHeight = 1000;
  double m_textWidthFactor = 1;
  std::string m_lineType = "CONTINUOUS";
  std::int32_t m_thickness = 0;
  std::int32_t m_lineTypeScale = 100;
  std::int32_t m_penX = 0, m_penY = 0;
  bool m_held = false;
  std::int32_t m_heldX = 0, m_heldY = 0;
};

}  // namespace rbdraw
