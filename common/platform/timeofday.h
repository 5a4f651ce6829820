#pragma once
// Clock helpers: the time of day in milliseconds, local time and date texts for log rows and page
// headers, and the key guard that drops a repeated key within 150 ms.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace rbtime {

// (hours * 3600 + minutes * 60 + seconds) * 1000 + milliseconds. 12:34:56.789 -> 45296789.
// Range 0 .. 86,399,999 for a valid time.
constexpr int TimeOfDayMs(int hours, int minutes, int seconds, int milliseconds) {
  return (hours * 3600 + minutes * 60 + seconds) * 1000 + milliseconds;
}

// Milliseconds since midnight of the current system time in UTC. Restarts at 0 at midnight, so it
// is not fit for measuring intervals; CKeyGuard uses a monotonic clock instead.
int GetTimeOfDayMs();

// Stores GetTimeOfDayMs() through the pointer; nothing for a null pointer.
void StoreTimeOfDayMs(int* target);

// A broken-down local time (month 1..12, day 1..31, hour 0..23).
struct LocalDateTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

LocalDateTime LocalNow();

// "%02d:%02d:%02d" (hour, minute, second), the time column of the operation log.
std::string TimeText(const LocalDateTime& t);
// "%04d/%02d/%02d" (year, month, day), the date of page headers and file lists.
std::string DateText(const LocalDateTime& t);
// year * 10000 + month * 100 + day, e.g. 20240315.
int DateNumber(const LocalDateTime& t);
// "<era> %2d年%2d月%2d日" of a date, as printed page headers show it: 平成 before 1 May 2019,
// 令和 from then on ("平成 31年 4月30日", "令和  1年 5月 1日").
std::string EraDateText(int year, int month, int day);

// The same for the current local time.
// Made once per second and thread: a batch stamps every log row with it.
std::string LocalTimeText();
inline std::string LocalDateText() { return DateText(LocalNow()); }
inline int LocalDateNumber() { return DateNumber(LocalNow()); }

// Drops a key (Enter or a function key) that comes within 150 ms of the last accepted one, so a
// repeating or double-pressed key acts once.
//
// It measures on a monotonic clock: the time of day jumps back to 0 at midnight, and a guard on
// it would refuse every key for a whole day after a key accepted just before midnight. A clock
// that nevertheless steps back (only an injected test clock can) is taken as "long ago" and the
// key is accepted.
class CKeyGuard {
 public:
  using Clock = std::chrono::steady_clock;
  using NowFn = std::function<Clock::time_point()>;

  // The minimum gap: a key is accepted only when more than this has passed.
  static constexpr std::chrono::milliseconds kMinGap{150};

  // Stamps the current time as the last accepted key, as dialogs do when they are constructed.
  // `now` replaces the steady clock (for tests); empty means the real clock.
  explicit CKeyGuard(NowFn now = {});

  // True when more than 150 ms have passed since the last accepted key (or the clock stepped
  // back); the key is then accepted and its time stored. False leaves the stored time as it is.
  bool Accept();

  // Stores the current time as the last accepted key without testing it (dialogs that take the
  // stamp when they are initialised rather than constructed).
  void Stamp();

 private:
  Clock::time_point Now() const;

  NowFn now_;
  Clock::time_point last_;
};

}  // namespace rbtime
