#pragma once
// The last line of defence of every program's main: anything a program's start-up or batch
// lets escape (a database that cannot be read, a failed allocation) becomes a message and a
// non-zero exit status instead of an abort with no word.
#include <functional>
#include <stdexcept>
#include <string>

namespace rbapp {

// A batch that ended but could not save some of its work (runs whose lines or log rows were
// not written); it says how many on standard error.
inline constexpr int kExitNotSaved = 2;
// The exit status of a program ended by an error that reached its main.
inline constexpr int kExitUnexpected = 3;
// The exit status of a program whose start-up found its project or control database unusable.
inline constexpr int kExitStartFailed = 1;

// A start-up that cannot go on for a reason the user can act on (a project or control database
// that cannot be opened or read). Its text is the whole message, shown as it stands.
class CStartFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Runs `body` and returns its result. An exception that escapes it is reported through the
// installed user-interface services (a message box in a window program, standard error in a
// batch) with the program's name as caption and its reason, and kExitUnexpected is returned;
// a CStartFailure is shown with its own text only and gives kExitStartFailed.
int GuardedMain(const std::string& program, const std::function<int()>& body);

// The name GuardedMain was given while its body runs (empty outside it): the caption of
// messages that shared start-up code shows on the program's behalf.
const std::string& RunningProgram();

// The text of that report: the first line says the program cannot go on, the second gives
// the reason.
std::string UnexpectedErrorText(const std::string& reason);

}  // namespace rbapp
