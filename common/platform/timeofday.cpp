/*
 * Reads the system clocks and turns them into numbers and texts, and filters keys that follow each
 * other too quickly. Local times start in LocalNow and pass through formatters that keep no state.
 * LocalTimeText puts a per-thread cache in front of that path, while CKeyGuard carries its own
 * stored time.
 */
#include "common/platform/timeofday.h"

#include <time.h>

#include "common/platform/text.h"

namespace rbtime {

int GetTimeOfDayMs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm utc{};
  gmtime_r(&now.tv_sec, &utc);
  return TimeOfDayMs(utc.tm_hour, utc.tm_min, utc.tm_sec,
                     static_cast<int>(now.tv_nsec / 1000000));
}

void StoreTimeOfDayMs(int* target) {
  if (target != nullptr) *target = GetTimeOfDayMs();
}

LocalDateTime LocalNow() {
  time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  LocalDateTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec;
  return t;
}

std::string TimeText(const LocalDateTime& t) {
  return rbtext::Format("%02d:%02d:%02d", t.hour, t.minute, t.second);
}

std::string LocalTimeText() {
  thread_local time_t made = -1;
  thread_local std::string text;
  const time_t now = time(nullptr);
  // The text is rebuilt only when the second changes; made starts at -1, so a thread's first call
  // builds it.
  if (now != made) {
    text = TimeText(LocalNow());
    made = now;
  }
  return text;
}

std::string DateText(const LocalDateTime& t) {
  return rbtext::Format("%04d/%02d/%02d", t.year, t.month, t.day);
}

int DateNumber(const LocalDateTime& t) { return t.year * 10000 + t.month * 100 + t.day; }

// Now() reads now_, so now_ must stay declared before last_.
CKeyGuard::CKeyGuard(NowFn now) : now_(std::move(now)), last_(Now()) {}

CKeyGuard::Clock::time_point CKeyGuard::Now() const { return now_ ? now_() : Clock::now(); }

bool CKeyGuard::Accept() {
  Clock::time_point now = Now();
  Clock::duration gap = now - last_;
  // A gap of exactly 150 ms is refused. Refusal leaves last_ alone, so a held key passes again
  // once more than 150 ms separate it from the accepted one.
  if (gap >= Clock::duration::zero() && gap <= kMinGap) return false;
  last_ = now;
  return true;
}

std::string EraDateText(int year, int month, int day) {
  // 30 April 2019 gives 2019 - 1988 = 31; 1 May 2019 gives 2019 - 2018 = 1.
  const bool reiwa = year > 2019 || (year == 2019 && month >= 5);
  const std::string era = reiwa ? rbtext::Format("令和 %2d年", year - 2018)
                                : rbtext::Format("平成 %2d年", year - 1988);
  return era + rbtext::Format("%2d月", month) + rbtext::Format("%2d日", day);
}

void CKeyGuard::Stamp() { last_ = Now(); }

}  // namespace rbtime
