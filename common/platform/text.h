#pragma once
// Text helpers shared by every program.
//
// Texts are held in memory as UTF-8. The stored formats of the suite (fixed byte slots of the
// shared shape block, byte limits of input fields, byte-order sorting of list columns) are defined
// on the Japanese Windows code page 932 (Shift-JIS with the vendor extensions), so this module
// converts between the two with the C library's iconv and measures and cuts texts by their
// CP932 byte count.
#include <cstddef>
#include <string>
#include <string_view>

namespace rbtext {

// UTF-8 -> CP932 bytes. A character that CP932 cannot hold, and every byte of malformed UTF-8,
// becomes one "?" byte, so the result is always usable and never longer than needed.
std::string Utf8ToCp932(std::string_view utf8);

// CP932 bytes -> UTF-8. A byte sequence that is not valid CP932 becomes U+FFFD (the replacement
// character), one per bad byte. Zero bytes are converted like any other byte; use
// ReadCp932Slot for zero-terminated slots.
std::string Cp932ToUtf8(std::string_view cp932);

// Number of bytes the UTF-8 text takes in CP932 (1 for ASCII and half-width katakana, 2 for
// other Japanese characters, 1 for every "?" that Utf8ToCp932 would put in).
std::size_t Cp932ByteLength(std::string_view utf8);

// The longest leading part of the UTF-8 text whose CP932 form fits in `maxBytes` bytes. Cuts only
// between characters, so a double-byte character never loses its second byte.
std::string TruncateToCp932Bytes(std::string_view utf8, std::size_t maxBytes);

// How a text `advance` wide is fitted to `room` (any one unit) whole, never cut: unchanged
// ({1, 1}) where it fits; else scaled across by room / advance, first narrowed (its glyphs
// condensed across, their height kept) down to `narrowest` of its width, then shrunk evenly
// for the rest (`height` the factor of its height). A narrowest of 1 shrinks it evenly at once.
struct CTextFit {
  double across = 1, height = 1;
};
CTextFit FitTextScale(double advance, double room, double narrowest);

// Writes the text into a fixed byte slot as zero-terminated CP932: the whole slot is zeroed
// first, then at most slotSize - 1 bytes are written (cut at a character boundary), so the
// terminating zero always fits. Nothing happens for a null slot or a size of 0.
void WriteCp932Slot(char* slot, std::size_t slotSize, std::string_view utf8);

// True when the bytes are well-formed CP932: single bytes 0x00..0x7F and 0xA1..0xDF, or a lead
// byte 0x81..0x9F / 0xE0..0xFC followed by a trail byte 0x40..0x7E / 0x80..0xFC.
bool IsWellFormedCp932(std::string_view cp932);

// True when the bytes are well-formed UTF-8 (no stray or cut-off sequences, no overlong forms,
// no surrogates).
bool IsWellFormedUtf8(std::string_view utf8);

// Reads a zero-terminated CP932 text from a fixed byte slot; stops at the first zero byte or at
// the end of the slot when it holds no zero byte (never reads past slotSize).
std::string ReadCp932Slot(const char* slot, std::size_t slotSize);

// Compares two UTF-8 texts by their CP932 bytes taken as unsigned values (the order in which the
// lists of the suite sort their text columns). Returns < 0, 0 or > 0 like strcmp; a text that is a
// prefix of the other sorts first.
int CompareCp932(std::string_view a, std::string_view b);

// "Less than" in that order, for std::sort and ordered containers. For large sorts convert the
// keys once with Utf8ToCp932 and compare the byte strings instead.
struct Cp932Less {
  bool operator()(std::string_view a, std::string_view b) const { return CompareCp932(a, b) < 0; }
};

// printf-style formatting into a std::string ("計算終了[%d]", "not found [%s]"). %s takes a
// const char* (UTF-8); any length is fine.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The text as one line, for a file format whose texts hold no control characters (a DXF group
// value ends at its line end, a fixed record's header at its CR LF): every line break (CR LF,
// CR or LF) and every other control character (U+0000 to U+001F, U+007F) becomes one blank;
// everything else is kept as it is. Other Unicode line breaks (U+0085, U+2028, U+2029) have no
// CP932 form and become "?" in a CP932 file.
std::string OneLineText(std::string_view utf8);
// True when OneLineText would give the text back unchanged: it holds no control character.
bool IsOneLineText(std::string_view utf8);

// True when the text is not empty and every byte is one of "0" to "9". A sign, a blank, a
// decimal point or any byte of a multi-byte character makes it false.
bool IsNumericText(std::string_view text);

}  // namespace rbtext
