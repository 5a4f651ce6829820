#include "common/platform/jobthread.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace rbplat {

namespace {
constexpr std::chrono::milliseconds kPollInterval{20};
// The thread, once idle, is woken when this many jobs wait (or by Wait): waking it for each job
// costs about as much processor time as a small job itself.
constexpr std::size_t kWakeAfter = 32;
}

CJobThread::CJobThread(bool threaded, std::size_t maxQueued)
    : m_maxQueued(maxQueued == 0 ? 1 : maxQueued) {
  if (threaded) m_thread = std::thread([this] { Run(); });
}

CJobThread::~CJobThread() {
  if (!m_thread.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
    m_queue.clear();
  }
  m_jobsReady.notify_one();
  m_thread.join();
}

void CJobThread::RaiseFailure(std::unique_lock<std::mutex>& lock) {
  std::exception_ptr failure = std::exchange(m_failure, nullptr);
  lock.unlock();
  std::rethrow_exception(failure);
}

void CJobThread::Post(std::function<void()> job, const std::function<void()>& whileWaiting) {
  if (!m_thread.joinable()) {
    job();
    return;
  }
  std::unique_lock<std::mutex> lock(m_mutex);
  while (!m_failure && m_queue.size() >= m_maxQueued) {
    if (m_jobsDone.wait_for(lock, kPollInterval) == std::cv_status::timeout && whileWaiting) {
      lock.unlock();
      whileWaiting();
      lock.lock();
    }
  }
  if (m_failure) RaiseFailure(lock);
  m_queue.push_back(std::move(job));
  const bool wake = m_queue.size() == std::min(kWakeAfter, m_maxQueued) && !m_running;
  lock.unlock();
  if (wake) m_jobsReady.notify_one();
}

void CJobThread::Wait(const std::function<void()>& whileWaiting) {
  if (!m_thread.joinable()) return;
  m_jobsReady.notify_one();  // the jobs fewer than kWakeAfter still wait
  std::unique_lock<std::mutex> lock(m_mutex);
  while (!m_failure && (m_running || !m_queue.empty())) {
    if (m_jobsDone.wait_for(lock, kPollInterval) == std::cv_status::timeout && whileWaiting) {
      lock.unlock();
      whileWaiting();
      lock.lock();
    }
  }
  if (m_failure) RaiseFailure(lock);
}

void CJobThread::Run() {
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    m_jobsReady.wait(lock, [this] { return m_stop || !m_queue.empty(); });
    if (m_stop) return;
    std::function<void()> job = std::move(m_queue.front());
    m_queue.pop_front();
    m_running = true;
    lock.unlock();
    std::exception_ptr failure;
    try {
      job();
    } catch (...) {
      failure = std::current_exception();
    }
    job = nullptr;
    lock.lock();
    m_running = false;
    if (failure) {
      m_failure = failure;
      m_queue.clear();
    }
    // The poster waits for room or for the end; waking it for every job would cost more than
    // the small jobs themselves, so it is woken when the queue is half empty or done.
    if (m_failure || m_queue.size() <= m_maxQueued / 2) m_jobsDone.notify_one();
  }
}

}  // namespace rbplat
