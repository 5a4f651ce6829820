/*
 * Builds the plan sketch as a flat list of drawing items, without painting anything. The entry
 * function shrinks the frame, adds the cleared box as the first item and lets one switch case per
 * plan shape add outline, dimensions, extension lines and side names through a small builder. The
 * builder writes straight into the list of the sketch being returned, so the order of the calls is
 * the painting order. Positions mix fixed pixel margins with integer fractions of the box, while
 * the caller's sizes appear in the labels alone and never move a line.
 */
#include "sections/footingsketch.h"

#include <initializer_list>
#include <utility>

#include "common/platform/text.h"

namespace {

struct CSketchPt {
  int x, y;
};

// Holds a reference to the sketch's item list and the caller's bare sizes pointer, so both must
// outlive the builder. Each call appends at the end of the list, which puts later items over
// earlier ones.
class CSketchBuilder {
 public:
  CSketchBuilder(CFootingSketch& sketch, const std::int32_t* sizes)
      : m_items(sketch.Items), m_sizes(sizes) {}

  void Line(int x1, int y1, int x2, int y2, const CSketchPen& pen) {
    CSketchItem item;
    item.Kind = ESketchItem::Line;
    item.X1 = x1, item.Y1 = y1, item.X2 = x2, item.Y2 = y2;
    item.Pen = pen;
    m_items.push_back(std::move(item));
  }
  // The closed outline through the corners.
  void Outline(std::initializer_list<CSketchPt> corners) {
    const CSketchPt* p = corners.begin();
    const size_t n = corners.size();
    for (size_t i = 0; i < n; ++i) {
      const CSketchPt& a = p[i];
      // The modulo joins the last corner back to the first: three corners give the edges 0-1, 1-2
      // and 2-0. Callers therefore list each corner once and do not repeat the start.
      const CSketchPt& b = p[(i + 1) % n];
      Line(a.x, a.y, b.x, b.y, kSketchOutlinePen);
    }
  }
  // A dotted dimension line with "<letter>:<value>" centred on its midpoint.
  void Dimension(int letter, int x1, int y1, int x2, int y2) {
    // The line goes in before its label, so the text is painted over the dots.
    Line(x1, y1, x2, y2, kSketchDimensionPen);
    // The letter doubles as the index into the sizes: 2 reads sizes[2] and prints "C:" with it. A
    // null sizes pointer prints 0, but a non-null one is not range checked and must reach the
    // highest letter the shape uses, which is 6 (G) for the octagon.
    const std::string label =
        std::string(1, static_cast<char>('A' + letter)) + ":" +
        rbtext::Format("%ld", static_cast<long>(m_sizes ? m_sizes[letter] : 0));
    // Adding half the difference to the start works in both directions, as some dimensions run
    // right to left or bottom to top. From 10 to 15 gives 12, from 15 to 10 gives 13, because the
    // division truncates towards zero.
    Text(x1 + (x2 - x1) / 2, y1 + (y2 - y1) / 2, label, ESketchPlace::Centre, kSketchValueColour,
         true);
  }
  void Extension(int x1, int y1, int x2, int y2) { Line(x1, y1, x2, y2, kSketchExtensionPen); }
  // The side name "ａ部" .. of side `side` (0 = a).
  void Side(int side, ESketchPlace place, int x, int y) {
    // The index is not checked, so `side` must stay within 0..7. The shapes below count their
    // sides from the bottom edge, going up the right side and back down the left.
    static const char* const kNames[8] = {"ａ部", "ｂ部", "ｃ部", "ｄ部",
                                          "ｅ部", "ｆ部", "ｇ部", "ｈ部"};
    Text(x, y, kNames[side], place, kSketchSideColour, false);
  }
  void Ellipse(int x1, int y1, int x2, int y2) {
    CSketchItem item;
    item.Kind = ESketchItem::Ellipse;
    item.X1 = x1, item.Y1 = y1, item.X2 = x2, item.Y2 = y2;
    item.Pen = kSketchOutlinePen;
    m_items.push_back(std::move(item));
  }

 private:
  void Text(int x, int y, std::string text, ESketchPlace place, const CSketchPen& colour,
            bool small) {
    CSketchItem item;
    item.Kind = ESketchItem::Text;
    // A text has one anchor point; both ends are set to it so that the unused second pair does not
    // stay at 0.
    item.X1 = item.X2 = x;
    item.Y1 = item.Y2 = y;
    item.Pen = colour;
    item.Text = std::move(text);
    item.Place = place;
    item.SmallFont = small;
    m_items.push_back(std::move(item));
  }

  std::vector<CSketchItem>& m_items;
  const std::int32_t* m_sizes;
};

}  // namespace

// Fills the box, adds its frame and then the items of the shape. The sketch is returned by value
// and keeps no pointer to `sizes`, whose values have already become label text.
CFootingSketch FootingSketchPrimitives(int shape, const std::int32_t* sizes, int frameLeft,
                                       int frameTop, int frameRight, int frameBottom) {
  CFootingSketch sketch;
  // With a frame from 0 to 300 the box runs from 3 to 297 and W is 294. Nothing enforces a
  // minimum: outlines with 50 pixel margins need W and H above 100, or their opposite edges meet
  // or cross.
  const int L = frameLeft + 3, T = frameTop + 3, R = frameRight - 3, B = frameBottom - 3;
  const int W = R - L, H = B - T;
  sketch.Left = L, sketch.Top = T, sketch.Right = R, sketch.Bottom = B;
  CSketchItem frame;
  frame.Kind = ESketchItem::Frame;
  frame.X1 = L, frame.Y1 = T, frame.X2 = R, frame.Y2 = B;
  frame.Pen = kSketchFramePen;
  // Must stay the first item: it is filled white and would cover whatever had been added before
  // it.
  sketch.Items.push_back(frame);

  CSketchBuilder s(sketch, sizes);
  using P = ESketchPlace;
  // The dimensions A (across the bottom) and B (up the left side) with their extension lines,
  // which the triangle, the rectangle, the pentagon A and the hexagon B share.
  auto bottomAndLeft = [&] {
    // The outlines sharing this have their edges 50 pixels inside the box. The extension lines
    // start there and end 10 pixels from the box, so the dimension lines, at 30 and 50 - 20
    // pixels, cross them halfway. Moving an outline margin means moving these as well.
    s.Dimension(0, L + 50, B - 30, R - 50, B - 30);
    s.Dimension(1, L + 30, T + 50, L + 30, B - 50);
    s.Extension(L + 50, B - 10, L + 50, B - 50);
    s.Extension(R - 50, B - 10, R - 50, B - 50);
    s.Extension(L + 10, T + 50, L + 50, T + 50);
    s.Extension(L + 10, B - 50, L + 50, B - 50);
  };

  switch (shape) {
    case 0:  // 三角形
      s.Outline({{L + 50, T + 50}, {L + 50, B - 50}, {R - 50, B - 50}});
      bottomAndLeft();
      s.Side(0, P::Above, L + W / 2, B - 50);
      // The middle of the sloping side is L + W / 2, T + H / 2; the extra 20 pixels keep the name
      // clear of the slope.
      s.Side(1, P::Above, L + W / 2 + 20, T + H / 2);
      s.Side(2, P::Right, L + 50, T + H / 2);
      break;
    case 1:  // 四角形
      s.Outline({{L + 50, T + 50}, {R - 50, T + 50}, {R - 50, B - 50}, {L + 50, B - 50}});
      bottomAndLeft();
      s.Side(0, P::Above, L + W / 2, B - 50);
      s.Side(1, P::Left, R - 50, T + H / 2);
      s.Side(2, P::Below, L + W / 2, T + 50);
      s.Side(3, P::Right, L + 50, T + H / 2);
      break;
    case 2:  // 五角形Ａ
      s.Outline({{L + 50, T + 50},
                 {L + 50, B - 50},
                 {R - 50, B - 50},
                 {R - 50, T + H / 2},
                 {L + W / 2, T + 50}});
      bottomAndLeft();
      s.Dimension(2, L + 50, T + 30, L + W / 2, T + 30);
      s.Dimension(3, R - 30, T + H / 2, R - 30, B - 50);
      s.Extension(L + 50, T + 10, L + 50, T + 50);
      s.Extension(L + W / 2, T + 10, L + W / 2, T + 50);
      s.Extension(R - 10, T + H / 2, R - 50, T + H / 2);
      s.Extension(R - 10, B - 50, R - 50, B - 50);
      s.Side(0, P::Above, L + W / 2, B - 50);
      // These three expressions are the midpoints of their sides. With H = 260 the right side runs
      // from T + 130 to T + 210 and the name stands at T + 20 + 50 * 3 = T + 170. The sloping
      // side's name again stands 20 pixels right of the middle.
      s.Side(1, P::Left, R - 50, T + 20 + ((H - 60) / 4) * 3);
      s.Side(2, P::Above, L + 10 + ((W - 20) / 4) * 3, T + 40 + (H - 60) / 4);
      s.Side(3, P::Below, L + 40 + (W - 60) / 4, T + 50);
      s.Side(4, P::Right, L + 50, T + H / 2);
      break;
    case 3: {  // 五角形Ｂ
      // The shape spans L + 10 to R - 60, leaving more room on the right for two dimension lines.
      // The bottom edge is the middle third of that span: with W = 310, r is L + 90 and q is L +
      // 170 within L + 10 to L + 250.
      const int p = L + (W - 50) / 2, q = R - 60 - (W - 70) / 3, r = L + (W - 40) / 3,
                m = T + H / 2;
      s.Outline({{p, T + 50}, {R - 60, m}, {q, B - 50}, {r, B - 50}, {L + 10, m}});
      s.Dimension(0, r, B - 30, q, B - 30);
      s.Dimension(1, q, B - 20, R - 60, B - 20);
      // The two heights use separate columns 10 pixels apart, and the bottom pair separate rows,
      // so neighbouring dimensions do not run into one line.
      s.Dimension(2, R - 30, B - 50, R - 30, m);
      s.Dimension(3, R - 40, T + 50, R - 40, m);
      s.Dimension(4, p, T + 30, R - 60, T + 30);
      // The apex counted from the right edge. Integer halving makes it equal to p for an even W
      // and one more for an odd W: 294 gives L + 122 for both.
      const int p2 = R - 50 - (W - 50) / 2;
      s.Extension(r, B - 10, r, B - 50);
      s.Extension(q, B - 10, q, B - 50);
      s.Extension(R - 60, B - 10, R - 60, m);
      s.Extension(R - 60, T + 10, R - 60, m);
      s.Extension(p2, T + 10, p2, T + 50);
      s.Extension(q, B - 50, R - 20, B - 50);
      s.Extension(R - 60, m, R - 20, m);
      s.Extension(p2, T + 50, R - 20, T + 50);
      s.Side(0, P::Above, p, B - 50);
      s.Side(1, P::Left, R - 70 - (W - 70) / 8, B - 50 - (H - 70) / 6);
      s.Side(2, P::Left, R - 70 - (W - 70) / 6, B - ((H - 10) / 3) * 2);
      s.Side(3, P::Right, L + 10 + (W - 10) / 6, B - ((H - 10) / 3) * 2);
      s.Side(4, P::Right, L + 20 + (W - 70) / 8, B - 50 - (H - 70) / 6);
      break;
    }
    case 4: {  // 六角形Ａ
      // The top edge takes the middle third of the span L + 10 to R - 60, the bottom edge its
      // middle half. With W = 310 the top runs from L + 90 to L + 170 and the bottom from L + 70
      // to L + 190.
      const int a = L + (W - 40) / 3, b = R - 60 - (W - 70) / 3, c = R - 60 - (W - 70) / 4,
                d = L + (W - 30) / 4, v = B - 40 - (H - 40) / 3;
      s.Outline({{a, T + 50}, {b, T + 50}, {R - 60, v}, {c, B - 50}, {d, B - 50}, {L + 10, v}});
      s.Dimension(0, d, B - 30, c, B - 30);
      s.Dimension(1, c, B - 20, R - 60, B - 20);
      s.Dimension(2, R - 40, B - 50, R - 40, v);
      s.Dimension(3, R - 35, v, R - 35, T + 50);
      s.Dimension(4, R - 60, T + 20, b, T + 20);
      s.Dimension(5, b, T + 30, a, T + 30);
      s.Extension(d, B - 10, d, B - 50);
      s.Extension(c, B - 10, c, B - 50);
      s.Extension(R - 60, B - 10, R - 60, v);
      s.Extension(R - 60, v, R - 60, T + 10);
      s.Extension(b, T + 50, b, T + 10);
      s.Extension(a, T + 50, a, T + 10);
      s.Extension(b, B - 50, R - 20, B - 50);
      s.Extension(R - 60, v, R - 20, v);
      s.Extension(b, T + 50, R - 20, T + 50);
      s.Side(0, P::Above, L + (W - 50) / 2, B - 50);
      s.Side(1, P::Left, R - 70 - (W - 70) / 8, B - 50 - (H - 70) / 6);
      s.Side(2, P::Left, R - 70 - (W - 70) / 6, B - ((H - 10) / 3) * 2);
      s.Side(3, P::Below, L + (W - 50) / 2, T + 50);
      s.Side(4, P::Right, L + 10 + (W - 10) / 6, B - ((H - 10) / 3) * 2);
      s.Side(5, P::Right, L + 20 + (W - 70) / 8, B - 50 - (H - 70) / 6);
      break;
    }
    case 5: {  // 六角形Ｂ
      // Here the span is L + 50 to R - 50, with the top edge as its middle third and the shoulders
      // two thirds of the way down. W = H = 310 gives u0 = L + 120, u = L + 190 and v = T + 190.
      const int u0 = L + 30 + (W - 40) / 3, u = L + 10 + ((W - 40) / 3) * 2,
                v = T + 10 + ((H - 40) / 3) * 2;
      s.Outline({{u0, T + 50},
                 {L + 50, v},
                 {L + 50, B - 50},
                 {R - 50, B - 50},
                 {R - 50, v},
                 {u, T + 50}});
      bottomAndLeft();
      s.Dimension(2, L + 50, T + 30, u0, T + 30);
      s.Dimension(3, u0, T + 30, u, T + 30);
      s.Dimension(4, R - 30, v, R - 30, B - 50);
      s.Extension(L + 50, T + 10, L + 50, T + 50);
      s.Extension(u0, T + 10, u0, T + 50);
      s.Extension(u0, T + 10, u0, T + 50);
      s.Extension(u, T + 10, u, T + 50);
      s.Extension(R - 10, v, R - 50, v);
      s.Extension(R - 10, B - 50, R - 50, B - 50);
      // The sloping sides, indices 2 and 4, get no name; the index jumps so that the top stays ｄ部
      // and the left side ｆ部.
      s.Side(0, P::Above, L + W / 2, B - 50);
      s.Side(1, P::Left, R - 50, T + ((H - 40) / 6) * 5);
      s.Side(3, P::Below, L + W / 2, T + 50);
      s.Side(5, P::Right, L + 50, T + ((H - 40) / 6) * 5);
      break;
    }
    case 6: {  // 八角形
      // Both axes are cut into thirds. With W = 320 the span L + 20 to R - 60 is 240 wide, so a is
      // L + 100 and b is L + 180.
      const int a = L + (W - 20) / 3, b = R - 50 - (W - 50) / 3, y1 = T + 30 + (H - 40) / 3,
                y2 = B - 30 - (H - 40) / 3;
      s.Outline({{a, T + 50},
                 {b, T + 50},
                 {R - 60, y1},
                 {R - 60, y2},
                 {b, B - 50},
                 {a, B - 50},
                 {L + 20, y2},
                 {L + 20, y1}});
      s.Dimension(0, a, B - 30, b, B - 30);
      s.Dimension(1, b, B - 20, R - 60, B - 20);
      // C and E can share the column R - 30 because they cover the lower and the upper slope; D,
      // the height between them, stands 10 pixels further in.
      s.Dimension(2, R - 30, B - 50, R - 30, y2);
      s.Dimension(3, R - 40, y1, R - 40, y2);
      s.Dimension(4, R - 30, y1, R - 30, T + 50);
      s.Dimension(5, R - 60, T + 20, b, T + 20);
      s.Dimension(6, a, T + 30, b, T + 30);
      s.Extension(a, B - 10, a, B - 50);
      s.Extension(b, B - 10, b, B - 50);
      s.Extension(R - 60, B - 10, R - 60, y2);
      s.Extension(R - 60, T + 10, R - 60, y1);
      s.Extension(b, B - 50, R - 20, B - 50);
      s.Extension(R - 60, y2, R - 20, y2);
      s.Extension(R - 60, y1, R - 20, y1);
      s.Extension(b, T + 50, R - 20, T + 50);
      s.Extension(a, T + 10, a, T + 50);
      s.Extension(b, T + 10, b, T + 50);
      // Names go to the four straight sides alone, which are the even indices.
      s.Side(0, P::Above, L + (W - 40) / 2, B - 50);
      s.Side(2, P::Left, R - 60, T + H / 2);
      s.Side(4, P::Below, L + (W - 40) / 2, T + 50);
      s.Side(6, P::Right, L + 20, T + H / 2);
      break;
    }
    case 7:  // 円形: the height follows the width
      // Using W for the bottom keeps both axes at W - 100, a true circle. H is not used, so in a
      // box lower than it is wide the lower items reach past its bottom edge and rely on clipping.
      s.Ellipse(L + 50, T + 50, R - 50, T + W - 50);
      s.Line(L + 50, T + W / 2, R - 50, T + W / 2, kSketchDimensionPen);
      s.Dimension(0, L + 50, T + W - 30, R - 50, T + W - 30);
      s.Extension(L + 50, T + W - 10, L + 50, T + W - 50);
      s.Extension(R - 50, T + W - 10, R - 50, T + W - 50);
      s.Side(0, P::Above, L + W / 2, T + W / 2);
      break;
    case 8:  // 布基礎: three sides solid, the open end dotted
      // Drawn edge by edge because Outline has a single pen and the top edge needs the dotted one.
      // The side margins are 100 pixels, so this shape needs a W above 200.
      s.Line(L + 100, T + 50, L + 100, B - 50, kSketchOutlinePen);
      s.Line(L + 100, B - 50, R - 100, B - 50, kSketchOutlinePen);
      s.Line(R - 100, B - 50, R - 100, T + 50, kSketchOutlinePen);
      s.Line(R - 100, T + 50, L + 100, T + 50, kSketchOpenEdgePen);
      s.Dimension(0, L + 100, B - 30, R - 100, B - 30);
      s.Extension(L + 100, B - 10, L + 100, B - 50);
      s.Extension(R - 100, B - 10, R - 100, B - 50);
      break;
    // An unknown shape is no error: the caller gets the box with its frame and nothing else.
    default:
      break;
  }
  return sketch;
}
