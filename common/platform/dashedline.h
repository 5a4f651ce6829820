#pragma once
// The dashed line of printed lists (row rulings): dashes half a pitch long, one starting every
// pitch from the first end point, the last one cut at the second end point. Plain C++: the
// dashes go to a line sink, so the same algorithm draws on a printer, on screen or into a test
// recorder.

namespace rbprint {

// Receives the dashes of a dashed line, in drawing order (logical units of the drawing surface).
class IDashLineSink {
 public:
  virtual ~IDashLineSink() = default;
  virtual void DrawSegment(int x1, int y1, int x2, int y2) = 0;
};

// Draws the line from (x1, y1) to (x2, y2) as ceil(length / pitch) dashes into `sink`. Nothing
// is drawn for a null sink, a pitch below 1 or a line whose end points coincide (it has no
// direction). Dash ends are truncated toward zero to whole units; a dash that truncates to a
// single point (half a pitch under one unit) is left out.
void DrawDashedLine(IDashLineSink* sink, int x1, int y1, int x2, int y2, int pitch);

}  // namespace rbprint
