/*
 * Turns drawing calls into DXF groups and works out the geometry of dimension figures for the file
 * and the screen alike. An entity method writes its common groups through EntityHead and its own
 * through the WriteGroup methods, which append to one buffer; Flush hands that to the stream and
 * Close commits it. Write errors are remembered and reported by Close, not by the call that met
 * them. There are two current points, one for MoveTo and LineTo and one for the joined pair, which
 * can hold back a horizontal run to merge its pieces.
 */
#include "drawing/dxfwriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/platform/text.h"

namespace rbdraw {

namespace {

// The buffer is handed on once it reaches this size. Open reserves 256 bytes more, so that the
// group crossing the limit normally fits without a reallocation.
constexpr std::size_t kFlushSize = 1 << 16;
// Very slightly above 180/pi: a quarter turn comes out as about 90.0000000026, which "%f" still
// prints as 90.000000.
constexpr double kRadToDeg = 57.29577951471995;

}  // namespace

// ---- the writer -------------------------------------------------------------------------

CDxfWriter::CDxfWriter()
    : CDxfWriter([] { return std::make_unique<CDxfFileStream>(); }) {}

CDxfWriter::CDxfWriter(StreamFactory factory) : m_factory(std::move(factory)) {}

// A writer destroyed while still open discards its file. After Close there is no stream left, so
// nothing is discarded.
CDxfWriter::~CDxfWriter() { Abandon(); }

void CDxfWriter::Abandon() {
  if (m_stream) m_stream->Discard();
  m_stream.reset();
  m_buffer.clear();
  m_open = false;
}

// The new stream stays in a local until Create succeeds, so a failed Open leaves the writer closed
// and its path as it was. Layer, colours, text height and the current points are not reset here; a
// reused writer carries them into the next file.
bool CDxfWriter::Open(const std::string& folder, const std::string& name) {
  if (m_open) return false;
  auto stream = m_factory ? m_factory() : nullptr;
  const std::string path = folder + "/" + name;
  if (!stream || !stream->Create(path)) return false;
  m_stream = std::move(stream);
  m_path = path;
  m_buffer.clear();
  m_buffer.reserve(kFlushSize + 256);
  m_failed = false;
  m_open = true;
  return true;
}

// The end marker must go in before the last Flush, and the flush before m_failed is tested, since
// that flush can fail too. After a failure Commit is skipped and the stream is dropped
// uncommitted. The writer ends up closed either way, so a second Close returns false.
bool CDxfWriter::Close() {
  if (!m_open) return false;
  WriteGroupText(0, "EOF");
  Flush();
  const bool ok = !m_failed && m_stream->Commit();
  m_stream.reset();
  m_open = false;
  return ok;
}

// A failure sticks until the next Open. The buffer is cleared even then, so later groups are
// dropped instead of piling up in memory.
void CDxfWriter::Flush() {
  if (!m_buffer.empty() && !m_failed && !m_stream->Write(m_buffer.data(), m_buffer.size()))
    m_failed = true;
  m_buffer.clear();
}

// ---- group encoding ---------------------------------------------------------------------

void CDxfWriter::Code(int code) {
  // "%3d": the code right-aligned in three characters.
  char digits[16];
  // Sixteen characters hold any 32-bit value with its sign, so the conversion cannot run out of
  // room.
  auto res = std::to_chars(digits, digits + sizeof digits, code);
  const std::size_t len = static_cast<std::size_t>(res.ptr - digits);
  if (len < 3) m_buffer.append(3 - len, ' ');
  m_buffer.append(digits, len);
  m_buffer.append("\r\n", 2);
}

// The result tells whether the writer was open, not whether the bytes reached the stream. Flushing
// is tested after the whole group has been appended.
bool CDxfWriter::WriteGroupInt(int code, std::int32_t value) {
  if (!m_open) return false;
  Code(code);
  char digits[16];
  auto res = std::to_chars(digits, digits + sizeof digits, value);
  m_buffer.append(digits, static_cast<std::size_t>(res.ptr - digits));
  m_buffer.append("\r\n", 2);
  if (m_buffer.size() >= kFlushSize) Flush();
  return true;
}

// Right-aligns the value in six characters, so 64 gets four leading spaces; a longer value is
// written in full. The flush test is left to the next group written by one of the other methods.
bool CDxfWriter::WriteGroupInt6(int code, std::int32_t value) {
  if (!m_open) return false;
  Code(code);
  char digits[16];
  auto res = std::to_chars(digits, digits + sizeof digits, value);
  const std::size_t len = static_cast<std::size_t>(res.ptr - digits);
  if (len < 6) m_buffer.append(6 - len, ' ');
  m_buffer.append(digits, len);
  m_buffer.append("\r\n", 2);
  return true;
}

bool CDxfWriter::WriteGroupReal(int code, double value) {
  if (!m_open) return false;
  Code(code);
  // The largest double takes 309 digits before the point, and with sign, point and six decimals it
  // still fits. The min below keeps the append inside the array in any case.
  char text[512];
  const int n = std::snprintf(text, sizeof text, "%f", value);
  if (n > 0) m_buffer.append(text, static_cast<std::size_t>(std::min<int>(n, sizeof text - 1)));
  m_buffer.append("\r\n", 2);
  if (m_buffer.size() >= kFlushSize) Flush();
  return true;
}

bool CDxfWriter::WriteGroupText(int code, std::string_view text) {
  if (!m_open) return false;
  Code(code);
  // A group value ends at its line end: a text's line breaks and control characters would end
  // it early and turn the rest into groups of their own. The one-line form is made in one pass.
  m_buffer += rbtext::Utf8ToCp932(rbtext::OneLineText(text));
  m_buffer.append("\r\n", 2);
  if (m_buffer.size() >= kFlushSize) Flush();
  return true;
}

// Adds the "$" that header variables start with, so callers pass the bare name: "ACADVER" is
// written as "$ACADVER".
bool CDxfWriter::WriteGroupVariable(int code, std::string_view name) {
  if (!m_open) return false;
  Code(code);
  m_buffer += '$';
  m_buffer += rbtext::Utf8ToCp932(name);
  m_buffer.append("\r\n", 2);
  return true;
}

// ---- header and tables ------------------------------------------------------------------

bool CDxfWriter::WriteHeader() {
  if (!m_open) return false;
  WriteGroupText(0, "SECTION");
  WriteGroupText(2, "HEADER");
  WriteGroupVariable(9, "ACADVER");
  WriteGroupText(1, m_version);
  // Declares the code page of the texts, so that readers decode them on any locale.
  WriteGroupVariable(9, "DWGCODEPAGE");
  WriteGroupText(3, "ANSI_932");
  WriteGroupVariable(9, "INSBASE");
  WriteGroupInt(10, 0);
  WriteGroupInt(20, 0);
  WriteGroupInt(30, 0);
  WriteGroupVariable(9, "EXTMIN");
  WriteGroupInt(10, 0);
  WriteGroupInt(20, 0);
  WriteGroupVariable(9, "EXTMAX");
  WriteGroupInt(10, 59400);
  WriteGroupInt(20, 42000);
  WriteGroupVariable(9, "LIMMIN");
  WriteGroupInt(10, 0);
  WriteGroupInt(20, 0);
  WriteGroupVariable(9, "LIMMAX");
  WriteGroupInt(10, 59400);
  WriteGroupInt(20, 42000);
  WriteGroupVariable(9, "LTSCALE");
  // Takes the scale as it stands now; setting it after the header has no effect on the file.
  WriteGroupInt(40, m_lineTypeScale);
  return WriteGroupText(0, "ENDSEC");
}

// These markers each write one group and keep no track of nesting, so the caller must pair them:
// BeginSection, BeginTables, BeginTable to EndTable for each table, then EndSection.
bool CDxfWriter::BeginSection() { return WriteGroupText(0, "SECTION"); }
bool CDxfWriter::BeginTables() { return WriteGroupText(2, "TABLES"); }
bool CDxfWriter::BeginTable() { return WriteGroupText(0, "TABLE"); }
bool CDxfWriter::EndTable() { return WriteGroupText(0, "ENDTAB"); }
bool CDxfWriter::EndSection() { return WriteGroupText(0, "ENDSEC"); }

// Opens its section itself, unlike BeginTables, so no BeginSection goes before it; EndSection
// still has to follow.
bool CDxfWriter::BeginEntities() {
  if (!m_open) return false;
  WriteGroupText(0, "SECTION");
  return WriteGroupText(2, "ENTITIES");
}

bool CDxfWriter::WriteLineTypeTableHead() {
  if (!m_open) return false;
  WriteGroupText(2, "LTYPE");
  return WriteGroupInt6(70, 9);
}

bool CDxfWriter::WriteLineType(const char* name, int handle, const char* description, int count,
                               double total, const double* dashes) {
  if (!m_open) return true;
  WriteGroupText(0, "LTYPE");
  WriteGroupInt(5, handle);
  WriteGroupText(2, name);
  WriteGroupInt6(70, 64);
  WriteGroupText(3, description);
  WriteGroupInt6(72, 65);
  WriteGroupInt6(73, count);
  WriteGroupReal(40, total);
  for (int i = 0; i < count; ++i) WriteGroupReal(49, dashes[i]);
  return true;
}

bool CDxfWriter::WriteLineTypeContinuous() {
  return WriteLineType("CONTINUOUS", 20, "実線", 0, 0.0, nullptr);
}

bool CDxfWriter::WriteLineTypeDashed() {
  static const double dashes[] = {1.25, -1.25};
  return WriteLineType("DASHED1", 21, "--  --  --  --  --  --  --  --  ", 2, 2.5, dashes);
}

bool CDxfWriter::WriteLineTypeCenter() {
  static const double dashes[] = {6.25, -1.25, 1.25, -1.25};
  return WriteLineType("CENTER1", 22, "----- - ----- - ----- - ----- - ", 4, 10.0, dashes);
}

bool CDxfWriter::WriteStyleTableHead() {
  if (!m_open) return false;
  WriteGroupText(2, "STYLE");
  WriteGroupInt(5, 3);
  WriteGroupText(100, "AcDbSymbolTable");
  return WriteGroupInt6(70, 1);
}

// The heights and factors are passed as text, so they appear as "0.0" and not in the six decimals
// of WriteGroupReal. A fixed height of 0 leaves the height to each TEXT entity.
bool CDxfWriter::WriteStyle(const char* name, int handle, int flags, const char* lastHeight) {
  if (!m_open) return true;
  WriteGroupText(0, "STYLE");
  WriteGroupInt(5, handle);
  WriteGroupText(100, "AcDbSymbolTableRecord");
  WriteGroupText(100, "AcDbTextStyleTableRecord");
  WriteGroupText(2, name);
  WriteGroupInt6(70, flags);
  WriteGroupText(40, "0.0");
  WriteGroupText(41, "1.0");
  WriteGroupText(50, "0.0");
  WriteGroupInt6(71, 0);
  WriteGroupText(42, lastHeight);
  WriteGroupText(3, "txt");
  WriteGroupText(4, "bigfont.shx");
  return true;
}

// Handles identify records in the file: the styles use 10 and 26, their table 3 and the line types
// 20 to 22, so a new record needs a number outside these.
bool CDxfWriter::WriteStyleStandard() { return WriteStyle("STANDARD", 10, 0, "0.2"); }
bool CDxfWriter::WriteStyleVertical() { return WriteStyle("TATEGAKI", 26, 68, "1.0"); }

// ---- settings ---------------------------------------------------------------------------

std::string CDxfWriter::SetLayer(const std::string& layer) {
  // The old name is moved out and returned, so a caller can put it back with a second call. The
  // other setters return the previous value for the same purpose.
  std::string previous = std::move(m_layer);
  m_layer = layer;
  return previous;
}

std::string CDxfWriter::SetLineType(const std::string& lineType) {
  std::string previous = std::move(m_lineType);
  m_lineType = lineType;
  return previous;
}

std::int32_t CDxfWriter::SetColor(std::int32_t color) {
  const std::int32_t previous = m_color;
  m_color = color;
  return previous;
}

std::int32_t CDxfWriter::SetTextHeight(std::int32_t height) {
  const std::int32_t previous = m_textHeight;
  m_textHeight = height;
  return previous;
}

// ---- entities ---------------------------------------------------------------------------

bool CDxfWriter::EntityHead(const char* name, std::int32_t color) {
  // False tells the entity methods to write none of their own groups. The colour is a parameter
  // because texts use m_textColor and the other entities m_color.
  if (!m_open) return false;
  WriteGroupText(0, name);
  WriteGroupText(8, m_layer);
  WriteGroupText(6, m_lineType);
  return WriteGroupInt(62, color);
}

bool CDxfWriter::WriteLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  if (!EntityHead("LINE", m_color)) return false;
  WriteGroupInt(10, x1);
  WriteGroupInt(20, y1);
  WriteGroupInt(11, x2);
  WriteGroupInt(21, y2);
  // Group 39 is optional and its default is 0, so it is left out for plain lines.
  if (m_thickness != 0) WriteGroupInt(39, m_thickness);
  return true;
}

// The point is stored even while the writer is closed; the joined pair's point is not touched.
bool CDxfWriter::MoveTo(std::int32_t x, std::int32_t y) {
  m_penX = x;
  m_penY = y;
  return m_open;
}

bool CDxfWriter::LineTo(std::int32_t x, std::int32_t y) {
  if (!m_open) return false;
  WriteLine(m_penX, m_penY, x, y);
  m_penX = x;
  m_penY = y;
  return true;
}

// In join mode a piece on the height of the current point is held, not written. Move to (0,100),
// line to (50,100), move to (50,100), line to (80,100) writes nothing yet; a line to (80,0) then
// writes (0,100)-(80,100) followed by (80,100)-(80,0).
bool CDxfWriter::LineToJoined(std::int32_t x, std::int32_t y) {
  if (!m_open) return false;
  if (!m_joinMode) {
    WriteLine(m_joinedX, m_joinedY, x, y);
    // The held run has been written: keeping it held would write it again, as a LINE of no
    // length, at the next flush.
    if (m_held && x == m_heldX && y == m_heldY) m_held = false;
    m_joinedX = x;
    m_joinedY = y;
    return true;
  }
  if (y == m_joinedY) {
    // The run keeps its start; the held end is the newest end on this height.
    m_heldX = x;
    m_heldY = y;
    m_held = true;
    return true;
  }
  // The held run goes out first and its end becomes the start of the new piece, which keeps the
  // two connected.
  if (m_held) {
    m_held = false;
    WriteLine(m_joinedX, m_joinedY, m_heldX, m_heldY);
    m_joinedX = m_heldX;
    m_joinedY = m_heldY;
  }
  WriteLine(m_joinedX, m_joinedY, x, y);
  m_held = false;
  m_joinedX = x;
  m_joinedY = y;
  return true;
}

bool CDxfWriter::MoveToJoined(std::int32_t x, std::int32_t y) {
  if (!m_open) return false;
  if (m_joinMode && m_held) {
    // The joined point is left at the run's start here; moving it would cut off the part held so
    // far.
    if (x == m_heldX && y == m_heldY) return true;  // the next piece continues the run
    // The held end lies on the run's own height, so in join mode LineToJoined would only hold it
    // again. Switching the mode off for this call makes it write the run.
    m_joinMode = false;
    LineToJoined(m_heldX, m_heldY);
    m_joinMode = true;
    m_held = false;
  }
  m_joinedX = x;
  m_joinedY = y;
  return true;
}

double DxfTextWidth(std::string_view text, double height) {
  return SheetTextWidth(text, height / kSheetFontCapital);
}

// The angle is in degrees. The result is the radius, in that direction, of an ellipse with
// half-axes kDxfLevelTextFactor along the level and 1 upright: level text gets
// kDxfLevelTextFactor, vertical text 1, and slanted text a value between.
double DxfSheetWidthFactor(double angle) {
  const double t = angle / kRadToDeg;
  return 1 / std::hypot(std::cos(t) / kDxfLevelTextFactor, std::sin(t));
}

bool CDxfWriter::Text(std::int32_t x, std::int32_t y, std::string_view text,
                      EDxfTextAlign align, double angle) {
  if (!EntityHead("TEXT", m_textColor)) return false;
  // Cut to six decimals, the number that "%f" prints, so the width used for the start point below
  // matches the factor in the file.
  const double factor = std::floor(m_textWidthFactor * DxfSheetWidthFactor(angle) * 1e6) / 1e6;
  std::int32_t startX = x, startY = y;
  if (align != EDxfTextAlign::Left) {
    const std::int32_t width = Trunc(DxfTextWidth(text, m_textHeight) * factor);
    // The width is a whole number, so centring halves it with integer division: 101 steps back 50.
    const double back = align == EDxfTextAlign::Centre ? width / 2 : width;
    // Steps back from the asked point along the baseline. Level text aligned right at x = 500 with
    // a width of 100 starts at 400; groups 10 and 20 get that start, while groups 11 and 21 keep
    // the asked point.
    startX -= Trunc(back * std::cos(angle / kRadToDeg));
    startY -= Trunc(back * std::sin(angle / kRadToDeg));
  }
  WriteGroupInt(10, startX);
  WriteGroupInt(20, startY);
  WriteGroupInt(40, m_textHeight);
  if (factor == 1)
    WriteGroupInt(41, 1);
  else
    WriteGroupReal(41, factor);
  if (angle == 0.0)
    WriteGroupInt(50, 0);
  else
    WriteGroupReal(50, angle);
  WriteGroupText(1, text);
  // Left is the default alignment in DXF, so neither group 72 nor the second point is needed.
  if (align == EDxfTextAlign::Left) return true;
  // The enum's numeric value goes straight into the file, so its values must stay equal to the DXF
  // alignment codes.
  WriteGroupInt(72, static_cast<std::int32_t>(align));
  WriteGroupInt(11, x);
  return WriteGroupInt(21, y);
}

double CDxfWriter::SetTextWidthFactor(double factor) {
  const double previous = m_textWidthFactor;
  // Zero, negative and NaN factors fail the comparison and become 1.
  m_textWidthFactor = factor > 0 ? factor : 1;
  return previous;
}

bool CDxfWriter::Circle(std::int32_t x, std::int32_t y, std::int32_t radius) {
  if (!EntityHead("CIRCLE", m_color)) return false;
  WriteGroupInt(10, x);
  WriteGroupInt(20, y);
  WriteGroupInt(40, radius);
  // The pen moves to the centre, so a LineTo straight after a circle starts there.
  m_penX = x;
  m_penY = y;
  return true;
}

// Written as a circle: the radius is half the width, and the height serves just to find the
// centre. The box 10,20 to 30,40 gives centre 20,30 and radius 10. The dots of a dimension figure
// have square boxes, so they fit this.
bool CDxfWriter::Ellipse(std::int32_t left, std::int32_t top, std::int32_t right,
                         std::int32_t bottom) {
  if (!m_open) return false;
  Circle(left + (right - left) / 2, top + (bottom - top) / 2, (right - left) / 2);
  return true;
}

// Written as four separate lines; the pen ends at the left top corner.
bool CDxfWriter::Rectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                           std::int32_t bottom) {
  if (!m_open) return false;
  MoveTo(left, top);
  LineTo(right, top);
  LineTo(right, bottom);
  LineTo(left, bottom);
  LineTo(left, top);
  return true;
}

double CDxfWriter::AngleDegrees(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                std::int32_t y2) {
  // The cast comes before the subtraction, so distant coordinates cannot overflow. Two equal
  // points give 0.
  return std::atan2(static_cast<double>(y2) - y1, static_cast<double>(x2) - x1) * kRadToDeg;
}

// The third and fourth points count just by their direction from the centre, not their distance.
// DXF arcs run counterclockwise from angle 50 to angle 51, so swapping the points gives the
// complementary arc.
bool CDxfWriter::Arc(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                     std::int32_t x3, std::int32_t y3, std::int32_t x4, std::int32_t y4) {
  const std::int32_t cx = left + (right - left) / 2;
  const std::int32_t cy = top + (bottom - top) / 2;
  if (!EntityHead("ARC", m_color)) return false;
  WriteGroupInt(10, cx);
  WriteGroupInt(20, cy);
  WriteGroupInt(40, (right - left) / 2);
  WriteGroupReal(50, AngleDegrees(cx, cy, x3, y3));
  return WriteGroupReal(51, AngleDegrees(cx, cy, x4, y4));
}

// Strokes come out in drawing order: the dimension line, then for each end its extension line and
// its mark. Here h is the text height that the extensions are scaled by. Two equal points give
// theta 0 and are laid out as a level figure.
CDimensionLayout LayoutDimension(const CDimensionSpec& d, double h) {
  CDimensionLayout out;
  const double theta = std::atan2(static_cast<double>(d.y2) - d.y1,
                                  static_cast<double>(d.x2) - d.x1);
  // The direction in which the dimension line is shifted away from the measured points: square to
  // the figure, plus any extra angle.
  const double phi = theta + d.extraAngle + 1.5707963;
  const double cphi = std::cos(phi), sphi = std::sin(phi);
  const std::int32_t ox = Trunc(d.offset * cphi), oy = Trunc(d.offset * sphi);
  out.theta = theta;
  out.ex1 = d.x1 + ox, out.ey1 = d.y1 + oy;
  out.ex2 = d.x2 + ox, out.ey2 = d.y2 + oy;
  out.midX = (d.x1 + d.x2) / 2 + ox, out.midY = (d.y1 + d.y2) / 2 + oy;
  out.strokes.push_back({false, out.ex1, out.ey1, out.ex2, out.ey2});

  // Measured from the measured point: with offset 100 and h 40 the extension is 108 long, 8 past
  // the dimension line.
  const double ext = 0.2 * h + d.offset;  // passes the dimension line by a fifth of h
  const std::int32_t ex[2] = {out.ex1, out.ex2};
  const std::int32_t ey[2] = {out.ey1, out.ey2};
  const std::int32_t px[2] = {d.x1, d.x2};
  const std::int32_t py[2] = {d.y1, d.y2};
  const std::int32_t extension[2] = {d.extension1, d.extension2};
  const std::int32_t mark[2] = {d.endMark1, d.endMark2};
  const std::int32_t size[2] = {d.markSize1, d.markSize2};
  for (int i = 0; i < 2; ++i) {
    if (extension[i] != 0)
      out.strokes.push_back(
          {false, px[i], py[i], px[i] + Trunc(ext * cphi), py[i] + Trunc(ext * sphi)});
    const std::int32_t s = size[i];
    switch (mark[i]) {
      case 0:
        // A dot's box reaches the mark size to each side, so the dot is twice the mark size
        // across.
        out.strokes.push_back({true, ex[i] - s, ey[i] - s, ex[i] + s, ey[i] + s});
        break;
      case 1:
        // A slash along the diagonal of the same box; it does not turn with the figure.
        out.strokes.push_back({false, ex[i] - s, ey[i] - s, ex[i] + s, ey[i] + s});
        break;
      case 2:
      case 3: {
        // Arrowheads: two barbs of the mark size at 15 degrees to the dimension line, pointing
        // into the figure (kind 2) or out of it with a tail of 1.5 times the size (kind 3).
        const double inward = i == 0 ? theta : theta + 3.14159265358979;
        // Theta points from end 1 to end 2, so it leads inward at end 1 and has to be reversed at
        // end 2. At end 1 of a level line, kind 2 with size 10 draws barbs to 9 along and 2 to
        // either side.
        const double dir = mark[i] == 2 ? inward : inward + 3.14159265358979;
        for (double barb : {dir + 0.26179938333333336, dir - 0.26179938333333336})
          out.strokes.push_back({false, ex[i], ey[i], ex[i] + Trunc(s * std::cos(barb)),
                                 ey[i] + Trunc(s * std::sin(barb))});
        if (mark[i] == 3)
          out.strokes.push_back({false, ex[i], ey[i], ex[i] + Trunc(1.5 * s * std::cos(dir)),
                                 ey[i] + Trunc(1.5 * s * std::sin(dir))});
        break;
      }
      // Any other mark value leaves the end bare.
      default:
        break;
    }
  }
  return out;
}

// Mode 0 puts the text at the middle of the dimension line, mode 1 outside end 1 and mode 2
// outside end 2. In mode 2 on a level line ending at x = 500, with h 40 and width 100, the text
// starts at 532 and the leader runs from 500 to 650.
CDimensionTextPlace PlaceDimensionText(const CDimensionSpec& d, const CDimensionLayout& layout,
                                       double h, double width) {
  CDimensionTextPlace place;
  if (d.textMode < 0 || d.textMode > 2) return place;
  place.shown = true;
  if (d.textMode == 0) {
    place.x = layout.midX, place.y = layout.midY;
    return place;
  }
  const double cth = std::cos(layout.theta), sth = std::sin(layout.theta);
  const std::int32_t gap = Trunc(0.8 * h);
  const double leader = 1.5 * width;
  const int sign = d.textMode == 1 ? -1 : 1;
  const std::int32_t ex = d.textMode == 1 ? layout.ex1 : layout.ex2;
  const std::int32_t ey = d.textMode == 1 ? layout.ey1 : layout.ey2;
  place.side = sign;
  place.x = ex + sign * Trunc(gap * cth), place.y = ey + sign * Trunc(gap * sth);
  place.leader = {false, ex, ey, ex + sign * Trunc(leader * cth), ey + sign * Trunc(leader * sth)};
  return place;
}

bool CDxfWriter::DimensionLine(CDimensionSpec d) {
  // Measured before the next line moves d away.
  const double width = SheetTextWidth(d.text, m_textHeight);
  return DimensionLine(std::move(d), CDimensionTextBox{static_cast<double>(m_textHeight), width, 0});
}

bool CDxfWriter::DimensionLine(CDimensionSpec d, const CDimensionTextBox& box) {
  if (!m_open) return false;
  const CDimensionLayout layout = LayoutDimension(d, box.size);
  for (const CDimensionStroke& s : layout.strokes) {
    if (s.dot) {
      Ellipse(s.x1, s.y1, s.x2, s.y2);
    } else {
      // These strokes take part in join mode, so a level one may be held and written after a dot
      // that follows it. A level stroke that comes last stays held until the next MoveToJoined
      // elsewhere or until the caller writes it out.
      MoveToJoined(s.x1, s.y1);
      LineToJoined(s.x2, s.y2);
    }
  }
  const CDimensionTextPlace place = PlaceDimensionText(d, layout, box.size, box.width);
  if (!place.shown) return true;
  // The box's foot is on the dimension line; the baseline stands the descent above it.
  const double cth = std::cos(layout.theta), sth = std::sin(layout.theta);
  // Text beside end 1 is aligned right and text beside end 2 left, so both run away from the
  // figure.
  const EDxfTextAlign align = place.side < 0   ? EDxfTextAlign::Right
                              : place.side > 0 ? EDxfTextAlign::Left
                                               : EDxfTextAlign::Centre;
  // The shift is square to the dimension line; at angle 0 it adds the descent to y alone. Text
  // takes degrees, hence the conversion of theta.
  Text(place.x - Trunc(box.descent * sth), place.y + Trunc(box.descent * cth), d.text, align,
       layout.theta * kRadToDeg);
  if (place.side != 0) {
    MoveToJoined(place.leader.x1, place.leader.y1);
    LineToJoined(place.leader.x2, place.leader.y2);
  }
  return true;
}

}  // namespace rbdraw
