#include "common/ui/steppacer.h"

#include <QElapsedTimer>

namespace rbui {

CStepPacer::CStepPacer(CMachine machine, QObject* parent)
    : QObject(parent), m_machine(std::move(machine)) {
  m_timer.setSingleShot(true);
  connect(&m_timer, &QTimer::timeout, this, &CStepPacer::OnTick);
}

CStepPacer::~CStepPacer() { m_timer.stop(); }

void CStepPacer::Start(int firstDelayMs) {
  ++m_generation;
  m_running = true;
  m_held = false;
  m_timer.start(firstDelayMs);
}

void CStepPacer::Stop() {
  ++m_generation;
  m_running = false;
  m_held = false;
  m_timer.stop();
}

void CStepPacer::Hold() {
  m_held = true;
  m_timer.stop();
}

void CStepPacer::Resume() {
  m_held = false;
  if (m_running && !m_inSlice) m_timer.start(0);
}

void CStepPacer::OnTick() {
  if (!m_running || m_held || m_inSlice) return;
  const unsigned generation = m_generation;
  m_inSlice = true;
  ++m_slices;
  QElapsedTimer clock;
  clock.start();
  EStepResult result = EStepResult::Next;
  // The slice ends when its time is spent, the machine waits or ends, or a Stop, Hold or new
  // Start came in from a message box a step opened.
  do {
    result = m_machine.step();
    ++m_steps;
  } while (result == EStepResult::Next && generation == m_generation && !m_held &&
           clock.elapsed() < m_sliceMs);
  m_inSlice = false;
  if (generation != m_generation) {
    // Stopped, or started again meanwhile: a new start has armed its own tick.
    if (m_running && !m_held && !m_timer.isActive()) m_timer.start(0);
    return;
  }
  if (m_machine.show) m_machine.show();
  if (result == EStepResult::Over) {
    m_running = false;
    if (m_machine.finished) m_machine.finished();
    return;
  }
  if (m_held) return;  // Resume re-arms
  m_timer.start(result == EStepResult::Wait ? kWaitPollMs : 0);
}

}  // namespace rbui
