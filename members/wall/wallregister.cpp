/*
 * Turns stored wall data and typed text into what the wall registration dialog shows, and back.
 * Lookups by mark and floor query the project tables and report an unreadable table through a
 * fault text, while loading a registration lets the exception through. Opening cells travel as
 * text rows and are read back with LeadingNumber, which also interprets slab floors and typed
 * thicknesses. The picture is built last from a registration and optional bar tables: a scale is
 * fitted first, then the wall's edges in pixels, and the remaining shapes are placed relative to
 * those edges.
 */
#include "members/wall/wallregister.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>

#include "common/db/dbexception.h"
#include "common/db/locations.h"
#include "common/db/recordset.h"
#include "common/db/takeoffsettings.h"
#include "common/platform/files.h"
#include "common/platform/text.h"
#include "common/rebar/masterstore.h"
#include "members/wall/wallbartables.h"

namespace {

// The lengths are compared first because std::equal reads as many bytes from b as a has. The
// comparison goes byte by byte, through unsigned char since tolower is undefined for negative
// values.
bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

// The "[SizeY0]" of the girder of `mark` for `floor` or every floor; false when there is none.
bool GirderDepth(const std::string& folder, const std::string& mark, std::int32_t floor,
                 std::int32_t& depth) {
  CCtrlDBPartGirder rs;
  rs.m_strFolder = folder;
  rs.SetFilter("[Mark] = ? AND ([Floor] = ? OR [Floor] = -1)",
               {mark, static_cast<std::int64_t>(floor)});
  // The descending order puts the floor's own row before the -1 row, so the general row serves
  // only as a fallback. `depth` is untouched when nothing is found.
  rs.m_strSort = "[Floor] DESC";
  CRecordsetOpen<CCtrlDBPartGirder> open(rs);
  if (!open || rs.IsEOF()) return false;
  CPartGirderRecord r;
  rs.GetRecord(r);
  depth = r.SizeY[0];
  return true;
}

// The "[Thickness]" of the slab of `mark` whose floor text is n, "nF" or "*": the first row, or
// for a "*" row the first later one whose floor reads as n.
bool SlabThickness(const std::string& folder, const std::string& mark, std::int32_t floor,
                   std::int32_t& thickness) {
  CCtrlDBPartSlab rs;
  rs.m_strFolder = folder;
  // The floor column holds text here, so the number is bound as a string: floor 3 matches "3",
  // "3F" and "*".
  rs.SetFilter("[Mark] = ? AND ([Floor] = ? OR [Floor] = '*' OR [Floor] = ?)",
               {mark, std::to_string(floor), std::to_string(floor) + "F"});
  rs.m_strSort = "[Floor] DESC";
  CRecordsetOpen<CCtrlDBPartSlab> open(rs);
  if (!open || rs.IsEOF()) return false;
  CPartSlabRecord r;
  rs.GetRecord(r);
  if (r.Floor == "*") {
    // A row for the floor itself is preferred to the general one; without one, `r` still holds the
    // "*" row and its thickness is used.
    for (rs.MoveNext(); !rs.IsEOF(); rs.MoveNext()) {
      CPartSlabRecord later;
      rs.GetRecord(later);
      if (LeadingNumber(later.Floor) == floor) {
        r = later;
        break;
      }
    }
  }
  thickness = r.Thickness;
  return true;
}

}  // namespace

std::vector<std::string> WallMarksOfFloor(const std::string& projectFolder, std::int32_t floor,
                                          std::string* fault) {
  std::vector<std::string> marks;
  CCtrlDBPartWall rs;
  rs.m_strFolder = projectFolder;
  rs.SetFilter("[FloorIndex] = ? OR [FloorIndex] = -1", {static_cast<std::int64_t>(floor)});
  rs.m_strSort = "[Mark],[FloorIndex] DESC";
  const bool read = ReadSettingOf(rs, kWallMarkSuggestions, fault, [&] {
    rs.ScanRows([&] {
      const std::string& mark = rs.m_Record.Mark;
      // The first spelling met is kept, so "w1" after "W1" is not listed. This check is needed
      // even in mark order, as a mark may have a row for the floor and one for -1.
      const bool listed = std::any_of(marks.begin(), marks.end(), [&](const std::string& m) {
        return SameTextIgnoringCase(m, mark);
      });
      if (!listed) marks.push_back(mark);
    });
  });
  // A scan that fails midway may have listed some marks already; they are discarded so that a
  // partial list is not offered as complete.
  if (!read) marks.clear();
  return marks;
}

bool FindSectionByMark(const std::string& projectFolder, const std::string& mark,
                       CPartWallRecord* section, std::string* fault) {
  if (mark.empty() || !section) return false;
  CCtrlDBPartWall rs;
  rs.m_strFolder = projectFolder;
  rs.SetFilter("[Mark] = ?", {mark});
  rs.m_strSort = "[Mark],[FloorIndex] DESC";
  return ReadSettingOf(rs, kWallSectionName, fault, [&] {
    CRecordsetOpen<CCtrlDBPartWall> open(rs);
    // Returning before GetRecord keeps the caller's section unchanged when the mark has no row.
    if (!open || rs.IsEOF()) return false;
    rs.GetRecord(*section);
    return true;
  });
}

CMemberThickness MemberThickness(const std::string& projectFolder, const std::string& text,
                                 std::int32_t floor, const char* what) {
  CMemberThickness result;
  // A typed number needs no database access, so it works even when the project tables cannot be
  // read.
  if (rbtext::IsNumericText(text)) {
    result.Numeric = true;
    result.Thickness = LeadingNumber(text);
    return result;
  }
  // Only capital letters count. A text such as "GS1" holds both kinds and causes both lookups.
  const bool girder = text.find_first_of("BG") != std::string::npos;
  const bool slab = text.find('S') != std::string::npos;
  const char* table = "[PartGirder]";
  try {
    // The results can be ignored: a lookup writes the thickness only when it finds a row, so a
    // missing slab leaves the girder's depth in place.
    if (girder) GirderDepth(projectFolder, text, floor, result.Thickness);
    // Moved on before the slab lookup so that the message names the table being read when the
    // exception came.
    table = "[PartSlab]";
    if (slab) SlabThickness(projectFolder, text, floor, result.Thickness);
  } catch (const CDBException& e) {
    // A failed slab lookup also discards the girder depth found just before it.
    result.Thickness = 0;
    result.Fault = TableUnreadableMessage(
        what, rbfs::ResolveCaseInsensitive(projectFolder, kProjectDbFile), e, table);
  }
  return result;
}

std::string WallFloorName(const CMasterStore& masters, std::int32_t floor, bool allFloorsName) {
  // Tested before the range check, so the name for all floors does not depend on the lowest
  // permitted floor.
  if (floor == -1 && allFloorsName) return "各階共通";
  // The size test protects the index below when fewer names are loaded than the highest floor
  // needs.
  if (floor < kWallLowestFloor || floor > kWallHighestFloor ||
      floor >= static_cast<std::int32_t>(masters.m_FloorNames.size()))
    return "不明";
  return masters.m_FloorNames[floor];
}

// " -12F" gives -12 and "F3" gives 0, as reading stops at the first character that is not a digit.
std::int32_t LeadingNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Holding the value after each digit keeps text of any length from overflowing the 64-bit sum.
    // A long negative number ends at -2147483647.
    if (value > INT32_MAX) value = INT32_MAX;  // held at the int32 range
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

std::vector<CWallOpeningRow> WallOpeningRows(const CSingleWallRecord& wall) {
  std::vector<CWallOpeningRow> rows;
  // The stored count is not relied on: a negative one gives no rows, and a large one stops at the
  // array's length.
  const int count = std::clamp(wall.OpenCount, 0, kWallOpenings);
  for (int i = 0; i < count; ++i) {
    const CWallOpeningEntry& o = wall.Openings[i];
    rows.push_back({std::to_string(o.Width), std::to_string(o.Height), std::to_string(o.Horiz),
                    std::to_string(o.Vert), std::to_string(o.Type)});
  }
  return rows;
}

void CollectWallOpenings(const std::vector<CWallOpeningRow>& rows, CSingleWallRecord& wall) {
  const int count = std::min(static_cast<int>(rows.size()), kWallOpenings);
  wall.OpenCount = count;
  for (int i = 0; i < kWallOpenings; ++i) {
    CWallOpeningEntry& o = wall.Openings[i];
    // Entries left from a longer list are cleared, so a removed opening does not linger behind the
    // new count.
    if (i >= count) {
      o = {};
      continue;
    }
    const CWallOpeningRow& r = rows[i];
    o = CWallOpeningEntry{LeadingNumber(r.Width), LeadingNumber(r.Height), LeadingNumber(r.Horiz),
                          LeadingNumber(r.Vert), LeadingNumber(r.Type)};
  }
}

CSingleWallRecord LoadWallRegistration(const std::string& projectFolder, std::int32_t number,
                                       bool* found) {
  CSingleWallRecord r;
  CCtrlDBSingleWall().InitRecord(&r);
  r.RcdNo = number;
  // Loading works on a copy, so whatever the loader leaves in it when no row exists cannot disturb
  // the defaults in `r`.
  CSingleWallRecord loaded = r;
  const bool exists = LoadSingleWall(projectFolder, number, &loaded);
  if (exists) r = loaded;
  // Set again because a loaded record replaces the whole of `r`, its number included.
  r.RcdNo = number;
  if (found) *found = exists;
  return r;
}

CSingleWallRecord NextWallRegistration(const std::string& projectFolder,
                                       const CSingleWallRecord& saved, bool* found) {
  bool exists = false;
  CSingleWallRecord next = LoadWallRegistration(projectFolder, saved.RcdNo + 1, &exists);
  // A stored next registration keeps its own floor and group; only a new one inherits them, which
  // helps when entering walls in sequence.
  if (!exists) {
    next.Floor = saved.Floor;
    next.GroupInfo = saved.GroupInfo;
  }
  if (found) *found = exists;
  return next;
}

CPlanPicture WallPicturePrimitives(const CWallPictureInput& in) {
  CPlanPicture pic;
  pic.ClipLeft = in.Left + 5;
  pic.ClipTop = in.Top + 5;
  pic.ClipRight = in.Right - 5;
  pic.ClipBottom = in.Bottom - 5;
  auto add = [&](EPlanShape shape, int x1, int y1, int x2, int y2, const CPlanPen& pen) {
    pic.Items.push_back(PlanShape(shape, x1, y1, x2, y2, pen));
  };
  // White background first; bodies, openings and bars follow in the list, so drawing it in order
  // keeps the later shapes visible.
  add(EPlanShape::Fill, pic.ClipLeft, pic.ClipTop, pic.ClipRight - 1, pic.ClipBottom - 1,
      kWallFramePen);
  if (!in.Wall || in.Wall->SpanLength <= 0) return pic;
  const CSingleWallRecord& w = *in.Wall;
  const double left = w.Detail[0].Thickness, right = w.Detail[1].Thickness;
  const double width = static_cast<double>(w.SpanLength) + left + right;
  double height = static_cast<double>(w.Height) + w.LowerThickness;
  // Both levels only ever enlarge the drawn height. Height 3000, lower thickness 500, lower level
  // -100 and upper level 50 give 3650.
  if (w.LowerLevel < 0) height -= w.LowerLevel;
  if (w.UpperLevel > 0) height += w.UpperLevel;
  const double areaWidth = pic.ClipRight - pic.ClipLeft;
  const double areaHeight = pic.ClipBottom - pic.ClipTop;
  // Positive sizes are needed for the divisions below, and they keep the scale above 0 for its
  // reciprocal.
  if (width <= 0 || height <= 0 || areaWidth <= 0 || areaHeight <= 0) return pic;
  // The wall with its members fills four fifths of the frame's narrower fit, across and down, so
  // a wall wider than the frame's height keeps its horizontal bars inside a narrow frame.
  const double s = std::min(areaWidth / width, areaHeight / height) / 1.25;
  // For an area of 400 x 300 pixels and a drawing of 5000 x 3750 mm, both fits are 0.08, so s is
  // 0.064 and Scale 15.625.
  pic.Scale = 1.0 / s;
  auto px = [s](double mm) { return static_cast<int>(mm * s); };

  const double cx = (pic.ClipLeft + pic.ClipRight) / 2.0;
  const double cy = (pic.ClipTop + pic.ClipBottom) / 2.0;
  // The total width is centred, side members included; xL and xR are the wall's own ends, inside
  // those members.
  const int xL = static_cast<int>(cx - width * 0.5 * s + left * s);
  const int xR = static_cast<int>(cx + width * 0.5 * s - right * s);
  const int yT = static_cast<int>(cy - height * 0.5 * s);
  int yB = yT + px(w.Height);
  // A negative lower level moves the bottom line down, a positive one moves it up. At s = 0.1, a
  // level of -100 adds 10 pixels and 100 takes 10 away.
  yB += w.LowerLevel < 0 ? std::abs(px(w.LowerLevel)) : -px(w.LowerLevel);
  if (w.UpperLevel > 0) yB += std::abs(px(w.UpperLevel));

  add(EPlanShape::Fill, xL, yT, xR, yB, kWallBodyPen);
  add(EPlanShape::Line, xL - px(left), yT, xL - px(left), yB, kWallMemberPen);
  add(EPlanShape::Line, xR + px(right), yT, xR + px(right), yB, kWallMemberPen);
  // Member lines run across the area: solid 10 pixels inside its edges, dotted 5.
  auto solid = [&](int y) {
    add(EPlanShape::Line, pic.ClipLeft + 10, y, pic.ClipRight - 10, y, kWallMemberPen);
  };
  auto dotted = [&](int y) {
    add(EPlanShape::Line, pic.ClipLeft + 5, y, pic.ClipRight - 5, y, kWallLevelPen);
  };
  int yU = yT;
  // At level 0 or below, the dotted line stays at yT and the solid one drops: -200 at s = 0.1 puts
  // it 20 pixels lower. Above 0 the roles swap, with the dotted line below the solid one.
  if (w.UpperLevel < 1) {
    dotted(yT);
    yU = yT - px(w.UpperLevel);
    solid(yU);
  } else {
    solid(yU);
    dotted(yT + px(w.UpperLevel));
  }
  solid(yU + px(w.UpperThickness));
  solid(yB);
  dotted(yB + px(w.LowerLevel));
  solid(yB + px(w.LowerThickness));

  const int openings = std::clamp(w.OpenCount, 0, kWallOpenings);
  for (int i = 0; i < openings; ++i) {
    const CWallOpeningEntry& o = w.Openings[i];
    // Position and size are added as doubles before scaling, which avoids integer overflow and
    // truncates the far edge only once.
    const int x1 = xL + px(o.Horiz), x2 = xL + px(static_cast<double>(o.Horiz) + o.Width);
    // Heights are measured up from the wall's foot but pixels grow downwards, hence the
    // subtraction from yB; y1 is the opening's upper edge.
    const int y1 = yB - px(static_cast<double>(o.Vert) + o.Height), y2 = yB - px(o.Vert);
    add(EPlanShape::Fill, x1, y1, x2, y2, kWallOpeningPen);
    add(EPlanShape::Line, x1, y1, x2, y2, kWallOpeningPen);
    add(EPlanShape::Line, x1, y2, x2, y1, kWallOpeningPen);
  }

  if (!in.Tables) return pic;
  const CWallBarTables& t = *in.Tables;
  auto segment = [&](const std::int32_t* seg, const CPlanPen& pen) {
    add(EPlanShape::Line, xL + px(seg[0]), yB - px(seg[1]), xL + px(seg[2]), yB - px(seg[3]),
        pen);
  };
  // Groups 0..3 of the work area: vertical outer, vertical inner, horizontal outer, inner.
  const bool groups[CWallBarTables::kGroups] = {in.Flags.VerOuter, in.Flags.VerInner,
                                                in.Flags.HorOuter, in.Flags.HorInner};
  // Counts outside 0 to kBars are held to that range, so a negative count draws nothing.
  auto count = [](std::int32_t n) { return std::clamp(n, 0, CWallBarTables::kBars); };
  for (int g = 0; g < CWallBarTables::kGroups; ++g) {
    if (!groups[g]) continue;
    for (int k = 0; k < count(t.MainCount[g]); ++k) segment(t.Main[g][k].Seg, kWallBarPen);
    for (int k = 0; k < count(t.TopCount[g]); ++k) segment(t.Top[g][k].Seg, kWallBarPen);
  }
  if (in.Flags.Reinforcing) {
    for (int k = 0; k < count(t.OpeningCount); ++k)
      segment(t.Opening[k].Seg, kWallReinforcingPen);
    for (int k = 0; k < count(t.WidthStopCount); ++k) {
      // Only the centre is scaled; the stroke keeps its 6 pixel span and stays visible on a long
      // wall.
      const int x = xL + px(t.WidthStops[k][0]), y = yB - px(t.WidthStops[k][1]);
      add(EPlanShape::Line, x - 3, y - 3, x + 3, y + 3, kWallWidthStopPen);
    }
  }
  return pic;
}
