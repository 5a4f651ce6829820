#pragma once
// Runs jobs one after the other, in the order they were posted, on a thread of their own, so
// that the poster can go on with the next piece of work meanwhile (a batch saves one member while
// it calculates the next). Without a thread (`threaded` false) every job runs at once, inside
// Post, which keeps one code path for both ways.
//
// The poster never waits idly: while the queue is full or while it waits for the end, it calls
// its `whileWaiting` about every 20 ms (a window shows what the jobs report from there).
// A job that raises ends the run of jobs: the queued ones are dropped and the exception is raised
// again from the next Post or Wait.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace rbplat {

class CJobThread {
 public:
  explicit CJobThread(bool threaded, std::size_t maxQueued = 64);
  // Drops the jobs not started yet, waits for the one running and ends the thread.
  ~CJobThread();
  CJobThread(const CJobThread&) = delete;
  CJobThread& operator=(const CJobThread&) = delete;

  bool Threaded() const { return m_thread.joinable(); }
  // Queues `job` after the jobs posted before it (runs it at once without a thread). An idle
  // thread is started again once a few jobs wait, or by Wait.
  void Post(std::function<void()> job, const std::function<void()>& whileWaiting = {});
  // Returns once every posted job has run.
  void Wait(const std::function<void()>& whileWaiting = {});

 private:
  void Run();
  void RaiseFailure(std::unique_lock<std::mutex>& lock);

  std::mutex m_mutex;
  std::condition_variable m_jobsReady;  // the thread: a job was posted, or the end
  std::condition_variable m_jobsDone;   // the poster: room in the queue, or all done
  std::deque<std::function<void()>> m_queue;
  std::size_t m_maxQueued;
  bool m_running = false;  // a job is running on the thread
  bool m_stop = false;
  std::exception_ptr m_failure;
  std::thread m_thread;
};

}  // namespace rbplat
