#pragma once
// The save of a registration dialog's 登録: the row written under the wait cursor; a database
// failure printed to standard error as "<program>: <what> not written: <reason>" and, like a
// save that reports nothing written, told as `failedMessage` under "エラー". A text longer than
// its column (kTextColumnMaxBytes CP932 bytes: a mark, a group name) is refused, never cut:
// nothing is written and the user is told the field and the limit (TextTooLongMessage) under
// "入力エラー". Returns whether the row was written; on false the caller changes nothing.
#include <functional>
#include <string>

namespace rbui {

// "[Mark]: 255 文字（半角）以内で入力してください。"
std::string TextTooLongMessage(const std::string& field);

bool SaveRegistration(const std::string& program, const std::string& what,
                      const char* failedMessage, const std::function<bool()>& save);

}  // namespace rbui
