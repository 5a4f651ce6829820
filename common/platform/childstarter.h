#pragma once
// Starting a program of the suite from a menu or a dialog, and the one child each of them watches.
//
// A menu or dialog keeps one child slot: while the program it started last still runs, it ignores
// its commands (the running check). Starting checks that the executable exists in the program
// folder, then starts it as an independent process with the program folder as its working
// folder. Messages, beeps and the wait cursor go through rbui::Ui(), so all of this runs and is
// tested without windows.
#include <functional>
#include <optional>
#include <string>

#include "common/platform/process.h"

namespace rblaunch {

inline constexpr char kMsgNotFound[] = "プログラム [%s] が見つかりません。";
inline constexpr char kMsgStartFailed[] = "モジュール [%s] の起動に失敗しました。";

class CChildSlot {
 public:
  // The running check: true while the child started last still runs (the command is then
  // ignored). Once it has ended the slot becomes idle and false is returned.
  bool IsBusy();
  bool Started() const { return m_bChildStarted; }
  const std::string& Module() const { return m_strModule; }

  // Records a start attempt of `fileName` and its outcome.
  void SetModule(const std::string& fileName) { m_strModule = fileName; }
  void SetChild(rbproc::ChildHandle child);
  // The exit status of the child that ended since the last call (its exit code, 128 + signal,
  // -1 when unknown), once; nothing while none has ended since.
  std::optional<int> TakeEndedStatus();

 private:
  std::optional<int> m_endedStatus;
  rbproc::ChildHandle m_child;
  std::string m_strModule;
  bool m_bChildStarted = false;
};

// How a button starts its program; the menus name one of these per button.
enum class EStartVariant {
  A,  // wait cursor during the start
  B,  // the basic form: beep, check, start
  C,  // a second beep once the start was tried
  D,  // no beep first; one beep after a successful start
  F,  // ask "加工帳入力を開始しますか？" instead of the beep; only Yes starts
  G,  // nothing at all when the executable is missing; wait cursor
  H,  // the caller's field check first; wait cursor
};

struct CStartRequest {
  std::string programFolder;
  std::string program;                // "TallyRun"; the file is "TallyRun.EXE"
  std::optional<std::string> tail;    // one command-line argument, passed whole
  EStartVariant variant = EStartVariant::B;
  std::function<bool()> validate;     // variant H: false stops the start
};

enum class EStartOutcome {
  Busy,       // the slot's child still runs: ignored, nothing shown
  Declined,   // the question was answered No, or the field check failed
  Missing,    // no executable (reported, except in variant G)
  Failed,     // the process could not be created (reported)
  Started,
};

// Starts the program on the slot. Does the running check itself.
EStartOutcome StartChildProgram(CChildSlot& slot, const CStartRequest& request);

// True when "<folder>/<program>.EXE" exists (letter case as written).
bool ProgramExists(const std::string& programFolder, const std::string& program);

}  // namespace rblaunch
