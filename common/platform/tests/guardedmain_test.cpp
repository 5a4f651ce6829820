// The guard of every main: an escaping error becomes a message and a non-zero status.
#include "common/platform/guardedmain.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "common/platform/uiservices.h"

namespace {

// A body's own return value passes through silently, 7 staying 7. An escaping std::exception shows
// a fixed first line and then its what(), while CStartFailure shows its text alone with its own
// status.
TEST(GuardedMain, EscapingErrorsBecomeAMessageAndAStatus) {
  struct Case {
    const char* name;
    std::function<int()> body;
    int status;
    std::string message;  // empty: none
  };
  // The throwing lambdas need "-> int": with no return statement they would deduce void and not
  // convert to std::function<int()>.
  const Case cases[] = {
      {"normal end", [] { return 0; }, 0, ""},
      {"own status", [] { return 7; }, 7, ""},
      {"database error",
       []() -> int { throw std::runtime_error("file is not a database: /p/QVCONST.MDB"); },
       rbapp::kExitUnexpected, "処理を続けられないため終了します。\nfile is not a database: /p/QVCONST.MDB"},
      {"out of memory", []() -> int { throw std::bad_alloc(); }, rbapp::kExitUnexpected,
       "処理を続けられないため終了します。\nstd::bad_alloc"},
      {"unusable project at start",
       []() -> int { throw rbapp::CStartFailure("登録データを使用できません。\n/p/QVCONST.MDB"); },
       rbapp::kExitStartFailed, "登録データを使用できません。\n/p/QVCONST.MDB"},
      {"anything else", []() -> int { throw 42; }, rbapp::kExitUnexpected,
       "処理を続けられないため終了します。\nunknown error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new recorder for each case keeps the message count below to that case alone; declared
    // before `scoped`, it also outlives it.
    rbui::CRecordingUi ui;
    rbui::CScopedUi scoped(ui);
    EXPECT_EQ(rbapp::GuardedMain("BeamLayout", c.body), c.status);
    if (c.message.empty()) {
      EXPECT_TRUE(ui.messages.empty());
    } else {
      // ASSERT rather than EXPECT, since messages[0] must not be read from an empty list.
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(ui.messages[0].text, c.message);
      EXPECT_EQ(ui.messages[0].caption, "BeamLayout");
    }
  }
}

}  // namespace
