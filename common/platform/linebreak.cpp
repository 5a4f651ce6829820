#include "common/platform/linebreak.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace rbtext {
namespace {

struct CChar {
  std::size_t pos = 0;  // first byte in the text
  char32_t code = 0;
};

// The characters of a UTF-8 text; a byte that starts no well-formed sequence is a character of
// its own, so every byte belongs to one.
std::vector<CChar> Characters(std::string_view text) {
  std::vector<CChar> out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    char32_t code = b;
    if (b >= 0xC0 && b < 0xF8) {
      length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
      code = b & (0x7F >> length);
      bool ok = i + length <= text.size();
      for (std::size_t k = 1; ok && k < length; ++k) {
        const auto c = static_cast<unsigned char>(text[i + k]);
        ok = (c & 0xC0) == 0x80;
        code = (code << 6) | (c & 0x3F);
      }
      if (!ok) {
        length = 1;
        code = b;
      }
    }
    out.push_back({i, code});
    i += length;
  }
  return out;
}

bool IsBlank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; }

bool In(char32_t c, std::u32string_view set) { return set.find(c) != std::u32string_view::npos; }

// Closing brackets: what they close is a word, and the hiragana after one is its particle.
constexpr std::u32string_view kClosingBrackets = U"」』）)］]】〕｝}〉》";
bool ClosesBracket(char32_t c) { return In(c, kClosingBrackets); }
// A break follows these.
bool ClosesPhrase(char32_t c) { return ClosesBracket(c) || In(c, U"、。，．,！？!?：:；;"); }
// A break comes before these.
bool OpensPhrase(char32_t c) { return In(c, U"「『（(［[【〔｛{〈《"); }
// A line does not begin with these.
bool NoLineStart(char32_t c) {
  return ClosesPhrase(c) || In(c, U".ー・ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々ｧｨｩｪｫｯｬｭｮｰ");
}

enum class EScript { Hiragana, Katakana, Kanji, Latin, Other };

EScript ScriptOf(char32_t c) {
  if (c >= U'\u3041' && c <= U'\u309F') return EScript::Hiragana;
  if ((c >= U'\u30A0' && c <= U'\u30FF') || (c >= U'\uFF66' && c <= U'\uFF9F'))
    return EScript::Katakana;
  if ((c >= U'\u4E00' && c <= U'\u9FFF') || (c >= U'\u3400' && c <= U'\u4DBF') ||
      (c >= U'\uF900' && c <= U'\uFAFF') || c == U'\u3005')
    return EScript::Kanji;
  if ((c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
      (c >= U'\uFF10' && c <= U'\uFF19') || (c >= U'\uFF21' && c <= U'\uFF3A') ||
      (c >= U'\uFF41' && c <= U'\uFF5A'))
    return EScript::Latin;
  return EScript::Other;
}

// Whether a line that begins with `next` after a line that ends with `last` (the characters
// around a break, blanks between them left out) begins with the particle of a word: hiragana
// after katakana, letters, digits or a closing bracket ("1000 で", "「排他」を",
// "（RunLogView）の"). 0 stands for no character.
bool BeginsWithParticle(char32_t last, char32_t next) {
  if (last == 0 || ScriptOf(next) != EScript::Hiragana) return false;
  const EScript word = ScriptOf(last);
  return word == EScript::Katakana || word == EScript::Latin || ClosesBracket(last);
}

bool IsDigit(char32_t c) {
  return (c >= U'0' && c <= U'9') || (c >= U'\uFF10' && c <= U'\uFF19');
}
bool IsLetter(char32_t c) { return ScriptOf(c) == EScript::Latin && !IsDigit(c); }

// Whether a blank between `last` and `next` lies inside one term, read as one: a number and its
// unit or counter ("0 kg", "1,000 m", "2 件") or a key's letter and its number ("F 3" of
// "(F 3)").
bool BlankInsideTerm(char32_t last, char32_t next) {
  if (IsDigit(last)) return IsLetter(next) || ScriptOf(next) == EScript::Kanji;
  return IsLetter(last) && IsDigit(next);
}

// Whether a blank between `last` and `next` parts a name from the number it is given ("本数 0",
// "登録番号 000112", "径 999"): kept together before any break of a phrase, yet cut before a
// number and its unit ("重量 0 kg") is.
bool BlankBeforeNamedNumber(char32_t last, char32_t next) {
  return IsDigit(next) &&
         (ScriptOf(last) == EScript::Kanji || ScriptOf(last) == EScript::Katakana);
}

// Whether a kana `before` and the kanji `after` it join the two verbs of one compound verb
// ("集計し直す", "読み込む", "置き換える", "読み取る", "読み出す", "受け付ける"): a verb's
// stem ending in an i- or e-row kana (not the particle 「に」) and a kanji that begins the
// second verb.
bool JoinsCompoundVerb(char32_t before, char32_t after) {
  return In(before, U"いきぎしじちひびみりえけげせべめれ") && In(after, U"直込替換取出付");
}

// Opening and closing quotes: what they hold is a name ("「検索 (F 3)」", "「保存データ復帰」").
bool OpensQuote(char32_t c) { return c == U'「' || c == U'『'; }
bool ClosesQuote(char32_t c) { return c == U'」' || c == U'』'; }

// How good a break between `before` and `after` is, `last` and `next` being the characters
// other than blanks on either side of it: 6 at a blank or punctuation, 5 where a phrase may end
// (after a kana run, between katakana, letters or digits and other scripts), 4 inside a phrase
// after a kanji, 3 at a blank between a name and its number ("本数/0"), inside a quoted name
// (`quoted`: "「検索/(F 3)」") and after a path's "/", 2 at a blank inside a term ("0/kg",
// "(F/3)"), 1 inside a run of kana, katakana, letters or digits (the separators of a number,
// "1,000", among them), inside a term in a quoted name, between the verbs of a compound verb
// ("集計し/直す") and before a word's particle ("1000/で", "ピッチ/を", "「排他」/を", a blank
// between them or not); 0 where a line must not break.
int BreakQuality(char32_t before, char32_t after, char32_t last, char32_t next, bool quoted) {
  const bool particle = BeginsWithParticle(last, next);
  if (IsBlank(before) || IsBlank(after)) {
    if (particle) return 1;
    if (BlankInsideTerm(last, next)) return quoted ? 1 : 2;
    return quoted || BlankBeforeNamedNumber(last, next) ? 3 : 6;
  }
  if (NoLineStart(after) || OpensPhrase(before)) return 0;
  if (particle) return 1;
  if ((before == U',' || before == U'.') && IsDigit(after)) return 1;
  if (JoinsCompoundVerb(before, after)) return 1;
  const int quality = [&] {
    if (ClosesPhrase(before) || OpensPhrase(after)) return 6;
    const EScript a = ScriptOf(before), b = ScriptOf(after);
    if (before == U'/') return 3;
    if (a == EScript::Other || b == EScript::Other) return 1;
    if (a == EScript::Kanji && (b == EScript::Kanji || b == EScript::Hiragana)) return 4;
    if (b == EScript::Hiragana) return 1;
    return a == b ? 1 : 5;
  }();
  return quoted ? std::min(quality, 3) : quality;
}

void BreakParagraph(std::string_view text, double width, const TextMeasure& measure,
                    std::vector<std::string>* lines) {
  const std::vector<CChar> chars = Characters(text);
  const std::size_t n = chars.size();
  auto byteAt = [&](std::size_t k) { return k < n ? chars[k].pos : text.size(); };
  // Characters [from, to) without the blanks at their end.
  auto piece = [&](std::size_t from, std::size_t to) {
    while (to > from && IsBlank(chars[to - 1].code)) --to;
    return text.substr(byteAt(from), byteAt(to) - byteAt(from));
  };
  // Whether a break before character k lies inside a quoted name.
  std::vector<bool> quoted(n + 1, false);
  for (std::size_t k = 0, open = 0; k < n; ++k) {
    if (OpensQuote(chars[k].code)) ++open;
    if (ClosesQuote(chars[k].code) && open > 0) --open;
    quoted[k + 1] = open > 0;
  }
  std::size_t start = 0;
  do {
    if (measure(piece(start, n)) <= width) {
      lines->emplace_back(piece(start, n));
      return;
    }
    // The most characters that fit, at least one.
    std::size_t end = start + 1;
    while (end < n && measure(piece(start, end + 1)) <= width) ++end;
    // The last break of at least each quality within the characters that fit. A break after
    // the line's first character would leave it alone on the line (a sign before a bracket or
    // a number, "-[2000000"): taken only at a blank or where no more than that one character
    // fits.
    std::size_t last[7] = {0, 0, 0, 0, 0, 0, 0};
    std::size_t printed = 0;     // characters other than blanks before the break
    char32_t lastPrinted = 0;    // the last of them
    std::size_t nextPrinted = start + 1;  // the first character other than a blank from k on
    for (std::size_t k = start + 1; k <= end && k < n; ++k) {
      const char32_t before = chars[k - 1].code, after = chars[k].code;
      if (!IsBlank(before)) {
        ++printed;
        lastPrinted = before;
      }
      const bool atBlank = IsBlank(before) || IsBlank(after);
      if (printed == 0 || (printed == 1 && end - start > 1 && !atBlank)) continue;
      if (nextPrinted < k) nextPrinted = k;
      while (nextPrinted < n && IsBlank(chars[nextPrinted].code)) ++nextPrinted;
      const char32_t next = nextPrinted < n ? chars[nextPrinted].code : 0;
      const int quality = BreakQuality(before, after, lastPrinted, next, quoted[k]);
      for (int q = 1; q <= quality; ++q) last[q] = k;
    }
    // The best break in the second half of the line; a better one in the first half would leave
    // the line short. Without one there, the last break outside a run and a term, else between
    // a name and its number, else inside a term, else inside a run.
    std::size_t best = 0;
    for (int q = 6; q >= 4 && best == 0; --q)
      if (last[q] != 0 && (last[q] - start) * 2 >= end - start) best = last[q];
    for (int q = 4; q >= 1 && best == 0; --q) best = last[q];
    if (best == 0) best = end;
    lines->emplace_back(piece(start, best));
    start = best;
    while (start < n && IsBlank(chars[start].code)) ++start;
  } while (start < n);
}

}  // namespace

std::vector<std::string> BreakTextLines(std::string_view utf8, double width,
                                        const TextMeasure& measure) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (true) {
    std::size_t end = utf8.find('\n', from);
    std::string_view paragraph =
        utf8.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    if (paragraph.empty())
      lines.emplace_back();
    else
      BreakParagraph(paragraph, width, measure, &lines);
    if (end == std::string_view::npos) break;
    from = end + 1;
  }
  return lines;
}

std::string BreakText(std::string_view utf8, double width, const TextMeasure& measure) {
  std::string out;
  const std::vector<std::string> lines = BreakTextLines(utf8, width, measure);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (k > 0) out += '\n';
    out += lines[k];
  }
  return out;
}

}  // namespace rbtext
