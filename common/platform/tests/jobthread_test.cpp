#include "common/platform/jobthread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using rbplat::CJobThread;

// Both ways (inline and threaded) run every job once, in the order posted, also when the
// queue is full much of the time.
TEST(JobThread, RunsEveryJobInOrder) {
  for (const bool threaded : {false, true}) {
    SCOPED_TRACE(threaded);
    std::vector<int> done;
    const std::thread::id poster = std::this_thread::get_id();
    std::atomic<int> onPoster{0};
    {
      CJobThread jobs(threaded, 4);
      EXPECT_EQ(jobs.Threaded(), threaded);
      for (int i = 0; i < 500; ++i)
        jobs.Post([&, i] {
          if (std::this_thread::get_id() == poster) ++onPoster;
          done.push_back(i);
        });
      jobs.Wait();
      ASSERT_EQ(done.size(), 500u);
      for (int i = 0; i < 500; ++i) EXPECT_EQ(done[static_cast<size_t>(i)], i);
    }
    EXPECT_EQ(onPoster.load(), threaded ? 0 : 500);
  }
}

// The poster is called back while it waits for a slow job, both for room and for the end.
TEST(JobThread, CallsThePosterBackWhileItWaits) {
  CJobThread jobs(true, 1);
  std::atomic<bool> release{false};
  int calls = 0;
  auto whileWaiting = [&] {
    if (++calls == 3) release = true;
  };
  jobs.Post([&] {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  jobs.Post([] {}, whileWaiting);  // the queue holds one: waits while the first runs
  jobs.Wait(whileWaiting);
  EXPECT_GE(calls, 3);
}

// A job that raises drops the queued ones and the exception reaches the poster once; the
// destructor drops what is left without running it.
TEST(JobThread, AFailedJobStopsTheRunAndIsRaisedToThePoster) {
  std::atomic<int> ran{0};
  {
    CJobThread jobs(true, 64);
    std::atomic<bool> release{false};
    jobs.Post([&] {
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      throw std::runtime_error("disk full");
    });
    for (int i = 0; i < 10; ++i) jobs.Post([&] { ++ran; });
    release = true;
    EXPECT_THROW(jobs.Wait(), std::runtime_error);
    EXPECT_EQ(ran.load(), 0);
    jobs.Wait();  // raised once only
    jobs.Post([&] { ++ran; });
    jobs.Wait();
    EXPECT_EQ(ran.load(), 1);
  }
  // Destroyed while a job runs: the queued ones never run.
  std::atomic<bool> release{false};
  std::thread releaser;
  {
    CJobThread jobs(true, 64);
    jobs.Post([&] {
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    for (int i = 0; i < 10; ++i) jobs.Post([&] { ++ran; });
    releaser = std::thread([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      release = true;
    });
  }
  releaser.join();
  EXPECT_EQ(ran.load(), 1);
}

}  // namespace
