#pragma once
// The few things program logic asks of the user interface: message boxes, beeps, the wait cursor
// and the progress popup. Logic calls them through Ui(), never the GUI toolkit directly, so
// engines and batch runs work without windows and tests can script the answers and check what
// was shown.
#include <deque>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace rbui {

// Fixed captions and the most frequent error text of the suite's message boxes.
inline constexpr char kCaptionConfirm[] = "確認";              // questions (Yes/No) and notices
inline constexpr char kCaptionError[] = "エラー";              // errors
inline constexpr char kCaptionInputError[] = "入力エラー";     // rejected input
inline constexpr char kCaptionSystemError[] = "システムエラー";  // a program's executable is missing
inline constexpr char kCaptionStartError[] = "システムエラー";  // a program could not be started
inline constexpr char kMsgSelectionIncomplete[] = "選択が不十分です！";

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Icon { Information, Warning, Error, Question };
enum class Answer { Ok, Cancel, Yes, No };

// The progress popup of a long job: a title line and a message line that the worker rewrites
// after every step. The work itself cannot be interrupted from it; only while the worker waits
// for something outside (another program holding the project) it may offer its "中断" button.
class IProgress {
 public:
  virtual ~IProgress() = default;  // closes the popup if still open
  virtual void SetTitle(const std::string& title) = 0;      // the job, e.g. "梁構造計算"
  virtual void SetCaption(const std::string& caption) = 0;  // window caption, e.g. " 計 算 中"
  // The current step; shown (repainted) at once, without waiting for the event loop.
  virtual void SetMessage(const std::string& message) = 0;
  virtual void Close() = 0;  // further calls do nothing
  // Offers (or withdraws) the "中断" button; a popup without one ignores this.
  virtual void EnableCancel(bool on) { (void)on; }
  // True once "中断" was pressed while offered. A worker that waits calls it between its tries,
  // and the popup lets pending input through then.
  virtual bool CancelRequested() { return false; }
  // True for a popup that shows nothing (a batch run without windows): callers need not make
  // the texts of its steps.
  virtual bool Silent() const { return false; }
};

class IUiServices {
 public:
  virtual ~IUiServices() = default;
  // A modal message box; returns the button the user chose.
  virtual Answer MessageBox(const std::string& text, const std::string& caption,
                            Buttons buttons = Buttons::Ok, Icon icon = Icon::Information) = 0;
  virtual void Beep() = 0;          // the short beep of an accepted key or button
  virtual void WarningSound() = 0;  // the warning sound (a member fails in a batch)
  // Nested: the wait cursor shows until every Begin has had its End.
  virtual void BeginWaitCursor() = 0;
  virtual void EndWaitCursor() = 0;
  // A new progress popup, shown at once; null when it cannot be made (the worker then carries
  // on without one).
  virtual std::unique_ptr<IProgress> CreateProgress() = 0;
};

// The services in use. Until SetUi is called (and after SetUi(nullptr)) a CBatchUi writing to
// standard error answers.
IUiServices& Ui();
// Installs `ui` (not owned; it must outlive its use). Returns the previous one.
IUiServices* SetUi(IUiServices* ui);

// Installs a UI for the life of the object and restores the previous one afterwards (tests).
class CScopedUi {
 public:
  explicit CScopedUi(IUiServices& ui) : previous_(SetUi(&ui)) {}
  ~CScopedUi() { SetUi(previous_); }
  CScopedUi(const CScopedUi&) = delete;
  CScopedUi& operator=(const CScopedUi&) = delete;

 private:
  IUiServices* previous_;
};

// Shows the wait cursor for the life of the object.
class CWaitCursor {
 public:
  CWaitCursor() { Ui().BeginWaitCursor(); }
  ~CWaitCursor() { Ui().EndWaitCursor(); }
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
};

// For tests: records every call and answers message boxes from a script.
class CRecordingUi : public IUiServices {
 public:
  struct Message {
    std::string text;
    std::string caption;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::Information;
    Answer answer = Answer::Ok;  // what was answered
  };
  // What happened to one progress popup, in order: its title, caption and message texts.
  struct Progress {
    std::vector<std::string> titles;
    std::vector<std::string> captions;
    std::vector<std::string> messages;
    bool closed = false;
  };

  // The next message box answers `answer`. With no scripted answer left a box answers Yes to
  // Yes/No and Yes/No/Cancel, Ok to Ok and Ok/Cancel.
  void QueueAnswer(Answer answer) { answers_.push_back(answer); }

  Answer MessageBox(const std::string& text, const std::string& caption, Buttons buttons,
                    Icon icon) override;
  void Beep() override;
  void WarningSound() override;
  void BeginWaitCursor() override;
  void EndWaitCursor() override;
  // The popup writes into progresses[i]; the recorder must outlive it.
  std::unique_ptr<IProgress> CreateProgress() override;

  std::vector<Message> messages;
  std::vector<Progress> progresses;
  int beeps = 0;
  int warnings = 0;
  int waitDepth = 0;       // Begin minus End; 0 when balanced
  int waitBegins = 0;
  // Every call in order as short texts ("beep", "warning", "wait+", "wait-",
  // "message:<caption>:<text>", "progress:new", "progress:title:<t>", "progress:caption:<t>",
  // "progress:message:<t>", "progress:cancel:on|off", "progress:close"), to check the order of
  // beeps, boxes and steps.
  std::vector<std::string> events;
  // Answers a popup's CancelRequested while its "中断" is offered (none: never pressed).
  std::function<bool()> cancelProgress;

 private:
  std::deque<Answer> answers_;
};

// For runs without windows (batch calculation started with an argument, tools): message boxes go
// to a stream (standard error by default) as "[caption] text". Nothing destructive happens
// unattended: questions are answered No (Yes/No) or Cancel (Yes/No/Cancel, Ok/Cancel); a plain
// notice is answered Ok. Sounds, the wait cursor and the progress popup do nothing.
class CBatchUi : public IUiServices {
 public:
  CBatchUi();
  explicit CBatchUi(std::ostream& out) : out_(&out) {}

  Answer MessageBox(const std::string& text, const std::string& caption, Buttons buttons,
                    Icon icon) override;
  void Beep() override {}
  void WarningSound() override {}
  void BeginWaitCursor() override {}
  void EndWaitCursor() override {}
  std::unique_ptr<IProgress> CreateProgress() override;

 private:
  std::ostream* out_;
};

// A question under "確認" with Yes and No; true when answered Yes.
inline bool AskYesNo(const std::string& question) {
  return Ui().MessageBox(question, kCaptionConfirm, Buttons::YesNo, Icon::Question) ==
         Answer::Yes;
}

// An error under "エラー", with the detail (when there is one) on a line of its own.
inline void ReportError(const char* message, const std::string& detail) {
  Ui().MessageBox(detail.empty() ? std::string(message) : message + ("\n" + detail),
                  kCaptionError, Buttons::Ok, Icon::Error);
}

}  // namespace rbui
