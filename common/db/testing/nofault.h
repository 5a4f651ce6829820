#pragma once
// The fault slot of a test's read: every reader takes a fault. NoFault() is the slot of a read
// that must read whole, and a fault it tells fails the test; ToldFault() that of a read that
// must fail, and its silence fails the test (each checked, naming the call, when the full
// expression of the read ends).
#include <gtest/gtest.h>

#include <string>

namespace dbtest {

class CFaultSlot {
 public:
  CFaultSlot(bool told, const char* file, int line) : m_told(told), m_file(file), m_line(line) {}
  CFaultSlot(const CFaultSlot&) = delete;
  CFaultSlot& operator=(const CFaultSlot&) = delete;
  ~CFaultSlot() {
    if (m_told && m_fault.empty()) ADD_FAILURE_AT(m_file, m_line) << "the read told no fault";
    if (!m_told && !m_fault.empty())
      ADD_FAILURE_AT(m_file, m_line) << "the read told a fault: " << m_fault;
  }
  operator std::string*() { return &m_fault; }

 private:
  bool m_told;
  const char* m_file;
  int m_line;
  std::string m_fault;
};

inline CFaultSlot NoFault(const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
  return {false, file, line};
}
inline CFaultSlot ToldFault(const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
  return {true, file, line};
}

}  // namespace dbtest
