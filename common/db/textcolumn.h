#pragma once
// The width of a text column and the scope in which a longer text is refused instead of cut.
#include <cstddef>
#include <string>

#include "common/db/dbexception.h"

// The most CP932 bytes a text column keeps. Outside a CStrictTextScope a longer text is cut to
// the column's 255 characters as it is stored; inside one it is refused.
inline constexpr std::size_t kTextColumnMaxBytes = 255;

// Raised by a text store inside a CStrictTextScope when the text does not fit its column.
class CTextTooLongException : public CDBException {
 public:
  CTextTooLongException(std::string field, std::size_t bytes);
  std::string m_strField;  // the bracketed column name, "[Mark]"
  std::size_t m_nBytes;    // the text's CP932 bytes
};

// While one lives on the calling thread, every text stored through a recordset on that thread
// that is longer than kTextColumnMaxBytes CP932 bytes raises CTextTooLongException instead of
// being cut: a save of what the user typed (a registration's mark or group name) either keeps
// the text whole or stores nothing. Scopes nest.
class CStrictTextScope {
 public:
  CStrictTextScope();
  ~CStrictTextScope();
  CStrictTextScope(const CStrictTextScope&) = delete;
  CStrictTextScope& operator=(const CStrictTextScope&) = delete;
  static bool Active();
};
