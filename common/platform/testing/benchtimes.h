#pragma once
// Timing helpers of the benchmarks that set one piece of work against another on the same data
// (a batch against its engine, a run against its SQLite floor, a program against a process
// doing nothing): wall and processor time of a call, and the counters that compare two.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <string>

namespace rbbench {

// Wall and processor time of one call. The processor time is the whole process's (a batch's
// write thread counts), so a loaded machine that delays the process changes the wall time only.
struct CTimes {
  double Wall = 0;
  double Cpu = 0;
  CTimes& operator+=(const CTimes& t) {
    Wall += t.Wall;
    Cpu += t.Cpu;
    return *this;
  }
};

inline double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

template <class F>
CTimes Timed(F&& f) {
  const auto wall = std::chrono::steady_clock::now();
  const double cpu = CpuSeconds();
  f();
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count(),
          CpuSeconds() - cpu};
}

// Counters `name` (wall seconds of `b` against `a`, per iteration) and `cpu_name` (the same in
// processor time), with the seconds of each under `s_a`/`s_b` and `cpu_s_a`/`cpu_s_b`.
inline void RatioCounters(benchmark::State& state, const char* name, const char* a,
                          const CTimes& ta, const char* b, const CTimes& tb) {
  const double iterations = static_cast<double>(state.iterations());
  const std::string sa = std::string("s_") + a, sb = std::string("s_") + b;
  state.counters[sa] = ta.Wall / iterations;
  state.counters[sb] = tb.Wall / iterations;
  state.counters["cpu_" + sa] = ta.Cpu / iterations;
  state.counters["cpu_" + sb] = tb.Cpu / iterations;
  state.counters[name] = tb.Wall / ta.Wall;
  state.counters[std::string("cpu_") + name] = tb.Cpu / ta.Cpu;
}

}  // namespace rbbench
