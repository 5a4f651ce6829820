// The span band and section list of every page of a 49-span girder (13 pages of up to four
// spans, three section positions each) written as DXF into one file. Target: under 50 ms.
// The choice of the scale of 49-span girders of 6 m and 15 m spans (13 pages): every page's
// lanes laid out and its band's figures and texts arranged at the scale the girder is drawn at,
// as the choice checks each scale it tries; and the whole selection (read, calculated, paged,
// its scale chosen, every page's texts arranged at that scale to check they stand clear).
// Target: the choice under 30 ms, the selection under 100 ms. And the
// selection of a 49-span run that no scale up to 1:1000 holds, refused once every scale was
// tried: its pages' texts arranged only where the walk alone cannot tell whether they fit. And
// the selection of a run of 49 short spans under deep sections changing span by span, whose
// band's crowded figures are searched for places on most pages of each scale tried.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/db/testing/dbfixture.h"
#include "common/db/testing/girderproject.h"
#include "common/platform/uiservices.h"
#include "drawing/barsheetsapp.h"
#include "drawing/barsheetsdoc.h"
#include "drawing/sheetview.h"
#include "drawing/tests/drawingprogram.h"
#include "drawing/tests/dxftest.h"

namespace {

constexpr std::int32_t kLongRun = 49;

struct CLongGirder : CDrawingProgram {
  explicit CLongGirder(int spanLength = 6000) {
    girdertest::WriteDrawingProject(fx.ProjectFolder());
    CGirderRegistration run = girdertest::MakeRegistration(kLongRun, "R49", 2, 1, 2, {"G5"});
    run.Head.Continuous = 49;
    for (int i = 0; i <= 49; ++i) {
      run.ColumnEnds[static_cast<size_t>(i)] = run.ColumnEnds[0];
      run.ColumnEnds[static_cast<size_t>(i)].SpanName = "X" + std::to_string(i % 51 + 1);
      if (i == 49) break;
      run.Spans[static_cast<size_t>(i)] = run.Spans[0];
      run.Spans[static_cast<size_t>(i)].SpanLength = spanLength;
    }
    SaveGirderRun(fx.ProjectFolder(), run);
    Start();
    doc = std::make_unique<CBarSheetsDoc>(app);
    calculated = doc->SelectGirder(kLongRun) && doc->m_SpanCount == 49;
  }
  bool calculated = false;
};

void BM_BandAndListOf49SpansAsDxf(benchmark::State& state) {
  static CLongGirder girder;
  if (!girder.calculated) state.SkipWithError("not calculated");
  rbdraw::testing::CScratchFolder folder;
  rbdraw::CSheetView view;
  for (auto _ : state) {
    rbdraw::CDxfWriter w;
    w.Open(folder.Path(), "BAND.DXF");
    w.WriteHeader();
    w.BeginEntities();
    for (int page = 0; page < girder.doc->m_PageCount; ++page)
      view.DxfSpanBand(0, 1.0, *girder.doc, page,
                       rbdraw::CSheetView::LayOutGirderView(*girder.doc, page), w);
    w.EndSection();
    if (!w.Close()) state.SkipWithError("not written");
  }
  state.counters["pages"] = girder.doc->m_PageCount;
}
BENCHMARK(BM_BandAndListOf49SpansAsDxf)->Unit(benchmark::kMillisecond);

// The girder of 49 spans of `state.range(0)` mm, made once for each length.
CLongGirder& LongGirder(int spanLength) {
  static CLongGirder six(6000), fifteen(15000);
  return spanLength == 15000 ? fifteen : six;
}

void BM_ScaleChoiceOf49Spans(benchmark::State& state) {
  CLongGirder& girder = LongGirder(static_cast<int>(state.range(0)));
  if (!girder.calculated) state.SkipWithError("not calculated");
  for (auto _ : state) {
    const std::string past = girder.doc->PagesPastTheSheet();
    const std::string crowded = girder.doc->PagesBandCannotHold();
    if (!past.empty() || !crowded.empty()) state.SkipWithError("not held at its scale");
  }
  state.counters["pages"] = girder.doc->m_PageCount;
  state.counters["scale"] = girder.doc->m_ScaleDenominator;
}
BENCHMARK(BM_ScaleChoiceOf49Spans)->Arg(6000)->Arg(15000)->Unit(benchmark::kMillisecond);

void BM_Select49SpanGirder(benchmark::State& state) {
  CLongGirder& girder = LongGirder(static_cast<int>(state.range(0)));
  for (auto _ : state)
    if (!girder.doc->SelectGirder(kLongRun) || girder.doc->m_SpanCount != 49)
      state.SkipWithError("not calculated");
}
BENCHMARK(BM_Select49SpanGirder)->Arg(6000)->Arg(15000)->Unit(benchmark::kMillisecond);

// A run of 49 spans of `lengths` (mm) whose section is "SA", or "SB" where `second` has a '1',
// the two sections written by `sections` into the project; lapped, or with `mechanical` joints.
struct CTwoSectionRun : CDrawingProgram {
  CTwoSectionRun(const std::function<void(const std::string&)>& sections,
                 const std::vector<int>& lengths, const std::string& second, bool mechanical) {
    girdertest::WriteDrawingProject(fx.ProjectFolder());
    sections(fx.ProjectFolder());
    CGirderRegistration run = girdertest::MakeRegistration(kLongRun, "R49", 2, 1, 2, {"SA"});
    girdertest::RepeatFirstSpan(run, kLongRun, lengths);
    for (std::size_t s = 0; s < second.size(); ++s)
      if (second[s] == '1') run.Spans[s].GirderMark = "SB";
    SaveGirderRun(fx.ProjectFolder(), run);
    Start();
    app.m_MethodGeneral[1] = 0;   // "[JointStatus]": no pressure welds
    app.m_MethodGeneral[2] = 22;  // "[JointSize]"
    app.m_SpecialOptions.MainJointMode = mechanical ? 1 : 0;
    doc = std::make_unique<CBarSheetsDoc>(app);
  }
};

// The 49-span run of `girder` selected each time round, an error where it is not drawn.
void SelectDrawnRun(benchmark::State& state, CTwoSectionRun& girder) {
  for (auto _ : state)
    if (!girder.doc->SelectGirder(kLongRun) || !girder.doc->ShowsGirderBars())
      state.SkipWithError("not drawn");
}

// A lapped run of 49 spans of 7.7 to 12.65 m whose section changes span by span between
// 800 x 600 with 5+3-D38 and 350 x 1,200 haunched to 1,500 with 3+2-D16: with its
// lanes as the walk first stands them, past the frame on one page up to 1:800 and its band's
// figures crowded from 1:900 to 1:1000, so the choice tries every scale of the series on its 13
// pages before it tries them again with the lanes reused or closer (`ChooseGirderScale`).
struct CNoScaleHolds : CTwoSectionRun {
  CNoScaleHolds()
      : CTwoSectionRun(
            [](const std::string& project) {
              girdertest::WriteLayeredSection(project, 20, "SA", 800, 600, {5, 3}, 38, 13, 6);
              girdertest::WriteLayeredSection(project, 21, "SB", 350, 1200, {3, 2}, 16, 13, 2, 0,
                                              1500);
            },
            {11000, 12650, 12650, 11000, 7700,  9350,  11000, 11000, 11000, 7700,
             7700,  9350,  11000, 11000, 11000, 7700,  11000, 11000, 11000, 11000,
             9350,  11000, 7700,  12650, 11000, 11000, 12650, 9350,  11000, 12650,
             7700,  9350,  11000, 9350,  7700,  12650, 11000, 11000, 7700,  11000,
             7700,  7700,  11000, 7700,  9350,  11000, 11000, 9350,  11000},
            "0010110101010000101111101010000110000100111101101", false) {}
};

// Selecting that run: read, calculated, paged, every scale up to 1:1000 tried with its lanes as
// first stood, and drawn as the first of the further tries holds it; the lanes' pitch (mm) and
// whether they are reused are counted. Target: under two seconds.
void BM_SelectGirderNoScaleHolds(benchmark::State& state) {
  static CNoScaleHolds girder;
  SelectDrawnRun(state, girder);
  state.counters["pitch"] = girder.doc->m_LanePitchMm;
  state.counters["reused"] = girder.doc->m_LanesReused ? 1 : 0;
}
BENCHMARK(BM_SelectGirderNoScaleHolds)->Unit(benchmark::kMillisecond);

// A run of 49 spans of 0.6 to 0.7 m whose section changes span by span between 1,500 x 900 with
// 15+13+11-D29 and 600 x 2,000 with 5+3-D29, mechanical joints: its depth texts find no room
// between their axes, and its parts' and face figures crowd their rows, so its band is arranged
// with figures shifted, stood off and set smaller on most pages at each scale tried.
struct CShortSpanRun : CTwoSectionRun {
  CShortSpanRun()
      : CTwoSectionRun(
            [](const std::string& project) {
              girdertest::WriteLayeredSection(project, 20, "SA", 1500, 900, {15, 13, 11}, 29, 10,
                                              4);
              girdertest::WriteLayeredSection(project, 21, "SB", 600, 2000, {5, 3}, 29, 13, 6);
            },
            {600, 600, 600, 650, 650, 700, 650, 600, 700, 600, 600, 600, 600,
             650, 650, 700, 600, 600, 650, 650, 650, 600, 700, 650, 650, 650,
             650, 650, 700, 650, 700, 650, 700, 700, 650, 650, 650, 700, 650,
             600, 650, 700, 650, 700, 650, 600, 600, 650, 650},
            "1010100111100100100010111101001011001001001110001", true) {}
};

// Selecting that run: drawn at the first scale whose pages' bands hold their texts. Target:
// under a second.
void BM_SelectRunOfShortSpans(benchmark::State& state) {
  static CShortSpanRun girder;
  SelectDrawnRun(state, girder);
  state.counters["scale"] = girder.doc->m_ScaleDenominator;
}
BENCHMARK(BM_SelectRunOfShortSpans)->Unit(benchmark::kMillisecond);

}  // namespace
