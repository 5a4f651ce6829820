#pragma once
// Test support: what a recording painter was asked to draw, one text per call.
#include <algorithm>
#include <string>
#include <vector>

namespace drawtest {

using Calls = std::vector<std::string>;

// How many calls hold `part`.
inline int Count(const Calls& calls, const std::string& part) {
  return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const std::string& c) {
    return c.find(part) != std::string::npos;
  }));
}

// The quoted text of every text call.
inline std::vector<std::string> Texts(const Calls& calls) {
  std::vector<std::string> out;
  for (const std::string& c : calls)
    if (c.rfind("text ", 0) == 0)
      out.push_back(c.substr(c.find('\'') + 1, c.size() - c.find('\'') - 2));
  return out;
}

}  // namespace drawtest
