/*
 * Routes user interface requests to whichever service is installed, and supplies two that need no
 * windows. Ui() looks up the shared pointer g_ui on every call, so SetUi takes effect for the next
 * request. The recorder appends to its public lists and hands out popups that write back into it
 * by index. The batch service prints box texts, answers by button set and hands out a popup that
 * discards its texts.
 */
#include "common/platform/uiservices.h"

#include <iostream>

namespace rbui {
namespace {

IUiServices* g_ui = nullptr;  // programs are single-threaded; set once at start-up

Answer DefaultYes(Buttons buttons) {
  return (buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel) ? Answer::Yes : Answer::Ok;
}

// Records into entry `index` of the recorder's progress list (an index, not a pointer, because
// the list may grow while the popup lives).
class CRecordingProgress : public IProgress {
 public:
  CRecordingProgress(CRecordingUi& ui, std::size_t index) : ui_(ui), index_(index) {}
  // A popup dropped without Close is still recorded as closed; after an explicit Close this does
  // nothing, so the log holds a single "progress:close" for it.
  ~CRecordingProgress() override { Close(); }
  void SetTitle(const std::string& title) override {
    if (closed_) return;
    ui_.progresses[index_].titles.push_back(title);
    ui_.events.push_back("progress:title:" + title);
  }
  void SetCaption(const std::string& caption) override {
    if (closed_) return;
    ui_.progresses[index_].captions.push_back(caption);
    ui_.events.push_back("progress:caption:" + caption);
  }
  void SetMessage(const std::string& message) override {
    if (closed_) return;
    ui_.progresses[index_].messages.push_back(message);
    ui_.events.push_back("progress:message:" + message);
  }
  void Close() override {
    if (closed_) return;
    closed_ = true;
    ui_.progresses[index_].closed = true;
    ui_.events.push_back("progress:close");
  }
  void EnableCancel(bool on) override {
    if (closed_) return;
    cancelOffered_ = on;
    ui_.events.push_back(on ? "progress:cancel:on" : "progress:cancel:off");
  }
  bool CancelRequested() override {
    // The test of cancelProgress itself comes before the call because calling an empty
    // std::function throws. The script is not asked at all while the button is withdrawn or the
    // popup is closed.
    return !closed_ && cancelOffered_ && ui_.cancelProgress && ui_.cancelProgress();
  }

 private:
  CRecordingUi& ui_;
  std::size_t index_;
  bool closed_ = false;
  bool cancelOffered_ = false;
};

class CSilentProgress : public IProgress {
 public:
  void SetTitle(const std::string&) override {}
  void SetCaption(const std::string&) override {}
  void SetMessage(const std::string&) override {}
  void Close() override {}
  bool Silent() const override { return true; }
};

}  // namespace

IUiServices& Ui() {
  if (g_ui != nullptr) return *g_ui;
  // A local static is built on first use, so the fallback is ready even for a call made during
  // static initialisation.
  static CBatchUi fallback;
  return fallback;
}

// Returning the previous pointer lets installations nest: CScopedUi puts it back on destruction,
// and a null put back this way brings the batch fallback into use again.
IUiServices* SetUi(IUiServices* ui) {
  IUiServices* previous = g_ui;
  g_ui = ui;
  return previous;
}

Answer CRecordingUi::MessageBox(const std::string& text, const std::string& caption,
                                Buttons buttons, Icon icon) {
  Answer answer = DefaultYes(buttons);
  // Scripted answers are used oldest first, one per box, and are given as queued whatever buttons
  // the box has.
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
  }
  messages.push_back(Message{text, caption, buttons, icon, answer});
  events.push_back("message:" + caption + ":" + text);
  return answer;
}

void CRecordingUi::Beep() {
  ++beeps;
  events.push_back("beep");
}

void CRecordingUi::WarningSound() {
  ++warnings;
  events.push_back("warning");
}

void CRecordingUi::BeginWaitCursor() {
  ++waitDepth;
  ++waitBegins;
  events.push_back("wait+");
}

void CRecordingUi::EndWaitCursor() {
  // An End without its Begin takes the depth below 0, so a final check for 0 catches a missing
  // call on either side.
  --waitDepth;
  events.push_back("wait-");
}

std::unique_ptr<IProgress> CRecordingUi::CreateProgress() {
  // The entry has to exist before the popup is made, since the popup gets size() - 1 as its index:
  // the first one writes to entry 0.
  progresses.emplace_back();
  events.push_back("progress:new");
  return std::make_unique<CRecordingProgress>(*this, progresses.size() - 1);
}

CBatchUi::CBatchUi() : out_(&std::cerr) {}

Answer CBatchUi::MessageBox(const std::string& text, const std::string& caption, Buttons buttons,
                            Icon icon) {
  *out_ << "[" << caption << "] " << text << std::endl;
  switch (buttons) {
    case Buttons::Ok:
      return Answer::Ok;
    case Buttons::YesNo:
      return Answer::No;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel:
      return Answer::Cancel;
  }
  // Reached only for a value outside the enumerators, and answered like the other undecided cases.
  return Answer::Cancel;
}

std::unique_ptr<IProgress> CBatchUi::CreateProgress() { return std::make_unique<CSilentProgress>(); }

}  // namespace rbui
