#include "common/ui/linebreak.h"

#include <QString>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace rbui {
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
// A phrase ends after these.
bool ClosesPhrase(char32_t c) { return ClosesBracket(c) || In(c, U"、。，．,！？!?：:；;"); }
// A phrase begins with these.
bool OpensPhrase(char32_t c) { return In(c, U"「『（(［[【〔｛{〈《"); }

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
// A character of a name's word: kanji or katakana ("巾止", "ピッチ", "集計結果").
bool IsNameCharacter(char32_t c) {
  const EScript script = ScriptOf(c);
  return script == EScript::Kanji || script == EScript::Katakana;
}

// Whether a blank between `last` and `next` lies inside one term, read as one: a number and its
// unit or counter ("0 kg", "1,000 m", "2 件") or a key's letter and its number ("F 3" of
// "(F 3)").
bool BlankInsideTerm(char32_t last, char32_t next) {
  if (IsDigit(last)) return IsLetter(next) || ScriptOf(next) == EScript::Kanji;
  return IsLetter(last) && IsDigit(next);
}

// How good a break is, from the worst to the best; 0 where a line must not break.
enum EQuality : int {
  kNever = 0,
  kCut,           // inside a word of letters or a number the standard does not break
  kRun,           // inside a run, a term in a quoted name, a compound verb, before a particle
  kTerm,          // at a blank inside a term ("0/kg", "(F/3)")
  kName,          // inside a name of words or given a number, a quoted name, after a path's "/"
  kPhraseInside,  // inside a phrase, after a kanji
  kPhraseEnd,     // where a phrase may end: after a kana run, between scripts
  kBlank,         // at a blank or punctuation
  kQualities
};

// What the standard (Qt's line breaking) lets a character do at a line's edge, found by
// setting it beside a hiragana, which may end and begin a line anywhere; kept per character.
struct CLineEdges {
  bool mayEnd = true;
  bool mayStart = true;
};

bool OpportunityAt(const QString& text, qsizetype at) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
  finder.setPosition(at);
  return finder.isAtBoundary() &&
         finder.boundaryReasons().testFlag(QTextBoundaryFinder::BreakOpportunity);
}

CLineEdges LineEdgesOf(char32_t c) {
  thread_local std::unordered_map<char32_t, CLineEdges> known;
  if (const auto at = known.find(c); at != known.end()) return at->second;
  const QString one = QString::fromUcs4(&c, 1);
  const QString hiragana(QChar(0x3042));
  CLineEdges edges;
  edges.mayEnd = OpportunityAt(one + hiragana, one.size());
  edges.mayStart = OpportunityAt(hiragana + one, 1);
  known.emplace(c, edges);
  return edges;
}

// A text's characters with what the rule needs to know of each place between them.
struct CParagraph {
  std::vector<CChar> chars;
  // By place k, the break before character k: whether the standard gives an opportunity there,
  // whether it lies inside a quoted name, inside a name (NamesOfWords), inside a compound verb.
  std::vector<bool> opportunity, quoted, inName, inVerb;
};

// The standard's opportunities (QTextBoundaryFinder, line mode) by character.
std::vector<bool> StandardOpportunities(const std::vector<CChar>& chars) {
  QString text;
  std::vector<std::size_t> charAtUnit;
  for (std::size_t k = 0; k < chars.size(); ++k) {
    const QString one = QString::fromUcs4(&chars[k].code, 1);
    for (qsizetype u = 0; u < one.size(); ++u) charAtUnit.push_back(k);
    text += one;
  }
  charAtUnit.push_back(chars.size());
  std::vector<bool> opportunity(chars.size() + 1, false);
  QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
  for (qsizetype at = finder.toNextBoundary(); at != -1; at = finder.toNextBoundary())
    if (finder.boundaryReasons().testFlag(QTextBoundaryFinder::BreakOpportunity))
      opportunity[charAtUnit[static_cast<std::size_t>(at)]] = true;
  return opportunity;
}

// Whether a number begins at character k: a digit, or "No." before one ("No.5").
bool NumberBeginsAt(const std::vector<CChar>& c, std::size_t k) {
  if (k < c.size() && IsDigit(c[k].code)) return true;
  return k + 3 < c.size() && c[k].code == U'N' && c[k + 1].code == U'o' && c[k + 2].code == U'.' &&
         IsDigit(c[k + 3].code);
}

// The places inside a name: words of kanji and katakana with one blank between each ("巾止 縦
// ピッチ"), and a name given a number, from its words to the number after its blank ("本数 0",
// "巾止 縦 ピッチ 1000", "集計結果 No.5").
std::vector<bool> NamesOfWords(const std::vector<CChar>& c) {
  const std::size_t n = c.size();
  std::vector<bool> inName(n + 1, false);
  auto wordStart = [&](std::size_t end) {
    while (end > 0 && IsNameCharacter(c[end - 1].code)) --end;
    return end;
  };
  for (std::size_t blank = 1; blank + 1 < n; ++blank) {
    if (c[blank].code != U' ' || !IsNameCharacter(c[blank - 1].code) ||
        !IsNameCharacter(c[blank + 1].code))
      continue;
    std::size_t end = blank + 1;
    while (end < n && IsNameCharacter(c[end].code)) ++end;
    for (std::size_t k = wordStart(blank) + 1; k < end; ++k) inName[k] = true;
  }
  for (std::size_t number = 1; number < n; ++number) {
    if (!IsBlank(c[number - 1].code) || !NumberBeginsAt(c, number)) continue;
    std::size_t from = number;
    while (from > 0 && IsBlank(c[from - 1].code)) --from;
    if (from == 0 || !IsNameCharacter(c[from - 1].code)) continue;
    for (from = wordStart(from); from >= 2 && c[from - 1].code == U' ' &&
                                 IsNameCharacter(c[from - 2].code);)
      from = wordStart(from - 1);
    for (std::size_t k = from + 1; k <= number; ++k) inName[k] = true;
  }
  return inName;
}

// Whether the break before character k parts the two verbs of one compound verb ("集計し直す",
// "読み込む", "置き換える", "読み取る", "読み出す", "受け付ける", "立て直す"): the first verb's
// stem ending in an i- or e-row kana, then the kanji of the second verb with its kana after it
// (not "大きい直径": 「径」 is no verb's kana). 「に」 and 「へ」 are particles, not stems; 「て」
// ends a stem after a kanji ("立て"), and 「で」 only the stems of the few verbs that end in it
// ("茹で"), since after a noun it is the particle ("加工帳で直して").
bool JoinsCompoundVerb(const std::vector<CChar>& c, std::size_t k) {
  if (k < 1 || k + 1 >= c.size()) return false;
  const char32_t stem = c[k - 1].code;
  if (!In(c[k].code, U"直込替換取出付") || ScriptOf(c[k + 1].code) != EScript::Hiragana)
    return false;
  if (In(stem, U"いきぎしじちひびみりえけげせぜべめれ")) return true;
  if (k < 2) return false;
  if (stem == U'て') return ScriptOf(c[k - 2].code) == EScript::Kanji;
  return stem == U'で' && In(c[k - 2].code, U"茹撫奏詣秀");
}

// How good the break before character k is, `last` and `next` being the characters other than
// blanks on either side of it (0: none).
int BreakQuality(const CParagraph& p, std::size_t k, char32_t last, std::size_t next) {
  const std::vector<CChar>& c = p.chars;
  const char32_t before = c[k - 1].code, after = c[k].code;
  const char32_t nextCode = next < c.size() ? c[next].code : 0;
  const bool particle = BeginsWithParticle(last, nextCode);
  auto capped = [&](int quality) {
    return p.quoted[k] || p.inName[k] ? std::min<int>(quality, kName) : quality;
  };
  if (IsBlank(before) || IsBlank(after)) {
    // The standard gives its opportunity after the blanks.
    if (next < c.size() && !p.opportunity[next]) return kNever;
    if (particle) return kRun;
    if (BlankInsideTerm(last, nextCode)) return p.quoted[k] ? kRun : kTerm;
    return capped(kBlank);
  }
  if (!p.opportunity[k])
    return LineEdgesOf(before).mayEnd && LineEdgesOf(after).mayStart ? kCut : kNever;
  if (particle) return kRun;
  if ((before == U',' || before == U'.') && IsDigit(after)) return kRun;
  if (p.inVerb[k]) return kRun;
  if (ClosesPhrase(before) || OpensPhrase(after)) return capped(kBlank);
  if (before == U'/') return capped(kName);
  const EScript a = ScriptOf(before), b = ScriptOf(after);
  if (a == EScript::Other || b == EScript::Other) return kRun;
  if (a == EScript::Kanji && (b == EScript::Kanji || b == EScript::Hiragana))
    return capped(kPhraseInside);
  if (b == EScript::Hiragana || a == b) return kRun;
  return capped(kPhraseEnd);
}

CParagraph ParagraphOf(std::string_view text) {
  CParagraph p;
  p.chars = Characters(text);
  const std::size_t n = p.chars.size();
  p.opportunity = StandardOpportunities(p.chars);
  p.inName = NamesOfWords(p.chars);
  // A compound verb from its first verb's kanji to its second verb's kana ("立/て/直/す").
  p.inVerb.assign(n + 1, false);
  for (std::size_t k = 1; k < n; ++k) {
    if (!JoinsCompoundVerb(p.chars, k)) continue;
    // The kanji before 「し」「じ」 is a noun made a verb ("集計し直す"): the noun may end a line.
    const char32_t stem = p.chars[k - 1].code;
    if (k >= 2 && ScriptOf(p.chars[k - 2].code) == EScript::Kanji && stem != U'し' && stem != U'じ')
      p.inVerb[k - 1] = true;
    p.inVerb[k] = p.inVerb[k + 1] = true;
  }
  // Whether a break before character k lies inside a quoted name.
  p.quoted.assign(n + 1, false);
  for (std::size_t k = 0, open = 0; k < n; ++k) {
    if (p.chars[k].code == U'「' || p.chars[k].code == U'『') ++open;
    if ((p.chars[k].code == U'」' || p.chars[k].code == U'』') && open > 0) --open;
    p.quoted[k + 1] = open > 0;
  }
  return p;
}

void BreakParagraph(std::string_view text, double width, const TextMeasure& measure,
                    std::vector<std::string>* lines) {
  const CParagraph p = ParagraphOf(text);
  const std::vector<CChar>& chars = p.chars;
  const std::size_t n = chars.size();
  auto byteAt = [&](std::size_t k) { return k < n ? chars[k].pos : text.size(); };
  // Characters [from, to) without the blanks at their end.
  auto piece = [&](std::size_t from, std::size_t to) {
    while (to > from && IsBlank(chars[to - 1].code)) --to;
    return text.substr(byteAt(from), byteAt(to) - byteAt(from));
  };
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
    std::size_t last[kQualities] = {};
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
      const int quality = BreakQuality(p, k, lastPrinted, nextPrinted);
      for (int q = kCut; q <= quality; ++q) last[q] = k;
    }
    // The best break in the second half of the line; a better one in the first half would leave
    // the line short. Without one there, the last break outside a run and a term, else inside a
    // name, else inside a term, else inside a run, else a cut inside a word.
    std::size_t best = 0;
    for (int q = kBlank; q >= kPhraseInside && best == 0; --q)
      if (last[q] != 0 && (last[q] - start) * 2 >= end - start) best = last[q];
    for (int q = kPhraseInside; q >= kCut && best == 0; --q) best = last[q];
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

}  // namespace rbui
