#pragma once
// The check a girder run passes before the batch calculates it. The registration dialog accepts
// floors 1..50, multiples 1..999 and up to 50 spans; a run stored otherwise (an older program,
// an edited database) would give negative or overflowing piece counts and weights, so the batch
// logs it as failed instead. A run without spans passes: it gives no line and is reported so.
// Every span in use is a member length of the shared range (1..100,000 mm, `EPlausible::Length`):
// a span of 0 or less lays no bar, and one of a kilometre lays bars no one could make. Positions,
// levels and the extra thicknesses are held to the range of positions (+-100,000 mm) and the
// supports' sizes to 0..100,000 mm, so that the sums over a run of up to 50 such spans (5 km at
// most) stay far inside 32 bits.
#include <string>

#include "common/db/girderregistration.h"

// Empty when the run may be calculated; otherwise why not, as the batch logs it and the
// dialog's 計算 tells it, naming the field by the dialog's label ("倍数 -3: 1～999 の範囲で入力
// してください", "スパン 2: スパン長 0: ...", "スパン 1: 上部増打 端部 ﾚﾍﾞﾙ 100001: ...").
std::string CheckGirderRun(const CGirderRegistration& run);
