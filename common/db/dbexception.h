#pragma once
// The one exception type of the database layer: carries the engine's own message text.
#include <stdexcept>
#include <string>

class CDBException : public std::runtime_error {
 public:
  explicit CDBException(const std::string& message, int code = 0)
      : std::runtime_error(message), m_nRetCode(code) {}
  int m_nRetCode;  // SQLite result code, 0 when the failure did not come from the engine
};
