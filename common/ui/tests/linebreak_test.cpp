// A Japanese text breaks into lines where the Unicode standard lets it (Qt's line breaking), at
// blanks and punctuation first, else between scripts, and inside a run of kana, a word of
// letters, a name given a number or a compound verb, or before a word's particle, only where
// nothing else fits; nothing of it is lost.
#include "common/ui/linebreak.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

using rbui::BreakTextLines;

// Columns of a fixed-pitch screen: a byte below 0x80 takes one, any other character two.
double Columns(std::string_view utf8) {
  double columns = 0;
  for (unsigned char c : utf8) {
    if (c < 0x80)
      columns += 1;
    else if ((c & 0xC0) != 0x80)
      columns += 2;
  }
  return columns;
}

const char* const kWidthTieRefusal =
    "巾止 径 0: 巾止 横 ピッチ 200、巾止 縦 ピッチ 200で巾止めを配筋するため、径を入力して"
    "ください。\n巾止めを入れない場合は、巾止 横 ピッチと巾止 縦 ピッチを0にしてください。";

struct BreakCase {
  const char* name;
  const char* text;
  double width;  // columns
  std::vector<std::string> lines;
};

TEST(BreakTextLines, BreaksWhereTheTextBreaksBest) {
  const BreakCase cases[] = {
      {"fits", "径を入力してください。", 22, {"径を入力してください。"}},
      {"empty", "", 10, {""}},
      {"own line breaks kept", "一行目\r\n\n二行目", 40, {"一行目", "", "二行目"}},
      {"after the comma", "巾止めを配筋するため、径を入力してください。", 24,
       {"巾止めを配筋するため、", "径を入力してください。"}},
      {"at a blank, blanks dropped", "ABC DEF  GHI", 8, {"ABC DEF", "GHI"}},
      {"before an opening bracket", "重量算出不能(2125)(単重 3.9800)", 20,
       {"重量算出不能(2125)", "(単重 3.9800)"}},
      {"after a kana run, not in it", "配筋するため径を入力してください", 14,
       {"配筋するため", "径を入力", "してください"}},
      {"an early blank leaves a short line: after the kana run instead", "巾止 径を入力してください",
       16, {"巾止 径を", "入力してください"}},
      {"no line begins with 。 or ー", "ABCDEFGHIJ。パラペット", 10,
       {"ABCDEFGHI", "J。", "パラペット"}},
      {"a number cut only where nothing else fits, its sign not left alone",
       "-[2000000-12345678]", 10, {"-[2000000-", "12345678]"}},
      {"a lone first character stays with what follows", "A(BCDEFGHIJ)", 8,
       {"A(BCDEFG", "HIJ)"}},
      {"a blank is a place to break, after a lone first character too", "A BCDEFGH", 8,
       {"A", "BCDEFGH"}},
      {"one character alone where no more fits", "-[2", 1, {"-", "[", "2"}},
      {"the particle stays with its number", "ピッチ 1000で巾止め", 12,
       {"ピッチ", "1000で巾止め"}},
      {"the particle stays with its word", "巾止 縦 ピッチを0にしてください。", 22,
       {"巾止 縦 ピッチを", "0にしてください。"}},
      {"the particle stays with its number across a blank", "本数 0 で合わせています", 14,
       {"本数 0 で", "合わせています"}},
      {"the particle stays with its bracketed word", "「排他」をチェックすると", 14,
       {"「排他」を", "チェックすると"}},
      {"a character wider than the line stands alone", "梁A", 1, {"梁", "A"}},
      {"a number stays with its unit and its name", "単位重量がなく重量 0 kg で集計", 20,
       {"単位重量がなく", "重量 0 kg で集計"}},
      {"a quoted name stays whole", "計算設定の「使用材設定 (F 6)」で", 24,
       {"計算設定の", "「使用材設定 (F 6)」で"}},
      {"a quoted name is cut where nothing else fits", "「使用材設定 (F 6)」で", 16,
       {"「使用材設定", "(F 6)」で"}},
      {"a name leaves its number before a number its unit", "梁幅 600 mm", 10,
       {"梁幅", "600 mm"}},
      {"a name stays with its number", "列の値が壊れています（登録番号 000112）", 34,
       {"列の値が壊れています", "（登録番号 000112）"}},
      {"the verbs of a compound verb stay together", "加工帳で直してから集計し直してください。",
       26, {"加工帳で直してから", "集計し直してください。"}},
      {"a path breaks after its folders", "/home/user/Data/Folder001/QVCONST.MDB の表", 30,
       {"/home/user/Data/Folder001/", "QVCONST.MDB の表"}},
      {"a number is not cut at its separator", "長さが負か 1,000 m を超える", 16,
       {"長さが負か", "1,000 m を超える"}},
      {"a term is cut where nothing else fits", "(F 3)", 3, {"(F", "3)"}},
      {"words of letters still break at their blanks", "Not Found Database!", 12,
       {"Not Found", "Database!"}},
      {"a name stays with a number written No.", "の表 [AmountResult]（集計結果 No.5）の列", 30,
       {"の表 [AmountResult]", "（集計結果 No.5）の列"}},
      {"the words of a name stay with its number", "巾止 横 ピッチ 200、巾止 縦 ピッチ 1000で巾止め",
       40, {"巾止 横 ピッチ 200、", "巾止 縦 ピッチ 1000で巾止め"}},
      {"an adjective's い is no verb's stem", "大きい直径の鉄筋を選ぶ", 14,
       {"大きい直径の", "鉄筋を選ぶ"}},
      {"a stem in て keeps its second verb", "計画を立て直すこと", 14, {"計画を", "立て直すこと"}},
  };
  for (const BreakCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BreakTextLines(c.text, c.width, Columns), c.lines);
  }
}

bool IsHiragana(std::string_view utf8) {
  // U+3041..U+309F: E3 81 81 .. E3 82 9F
  if (utf8.size() != 3 || static_cast<unsigned char>(utf8[0]) != 0xE3) return false;
  const unsigned char b1 = utf8[1], b2 = utf8[2];
  return (b1 == 0x81 && b2 >= 0x81) || (b1 == 0x82 && b2 <= 0x9F);
}

std::string LastCharacter(const std::string& s) {
  size_t k = s.size();
  while (k > 0 && (static_cast<unsigned char>(s[k - 1]) & 0xC0) == 0x80) --k;
  return k > 0 ? s.substr(k - 1) : "";
}

std::string FirstCharacter(const std::string& s) {
  size_t k = 1;
  while (k < s.size() && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80) ++k;
  return s.substr(0, k);
}

std::string WithoutBlanks(std::string s) {
  std::string out;
  for (char c : s)
    if (c != ' ' && c != '\n') out += c;
  return out;
}

// The width-tie refusal at every width a box may have: no line runs wider, none ends inside a
// run of hiragana ("するた/め", "くださ/い"), none begins with a particle ("で巾止めを…",
// "にしてください"), and every character is kept.
TEST(BreakTextLines, RefusalTextKeepsItsWordsWhole) {
  for (double width = 24; width <= 90; ++width) {
    SCOPED_TRACE(width);
    const std::vector<std::string> lines = BreakTextLines(kWidthTieRefusal, width, Columns);
    std::string joined;
    for (size_t k = 0; k < lines.size(); ++k) {
      EXPECT_LE(Columns(lines[k]), width) << lines[k];
      if (k + 1 < lines.size() && !lines[k].empty() && !lines[k + 1].empty()) {
        EXPECT_FALSE(IsHiragana(LastCharacter(lines[k])) &&
                     IsHiragana(FirstCharacter(lines[k + 1])))
            << lines[k] << " / " << lines[k + 1];
      }
      if (k > 0 && !lines[k].empty()) {
        EXPECT_FALSE(IsHiragana(FirstCharacter(lines[k]))) << lines[k - 1] << " / " << lines[k];
      }
      joined += lines[k];
    }
    EXPECT_EQ(WithoutBlanks(joined), WithoutBlanks(kWidthTieRefusal));
  }
}

bool IsWordEnd(std::string_view utf8) {
  // Katakana (U+30A0..U+30FF: E3 82 A0 .. E3 83 BF), letters, digits, closing brackets.
  if (utf8.size() == 1) return std::isalnum(static_cast<unsigned char>(utf8[0])) || utf8 == ")";
  if (utf8 == "」" || utf8 == "』" || utf8 == "）" || utf8 == "］" || utf8 == "】") return true;
  if (utf8.size() != 3 || static_cast<unsigned char>(utf8[0]) != 0xE3) return false;
  const unsigned char b1 = utf8[1], b2 = utf8[2];
  return (b1 == 0x82 && b2 >= 0xA0) || b1 == 0x83;
}

std::string WithoutTrailingBlanks(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The notices' sentences that hold a word's particle after a number, a blank or a bracket, at
// every width a box may have: no line begins with the particle of the word that ends the line
// before it ("…本数 0" / "で合わせています", "…「排他」" / "をチェックすると",
// "（RunLogView）" / "の動作記録で…"), none runs wider, and every character is kept.
TEST(BreakTextLines, NoLineBeginsWithAParticle) {
  const char* const texts[] = {
      "本数が 0 の加工明細が 2 件あり、同じ鉄筋の集計結果に本数 0 で合わせています（本数異常）。"
      "部材を計算し直すか加工帳で直してから集計し直してください。",
      "階層番号が 00～50 の外にある加工明細です（階層異常）。加工帳の「検索」で「階層の指定」を"
      " 00 から 50 までにして「排他」をチェックすると、これらの加工明細が一覧に出ます。",
      "原因は 計算・集計メニューの「動作確認」（RunLogView）の動作記録で確認できます。",
      "長さが負か 1,000 m を超える鉄筋、または重量が大きすぎる鉄筋です。",
  };
  for (const char* text : texts)
    for (double width = 16; width <= 90; ++width) {
      SCOPED_TRACE(testing::Message() << width << " " << text);
      const std::vector<std::string> lines = BreakTextLines(text, width, Columns);
      std::string joined;
      for (size_t k = 0; k < lines.size(); ++k) {
        EXPECT_LE(Columns(lines[k]), width) << lines[k];
        if (k > 0) {
          EXPECT_FALSE(IsWordEnd(LastCharacter(WithoutTrailingBlanks(lines[k - 1]))) &&
                       IsHiragana(FirstCharacter(lines[k])))
              << lines[k - 1] << " / " << lines[k];
        }
        joined += lines[k];
      }
      EXPECT_EQ(WithoutBlanks(joined), WithoutBlanks(text));
    }
}

// The run's end notice and the advice it gives, at every width a box may have:
// a number stays with its unit or counter ("重量 0 kg"), a key's letter with its number
// ("(F 3)"), a number with its separators, a name with its number ("本数 0"), a quoted name whole
// ("「検索 (F 3)」"); no line runs wider and every character is kept.
TEST(BreakTextLines, TermsStayWhole) {
  const char* const texts[] = {
      "単位重量がなく重量 0 kg で集計した集計結果が 1 件あります（実重量異常）。径がマスタにないか"
      "単位重量が 0 の特殊鋼の鉄筋です。",
      "検索の条件に合わず集計しなかった加工明細が 358 件あります。すべての加工明細を集計するには、"
      "集計メニューの「検索 (F 3)」で条件を見直してください。",
      "うち 2 件は強度規格と径に使用する定尺がありません。計算設定の「使用材設定 (F 6)」で"
      "強度規格と径ごとに使用する定尺を設定し、集計し直してください。",
      "重量を算出できず除外した集計結果が 3 件あります（重量算出不能）。長さが負か 1,000 m を"
      "超える鉄筋、または重量が大きすぎる鉄筋です。",
      "本数が 0 の加工明細が 2 件あり、同じ鉄筋の集計結果に本数 0 で合わせています（本数異常）。"
      "部材を計算し直すか加工帳で直してから集計し直してください。",
  };
  const char* const terms[] = {"0 kg", "(F 3)",  "(F 6)",          "1,000 m", "358 件",
                               "3 件", "1 件",   "「検索 (F 3)」", "本数 0"};
  for (const char* text : texts)
    for (double width = 16; width <= 90; ++width) {
      SCOPED_TRACE(testing::Message() << width << " " << text);
      const std::vector<std::string> lines = BreakTextLines(text, width, Columns);
      std::string joined;
      for (const std::string& line : lines) {
        EXPECT_LE(Columns(line), width) << line;
        joined += line;
      }
      EXPECT_EQ(WithoutBlanks(joined), WithoutBlanks(text));
      for (const char* term : terms) {
        const std::string all = text;
        auto count = [term](const std::string& in) {
          int n = 0;
          for (size_t at = in.find(term); at != std::string::npos; at = in.find(term, at + 1)) ++n;
          return n;
        };
        int whole = 0;
        for (const std::string& line : lines) whole += count(line);
        EXPECT_EQ(whole, count(all)) << term;
      }
    }
}

// What the standard keeps from a line's start never begins one, at any width: iteration marks,
// the wave dash, ellipses, closing quotes, small kana and the long vowel mark.
TEST(BreakTextLines, NoLineBeginsWithWhatMayNotStartOne) {
  const char* const marks[] = {"ゝ", "ゞ", "ヽ", "ヾ", "〜", "…", "‥", "”",
                               "’",  "〟", "ぁ", "ッ", "ー", "。", "」"};
  for (const char* mark : marks) {
    const std::string text = std::string("あいうえおかきくけこ") + mark + "さしすせそ";
    // From three characters a line: with fewer, the line's lone first character would be left.
    for (double width = 6; width <= 30; ++width) {
      SCOPED_TRACE(testing::Message() << mark << " " << width);
      const std::vector<std::string> lines = BreakTextLines(text, width, Columns);
      std::string joined;
      for (size_t k = 0; k < lines.size(); ++k) {
        if (k > 0) {
          EXPECT_NE(FirstCharacter(lines[k]), mark) << lines[k - 1] << " / " << lines[k];
        }
        joined += lines[k];
      }
      EXPECT_EQ(joined, text);
    }
  }
}

// Names given a number and compound verbs stay whole at every width they fit in, and the
// adjective before a noun is not taken for a verb's stem: "大きい直" / "径" never.
TEST(BreakTextLines, NamesWithNumbersAndCompoundVerbsStayWhole) {
  const struct {
    const char* text;
    std::vector<std::string> whole;
  } cases[] = {
      {"/home/user/Data/Folder001/QVCONST.MDB の表 [AmountResult]（集計結果 No.5）の列 [Weight] "
       "の値が壊れています（空です）。",
       {"集計結果 No.5"}},
      {kWidthTieRefusal,
       {"巾止 径 0", "巾止 横 ピッチ 200", "巾止 縦 ピッチ 200", "巾止 横 ピッチと", "巾止 縦 ピッチを"}},
      {"強度規格が大きい直径の鉄筋を選ぶときは計画を立て直すか集計し直してください。",
       {"直径", "立て直す", "し直して"}},
  };
  for (const auto& c : cases)
    for (double width = 20; width <= 90; ++width) {
      SCOPED_TRACE(testing::Message() << width << " " << c.text);
      const std::vector<std::string> lines = BreakTextLines(c.text, width, Columns);
      for (const std::string& term : c.whole) {
        int whole = 0;
        for (const std::string& line : lines) whole += line.find(term) != std::string::npos;
        EXPECT_EQ(whole, 1) << term;
      }
    }
}

}  // namespace

