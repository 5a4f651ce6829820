#pragma once
// Where a Japanese or mixed text breaks into lines no wider than a given width: the rule the
// message boxes, the dialogs' notes (CNoteLabel) and the printed lists share. The caller measures
// with its own font.
//
// Where a line may break at all is the Unicode line-breaking standard's, as Qt finds it
// (QTextBoundaryFinder, line mode): never before closing punctuation, a small kana, 「ー」,
// 「ゝ」「ゞ」「〜」「…」 or a closing quote, never after an opening bracket, never inside a word
// of letters or a number. Of those places this rule ranks which is best, so that a line ends
// at the last place within the width where the text breaks best, taken from the second half of
// the line where it can be (a break in the first half leaves a short line):
//   1. at a blank (the blanks at the break are dropped), after 「、」「。」, a closing bracket or
//      other closing punctuation, or before an opening bracket;
//   2. where a phrase may end: after a kana run, between katakana, letters or digits and another
//      script other than the hiragana after them;
//   3. inside a phrase, from a kanji to the kanji or kana after it.
// Where none of these lies in the second half, the last of them in the first half. Inside a
// name of words of kanji and katakana with blanks between ("巾止 縦 ピッチ") or given a number
// ("本数 0", "集計結果 No.5", "巾止 縦 ピッチ 1000"), inside a quoted name
// ("「検索 (F 3)」") and after a path's "/" a line breaks only where none of these fits; at a
// blank inside a term ("0 kg", "1,000 m", "2 件", "(F 3)") only where not even that fits; and
// inside a run of kana, katakana, letters or digits ("1,000" too), inside a term in a quoted
// name, between the verbs of a compound verb ("集計し直す", "立て直す": a verb's stem and a
// second verb written with its kana), and before the hiragana that follow katakana, letters,
// digits or a closing bracket, a blank between them or not (the word's particle: "ピッチを",
// "1000で", "本数 0 で", "「排他」を"), only where nothing else fits: no line begins with a
// particle kept from its word. A word of letters or a number with no place to break inside is
// cut only where not one of these fits, and there too no line begins with what the standard
// keeps from a line's start. A line is never broken after its first character, leaving that one
// alone (a sign before a bracket or a number), unless a blank follows it or no more than that
// character fits: a blank is always a place to break ("A BCDEFGH" breaks "A" / "BCDEFGH").
// Every line holds at least one character, so a character wider than the width stands on a
// line of its own.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rbui {

// The width of a UTF-8 text, in the caller's units.
using TextMeasure = std::function<double(std::string_view utf8)>;

// The lines of `utf8` broken at `width` by the rule above. A line break in the text ("\n",
// "\r\n") always ends a line; an empty text, or an empty line of it, gives one empty line.
std::vector<std::string> BreakTextLines(std::string_view utf8, double width,
                                        const TextMeasure& measure);

// The same lines joined with "\n".
std::string BreakText(std::string_view utf8, double width, const TextMeasure& measure);

}  // namespace rbui
