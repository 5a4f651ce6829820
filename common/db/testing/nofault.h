#pragma once
// The fault slot of a test's read that must read whole: every reader takes a fault, and one the
// read tells fails the test (checked when the full expression of the read ends).
#include <gtest/gtest.h>

#include <string>

namespace dbtest {

class CNoFault {
 public:
  CNoFault() = default;
  CNoFault(const CNoFault&) = delete;
  CNoFault& operator=(const CNoFault&) = delete;
  ~CNoFault() { EXPECT_EQ(m_fault, "") << "the read told a fault"; }
  operator std::string*() { return &m_fault; }

 private:
  std::string m_fault;
};

inline CNoFault NoFault() { return {}; }

}  // namespace dbtest
