#pragma once
// Drives a window's step machine at the machine's speed. On each tick of a single-shot timer it
// runs steps until about 25 ms have passed or the machine is over, shows the progress once and
// re-arms the timer at 0 ms, so the window paints and answers its buttons and keys between
// slices but never sleeps between steps.
//
// While the pacer is held (a window asks whether to stop) no step runs and the timer stays off;
// Resume goes on at once. A machine that has nothing to do until something outside happens (a
// child program still running) answers Wait: the slice ends and the pacer looks again after a
// short poll instead of spinning.
//
// Steps may open message boxes (nested event loops): a Stop or Hold that comes in meanwhile ends
// the slice after that step, and a tick never runs inside another.
#include <QObject>
#include <QTimer>
#include <functional>

namespace rbui {

enum class EStepResult {
  Next,  // a step ran; more follow
  Wait,  // nothing to do now: look again after the poll interval
  Over,  // the machine has ended
};

class CStepPacer : public QObject {
  Q_OBJECT

 public:
  static constexpr int kSliceMs = 25;
  static constexpr int kWaitPollMs = 10;

  struct CMachine {
    std::function<EStepResult()> step;  // runs one step
    std::function<void()> show;         // after every slice and before `finished` (optional)
    std::function<void()> finished;     // once, after the step that answered Over (optional)
  };

  explicit CStepPacer(CMachine machine, QObject* parent = nullptr);
  ~CStepPacer() override;

  // Starts (or starts again) with the first tick after `firstDelayMs`.
  void Start(int firstDelayMs = 0);
  // No further step; `finished` is not called.
  void Stop();
  // No step runs until Resume; Resume re-arms at once when the pacer is still running.
  void Hold();
  void Resume();

  // Started and neither stopped nor over (held counts as running).
  bool IsRunning() const { return m_running; }
  bool IsHeld() const { return m_held; }
  bool IsArmed() const { return m_timer.isActive(); }
  // Slices and steps run so far (for tests and benchmarks).
  long Slices() const { return m_slices; }
  long Steps() const { return m_steps; }
  // The time budget of one slice; 0 runs one step per tick (tests).
  void SetSliceMs(int ms) { m_sliceMs = ms; }

 private:
  void OnTick();

  CMachine m_machine;
  QTimer m_timer;
  int m_sliceMs = kSliceMs;
  bool m_running = false;
  bool m_held = false;
  bool m_inSlice = false;
  unsigned m_generation = 0;  // raised by Start and Stop: a slice of an older start ends
  long m_slices = 0;
  long m_steps = 0;
};

}  // namespace rbui
