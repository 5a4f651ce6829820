/*
 * Turns a calculated girder run into fabrication lines and adds them to the caller's array.
 * CLineBuilder fills a template, follows the engine's bar chains for main and belly bars, visits
 * the zones of each span for stirrups and ties, and ends with the extra-thickness items of the
 * input. Lines pass through Finish, which settles the member kind, while Skip reports bars left
 * out for a grade that is not loaded. The engine must have calculated the run beforehand, since
 * spans, zones and segments are read from its results. The threaded-end pass comes last because it
 * works on lines already added.
 */
#include "members/beam/girderfablines.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <functional>

#include "common/db/loggedmembers.h"
#include "common/db/memberkinds.h"
#include "common/rebar/rounding.h"

namespace {

// The total of a line's first `count` segments, added in 64 bits and held at the int32 range's
// ends: a spoiled section must not wrap a length into one that looks plausible (a save refuses
// the held value).
std::int32_t SegmentTotal(const CProcDataRecord& line, int count = 20) {
  std::int64_t sum = 0;
  for (int k = 0; k < count && k < 20; ++k) sum += line.PartLength[k];
  return ClampToInt32(sum);
}

constexpr int kStockSplitAbove = 6500; // mm: longer extra-thickness bars are cut to stock

// Roles of the longitudinal bars by bar kind 0..6.
const char* const kLongitudinalRoles[7] = {"上筋",     "上中吊筋", "上中吊筋", "下中吊筋",
                                           "下中吊筋", "下筋",     "腹筋"};

// Rounds up, and gives 0 for a divisor of 0. It counts gaps, so callers that place a bar at both
// ends add one: 1000 at a pitch of 200 is 5 gaps and 6 bars.
int CeilDiv(int a, int b) { return b == 0 ? 0 : (a + b - 1) / b; }

// Piece state of a longitudinal bar while its segments are walked.
enum class EPiece { None, Straight, LegStart, LegEnd, BothLegs };

// Works on one run for the length of a single call and owns only its template; the rest are
// references and pointers to the caller's objects. m_input may be null: ItemRun and the AddExtra
// methods read it untested, as ExtraThickness returns before calling them.
class CLineBuilder {
 public:
  CLineBuilder(const CGirderApp& app, const CGirderRegistration& run, CGirderCalcEngine& engine,
               CProcDataArray& lines, std::vector<std::string>* skipped)
      : m_app(app), m_run(run), m_engine(engine), m_lines(lines), m_skipped(skipped),
        m_input(engine.GetInput()) {}

  void Generate();

 private:
  // Shared line parts.
  void MakeTemplate();
  void Finish(CProcDataRecord line);
  void Skip(const CProcDataRecord& line, const char* why);
  std::string SpanMark(int span) const;
  int Floor() const { return m_input ? m_input->Floor : 0; }
  // Without an input the multiple is 0, which makes SumPiece 0 and so drops the stirrups and ties.
  int Multiple() const { return m_input ? m_input->Multiple : 0; }
  int SpanGirderKind(int span);
  // The grade entry for a one-based section material index, nullptr when it names no loaded
  // grade.
  const CMatrialEntry* GradeEntry(int oneBased) const;

  // Longitudinal bars.
  void Longitudinal();
  void Chain(int head, int count);

  // Transverse bars.
  // A zone of a span with its section part, as the transverse-bar passes read it.
  struct CZone {
    // Section refers to a copy local to ForEachZone and Part lies inside it, so a CZone must not
    // be kept after the callback returns.
    const CSpanWork& Work;
    const CSpanSection& Section;
    const CSpanSectionPart& Part;
    const std::int32_t* Block;  // the zone block of the work record
    int Index;                  // zone 0..2
    int GirderKind;
  };
  // Calls `bar` for every zone of every span whose part is one of the section's three, with a
  // line started from the template: the part name, the part code of the span's girder kind, the
  // span's mark, the floor, the multiple and type 1001.
  void ForEachZone(const char* partName,
                   const std::function<void(const CZone&, CProcDataRecord&)>& bar);
  void Stirrups();
  void InnerTies();
  void WidthTies(bool hangers);
  bool StirrupGrade(CProcDataRecord& line, int material, int d);
  CGirderHookMultiples TieMultiples(int d, int matrialCode) const;

  // Extra thickness.
  void ExtraThickness();
  bool AddExtraMainBars(int item, int span, const CSpanSection& section, CProcDataRecord line);
  bool AddExtraStirrups(int item, int span, const CSpanSection& section, CProcDataRecord line);
  bool AddExtraBellyBars(int item, int span, const CSpanSection& section, CProcDataRecord line);
  CGirderAddRule Rule(int kind, int position) const;
  int ItemRun(int item, int span, int which) const;
  int SizeIndexOf(int diameter) const;
  void AddStraightOrSplit(CProcDataRecord line, int length, int sizeIndex, int lap, bool welded);

  void EndThreadPass(size_t first);

  const CGirderApp& m_app;
  const CGirderRegistration& m_run;
  CGirderCalcEngine& m_engine;
  CProcDataArray& m_lines;
  std::vector<std::string>* m_skipped;
  CGirderCalcInput* m_input;
  CProcDataRecord m_template;
};

void CLineBuilder::Generate() {
  const size_t first = m_lines.size();
  MakeTemplate();
  Longitudinal();
  if (m_app.m_ExtOptions.CalcScope != 1) {
    Stirrups();
    InnerTies();
    WidthTies(false);
    WidthTies(true);
    ExtraThickness();
  }
  EndThreadPass(first);
}

void CLineBuilder::MakeTemplate() {
  m_template.Clear();
  m_template.PartCode = GirderKind(0);
  m_template.SubMultiple = 1;
  m_template.StandardLengthCode = -1;
  m_template.Group = m_run.Head.GroupInfo;
}

std::string CLineBuilder::SpanMark(int span) const {
  if (!m_input || span < 0 || span >= CGirderCalcInput::kSpanSlots) return {};
  return m_input->Spans[span].GirderMark;
}

// Entry 13 of the work record is the girder kind. -1 stands for a span without a record, so
// callers test the range before they pass the value to GirderKind.
int CLineBuilder::SpanGirderKind(int span) {
  const CSpanWork* work = m_engine.GetSpanWork(span);
  return work ? (*work)[13] : -1;
}

// Index 0 means no grade was chosen, and here it ends as -1 and nullptr. Callers that want the
// grade by size must therefore deal with 0 before calling, as Chain and StirrupGrade do.
const CMatrialEntry* CLineBuilder::GradeEntry(int oneBased) const {
  const int index = oneBased - 1;
  if (index < 0 || index >= m_app.m_nMaterialCount || index >= kMaxMaterials) return nullptr;
  return &m_app.m_Materials[index];
}

// Takes the line by value because Chain goes on filling the same record for its next piece.
// Sort-as and the run's own kind are applied here, so callers set only the kind of the span.
void CLineBuilder::Finish(CProcDataRecord line) {
  line.PartCode = OverridePartCode(m_app, m_run.Head, line.PartCode);
  AddFabLine(std::move(line), m_lines);
}

void CLineBuilder::Skip(const CProcDataRecord& line, const char* why) {
  if (!m_skipped) return;
  // The mark as names are shown (one line, fitted), so standard error keeps one line per line
  // left out.
  m_skipped->push_back("[" + std::to_string(m_run.Head.RcdNo) + "] " + ShownName(line.Mark) + " " +
                       line.PartName + ": " + why);
}

// ---------------------------------------------------------------------------------------------
// Longitudinal bars.

void CLineBuilder::Longitudinal() {
  // Every segment starts marked, and each turn takes the first chain still marked. The loop ends
  // only when the engine calls inside it use up marks, since nothing here clears them. The count
  // of identical chains is taken before the walk because it becomes the piece count of their
  // lines.
  m_engine.MarkAllSegments();
  for (int h = m_engine.FindFirstUsedItem(); h >= 0; h = m_engine.FindFirstUsedItem()) {
    const int n = m_engine.CountSameChains(h);
    Chain(h, n);
  }
}

// Walks one chain from its head and adds up `running`, the length since the current piece began. A
// joint closes a piece and starts the next one, and what is left at the end of the chain becomes
// the last piece. All n identical chains share these lines through Piece.
void CLineBuilder::Chain(int h, int n) {
  const CBarSegment* head = m_engine.GetSegment(h);
  if (!head) return;
  const int kind = head->m_nKind;
  const int scope = m_app.m_ExtOptions.CalcScope;
  // Kinds 0 to 5 are main bars and kind 6 belly bars. Scope 2 thus keeps only kind 6 from this
  // pass, and scope 1 drops it.
  if (kind >= 0 && kind <= 5 && scope == 2) return;
  if (kind == 6 && scope == 1) return;
  const int diameter = head->m_nDiameter;
  const bool bottom = kind >= 3 && kind <= 5;
  const CGirderExtOptions& options = m_app.m_ExtOptions;
  const int anchorMode = options.AnchorMode;

  CProcDataRecord line = m_template;
  if (kind >= 0 && kind <= 6) line.PartName = kLongitudinalRoles[kind];
  const int gk = SpanGirderKind(head->m_nSpan);
  if (gk >= 0 && gk < kGirderKinds) line.PartCode = GirderKind(gk);
  line.FloorIndex = Floor();
  line.MatrialCode = m_app.GetMatrialCodeForSizeD(diameter);
  line.Piece = n;
  line.Multiple = Multiple();
  line.SumPiece = SaturatingMul(n, line.Multiple);
  line.StandardLengthCode = -1;
  line.TypeCode = 1001;

  EPiece state = EPiece::None;
  int running = 0;
  // `anchor` and `badGrade` belong to the current piece and are reset at each joint. `pressWelded`
  // holds for the whole chain and is read only for its last piece.
  bool anchor = false, pressWelded = false, badGrade = false;
  // References into `line`: B and C are the first and second leg, A is what remains of the total
  // without them. Clearing PartLength at a joint clears them too.
  int& A = line.PartLength[0];
  int& B = line.PartLength[1];
  int& C = line.PartLength[2];
  auto foundationBottom = [&] {
    return (line.PartCode == GirderKind(0) || line.PartCode == GirderKind(1)) && bottom;
  };

  int basePart = line.PartCode;
  bool lastVertical = false;
  int guard = 0;
  for (int si = h; si >= 0 && guard < CGirderCalcEngine::kMaxSegments; ++guard) {
    const CBarSegment* s = m_engine.GetSegment(si);
    if (!s) break;
    // a. Mark and member kind of the span the piece runs through.
    line.Mark = SpanMark(s->m_nSpan);
    // The threaded code is added to the span's own code each time, never on top of itself.
    const int sk = SpanGirderKind(s->m_nSpan);
    if (sk >= 0 && sk < kGirderKinds) basePart = GirderKind(sk);
    line.PartCode = basePart;
    // ButtSize is 0 in joint mode 1, so there every main bar counts as threaded. A kind with no
    // threaded counterpart keeps its own code.
    if (kind != 6 && options.ScrewBars && diameter >= options.ButtSize)
      line.PartCode = GirderThreadedOf(basePart).value_or(basePart);
    // b. The main-bar grade of the span's section; entries 5 and 6 (special steels) are never
    // taken for main bars.
    if (kind != 6) {
      const CSpanSection* section = m_engine.GetSpanSection(s->m_nSpan);
      const int v = section ? section->MainMaterial : 0;
      if (v != 0) {
        // GradeEntry takes off one: v = 5 reads index 4, while v = 6 becomes 8 and reads index 7,
        // which steps over 5 and 6.
        const CMatrialEntry* grade = GradeEntry(v >= 6 ? v + 2 : v);
        if (grade)
          line.MatrialCode = grade->Code;
        else
          badGrade = true;
      }
    }
    // c. The piece state.
    const bool vertical = s->m_Start.x == s->m_End.x && s->m_Start.y != s->m_End.y;
    lastVertical = vertical;
    if (vertical) {
      // The first vertical segment counts as a starting leg even after a straight part. Whether it
      // was really the end is known only after the walk, when lastVertical turns LegStart into
      // LegEnd and type 2002. A second vertical makes it 3001.
      if (state == EPiece::None || state == EPiece::Straight) {
        state = EPiece::LegStart;
        line.TypeCode = 2001;
      } else if (state == EPiece::LegStart) {
        state = EPiece::BothLegs;
        line.TypeCode = 3001;
      }
    } else if (state == EPiece::None || state == EPiece::Straight) {
      state = EPiece::Straight;
      line.TypeCode = 1001;
    }
    if (foundationBottom()) {
      if (line.TypeCode == 2001) line.TypeCode = 2003;
      else if (line.TypeCode == 3001) line.TypeCode = 3002;
    }
    // d. Leg lengths.
    const int len = ClampToInt(Distance3D(s->m_Start, s->m_End));
    if (vertical) {
      if (state == EPiece::LegStart) B = len;
      else if (state == EPiece::BothLegs) C = len;
    }
    // e. Welds at ends without anchorage (end and connecting pieces).
    const bool isFirst = s->m_nPrev < 0, isLast = s->m_nNext < 0;
    const bool endPiece = s->m_nPosition < 0 || s->m_nPosition > 2;
    const bool anchorless = anchorMode != 0 && endPiece && (isFirst || isLast);
    // As long as no anchorless end was met, each segment sets WeldCount back to 0. The first such
    // end sets `anchor`, and from then on the count is kept. With 2 chains and a multiple of 3, a
    // straight bar of several segments gets 6 at its first end and 12 after its last.
    if (!anchor) {
      if (anchorMode == 0 || s->m_nKind == 6) {
        line.WeldCount = 0;
      } else if (anchorless) {
        anchor = true;
        if (line.TypeCode == 1001) line.WeldCount = SaturatingAdd(line.WeldCount, line.SumPiece);
      } else {
        line.WeldCount = 0;
      }
    } else if (anchorless && isLast && line.TypeCode == 1001) {
      line.WeldCount = SaturatingAdd(line.WeldCount, line.SumPiece);
    }
    // f. Joints.
    if (s->m_bHasMarks && s->m_nMarkCount > 0) {
      const int tag = s->m_nMarkTag;
      const int count = std::min<int>(s->m_nMarkCount, 4);
      for (int j = 0; j < count; ++j) {
        const CPoint3& m = s->m_Marks[j];
        double q = std::sqrt(m.x * m.x + m.y * m.y + m.z * m.z);
        if (m.x < 0) q = -q;  // the point lies before the segment's start
        // With a tag, one mark both ends a piece and starts the next. With tag 0 marks work in
        // pairs: an even one at 4200 ends a piece and the odd one at 3800 starts the next, so the
        // two overlap by 400.
        const bool endsPiece = tag != 0 || j % 2 == 0;
        const bool startsPiece = tag != 0 || j % 2 == 1;
        if (endsPiece) {
          // `running` does not yet hold this segment, only what lies before it. After a leg of
          // 500, a joint 4000 into the straight part gives 4500 before snapping. The legs are then
          // taken from the snapped total, so A absorbs the rounding.
          line.TotalLength = SnapTo250Grid(ClampToInt(running + q));
          if (state == EPiece::None || state == EPiece::Straight) {
            A = line.TotalLength;
            line.TypeCode = 1001;
          } else if (state == EPiece::LegStart || state == EPiece::LegEnd) {
            A = line.TotalLength - B;
          } else {
            A = line.TotalLength - B - C;
          }
          if (tag == 1 || tag == 2) line.PressJointCount = line.SumPiece;
          if (tag == 1) pressWelded = true;
          if (tag == 0) line.PressJointCount = 0;
          line.CutCount = 0;
          line.SizeCode = m_app.GetSizeCode(diameter);
          if (badGrade) Skip(line, "main-bar grade index outside the loaded grades");
          else Finish(line);
          // The record is reused, so the lengths and flags of the closed piece must go whether it
          // was added or skipped. TypeCode is not reset; the next segment or the end of the walk
          // sets it.
          std::fill(std::begin(line.PartLength), std::end(line.PartLength), 0);
          line.WeldCount = 0;
          anchor = false;
          badGrade = false;
          state = EPiece::None;
        }
        // The next piece starts q into this segment, so the count begins below zero: -4000 plus
        // the segment's 7000 leaves 3000.
        if (startsPiece) running = ClampToInt(-q);
      }
    }
    running = SaturatingAdd(running, len);
    if (m_engine.IsChainTail(si) || s->m_nNext < 0) break;
    si = m_engine.GetNextIndex(si);
  }

  // 5. The last piece.
  if (lastVertical && state == EPiece::LegStart) state = EPiece::LegEnd;
  // A joint exactly at the end of the chain leaves no length, so no empty line is made.
  if (running == 0) return;
  line.TotalLength = running;
  switch (state) {
    case EPiece::None:
    case EPiece::Straight:
      // A piece that began at a joint in the last segment has seen no segment of its own: it
      // is straight, whatever shape the piece before the joint had.
      A = line.TotalLength;
      line.TypeCode = 1001;
      break;
    case EPiece::LegStart:
    case EPiece::LegEnd: A = line.TotalLength - B; break;
    case EPiece::BothLegs: A = line.TotalLength - B - C; break;
  }
  if (state == EPiece::LegEnd) line.TypeCode = 2002;
  if (foundationBottom()) {
    if (line.TypeCode == 2001) line.TypeCode = 2003;
    else if (line.TypeCode == 2002) line.TypeCode = 2004;
    else if (line.TypeCode == 3001) line.TypeCode = 3002;
  }
  if (anchor && line.WeldCount == 0) line.WeldCount = line.TypeCode == 1001 ? line.SumPiece : 0;
  line.PressJointCount = 0;
  // Pieces closed at a joint carry CutCount 0, so a press-welded chain is booked once, on its last
  // piece.
  line.CutCount = pressWelded ? line.SumPiece : 0;
  line.SizeCode = m_app.GetSizeCode(diameter);
  if (badGrade) Skip(line, "main-bar grade index outside the loaded grades");
  else Finish(line);
}

// WeldCount is set only by Chain, so a count other than 0 picks out straight bars with an
// anchorless end. Part codes are already settled by Finish here; with sort-as on the pass is left
// out and the chosen kind stands.
void CLineBuilder::EndThreadPass(size_t first) {
  const CGirderExtOptions& o = m_app.m_ExtOptions;
  if (!o.EndScrewPlate || o.SortAsMode == 1 || o.AnchorMode == 0) return;
  for (size_t i = first; i < m_lines.size(); ++i) {
    CProcDataRecord& line = m_lines[i];
    if (line.TypeCode != 1001 || line.WeldCount == 0) continue;
    if (const std::optional<std::int32_t> threaded = GirderThreadedOf(line.PartCode))
      line.PartCode = *threaded;
  }
}

// ---------------------------------------------------------------------------------------------
// Transverse bars.

bool CLineBuilder::StirrupGrade(CProcDataRecord& line, int material, int d) {
  // Material 0 takes the ordinary grade for the diameter, a grade of Type 0 its own code, and
  // another type the code of its series for the diameter. On false the line is unchanged and the
  // caller must drop it.
  if (material == 0) {
    line.MatrialCode = m_app.GetMatrialCodeForSizeD(d);
    line.MatrialTypeIndex = 0;
  } else {
    const CMatrialEntry* grade = GradeEntry(material);
    if (!grade) return false;
    if (grade->Type != 0) {
      line.MatrialTypeIndex = grade->Type;
      line.MatrialCode = m_app.GetMatrialCodeForSize(d, grade->Type);
    } else {
      line.MatrialCode = grade->Code;
      line.MatrialTypeIndex = 0;
    }
  }
  line.SizeCode = m_app.GetSizeCodeInSeries(d, line.MatrialTypeIndex);
  return true;
}

void CLineBuilder::ForEachZone(const char* partName,
                               const std::function<void(const CZone&, CProcDataRecord&)>& bar) {
  for (int s = 0; s < m_engine.GetSpanCount(); ++s) {
    const CSpanWork* work = m_engine.GetSpanWork(s);
    const CSpanSection* sp = m_engine.GetSpanSection(s);
    if (!work || !sp) continue;
    const CSpanSection section(*sp);
    const int zones = std::clamp((*work)[8], 0, 3);
    const int gk = (*work)[13];
    for (int z = 0; z < zones; ++z) {
      const std::int32_t* zb = work->Zone(z);
      const int p = zb[kZPart];
      if (p < 0 || p > 2) continue;
      CProcDataRecord line = m_template;
      line.PartName = partName;
      if (gk >= 0 && gk < kGirderKinds) line.PartCode = GirderKind(gk);
      line.Mark = SpanMark(s);
      line.FloorIndex = Floor();
      line.Multiple = Multiple();
      line.TypeCode = 1001;
      bar(CZone{*work, section, section.Parts[p], zb, z, gk}, line);
    }
  }
}

void CLineBuilder::Stirrups() {
  ForEachZone("スタラップ", [this](const CZone& zone, CProcDataRecord& line) {
    const CSpanWork& work = zone.Work;
    const CSpanSection& section = zone.Section;
    const std::int32_t* zb = zone.Block;
    const int z = zone.Index;
    const int gk = zone.GirderKind;
    const int d = zone.Part.StirrupSize;
    line.Piece = zb[kZStirrups];
    line.SumPiece = SaturatingMul(line.Piece, line.Multiple);
    if (line.SumPiece <= 0) return;
    // Must come before StirrupMultiples, which chooses the hook lengths by the grade code set
    // here.
    if (!StirrupGrade(line, section.StirrupMaterial, d)) {
      Skip(line, "stirrup grade index outside the loaded grades");
      return;
    }
    const CGirderHookMultiples k = StirrupMultiples(m_app, m_engine, d, line.MatrialCode, false);
    const int W = z == 0 ? zb[kZWidth1] : zb[kZWidth2];
    const int H = z == 0 ? zb[kZHeight1] : zb[kZHeight2];
    // Writes the lengths in order and their sum as the total. Shape 0 with W 400, H 700, d 13 and
    // k135 8 gives 400 + 700 + 700 + 400 + 104 + 104 = 2408. `first` also drops a negative total,
    // and `doubled` books two pieces per stirrup.
    auto emit = [&](CProcDataRecord l, int type, std::initializer_list<int> lengths, bool first,
                    bool doubled) {
      l.TypeCode = type;
      int i = 0;
      for (int v : lengths) l.PartLength[i++] = v;
      int sum = 0;
      for (int v : lengths) sum += v;
      l.TotalLength = sum;
      if (first ? sum <= 0 : sum == 0) return;
      if (doubled) {
        l.Piece *= 2;
        l.SumPiece = SaturatingMul(l.SumPiece, 2);
      }
      Finish(std::move(l));
    };
    // Half of the height plus half of the lap: for kL 40, d 13 and H 700 it is 260 + 350 = 610.
    // Two such halves make 1220, the height plus a lap of 520. An odd kL is cut down before the
    // product.
    const int R = (k.kL / 2) * d + H / 2;
    switch (section.StirrupShape) {
      case 0: emit(line, 6001, {W, H, H, W, k.k135 * d, k.k135 * d}, false, false); break;
      case 1: emit(line, 6011, {W, H, H, W, k.k180 * d, k.k135 * d}, false, false); break;
      case 2:
        emit(line, 3001, {W, k.k90 * d, k.k90 * d}, true, false);
        emit(line, 5111, {H, W, H, k.k180 * d, k.k180 * d}, false, false);
        break;
      case 3:
        emit(line, 3081, {W, k.k90 * d, k.k135 * d}, true, false);
        emit(line, 5111, {H, W, H, k.k180 * d, k.k180 * d}, false, false);
        break;
      case 4: emit(line, 4021, {W, H, k.k180 * d, k.k135 * d}, false, true); break;
      case 5: emit(line, 4021, {W, H, k.k180 * d, k.k180 * d}, false, true); break;
      case 6: {
        // A spiral-like hoop over the whole clear span: one piece per zone and multiple.
        const bool foundation = gk == 0 || gk == 1;
        const auto& B = m_app.m_GirderMethod.B[0];
        const auto& G = m_app.m_GirderMethod.G[0];
        using namespace GirderMethodPos;
        const int top = foundation ? B[BUS0] : G[GUS0];
        const int bottomCover = foundation ? B[BLS0] : G[GLS0];
        const int side = foundation ? B[BSS0] : G[GSS0];
        CProcDataRecord l = line;
        l.TypeCode = 9971;
        l.PartLength[0] = W;
        l.PartLength[1] = H;
        l.PartLength[2] = 3 + zb[kZStirrups];
        l.PartLength[3] = section.Parts[0].StirrupPitch;
        // Lengths 6 and 7 are W and H with the covers added back. The stirrup count goes into
        // length 2 instead of Piece, which stays 1.
        l.PartLength[6] = ClampToInt32(std::int64_t{W} + 2LL * side);
        l.PartLength[7] = ClampToInt32(std::int64_t{H} + top + bottomCover);
        l.Piece = 1;
        l.SumPiece = l.Multiple;
        l.TotalLength = work[4];
        if (l.TotalLength <= 0) break;
        Finish(std::move(l));
        break;
      }
      case 7: emit(line, 5071, {W, H, H, W}, false, false); break;
      case 8:
        emit(line, 5111, {R, W, R, k.k180 * d, k.k180 * d}, true, false);
        emit(line, 5111, {R, W, R, k.k180 * d, k.k180 * d}, false, false);
        break;
      case 9:
        emit(line, 5111, {k.kL * d, W, k.kL * d, k.k180 * d, k.k180 * d}, true, true);
        emit(line, 3053, {H, k.k180 * d, k.k180 * d}, false, true);
        break;
      default: break;
    }
  });
}

void CLineBuilder::InnerTies() {
  ForEachZone("中子", [this](const CZone& zone, CProcDataRecord& line) {
    const CSpanSection& section = zone.Section;
    const CSpanSectionPart& part = zone.Part;
    const std::int32_t* zb = zone.Block;
    const int d = part.TieSize;
    line.Piece = zb[kZInnerTies];
    line.SumPiece = SaturatingMul(line.Piece, line.Multiple);
    if (line.SumPiece <= 0 || part.TieSize == 0 || part.TiePitch == 0 || part.TieCount == 0)
      return;
    if (!StirrupGrade(line, section.TieMaterial, d)) {
      Skip(line, "inner-tie grade index outside the loaded grades");
      return;
    }
    const CGirderHookMultiples k = StirrupMultiples(m_app, m_engine, d, line.MatrialCode, true);
    const int H0 = zb[kZHeight1];
    line.TypeCode = 3084;
    line.PartLength[0] = H0;
    // Shape 8 makes the stirrup from two overlapping halves, so the tie is split too: 700 high
    // with kL 40 and d 13 becomes two pieces of 350 + 260 = 610 plus hooks.
    if (section.StirrupShape == 8) {
      line.PartLength[0] = ClampToInt32(std::int64_t{H0} / 2 + std::int64_t{k.kL / 2} * d);
      line.Piece *= 2;
      line.SumPiece = SaturatingMul(line.SumPiece, 2);
    }
    line.PartLength[1] = SaturatingMul(k.k180, d);
    line.PartLength[2] = SaturatingMul(k.k135, d);
    line.TotalLength = SegmentTotal(line, 3);
    if (line.TotalLength == 0) return;
    Finish(std::move(line));
  });
}

void CLineBuilder::WidthTies(bool hangers) {
  const CMethodAllBlock& all = m_app.m_MethodAll;
  ForEachZone(hangers ? "中吊受" : "巾止め", [&](const CZone& zone, CProcDataRecord& line) {
    const CSpanSection& section = zone.Section;
    const std::int32_t* zb = zone.Block;
    const int d = section.WidthTieSize;
    line.Piece = hangers ? zb[kZHangersUpper] + zb[kZHangersLower] : zb[kZWidthTies];
    line.SumPiece = SaturatingMul(line.Piece, line.Multiple);
    if (line.SumPiece <= 0 || zone.Part.BellyCount == 0 || section.WidthTiePitch == 0 || d == 0)
      return;
    line.MatrialCode = m_app.GetMatrialCodeForSizeD(d);
    line.MatrialTypeIndex = 0;
    line.SizeCode = m_app.GetSizeCode(d);
    int k135, k90;
    // Below 19 mm the bars use the first hook table, plus 2 d from grade code 2001 on: a table
    // value of 8 at d 10 gives 100 instead of 80. From 19 mm the second table holds without an
    // addition.
    if (d < 19) {
      const int extra = line.MatrialCode >= 2001 ? 2 : 0;
      k135 = all[kMethodAllRem1600 + 1] + extra;
      k90 = all[kMethodAllRem1600 + 2] + extra;
    } else {
      k135 = all[kMethodAllRem1900 + 1];
      k90 = all[kMethodAllRem1900 + 2];
    }
    line.TypeCode = 3081;
    line.PartLength[0] = zb[kZWidth1];
    line.PartLength[1] = SaturatingMul(k90, d);
    line.PartLength[2] = SaturatingMul(k135, d);
    line.TotalLength = SegmentTotal(line, 3);
    if (line.TotalLength == 0) return;
    Finish(std::move(line));
  });
}

// ---------------------------------------------------------------------------------------------
// Extra thickness.

CGirderAddRule CLineBuilder::Rule(int kind, int position) const {
  // Undoes the packing of PrepareGirderEngine, so the positions must match it. Reading the
  // engine's copy also covers an engine that was prepared without rules and keeps its own. There
  // are four kinds of three positions, so the callers check the kind for 0 to 3 first.
  const std::int32_t* v = m_engine.m_AddParams[3 * kind + position];
  CGirderAddRule r;
  r.MainType = v[0]; r.MainSize = v[1]; r.PieceType = v[2]; r.PieceLimit = v[3];
  r.PieceA = v[4]; r.PieceB = v[5]; r.PiecePitch = v[6]; r.StrType = v[7];
  r.StrProcess = v[8]; r.StrSize = v[9]; r.StrPitch = v[10]; r.BellyLimit = v[11];
  r.BellySize = v[12]; r.BellyPitch = v[13]; r.BellyPiece = v[14]; r.RistSize = v[15];
  r.RistPitch = v[16]; r.EstD = v[17]; r.EstM = v[18];
  return r;
}

// Length of one of the two runs of an item. Whole-span items (k = 0) take the clear span from the
// engine rather than the typed length; `which` = 1 is the second typed length whatever the item.
// Callers skip a result of 0 or less.
int CLineBuilder::ItemRun(int item, int span, int which) const {
  const CGirderCalcAddItem& it = m_input->Spans[span].Additions[item];
  if (which == 1) return it.Length[1];
  if (item % 4 == 0) {
    const CSpanWork* work = m_engine.GetSpanWork(span);
    return work ? (*work)[4] : 0;
  }
  return it.Length[0];
}

int CLineBuilder::SizeIndexOf(int diameter) const {
  return m_app.FindSizeIndex(m_app.GetSizeCode(diameter));
}

// `length` is the developed length and alone decides about cutting. A bar of 6500 stays whole; a
// longer one becomes straight pieces of type 1001, and legs of the incoming line are not kept.
void CLineBuilder::AddStraightOrSplit(CProcDataRecord line, int length, int sizeIndex, int lap,
                                      bool welded) {
  if (length > kStockSplitAbove) {
    // Every size may use exactly the first 11 stock lengths (3,500 to 8,500 mm).
    static const auto flags = [] {
      std::array<std::array<std::int32_t, 30>, 30> f{};
      for (auto& row : f)
        for (int k = 0; k < 11; ++k) row[k] = 1;
      return f;
    }();
    std::int32_t out[kSplitMaxPieces + 1];
    const auto* table = reinterpret_cast<const std::int32_t(*)[30]>(flags.data());
    if (sizeIndex >= 0 && sizeIndex < 30 &&
        SplitRunIntoStockLengths(table, sizeIndex, lap, length, 0, 0, 0, out)) {
      const int pieces = out[kSplitMaxPieces];
      for (int i = 0; i < pieces; ++i) {
        CProcDataRecord piece = line;
        std::fill(std::begin(piece.PartLength), std::end(piece.PartLength), 0);
        piece.TypeCode = 1001;
        piece.PartLength[0] = out[i];
        piece.TotalLength = out[i];
        // Each joint is booked on the piece after it: 3 pieces carry 2 joints.
        if (welded && i > 0) piece.PressJointCount = piece.SumPiece;
        if (piece.SumPiece <= 0 || piece.TotalLength == 0) continue;
        Finish(std::move(piece));
      }
      return;
    }
    // No stock length fits: the bar stays one line rather than being lost.
  }
  line.TotalLength = SegmentTotal(line);
  if (line.SumPiece <= 0 || line.TotalLength == 0) return;
  Finish(std::move(line));
}

void CLineBuilder::ExtraThickness() {
  if (!m_input) return;
  for (int s = 0; s < m_engine.GetSpanCount() && s < CGirderCalcInput::kSpanSlots; ++s) {
    const CSpanSection* sp = m_engine.GetSpanSection(s);
    if (!sp) continue;
    const CSpanSection section(*sp);
    CProcDataRecord stage = m_template;
    const int gk = section.GirderKind;
    stage.PartCode = gk >= 0 && gk < kGirderKinds ? GirderExtraKind(gk) : GirderKind(0);
    stage.Mark = SpanMark(s);
    stage.FloorIndex = Floor();
    stage.Multiple = Multiple();
    stage.StandardLengthCode = -1;
    for (int item = 0; item < 12; ++item) {
      if (m_input->Spans[s].Additions[item].Status == 0) continue;
      CProcDataRecord line = stage;
      line.PartCode = OverridePartCode(m_app, m_run.Head, line.PartCode);
      // The order decides what is made: without usable main bars there are no extra stirrups, and
      // without those no belly bars. Lines added before a false stay.
      if (AddExtraMainBars(item, s, section, line) && AddExtraStirrups(item, s, section, line))
        AddExtraBellyBars(item, s, section, line);
    }
  }
}

bool CLineBuilder::AddExtraMainBars(int item, int span, const CSpanSection& section,
                                    CProcDataRecord line) {
  if (item < 0 || item > 11 || section.GirderKind < 0 || section.GirderKind > 3) return false;
  const int e = item / 4, k = item % 4;
  const CGirderAddRule rule = Rule(section.GirderKind, e);
  const CGirderCalcAddItem& it = m_input->Spans[span].Additions[item];
  line.PartName = "増打主筋";
  const int ref = e == 2 ? section.Parts[0].BottomSize[0] : section.Parts[0].TopSize[0];
  if (ref == 0) return false;
  int index = SizeIndexOf(ref);
  if (index < 0) return false;
  switch (rule.MainType) {
    case 0: break;
    // The index goes down one or two places in the size table but not below 2: index 6 becomes 5
    // here and 4 for type 3, while index 3 becomes 2 for both.
    case 1: index = std::max(index - 1, 2); break;
    case 3: index = std::max(index - 2, 2); break;
    case 2: index = SizeIndexOf(rule.MainSize); break;
    default: break;
  }
  if (index < 0 || index >= m_app.m_nSizeCount) return false;
  const int D = m_app.m_Sizes[index].Value;
  line.SizeCode = m_app.m_Sizes[index].Code;
  const int b = it.Width;
  if (b <= 0) return false;
  int count = 0;
  // Type 0 picks between two fixed counts by the width. Type 1 works from the pitch: 450 at 200
  // gives 3 gaps and 4 bars. Another type leaves 0 and ends the item.
  if (rule.PieceType == 0) {
    count = b > rule.PieceLimit ? rule.PieceB : rule.PieceA;
  } else if (rule.PieceType == 1) {
    if (rule.PiecePitch == 0) return false;
    count = CeilDiv(b, rule.PiecePitch) + 1;
  }
  if (count == 0) return false;
  // t is the straight anchorage and V a bent leg that also covers the added level. With D 22, 35 d
  // and a level of 150, t is 770 and V is 920.
  const int t = D * m_app.m_ExtOptions.AddAnchorD;
  const int V = it.Level + t;
  const int L1 = ItemRun(item, span, 0), L2 = ItemRun(item, span, 1);

  line.MatrialCode = m_app.GetMatrialCodeForSizeD(D);
  line.Piece = count;
  line.SumPiece = SaturatingMul(count, line.Multiple);
  const bool welded = m_app.m_ExtOptions.AddPressWeld && D >= m_app.m_ExtOptions.AddPressWeldSize;
  const int lap = welded ? 0 : 40 * D;
  // L is the whole developed length including legs. For one leg, a run of 4000 with t 770 and V
  // 920 gives L 5690, of which 4770 stay straight.
  auto bar = [&](int L, int legs) {
    if (L <= 0) return;
    CProcDataRecord l = line;
    l.TypeCode = legs == 0 ? 1001 : legs == 1 ? 2001 : 3001;
    l.PartLength[0] = L - legs * V;
    if (legs >= 1) l.PartLength[1] = V;
    if (legs >= 2) l.PartLength[2] = V;
    AddStraightOrSplit(std::move(l), L, index, lap, welded);
  };
  switch (k) {
    case 0: bar(L1 + 2 * t, 0); break;
    case 1: bar(L1 + t + V, 1); break;
    case 2: bar(L1 + 2 * V, 2); break;
    case 3:
      bar(L1 + t + V, 1);
      bar(L2 + t + V, 1);
      break;
  }
  return true;
}

bool CLineBuilder::AddExtraStirrups(int item, int span, const CSpanSection& section,
                                    CProcDataRecord line) {
  if (item < 0 || item > 11 || section.GirderKind < 0 || section.GirderKind > 3) return false;
  const int e = item / 4;
  const CGirderAddRule rule = Rule(section.GirderKind, e);
  const CGirderCalcAddItem& it = m_input->Spans[span].Additions[item];
  line.PartName = "増打助筋";
  const int d = section.Parts[0].StirrupSize;
  if (d == 0) return false;
  int p = section.Parts[0].StirrupPitch;
  int sizeCode = -1;
  line.MatrialTypeIndex = 0;
  if (rule.StrType == 1) {
    const int index = SizeIndexOf(rule.StrSize);
    if (index >= 0) sizeCode = m_app.m_Sizes[index].Code;
    p = rule.StrPitch;
  } else {
    const int v = section.StirrupMaterial;
    // Materials 6 and 7 are the special steels. Rule type 0 keeps their series, type 2 takes the
    // ordinary size instead; the remaining cases look up the plain size of the section's diameter.
    if ((v == 6 || v == 7) && (rule.StrType == 0 || rule.StrType == 2)) {
      const CMatrialEntry* grade = GradeEntry(v);
      if (!grade) return false;
      sizeCode = m_app.GetSizeCodeInSeries(d, grade->Type);
      if (rule.StrType == 0) {
        line.MatrialTypeIndex = grade->Type;
      } else {
        // Ordinary sizes in place of the special series.
        switch (sizeCode) {
          case 2001: case 2002: case 2003: case 3001: case 3002: sizeCode = m_app.GetSizeCode(10); break;
          case 2004: case 2005: case 3003: sizeCode = m_app.GetSizeCode(13); break;
          case 2006: case 3004: sizeCode = m_app.GetSizeCode(16); break;
          default: break;
        }
      }
    } else {
      const int index = SizeIndexOf(d);
      if (index >= 0) sizeCode = m_app.m_Sizes[index].Code;
    }
  }
  if (sizeCode < 0 || p <= 0) return false;
  line.SizeCode = sizeCode;
  const int b = it.Width;
  if (b <= 0) return false;
  // A series size has no ordinary entry: its lengths take the section's diameter.
  const bool series = sizeCode >= 2000;
  const int D = series ? d : m_app.GetSizeValue(sizeCode);
  // Leg height: EstD diameters plus EstM plus the level. With D 10, EstD 10, EstM 0 and level 150
  // it is 250; a series bar gets 5 d more, so 300.
  const int H = series ? (rule.EstD + 5) * d + rule.EstM + it.Level
                       : D * rule.EstD + rule.EstM + it.Level;
  bool doubled = false;
  // Only the upper entry can use this form: two L-shaped bars in place of one U, hence the doubled
  // piece count.
  if (e == 0 && rule.StrProcess) {
    line.TypeCode = 2001;
    line.PartLength[0] = H - 40;
    line.PartLength[1] = D * rule.EstD + b + rule.EstM - 40;
    doubled = true;
  } else {
    line.TypeCode = e == 0 ? 3011 : e == 1 ? 3012 : 3004;
    line.PartLength[0] = b - 80;
    line.PartLength[1] = H - 40;
    line.PartLength[2] = H - 40;
  }
  line.MatrialCode = sizeCode < 2000 ? m_app.GetMatrialCodeForSizeD(D) : sizeCode <= 3000 ? 2001 : 3001;
  line.TotalLength = SegmentTotal(line, 3);
  for (int which = 0; which < 2; ++which) {
    const int L = ItemRun(item, span, which);
    if (L <= 0) continue;
    CProcDataRecord l = line;
    l.Piece = CeilDiv(L, p) + 1;
    if (doubled) l.Piece *= 2;
    l.SumPiece = SaturatingMul(l.Piece, l.Multiple);
    if (l.SumPiece <= 0 || l.TotalLength == 0) continue;
    Finish(std::move(l));
  }
  return true;
}

bool CLineBuilder::AddExtraBellyBars(int item, int span, const CSpanSection& section,
                                     CProcDataRecord line) {
  if (item < 0 || item > 11 || section.GirderKind < 0 || section.GirderKind > 3) return false;
  const int e = item / 4;
  const CGirderAddRule rule = Rule(section.GirderKind, e);
  const CGirderCalcAddItem& it = m_input->Spans[span].Additions[item];
  line.PartName = "増打腹筋";
  const int a = e == 2 ? it.Width : it.Level;
  if (it.Width <= 0 || a < rule.BellyLimit || rule.BellySize <= 0) return true;
  const int index = SizeIndexOf(rule.BellySize);
  if (index < 0) return false;
  const int D = m_app.m_Sizes[index].Value;
  line.SizeCode = m_app.GetSizeCode(rule.BellySize);
  if (rule.BellyPitch == 0) return true;
  int rows = CeilDiv(a, rule.BellyPitch);
  // A side item gets one row fewer: 900 at 300 is 3 rows, but 2 on the side.
  if (e == 2) --rows;
  const int count = rule.BellyPiece * rows;
  if (count <= 0) return true;
  line.TypeCode = 1001;
  line.MatrialCode = m_app.GetMatrialCodeForSizeD(D);
  line.Piece = count;
  line.SumPiece = SaturatingMul(count, line.Multiple);
  for (int which = 0; which < 2; ++which) {
    const int L = ItemRun(item, span, which);
    if (L <= 0) continue;
    CProcDataRecord l = line;
    const int length = L + 80 * D;  // 40 d of anchorage at each end
    l.PartLength[0] = length;
    AddStraightOrSplit(std::move(l), length, index, 40 * D, false);
  }
  return true;
}

}  // namespace

// Both ends of the run range count, so 10 to 12 covers three runs. The default kind of -1, or one
// outside the loaded kinds, gives no value and the run keeps its own kind.
std::optional<std::int32_t> GirderSortedAsKind(const CGirderApp& app, std::int32_t runNumber) {
  const CGirderExtOptions& o = app.m_ExtOptions;
  if (o.SortAsMode == 1 && runNumber >= o.SortAsFrom && runNumber <= o.SortAsTo &&
      o.SortAsPart >= 0 && o.SortAsPart < app.m_nPartCount && o.SortAsPart < kMaxParts)
    return app.m_Parts[o.SortAsPart].Code;
  return std::nullopt;
}

int OverridePartCode(const CGirderApp& app, const CSingleGirderRecord& head, int partCode) {
  if (const std::optional<std::int32_t> sorted = GirderSortedAsKind(app, head.RcdNo))
    return *sorted;
  return GirderRunLineKind(head.PartIndex, partCode);
}

CGirderHookMultiples StirrupMultiples(const CGirderApp& app, CGirderCalcEngine& engine, int d,
                                      int matrialCode, bool innerTie) {
  CGirderHookMultiples k;
  const int g0 = app.GetMatrialCodeForSizeD(d);
  const CGirderCalcInput* input = engine.GetInput();
  const int floor = input ? input->Floor : 1;
  const CSpanWork* first = engine.GetSpanWork(0);
  const int gk = first ? (*first)[13] : -1;
  // Kinds 0 to 3 of the first span give modes 4 to 7, anything else mode 6. Span 0 thus sets the
  // lap category for the whole run.
  const int mode = gk >= 0 && gk <= 3 ? 4 + gk : 6;
  const CGirderProcessValues& p = engine.m_Process;
  const int category = p.GetCategory(g0, p.GetMode(floor, mode));
  const int lap = p.GetMainValueStrict(category);
  if (innerTie ? g0 > 0 : g0 >= 0) k.kL = lap;
  const CMethodAllBlock& all = app.m_MethodAll;
  const int base = d < 19 ? kMethodAllRem1600 : kMethodAllRem1900;
  k.k180 = all[base];
  k.k135 = all[base + 1];
  k.k90 = all[base + 2];
  // Special steel replaces all four values, including the lap just found, so this has to come
  // last.
  if (matrialCode >= 2001) {
    const CGirderExtOptions& o = app.m_ExtOptions;
    k.k180 = o.StpHook180;
    k.k135 = o.StpHook135;
    k.k90 = o.StpHook90;
    k.kL = o.StpJointLength;
  }
  return k;
}

void GenerateFabLines(const CGirderApp& app, const CGirderRegistration& run,
                      CGirderCalcEngine& engine, CProcDataArray& lines,
                      std::vector<std::string>* skipped) {
  CLineBuilder(app, run, engine, lines, skipped).Generate();
}
