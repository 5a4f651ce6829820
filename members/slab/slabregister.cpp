/*
 * Checks a slab registration before it is used, keeps its sides, outline points and base edge in
 * step while they are edited, turns an edge's support mark into a width, and converts the
 * registration and its bar table into drawing primitives. Nothing is kept between calls: results
 * go into the caller's record or the return value. A side entry replaces the whole outline,
 * whereas the point functions each adjust one part, so a shortened outline needs its new count
 * first, then the cleared tail and the refitted base edge. The girder lookup is passed in as a
 * function, which keeps the mark rule independent of the database.
 */
#include "members/slab/slabregister.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <iostream>

#include "common/db/dbexception.h"
#include "common/db/sectiontables.h"
#include "members/slab/slabcheck.h"

// The first failing check decides the message and the focus, so the registration-wide check runs
// only once mark, outline and multiple have passed. Just a count of exactly 0 is refused here as a
// missing outline.
CSlabInputError CheckSlabInput(const CStructSlabRecord& reg) {
  if (reg.Mark.empty()) return {kMsgSlabNoMark, 1001};
  if (reg.EnableNumber == 0) return {kMsgSlabNoOutline, 0};
  if (reg.Multiple <= 0) return {kMsgSlabNoMultiple, 1137};
  if (std::string why = CheckSlabRegistration(reg); !why.empty()) return {why, 0};
  return {};
}

bool ApplySlabSides(CStructSlabRecord& reg, std::int32_t shortSide, std::int32_t longSide) {
  const bool changed = shortSide != reg.ShortLength || longSide != reg.LongLength;
  reg.ShortLength = shortSide;
  reg.LongLength = longSide;
  // Unchanged sides must stop here, otherwise confirming the same values would overwrite an
  // outline edited point by point.
  if (!changed) return false;
  std::fill(std::begin(reg.Points), std::end(reg.Points), 0);
  reg.EnableNumber = 0;
  // With one side still 0 the outline stays empty with count 0, which CheckSlabInput refuses.
  if (shortSide != 0 && longSide != 0) {
    const std::int32_t rectangle[8] = {0, 0, shortSide, 0, shortSide, longSide, 0, longSide};
    std::copy(rectangle, rectangle + 8, reg.Points);
    reg.EnableNumber = 4;
  }
  reg.Basis = 1;
  return true;
}

// With 4 valid points, ticking box 5 gives 6 and ticking box 1 keeps 4; clearing box 2 leaves 2,
// since the valid points have to run on from the first without a gap.
int SlabPointCountAfterBox(int count, int k, bool ticked) {
  return ticked ? std::max(count, k + 1) : std::min(count, k);
}

void ClearSlabPointsFrom(std::int32_t points[16], int count) {
  // A negative count clears all eight points instead of indexing before the array.
  for (int i = std::max(count, 0); i < 8; ++i) points[2 * i] = points[2 * i + 1] = 0;
}

// Basis 3 on an outline cut to 3 points becomes 2. A negative basis also moves to the last edge,
// and the cap of 8 keeps that result within the eight possible edges.
std::int32_t SlabBaseEdgeWithin(std::int32_t basis, int count) {
  if (count <= 0 || (basis >= 0 && basis < count)) return basis;
  return std::min(count, 8) - 1;
}

CSlabAnchorRowStates SlabAnchorRowStates(const CSlabEdgeEntry& edge, int k, int edgeCount) {
  const bool row = k < edgeCount;
  return {row, row && edge.EstTypeUpperIndex == kSlabAnchorFixed,
          row && edge.EstTypeLowerIndex == kSlabAnchorFixed};
}

void ChooseSlabTopKind(CSlabEdgeEntry& edge, int kind) {
  edge.EstTypeUpperIndex = kind;
  edge.EstTypeLowerIndex = kind;
}

SlabGirderWidthFn ProjectGirderWidth(const std::string& projectFolder) {
  // The folder is captured by value, so the returned function stays valid after the caller's
  // string is gone.
  return [projectFolder](const std::string& mark,
                         std::int32_t floor) -> std::optional<std::int32_t> {
    CCtrlDBPartGirder rs;
    rs.m_strFolder = projectFolder;
    CPartGirderRecord girder;
    if (!rs.LoadSectionForSpan(mark, floor, girder)) return std::nullopt;
    return girder.SizeX[0];
  };
}

// An empty text is not a number, and a sign or a space makes the text a mark. Comparing characters
// directly also handles the bytes of multi-byte marks, which could be negative values that isdigit
// must not receive.
bool IsAllDigits(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void LeaveSlabEdgeMark(CSlabEdgeEntry& edge, const CSlabEdgeEntry& opened, std::int32_t floor,
                       const SlabGirderWidthFn& girderWidth) {
  if (edge.GirderName.empty()) return;
  if (edge.GirderName == opened.GirderName && edge.StdLength == opened.StdLength) return;
  if (IsAllDigits(edge.GirderName)) {
    std::int32_t width = 0;
    const char* end = edge.GirderName.data() + edge.GirderName.size();
    // With digits alone, conversion can fail only by overflow: "0600" gives 600, "2147483648"
    // gives 0.
    if (std::from_chars(edge.GirderName.data(), end, width).ec != std::errc{}) width = 0;
    edge.StdLength = width;
    return;
  }
  // Zeroed before the lookup so that a missing section and a failed read both end with width 0 and
  // no old width survives beside a new mark.
  edge.StdLength = 0;
  try {
    if (const std::optional<std::int32_t> width = girderWidth(edge.GirderName, floor))
      edge.StdLength = *width;
    else
      edge.GirderName.clear();
  } catch (const CDBException& e) {
    std::cerr << "[PartGirder] not read: " << e.what() << '\n';
  }
}

CPlanPicture SlabPicturePrimitives(const CSlabPictureInput& in) {
  CPlanPicture pic;
  const int left = in.Left + 5, top = in.Top + 5, right = in.Right - 5, bottom = in.Bottom - 5;
  pic.ClipLeft = left, pic.ClipTop = top, pic.ClipRight = right, pic.ClipBottom = bottom;
  auto& items = pic.Items;
  items.push_back(PlanShape(EPlanShape::Fill, left, top, right - 1, bottom - 1, kSlabWhitePen));
  const int cx = left + (right - left) / 2, cy = top + (bottom - top) / 2;
  items.push_back(PlanShape(EPlanShape::Line, left, cy, right, cy, kSlabCrossPen));
  items.push_back(PlanShape(EPlanShape::Line, cx, top, cx, bottom, kSlabCrossPen));
  const int height = bottom - top;
  if (!in.Reg) return pic;
  const CStructSlabRecord& reg = *in.Reg;
  // The clamp protects the reads of the 16 coordinates and the eight edge letters below from a
  // stored count out of range.
  const int count = std::clamp(reg.EnableNumber, 0, 8);

  // The extent over the valid points, the origin always inside.
  std::int64_t minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (int i = 0; i < count; ++i) {
    minX = std::min<std::int64_t>(minX, reg.Points[2 * i]);
    maxX = std::max<std::int64_t>(maxX, reg.Points[2 * i]);
    minY = std::min<std::int64_t>(minY, reg.Points[2 * i + 1]);
    maxY = std::max<std::int64_t>(maxY, reg.Points[2 * i + 1]);
  }
  // The 64-bit extremes keep these sums and differences from overflowing for large 32-bit
  // coordinates.
  const std::int64_t mx = (maxX + minX) / 2, my = (maxY + minY) / 2;
  const std::int64_t extentX = maxX - minX, extentY = maxY - minY;
  const std::int64_t extent = std::max(extentX, extentY);
  // The outline fills three quarters of the frame across or down, whichever fits: a scale taken
  // from the height alone ran a wide outline out of a narrow frame.
  const int width = right - left;
  // Outline units per pixel. An extent of 6000 x 3000 in a 400 x 300 frame gives max(15, 10) * 4 /
  // 3 = 20, so the outline is 300 pixels wide and 150 high. The fallback of 1 avoids dividing by
  // zero in px and py.
  const double scale =
      extent != 0 && height > 0 && width > 0
          ? std::max(static_cast<double>(extentX) / width, static_cast<double>(extentY) / height) *
                4.0 / 3.0
          : 1.0;
  pic.Scale = scale;
  auto px = [&](double x) { return static_cast<int>(cx + (x - static_cast<double>(mx)) / scale); };
  // Outline y grows upwards and picture y downwards, hence the subtraction.
  auto py = [&](double y) { return static_cast<int>(cy - (y - static_cast<double>(my)) / scale); };

  if (extent != 0) {
    if (count > 1)
      for (int k = 0; k < count; ++k) {
        // The modulo joins the last point back to the first, closing the outline.
        const int n = (k + 1) % count;
        const int x1 = px(reg.Points[2 * k]), y1 = py(reg.Points[2 * k + 1]);
        const int x2 = px(reg.Points[2 * n]), y2 = py(reg.Points[2 * n + 1]);
        items.push_back(PlanShape(EPlanShape::Line, x1, y1, x2, y2, kSlabEdgePen));
        items.push_back(PlanText((x1 + x2) / 2, (y1 + y2) / 2, kSlabEdgeLetters[k], kSlabEdgePen,
                                 /*small=*/true));
      }
    const bool anyGroup = in.Groups[0] || in.Groups[1] || in.Groups[2] || in.Groups[3];
    if (anyGroup && in.Table) {
      const CSlabBarTable& t = *in.Table;
      for (int g = 0; g < CSlabBarTable::kGroups; ++g) {
        if (!in.Groups[g]) continue;
        const int n = std::clamp(t.Counts[g], 0, CSlabBarTable::kSegments);
        for (int s = 0; s < n; ++s) {
          const std::int32_t* v = t.Segments[g][s];
          items.push_back(PlanShape(EPlanShape::Line, px(v[0]), py(v[1]), px(v[2]), py(v[3]),
                                    t.Kinds[g][s] == CSlabBarTable::kCentre ? kSlabCentreBarPen
                                                                             : kSlabBarPen));
        }
      }
      const int points = std::clamp(t.PointCount, 0, CSlabBarTable::kPoints);
      for (int k = 0; k < points; ++k) {
        const int x = px(t.ExtraPoints[k][0]), y = py(t.ExtraPoints[k][1]);
        items.push_back(PlanShape(EPlanShape::Line, x - 3, y - 3, x + 3, y + 3, kSlabChairPen));
      }
    }
  }
  // Outside the extent test, so points that all lie at the origin still show as circles at the
  // centre.
  for (int i = 0; i < count; ++i) {
    const int x = px(reg.Points[2 * i]), y = py(reg.Points[2 * i + 1]);
    items.push_back(PlanShape(EPlanShape::Ellipse, x - 4, y - 4, x + 4, y + 4, kSlabPointPen));
  }
  if (!reg.Mark.empty()) items.push_back(PlanText(cx, cy, reg.Mark, kSlabMarkPen, false));
  return pic;
}
