#pragma once
// The operation log "[LogData]" as the viewer shows it: the member-kind names (shared with the
// calculation-count check), the five filters, the eight column texts of a row, the reading of
// the log and its clearing. Plain C++.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/db/ctrltables.h"

namespace rblog {

// Names of "[PartIndex]" codes: fixed names for 1000..1014 and 1020, else the first entry of
// the member-kind table ("[PartInfo]") with that code, else "その他".
class CMemberKindNames {
 public:
  CMemberKindNames() = default;
  explicit CMemberKindNames(std::vector<CPartInfoEntry> parts) : m_parts(std::move(parts)) {}
  std::string Name(std::int32_t code) const;
  const std::vector<CPartInfoEntry>& Parts() const { return m_parts; }

 private:
  std::vector<CPartInfoEntry> m_parts;
};

// The check boxes of the viewer: the four kinds of work (ticked = shown) and "エラーのみ".
struct CLogFilter {
  bool m_bSection = true;    // 断面チェック
  bool m_bStructure = true;  // 構造チェック
  bool m_bCalc = true;       // 計算チェック
  bool m_bTakeOff = true;    // 集計チェック
  bool m_bErrorsOnly = false;
};

// Whether a row with these codes is listed. A row whose codes match no check box is always
// shown; "エラーのみ" hides only the normal rows (warnings stay).
bool ShowLogRow(const CLogFilter& filter, std::int32_t movement, std::int32_t object,
                std::int32_t status);

inline constexpr int kLogColumns = 8;
inline constexpr int kLogDescription = kLogColumns - 1;  // "説明", the row's text
// The column headings of the list window and the printed log.
inline constexpr const char* kLogHeadings[kLogColumns] = {
    "番  号", "時   刻", "動  作", "対  象", "状　態", "部  位", "階層", "説明"};
using CLogRowTexts = std::array<std::string, kLogColumns>;

struct CLogRowData {
  std::int32_t LogNo = 0;
  std::string Time;
  std::int32_t Movement = 0, ObjectIndex = 0, StatusCode = 0, PartIndex = 0, Floor = 0;
  std::string Document;
  std::string FloorName;  // the floor's name; empty: its number is shown
  std::string Mark;       // a failed member's mark; empty: none shown
};

// The eight column texts of a row, as the list shows and prints them: the floor by its name
// where it has one, and a failed member's mark before its text ("符号 P9  計算失敗[2] ...").
CLogRowTexts LogRowTexts(const CLogRowData& row, const CMemberKindNames& names);
std::string MovementText(std::int32_t movement);
std::string ObjectText(std::int32_t object);
std::string StatusText(std::int32_t status);
std::string FloorText(std::int32_t floor);

// Every row of the log of `projectFolder` in "[LogNo]" order, with the floors' names and the
// marks of the members whose calculation failed (`CLoggedMembers`: the registration the row
// numbers, when it still lies on the row's floor; none for a row that names the mark after its
// number itself, `LoggedWithMark`); false (rows empty) when the log cannot be read: `fault`,
// when given, then gets kMsgSettingUnreadable (kRunLogName, the file, why).
bool ReadLogRows(const std::string& projectFolder, std::vector<CLogRowData>* rows,
                 std::string* fault);
// What a message names when the log cannot be read.
inline constexpr char kRunLogName[] = "動作記録（[LogData]）";
// What a message names when a registration table of the count check cannot be read.
inline constexpr char kCheckNumRegistrations[] = "計算数チェックの登録データ";
// The rows the filter lets through, as texts.
std::vector<CLogRowTexts> FilterLogRows(const std::vector<CLogRowData>& rows,
                                        const CLogFilter& filter, const CMemberKindNames& names);

// Deletes every row of the log in one transaction; false (the log unchanged) when the project
// database cannot be opened or the delete fails.
bool ClearLog(const std::string& projectFolder);

// The two lists of the calculation-count check.
struct CCheckNumLists {
  std::vector<std::array<std::string, 2>> m_left;   // "%07d", the member-kind name
  std::vector<std::array<std::string, 3>> m_right;  // "%07d", the kind text, position "%d"
};
// The kind text of a girder run's "[PartIndex]" in the count check.
std::string GirderKindText(std::int32_t partIndex);
// Left: one row per calculation row of the log; right: every registration of the structure
// tables and "[MultiHead]" in turn. A table that cannot be read leaves both lists empty (a count
// that left it out would not agree) and `fault` gets kMsgSettingUnreadable naming
// it; a table without rows adds nothing.
CCheckNumLists LoadCheckNumLists(const std::string& projectFolder, const CMemberKindNames& names,
                                 std::string* fault);

}  // namespace rblog
