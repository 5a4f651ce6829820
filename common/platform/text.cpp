#include "common/platform/text.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace rbtext {
namespace {

// One pair of iconv descriptors per thread: opening a descriptor costs far more than a short
// conversion, and a descriptor carries conversion state, so it must not be shared by threads.
struct Converters {
  iconv_t toCp932 = iconv_open("CP932", "UTF-8");
  iconv_t toUtf8 = iconv_open("UTF-8", "CP932");
  Converters() = default;
  Converters(const Converters&) = delete;
  Converters& operator=(const Converters&) = delete;
  ~Converters() {
    if (toCp932 != Invalid()) iconv_close(toCp932);
    if (toUtf8 != Invalid()) iconv_close(toUtf8);
  }
  static iconv_t Invalid() { return reinterpret_cast<iconv_t>(-1); }
};

Converters& Conv() {
  thread_local Converters converters;
  return converters;
}

constexpr char kReplacementUtf8[] = "\xEF\xBF\xBD";  // U+FFFD

// Length in bytes of the well-formed UTF-8 character that starts at `pos`, or 0 when the bytes
// there are not a well-formed character (stray continuation byte, overlong or cut-off sequence).
std::size_t Utf8CharLength(std::string_view s, std::size_t pos) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char lead = at(pos);
  std::size_t len = 0;
  unsigned char minSecond = 0x80, maxSecond = 0xBF;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    len = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    len = 3;
    if (lead == 0xE0) minSecond = 0xA0;  // no overlong forms
    if (lead == 0xED) maxSecond = 0x9F;  // no UTF-16 surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    len = 4;
    if (lead == 0xF0) minSecond = 0x90;
    if (lead == 0xF4) maxSecond = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (pos + len > s.size()) return 0;
  if (at(pos + 1) < minSecond || at(pos + 1) > maxSecond) return 0;
  for (std::size_t i = 2; i < len; ++i) {
    if ((at(pos + i) & 0xC0) != 0x80) return 0;
  }
  return len;
}

// Runs `cd` over the whole input. Where iconv stops at a byte sequence it cannot convert, appends
// `replacement` and skips `skip(position)` bytes, then goes on, so one bad character never loses
// the rest of the text.
template <typename SkipFn>
std::string Convert(iconv_t cd, std::string_view in, std::string_view replacement, SkipFn skip) {
  std::string out;
  out.reserve(in.size() + in.size() / 2);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
  char* inPtr = const_cast<char*>(in.data());     // iconv does not write through it
  std::size_t inLeft = in.size();
  char buffer[512];
  while (inLeft > 0) {
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    std::size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    int error = errno;
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    if (result != static_cast<std::size_t>(-1) || error == E2BIG) continue;
    // EILSEQ (cannot convert) or EINVAL (input ends inside a character).
    out.append(replacement);
    std::size_t n = skip(in.size() - inLeft);
    if (n == 0 || n > inLeft) n = 1;
    inPtr += n;
    inLeft -= n;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

// Used only when the C library has no CP932 converter installed: ASCII passes, the rest is
// replaced, so lengths stay safe (never more bytes than the real conversion would give).
std::string AsciiOnly(std::string_view in, std::string_view replacement, bool fromUtf8) {
  std::string out;
  for (std::size_t i = 0; i < in.size();) {
    auto c = static_cast<unsigned char>(in[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    out.append(replacement);
    std::size_t n = fromUtf8 ? Utf8CharLength(in, i) : 1;
    i += n == 0 ? 1 : n;
  }
  return out;
}

// CP932 byte count of the single UTF-8 character `ch` (1 or 2; 1 for an unconvertible one,
// which becomes "?").
std::size_t CharCp932Bytes(std::string_view ch) {
  if (static_cast<unsigned char>(ch[0]) < 0x80) return 1;
  return Utf8ToCp932(ch).size();
}

}  // namespace

std::string Utf8ToCp932(std::string_view utf8) {
  iconv_t cd = Conv().toCp932;
  if (cd == Converters::Invalid()) return AsciiOnly(utf8, "?", true);
  return Convert(cd, utf8, "?", [&](std::size_t pos) { return Utf8CharLength(utf8, pos); });
}

std::string Cp932ToUtf8(std::string_view cp932) {
  iconv_t cd = Conv().toUtf8;
  if (cd == Converters::Invalid()) return AsciiOnly(cp932, kReplacementUtf8, false);
  return Convert(cd, cp932, kReplacementUtf8, [](std::size_t) { return std::size_t{1}; });
}

bool IsWellFormedCp932(std::string_view cp932) {
  for (std::size_t i = 0; i < cp932.size(); ++i) {
    const auto c = static_cast<unsigned char>(cp932[i]);
    if (c < 0x80 || (c >= 0xA1 && c <= 0xDF)) continue;
    if (!((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC))) return false;
    if (++i == cp932.size()) return false;
    const auto t = static_cast<unsigned char>(cp932[i]);
    if (t < 0x40 || t == 0x7F || t > 0xFC) return false;
  }
  return true;
}

bool IsWellFormedUtf8(std::string_view utf8) {
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::size_t len = Utf8CharLength(utf8, pos);
    if (len == 0) return false;
    pos += len;
  }
  return true;
}

std::size_t Cp932ByteLength(std::string_view utf8) {
  // A text of ASCII only (the figures and marks the sheets measure again and again) is one
  // CP932 byte a character; any other is converted to count them.
  if (std::all_of(utf8.begin(), utf8.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return utf8.size();
  return Utf8ToCp932(utf8).size();
}

CTextFit FitTextScale(double advance, double room, double narrowest) {
  if (advance <= room || advance <= 0 || room <= 0) return {};
  const double factor = room / advance;
  const double narrowed = std::clamp(narrowest, factor, 1.0);
  return {factor, factor / narrowed};
}

std::string TruncateToCp932Bytes(std::string_view utf8, std::size_t maxBytes) {
  std::size_t used = 0;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    std::size_t len = Utf8CharLength(utf8, pos);
    if (len == 0) len = 1;  // a malformed byte counts as one "?"
    std::size_t bytes = CharCp932Bytes(utf8.substr(pos, len));
    if (used + bytes > maxBytes) break;
    used += bytes;
    pos += len;
  }
  return std::string(utf8.substr(0, pos));
}

void WriteCp932Slot(char* slot, std::size_t slotSize, std::string_view utf8) {
  if (slot == nullptr || slotSize == 0) return;
  std::memset(slot, 0, slotSize);
  std::string bytes = Utf8ToCp932(TruncateToCp932Bytes(utf8, slotSize - 1));
  std::memcpy(slot, bytes.data(), bytes.size());  // at most slotSize - 1 bytes
}

std::string ReadCp932Slot(const char* slot, std::size_t slotSize) {
  if (slot == nullptr) return {};
  const void* zero = std::memchr(slot, 0, slotSize);
  std::size_t len = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - slot) : slotSize;
  return Cp932ToUtf8(std::string_view(slot, len));
}

int CompareCp932(std::string_view a, std::string_view b) {
  std::string ka = Utf8ToCp932(a);
  std::string kb = Utf8ToCp932(b);
  std::size_t n = ka.size() < kb.size() ? ka.size() : kb.size();
  int c = n == 0 ? 0 : std::memcmp(ka.data(), kb.data(), n);  // memcmp compares unsigned bytes
  if (c != 0) return c < 0 ? -1 : 1;
  if (ka.size() == kb.size()) return 0;
  return ka.size() < kb.size() ? -1 : 1;
}

std::string Format(const char* format, ...) {
  char small[256];
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  int needed = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  std::string out;
  if (needed < 0) {
    va_end(copy);
    return out;  // bad format for the C library: nothing sensible to show
  }
  if (static_cast<std::size_t>(needed) < sizeof small) {
    out.assign(small, static_cast<std::size_t>(needed));
  } else {
    out.resize(static_cast<std::size_t>(needed));
    std::vsnprintf(out.data(), out.size() + 1, format, copy);  // writes the zero into size()
  }
  va_end(copy);
  return out;
}

namespace {

// Bytes below 0x80 are whole characters in UTF-8: no byte of a longer character is taken.
bool IsControlByte(unsigned char c) { return c < 0x20 || c == 0x7F; }

}  // namespace

bool IsOneLineText(std::string_view utf8) {
  for (char c : utf8)
    if (IsControlByte(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string OneLineText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (!IsControlByte(c)) {
      out += static_cast<char>(c);
    } else {
      out += ' ';
      if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
    }
  }
  return out;
}

bool IsNumericText(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace rbtext
