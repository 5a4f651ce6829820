#pragma once
// The save of a registration dialog's 登録: the row written under the wait cursor; a database
// failure printed to standard error as "<program>: <what> not written: <reason>" and, like a
// save that reports nothing written, told as `failedMessage` under "エラー". Returns whether the
// row was written; on false the caller changes nothing.
#include <functional>
#include <string>

namespace rbui {

bool SaveRegistration(const std::string& program, const std::string& what,
                      const char* failedMessage, const std::function<bool()>& save);

}  // namespace rbui
