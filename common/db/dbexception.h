#pragma once
// The one exception type of the database layer: carries the engine's own message text.
#include <stdexcept>
#include <string>

class CDBException : public std::runtime_error {
 public:
  explicit CDBException(const std::string& message, int code = 0, std::string file = {})
      : std::runtime_error(message), m_nRetCode(code), m_strFile(std::move(file)) {}
  int m_nRetCode;  // SQLite result code, 0 when the failure did not come from the engine
  // The database file the failure met, where it is known: what the file system says of it (a
  // read-only folder, a deleted file) tells the user why a write failed.
  std::string m_strFile;
};

// A database error as the user is told it: the engine's message without the statement it ran
// (standard error keeps the whole text). The statement is the bracket that closes the text,
// "<message> [<statement>]", found by matching brackets from the end: the statement's own
// "[Column]" names and a message naming "[ProcData]" both keep their brackets.
inline std::string DbErrorReason(const std::string& what) {
  if (what.empty() || what.back() != ']') return what;
  int depth = 0;
  for (std::size_t i = what.size(); i-- > 0;) {
    if (what[i] == ']') ++depth;
    if (what[i] == '[' && --depth == 0)
      return i > 0 && what[i - 1] == ' ' ? what.substr(0, i - 1) : what;
  }
  return what;
}
