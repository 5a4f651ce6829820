// A run stored with a count the registration dialog refuses (Multiple -3) would be calculated
// into negative pieces and weights, a span of 2,000,000,000 mm would overflow the line
// arithmetic, one of 1,000,000 mm would give bars of 750 m and one of 0 no line. The batch logs
// such a run as failed, with the field (by the registration dialog's label), its value and the
// range in the words of every program's checks, and goes on.
#include "members/beam/girderruncheck.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(GirderRunCheck, CountsAndLengthsOutsideWhatTheDialogAcceptsAreRefused) {
  struct Case {
    const char* name;
    std::function<void(CGirderRegistration&)> edit;
    const char* why;  // empty: accepted
  };
  const Case cases[] = {
      {"as registered", [](CGirderRegistration&) {}, ""},
      {"largest counts", [](CGirderRegistration& r) {
         r.Head.Floor = 50;
         r.Head.Multiple = 999;
         r.Head.Continuous = kMaxGirderSpans;
         for (CGirderSpanRecord& span : r.Spans) span.SpanLength = 100000;
       }, ""},
      {"Multiple -3", [](CGirderRegistration& r) { r.Head.Multiple = -3; },
       "倍数 -3: 1～999 の範囲で入力してください"},
      {"Multiple 0", [](CGirderRegistration& r) { r.Head.Multiple = 0; },
       "倍数 0: 1～999 の範囲で入力してください"},
      {"Multiple 2,000,000,000",
       [](CGirderRegistration& r) { r.Head.Multiple = 2000000000; },
       "倍数 2000000000: 1～999 の範囲で入力してください"},
      {"Floor 0", [](CGirderRegistration& r) { r.Head.Floor = 0; },
       "登録階層 0: 1～50 の範囲で入力してください"},
      {"51 spans", [](CGirderRegistration& r) { r.Head.Continuous = 51; },
       "連 51: 0～50 の範囲で入力してください"},
      {"no span", [](CGirderRegistration& r) { r.Head.Continuous = 0; }, ""},
      // A span is a member length of the shared range, 1..100,000 mm.
      {"span of 2,000,000,000 mm",
       [](CGirderRegistration& r) { r.Spans[1].SpanLength = 2000000000; },
       "スパン 2: スパン長 2000000000: 高さ・長さは 1～100,000 mm の範囲で入力してください"},
      {"span of 100,001 mm", [](CGirderRegistration& r) { r.Spans[0].SpanLength = 100001; },
       "スパン 1: スパン長 100001: 高さ・長さは 1～100,000 mm の範囲で入力してください"},
      {"spans of 1 and 100,000 mm",
       [](CGirderRegistration& r) {
         r.Spans[0].SpanLength = 1;
         r.Spans[1].SpanLength = 100000;
       },
       ""},
      {"span of 0", [](CGirderRegistration& r) { r.Spans[1].SpanLength = 0; },
       "スパン 2: スパン長 0: 高さ・長さは 1～100,000 mm の範囲で入力してください"},
      {"span of -6,000 mm", [](CGirderRegistration& r) { r.Spans[0].SpanLength = -6000; },
       "スパン 1: スパン長 -6000: 高さ・長さは 1～100,000 mm の範囲で入力してください"},
      {"a span beyond those in use is not read",
       [](CGirderRegistration& r) { r.Spans[5].SpanLength = 2000000000; }, ""},
      {"girder level -100,001",
       [](CGirderRegistration& r) { r.Spans[1].GirderLevel = -100001; },
       "スパン 2: レベル -100001: 位置は -100,000～100,000 mm の範囲で入力してください"},
      {"column end size -1", [](CGirderRegistration& r) { r.ColumnEnds[2].ChainSize = -1; },
       "柱端 3: 柱寸法 -1: 寸法は 0～100,000 mm の範囲で入力してください"},
      {"column end part 200,000",
       [](CGirderRegistration& r) { r.ColumnEnds[0].CposR = 200000; },
       "柱端 1: 柱 右 200000: 位置は -100,000～100,000 mm の範囲で入力してください"},
      {"extra thickness length",
       [](CGirderRegistration& r) { r.Spans[0].Addition[1].Length[3][1] = 100001; },
       "スパン 1: 下部増打 両端 範囲(2) 100001: 位置は -100,000～100,000 mm の範囲で入力してください"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CGirderRegistration run;
    ClearGirderRegistration(run);
    run.Head.Floor = 2;
    run.Head.Multiple = 2;
    run.Head.Continuous = 2;
    for (int s = 0; s < 2; ++s) run.Spans[static_cast<size_t>(s)].SpanLength = 6000;
    c.edit(run);
    EXPECT_EQ(CheckGirderRun(run), c.why);
  }
}

}  // namespace
