/*
 * Checks values, pitches and fabrication lines against fixed limits and words the refusal. The
 * checks that return a text share one convention: empty means accepted, anything else is the
 * message for the user. Single values are measured against the table of ranges or against bounds
 * the caller passes. For a list of lines, control runs line by line through the code, length,
 * count and text checks and stops at the first reason found.
 */
#include "common/rebar/plausible.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "common/db/textcolumn.h"
#include "common/platform/text.h"
#include "common/rebar/matrials.h"

namespace {

// Indexed by EPlausible.
const CPlausibleRange kRanges[] = {
    {1, 9'999, "個数は 1～9,999 の範囲で入力してください"},
    {1, 100'000, "高さ・長さは 1～100,000 mm の範囲で入力してください"},
    {0, 100'000, "寸法は 0～100,000 mm の範囲で入力してください"},
    {-100'000, 100'000, "位置は -100,000～100,000 mm の範囲で入力してください"},
    {1, 20'000, "断面寸法は 1～20,000 mm の範囲で入力してください"},
    {0, 999, "本数は 0～999 の範囲で入力してください"},
    {0, 20'000, "ピッチは 0～20,000 mm の範囲で入力してください"},
    {-1'000'000, 1'000'000, "座標は -1,000,000～1,000,000 mm の範囲で入力してください"},
};

// A value as a message shows it: whole numbers without a fraction.
std::string ValueText(double value) {
  char number[64];
  // Below 1e15 a whole number prints all its digits, so 1234567 is not shortened to 1.23457e+06 as
  // %g would do. NaN and infinity fail the isfinite test and take the %g branch.
  if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
    std::snprintf(number, sizeof number, "%.0f", value);
  else
    std::snprintf(number, sizeof number, "%g", value);
  return number;
}

}  // namespace

// A bound with thousands separators, as the table's reasons write them ("9,999").
std::string GroupedNumber(std::int64_t value) {
  const std::string digits = std::to_string(value);
  const std::size_t sign = value < 0 ? 1 : 0;
  std::string out = digits.substr(0, sign);
  for (std::size_t i = sign; i < digits.size(); ++i) {
    // The separator goes in where a multiple of three digits is left, but not right after the
    // minus sign: "-100000" has six digits left at i = 1, which equals sign, and gets its comma at
    // i = 4.
    if (i > sign && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}


const CPlausibleRange& PlausibleRange(EPlausible kind) {
  // The enumerator is the index, with no bounds check, so the rows of kRanges must stay in the
  // order of EPlausible.
  return kRanges[static_cast<int>(kind)];
}

bool IsPlausible(double value, EPlausible kind) {
  const CPlausibleRange& r = PlausibleRange(kind);
  return value >= static_cast<double>(r.Min) && value <= static_cast<double>(r.Max);
}

std::string CheckPlausible(const std::string& field, double value, EPlausible kind) {
  if (IsPlausible(value, kind)) return {};
  return field + " " + ValueText(value) + ": " + PlausibleRange(kind).Reason;
}

std::string CheckWithin(const std::string& field, double value, std::int64_t minimum,
                        std::int64_t maximum) {
  // Both ends are accepted. NaN fails the comparisons and is reported.
  if (value >= static_cast<double>(minimum) && value <= static_cast<double>(maximum)) return {};
  return field + " " + ValueText(value) + ": " + GroupedNumber(minimum) + "～" + GroupedNumber(maximum) +
         " の範囲で入力してください";
}

std::string CheckFloor(const std::string& field, double floor) {
  return CheckWithin(field, floor, kLowestFloor, kHighestFloor);
}

bool IsLayablePitch(double pitch, double diameter, bool zeroLaysNone) {
  // Found once, at the first call, and kept for the later ones.
  static const int largest = [] {
    int d = 0;
    for (int s = 0; s < CMatrials::kSizeIndexes; ++s) d = std::max(d, CMatrials::GetDiameter(s));
    return d;
  }();
  if (pitch == 0 && zeroLaysNone) return true;
  // With a bar of 13 mm a pitch of 10 is refused and 13 is accepted; a diameter of 0 or 999 makes
  // the bracket false, so the pitch passes.
  return !(diameter > 0 && diameter <= largest && pitch < diameter);
}

std::string CheckPitchOfBar(const std::string& field, double pitch, double diameter) {
  if (IsLayablePitch(pitch, diameter)) return {};
  return PitchBelowBarText(field, pitch, diameter);
}

std::string PitchBelowBarText(const std::string& field, double pitch, double diameter) {
  return field + " " + ValueText(pitch) + ": ピッチは鉄筋の径 " + ValueText(diameter) +
         " mm 以上で入力してください";
}

std::string FabLineName(const std::string& partName) {
  return partName.empty() ? std::string("部位名称のない鉄筋") : "部位名称「" + partName + "」";
}

std::string CheckFabLine(const CProcDataRecord& line) {
  // A line lacking both codes is reported for its material; CheckFabLinesNamingSizes keeps to the
  // same order.
  if (line.MatrialCode == -1)
    return FabLineName(line.PartName) +
           ": 強度規格が決まりません（マスタに径と強度規格の組がありません）";
  if (line.SizeCode == -1)
    return FabLineName(line.PartName) + ": 径が決まりません（径が 0 か、マスタにない径です）";
  if (line.TotalLength <= 0 || line.TotalLength > kFabLineMaxLength)
    return FabLineName(line.PartName) + ": 全長 " + std::to_string(line.TotalLength) +
           " mm は 1～999,999 mm の範囲外です";
  if (line.SumPiece <= 0 || line.Piece < 0 || line.Multiple < 0 || line.CutCount < 0 ||
      line.PressJointCount < 0 || line.WeldCount < 0)
    return FabLineName(line.PartName) + ": 本数 " + std::to_string(line.SumPiece) + " は範囲外です";
  // A mark or group name is stored whole or not at all, never cut to its column.
  for (const auto& [field, text] : {std::pair<const char*, const std::string&>{"符号", line.Mark},
                                    {"グループ名称", line.Group}})
    if (std::string why = CheckTextFits(field, text); !why.empty())
      return FabLineName(line.PartName) + ": " + why;
  return {};
}

std::string UnknownSizeText(const CProcDataRecord& line, const CLineDiameter& diameter) {
  const std::string field = diameter.Field.empty() ? "径" : diameter.Field;
  const std::string value = field + " " + std::to_string(diameter.Diameter);
  if (diameter.Diameter <= 0)
    return FabLineName(line.PartName) + ": " + value + ": 径を入力してください";
  return FabLineName(line.PartName) + ": " + value + " の径コードがありません";
}

std::string CheckTextFits(const std::string& field, const std::string& text) {
  if (text.size() <= kTextColumnMaxBytes) return {};  // never more bytes in CP932 than in UTF-8
  // A common kanji takes three bytes in UTF-8 and two in CP932, so a text over the limit in UTF-8
  // may still fit, and only the converted length decides.
  const std::size_t bytes = rbtext::Cp932ByteLength(text);
  if (bytes <= kTextColumnMaxBytes) return {};
  return field + " " + std::to_string(bytes) + " バイト: " + std::to_string(kTextColumnMaxBytes) +
         " バイト（半角 " + std::to_string(kTextColumnMaxBytes) + " 文字）以内にしてください";
}

std::string CheckFabLines(const CProcDataArray& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string why = CheckFabLine(lines[i]);
    if (!why.empty()) return why;
  }
  return {};
}
