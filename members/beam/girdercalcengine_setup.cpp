// The calculation driver, section loading, span set-up and the choice of the section part that
// applies to each zone.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "members/beam/girdercalcengine.h"

// Runs the calculation from the registered input to the finished joints and returns 1, or 0 with
// the reason kept in m_failure and m_pFailedStep. The first three stages build on each other: the
// sections give the girder kind and the depth, SetUpSpans turns them into zones and joint zones,
// and AssignSectionParts needs those zones to pick a section part for each. The bar steps then
// work on the segment store, and the first one that reports failure ends the run.
int CGirderCalcEngine::Calculate(CGirderCalcInput* input, int /*unused*/) {
  // Has to come first: it empties the store and resets m_bOverflow, which would otherwise turn a
  // failure of this run into TableFull because of the run before.
  FreeRun();
  m_failure = EFailure::None;
  m_nFailedSpan = -1;
  m_pFailedStep = "";
  auto fail = [this](EFailure why, const char* step = "") {
    // A full table outranks the reason passed in, so a step that returns 0 because no segment
    // could be made is reported as TableFull, still with its step name.
    m_failure = m_bOverflow ? EFailure::TableFull : why;
    m_pFailedStep = step;
    return 0;
  };
  m_pInput = input;
  if (!input) return fail(EFailure::NoInput);
  const int count = input->CountSpans();
  // Work records and sections for the spans plus one; more than 50 are refused, so a run of 50
  // spans cannot be calculated.
  if (count > kMaxCalcSpans) return fail(EFailure::TooManySpans);
  m_nSpanCount = count;
  m_SpanWork.resize(count + 1);
  // Clear does more than zero the record: it sets the part of each zone to -1, so a zone that is
  // not assigned later cannot be taken for part 0.
  for (auto& w : m_SpanWork) w.Clear();
  m_SpanSections.clear();
  for (int i = 0; i <= count; ++i) m_SpanSections.push_back(std::make_unique<CSpanSection>());

  if (!LoadSpanSections()) return fail(EFailure::NoSection);
  if (!SetUpSpans()) return fail(EFailure::Step, "SetUpSpans");
  if (!AssignSectionParts()) return fail(EFailure::Step, "AssignSectionParts");

  // A step that meets a full segment table makes the run fail: bars that could not be made
  // must never disappear from a result reported as calculated.
  if (!PlaceBars() || m_bOverflow) return fail(EFailure::Step, "PlaceBars");
  if (!LinkWithinSpans() || m_bOverflow) return fail(EFailure::Step, "LinkWithinSpans");
  if (!LinkAcrossColumns() || m_bOverflow) return fail(EFailure::Step, "LinkAcrossColumns");
  if (!ShapeChainStarts() || !ShapeChainEnds() || m_bOverflow)
    return fail(EFailure::Step, "ShapeChainEnds");
  if (!LapSlopeChanges() || m_bOverflow) return fail(EFailure::Step, "LapSlopeChanges");
  if (!AlignChainsAcross()) return fail(EFailure::Step, "AlignChainsAcross");
  if (!PlaceJoints()) return fail(EFailure::Step, "PlaceJoints");
  if (!DropUnneededJoints()) return fail(EFailure::Step, "DropUnneededJoints");
  // The joint limit of the calculation method holds for runs of several spans; a run of one span
  // takes its own length when that option is on.
  int limit = m_CalcMethod[kGirderJointLimit];
  if (m_Options.SingleSpanJointLimit && m_nSpanCount == 1) limit = m_Options.SingleSpanJointLength;
  if (!DropShortSpanJoints(limit)) return fail(EFailure::Step, "DropShortSpanJoints");
  return 1;
}

// ---------------------------------------------------------------------------------------------
// Sections.

int CGirderCalcEngine::LoadSpanSections() {
  if (!m_pInput || static_cast<int>(m_SpanSections.size()) < m_nSpanCount) return 0;
  for (int i = 0; i < m_nSpanCount; ++i) {
    CSpanSection* sec = m_SpanSections[i].get();
    if (!LoadSpanSection(*sec, m_pInput->Spans[i].GirderMark, m_pInput->Floor)) {
      // The span index is kept so that the caller can name the girder whose mark was not found; it
      // stays -1 for failures not tied to a span.
      m_nFailedSpan = i;
      return 0;
    }
    m_SectionLoaded[i] = 1;
    // The size of the first part is written back into the caller's input. SetUpSpan later reads
    // Depth from there for the joint zones, so the sections must be loaded before the spans are
    // set up.
    m_pInput->Spans[i].Width = sec->Parts[0].Width;
    m_pInput->Spans[i].Depth = sec->Parts[0].Depth;
  }
  return 1;
}

// Copies one registered section into the engine's own layout. It returns 0 without touching the
// target when there is no source, no match, or a record with another mark.
int CGirderCalcEngine::LoadSpanSection(CSpanSection& section, const std::string& mark, int floor) {
  if (!m_pSections) return 0;
  CGirderSectionData d;
  if (!m_pSections->FindGirderSection(mark, floor, d)) return 0;
  if (d.Mark != mark) return 0;
  section = CSpanSection{};
  section.Number = d.RcdNo;
  section.Mark = d.Mark;
  // A negative floor means the section is not tied to one floor and is shown as an asterisk.
  section.FloorText = d.Floor < 0 ? std::string("*") : std::to_string(d.Floor);
  section.GirderKind = d.Type;
  section.StirrupShape = d.STPTypeListIndex;
  section.SectionType = d.StatusType;
  section.MainMaterial = d.CMBMainMatrialIndex;
  section.StirrupMaterial = d.STPMtrialIndex;
  section.TieMaterial = d.STPSubMatrialIndex;
  // The stirrup material index alone decides this code, and the stirrups and ties of all three
  // parts share it: 5 gives 1, 6 gives 2, anything else 0.
  const int special = d.STPMtrialIndex == 5 ? 1 : d.STPMtrialIndex == 6 ? 2 : 0;
  for (int part = 0; part < 3; ++part) {
    const int p = d.StatusType == 3 ? 2 - part : part;  // layout 3 lists the positions reversed
    CSpanSectionPart& sp = section.Parts[part];
    sp.Width = d.SizeX[p];
    sp.Depth = d.SizeY[p];
    for (int l = 0; l < 3; ++l) {
      // The source holds sizes as layer then position, but counts as position then layer, so the
      // two index orders below differ on purpose.
      int top = d.MainSizeU[l][p];
      int bottom = d.MainSizeD[l][p];
      // A layer without a size of its own takes that of the first layer: sizes 25, 0, 22 become
      // 25, 25, 22. The counts are not filled in this way.
      if (l > 0 && top == 0) top = d.MainSizeU[0][p];
      if (l > 0 && bottom == 0) bottom = d.MainSizeD[0][p];
      sp.TopSize[l] = static_cast<std::int16_t>(top);
      sp.BottomSize[l] = static_cast<std::int16_t>(bottom);
      sp.TopCount[l] = d.MainPieceU[p][l];
      sp.BottomCount[l] = d.MainPieceD[p][l];
    }
    sp.BellySize = static_cast<std::int16_t>(d.BerrySize[p]);
    sp.BellyCount = d.BerryPiece[p];
    sp.StirrupSpecial = special;
    sp.StirrupSize = static_cast<std::int16_t>(d.STPSize[p]);
    sp.StirrupPitch = d.STPPitch[p];
    sp.TieSpecial = special;
    sp.TieSize = static_cast<std::int16_t>(d.STPSubSize[p]);
    sp.TiePitch = d.STPSubPitch[p];
    sp.TieCount = d.STPSubPiece[p];
    // Only layout 6 carries words for its parts. For the others the text stays empty, so
    // ChooseSectionPartFor finds no word and goes by which parts exist.
    sp.Text = d.StatusType == 6 ? d.PartStr[p] : std::string();
  }
  section.WidthTieSize = static_cast<std::int16_t>(d.BerryFSize[0]);
  section.WidthTiePitch = d.BerryFPitch[0];
  return 1;
}

// ---------------------------------------------------------------------------------------------
// Span set-up.

int CGirderCalcEngine::SetUpSpans() {
  if (!m_pInput || static_cast<int>(m_SpanWork.size()) < m_nSpanCount) return 0;
  for (int i = 0; i < m_nSpanCount; ++i) SetUpSpan(i);
  return 1;
}

// Fills the work record of one span: column and face positions, the zones with their boundaries,
// and the stretches where joints may lie. The lengths are integers, and the positions w[9] to
// w[12] and the joint zones count from the left column line.
void CGirderCalcEngine::SetUpSpan(int i) {
  CSpanWork& w = m_SpanWork[i];
  const CGirderCalcInput& in = *m_pInput;
  const CGirderColumnEnd& le = in.ColumnEnds[i];
  const CGirderColumnEnd& re = in.ColumnEnds[i + 1];
  // Sums are taken in 64 bits and kept within +-1,000 km, so that no later sum of the record
  // overflows whatever the registration holds.
  auto clamp = [](std::int64_t v) {
    return static_cast<std::int32_t>(std::max<std::int64_t>(-kLengthLimit, std::min<std::int64_t>(kLengthLimit, v)));
  };
  // The start of the span is the sum of all span lengths before it, so span 0 starts at 0.
  std::int64_t x0 = 0;
  for (int j = 0; j < i; ++j) x0 += in.ColumnLines[j].SpanLength;
  w[0] = clamp(x0);
  w[1] = clamp(in.ColumnLines[i].SpanLength);
  w[2] = clamp(le.Size);
  w[3] = clamp(re.Size);
  w[9] = clamp(static_cast<std::int64_t>(le.Size) - le.LeftPart);
  // Clear length between the column faces. With a span of 6000, a left column of 600 with a left
  // part of 300 and a right column with a left part of 300, the left face w[9] is 300 and the
  // clear length 5400.
  w[4] = clamp(static_cast<std::int64_t>(in.ColumnLines[i].SpanLength) + le.LeftPart - re.LeftPart - le.Size);
  // The code packs two values in base three: 5 gives 1 here and 2 in the next field.
  w[94] = in.ColumnLines[i].HaunchCode / 3;
  w[95] = in.ColumnLines[i].HaunchCode % 3;
  w[96] = in.ColumnLines[i].HeightHaunch;
  // Without a section the zone count w[8] stays 0, and AssignSectionParts then leaves the span
  // alone.
  if (!m_SectionLoaded[i]) return;

  const CSpanSection& sec = *m_SpanSections[i];
  const int k = sec.GirderKind;
  w[13] = k;
  const int n = m_nSpanCount;
  // Only the end spans can be free, and a column of size 0 marks the free end. A single span is
  // handled here for both of its ends, which is why freeRight asks for more than one span.
  const bool freeLeft = i == 0 && (w[2] == 0 || (n == 1 && w[3] == 0));
  const bool freeRight = n > 1 && i == n - 1 && w[3] == 0;
  const bool cantilever = freeLeft || freeRight;
  w[15] = cantilever ? 1 : 0;
  // A span with a free end has two zones, any other span three; later code takes w[8] - 1 as the
  // last zone.
  w[8] = cantilever ? 2 : 3;

  const bool gk = k >= 2;  // girder kinds 2, 3 use the girder group, 0, 1 the foundation group
  const bool leftFlag = le.EndFlag != 0, rightFlag = re.EndFlag != 0;
  // For the girder group the value tells which ends carry the flag: 1 both, 2 left, 3 right, 0
  // none. For the foundation group it is 0 only when both do, and it chooses below between the two
  // joint settings.
  if (gk) {
    w[14] = (leftFlag && rightFlag) ? 1 : leftFlag ? 2 : rightFlag ? 3 : 0;
  } else {
    w[14] = (leftFlag && rightFlag) ? 0 : 1;
  }

  const int L = w[4];
  const bool thirds = (gk ? m_GirderSettings[kGLTI0] : m_FoundationSettings[kBLTI0]) != 0;
  // A single span free only at its right end takes the zones of a span free at the right.
  const bool zonesFreeRight = freeRight || (freeLeft && w[2] != 0);
  if (!cantilever) {
    // The middle zone takes what integer division leaves over, so the three always add up to L.
    // For 5400 the quarters give 1350, 2700, 1350 and the thirds 1800 each.
    const int e = thirds ? L / 3 : L / 4;
    w[5] = w[7] = e;
    w[6] = L - 2 * e;
  } else if (zonesFreeRight) {
    // The third next to the free end becomes one zone and the rest the other. For L = 2000 free at
    // the right the zones are 1334 and 666; free at the left they are swapped.
    w[6] = L / 3;
    w[5] = L - L / 3;
    w[7] = 0;
  } else {
    w[5] = L / 3;
    w[6] = L - L / 3;
    w[7] = 0;
  }
  // Columns wider than the span make L negative; the zones then shrink to nothing instead of
  // running backwards.
  for (int z = 5; z <= 7; ++z)
    if (w[z] < 0) w[z] = 0;
  // Boundaries add up from the left face. A face at 300 with zones 1350, 2700, 1350 gives 1650,
  // 4350 and 5700. With two zones there is no third boundary and w[12] is 0.
  w[10] = w[9] + w[5];
  w[11] = w[10] + w[6];
  w[12] = w[8] == 3 ? w[11] + w[7] : 0;

  // Joint zones.
  if (cantilever) return;
  int topCount = 0, bottomCount = 0;
  if (gk) {
    // For girders the joint type also fixes the number of joint zones: odd types up to 5 have one,
    // even types up to 4 two, and any other value none.
    auto countOf = [](int t) { return (t == 1 || t == 3 || t == 5) ? 1 : (t == 0 || t == 2 || t == 4) ? 2 : 0; };
    topCount = countOf(m_GirderSettings[kGJUI0]);
    bottomCount = countOf(m_GirderSettings[kGJLI0]);
  } else {
    // Foundation girders take the counts from a setting of their own, one value covering top and
    // bottom: 1 means one zone at the top and two at the bottom. An unknown value leaves both at
    // 0.
    const int c = w[14] != 0 ? m_FoundationSettings[kBJSNo2I0] : m_FoundationSettings[kBJSNo1I0];
    switch (c) {
      case 0: topCount = 1; bottomCount = 1; break;
      case 1: topCount = 1; bottomCount = 2; break;
      case 2: topCount = 2; bottomCount = 1; break;
      case 3: topCount = 2; bottomCount = 2; break;
      default: break;
    }
  }
  const int D = std::max(-kLengthLimit, std::min(kLengthLimit, in.Spans[i].Depth));
  // Shift of a joint zone's limit, by the depth reduced in the ratio (L - 2D) / L. L = 5400 and D
  // = 700 give 4000 / 5400 * 700, cut to 518. It turns negative when twice the depth exceeds a
  // positive L.
  const double h = L != 0 ? std::trunc((static_cast<double>(L) - 2.0 * D) / L * D) : 0;
  // Limited while still a double, since a very short L with a large depth gives a value that does
  // not fit an int.
  const int H = static_cast<int>(std::max<double>(-kLengthLimit, std::min<double>(kLengthLimit, h)));
  int J = m_CalcMethod[kJointFromChain];
  if (J < 0) J = 100;
  J = std::min(J, kLengthLimit);
  const bool butt = m_Options.MainJointMode != 0;
  const int rightFace = w[11] + w[7];

  // Writes one row's joint zones from w[base] on: the count, then four positions forming up to two
  // from-to pairs. T chooses where the pairs lie; an unknown T gives no zones.
  auto fill = [&](int base, int count, int T) {
    int z[4] = {0, 0, 0, 0};
    int cnt = count;
    if (count == 1) {
      if (T == 0 || T == 1) {
        z[0] = w[10]; z[1] = w[11];
      } else if (T == 2 || T == 3) {
        if (gk) {
          z[0] = w[10]; z[1] = w[11];
        } else {
          z[0] = w[10]; z[1] = w[10] + 750; z[2] = w[11] - 750; z[3] = w[11];
          // Here the one middle zone is split into two stretches of 750 at its ends, so the stored
          // count differs from the one passed in.
          cnt = 2;
        }
      } else if (T == 4 || T == 5) {
        z[0] = w[10] + H; z[1] = w[11] - H;
      } else {
        cnt = 0;
      }
    } else if (count == 2) {
      if (T == 0 || T == 1) {
        z[0] = w[9]; z[1] = w[10]; z[2] = w[11]; z[3] = w[11] + w[7];
      } else if (T == 4 || T == 5) {
        z[0] = w[9] + D; z[1] = w[10] + H; z[2] = w[11] - H; z[3] = w[11] + w[7] - D;
      } else if (T == 2 || T == 3) {
        if (k == 2 && butt) {
          // Fixed distances from the faces: with faces at 300 and 5700 the stretches are 1500 to
          // 2250 and 3750 to 4500.
          z[0] = w[9] + 1200; z[1] = w[9] + 1950; z[2] = rightFace - 1950; z[3] = rightFace - 1200;
        } else if (k == 3) {
          z[0] = w[9]; z[1] = w[10]; z[2] = w[11]; z[3] = w[11] + w[7];
        } else {
          z[0] = w[10] - 750; z[1] = w[10]; z[2] = w[11]; z[3] = w[11] + 750;
        }
      } else {
        cnt = 0;
      }
    }
    if (cnt == 2) {
      // Only the outer limits are pulled in, so that a joint keeps at least J from either face.
      // This can push a start past its end, which the next test catches.
      if (z[0] < w[9] + J) z[0] = w[9] + J;
      if (z[3] > w[9] + L - J) z[3] = w[9] + L - J;
    }
    for (int q = 0; q < cnt; ++q)
      if (z[2 * q + 1] < z[2 * q]) cnt = 0;
    if (L <= 1600) cnt = 0;
    w[base] = cnt;
    for (int q = 0; q < 4; ++q) w[base + 1 + q] = cnt > 0 ? z[q] : 0;
  };
  // The zone positions follow the girder group's joint types for every girder kind.
  fill(16, topCount, m_GirderSettings[kGJUI0]);
  fill(25, bottomCount, m_GirderSettings[kGJLI0]);
}

// ---------------------------------------------------------------------------------------------
// Section parts of the zones.

int CGirderCalcEngine::AssignSectionParts() {
  if (!m_pInput || m_SpanWork.empty() || m_SpanSections.empty()) return 0;
  for (int i = 0; i < m_nSpanCount; ++i) {
    CSpanWork& w = m_SpanWork[i];
    // Zones beyond w[8] are skipped and keep the -1 set by Clear.
    for (int j = 0; j < w[8] && j < 3; ++j) {
      std::string word;
      const int part = ChooseSectionPart(i, j, word);
      w.Zone(j)[kZPart] = part;
      w.SetZoneText(j, word);
    }
  }
  return 1;
}

namespace {

// Splits at plain spaces and commas and drops empty words, so "A, B" gives two. A full-width space
// is no separator and stays within its word.
std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  std::string cur;
  for (char c : text) {
    if (c == ' ' || c == ',') {
      if (!cur.empty()) words.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) words.push_back(cur);
  return words;
}

// Words that name a part for each kind of end. The list for a free end contains all words of an
// outer end, and the one for a cantilever's fixed end all words of a continuous end, so sections
// worded for ordinary spans match cantilevers too.
const std::vector<std::string>& KindWords(int endKind) {
  static const std::vector<std::string> k0 = {"外", "外端", "外端部", "終", "終端", "終端部"};
  static const std::vector<std::string> k1 = {"内", "内端", "内端部", "連続", "連続端", "連続端部", "連続部"};
  static const std::vector<std::string> k2 = {"先", "先端", "先端部", "外", "外端", "外端部", "終", "終端", "終端部"};
  static const std::vector<std::string> k3 = {"元", "元端", "元端部", "基", "基端", "基端部", "内", "内端",
                                              "内端部", "連続", "連続端", "連続端部", "連続部"};
  static const std::vector<std::string> k4 = {"中央", "中央部"};
  switch (endKind) {
    case 0: return k0;
    case 1: return k1;
    case 2: return k2;
    case 3: return k3;
    default: return k4;
  }
}

}  // namespace

// Sorts the zone's end into a kind and lets ChooseSectionPartFor pick the part: 0 outer end of the
// run, 1 continuous end, 2 free end, 3 fixed end of a cantilever, 4 middle.
int CGirderCalcEngine::ChooseSectionPart(int span, int zone, std::string& word) const {
  if (!m_pInput || span < 0 || span >= m_nSpanCount || span >= static_cast<int>(m_SpanSections.size()))
    return -1;
  const CSpanWork& w = m_SpanWork[span];
  const CSpanSection& sec = *m_SpanSections[span];
  const int last = w[8] - 1;
  int endKind;
  if (sec.SectionType == 5) {
    // Layout 5 goes by position, so the zone number itself serves as the kind and leads to part 0,
    // 1 or 2.
    endKind = zone;
  } else if ((zone == 0 && w[2] == 0) || (zone == last && w[3] == 0)) {
    // Tested before the outer end of the run, because the free end of a first or last span meets
    // both conditions.
    endKind = 2;
  } else if ((span == 0 && zone == 0) || (span == m_nSpanCount - 1 && zone == last)) {
    endKind = 0;
  } else if (zone != 0 && zone != last) {
    endKind = 4;
  } else {
    endKind = w[15] ? 3 : 1;
  }
  return ChooseSectionPartFor(span, zone, endKind, word);
}

// Looks for a word naming the zone and falls back on the parts that exist. For an end, the grid
// name of its column wins over the words for the kind of end, and those win over a word for "the
// other end". The chosen word is returned for display.
int CGirderCalcEngine::ChooseSectionPartFor(int span, int zone, int endKind, std::string& word) const {
  const CSpanWork& w = m_SpanWork[span];
  const CSpanSection& sec = *m_SpanSections[span];
  // The last zone ends at the column line right of the span, the others look to the left one; for
  // a middle zone the name is not used.
  const int line = zone == w[8] - 1 ? span + 1 : span;
  const std::string& grid = m_pInput->ColumnLines[line].GridName;

  if (endKind != 4) {
    int fallback = -1;
    std::string fallbackWord;
    for (int p = 0; p < 3; ++p) {
      for (const std::string& wd : SplitWords(sec.Parts[p].Text)) {
        if (!grid.empty() && (wd == grid || wd == grid + "端" || wd == grid + "通" || wd == grid + "通端" ||
                              wd == grid + "通り" || wd == grid + "通り端")) {
          word = wd;
          return p;
        }
        if (wd == "他端" || wd == "他") {
          // Only remembered, as a later part may still name the grid or the kind of end. If
          // several parts carry this word, the last one counts.
          fallback = p;
          fallbackWord = wd;
        }
      }
    }
    for (int p = 0; p < 3; ++p) {
      for (const std::string& wd : SplitWords(sec.Parts[p].Text)) {
        for (const std::string& kw : KindWords(endKind)) {
          if (wd == kw) {
            word = wd;
            return p;
          }
        }
      }
    }
    if (fallback >= 0) {
      word = fallbackWord;
      return fallback;
    }
  } else {
    for (int p = 0; p < 3; ++p) {
      for (const std::string& wd : SplitWords(sec.Parts[p].Text)) {
        for (const std::string& kw : KindWords(4)) {
          if (wd == kw) {
            word = wd;
            return p;
          }
        }
      }
    }
  }

  // No word matched, so the number of parts decides. With three, part 0 is the inner end, 1 the
  // middle and 2 the outer end; with two, part 0 serves both ends; a single part serves the whole
  // girder.
  const bool type5 = sec.SectionType == 5;
  const bool has1 = sec.Parts[1].Exists(), has2 = sec.Parts[2].Exists();
  switch (endKind) {
    case 0:
      if (type5) { word = "前方"; return 0; }
      if (has2) { word = "外端"; return 2; }
      if (has1) { word = "端部"; return 0; }
      word = "全断面";
      return 0;
    case 1:
    case 3:
      if (type5) { word = "中央"; return 1; }
      if (has2) { word = "内端"; return 0; }
      if (has1) { word = endKind == 3 ? "元端" : "端部"; return 0; }
      word = "全断面";
      return 0;
    default:
      if (type5) { word = "後方"; return 2; }
      if (has1) { word = endKind == 2 ? "先端" : "中央"; return 1; }
      word = "全断面";
      return 0;
  }
}
