#pragma once
// The settings tables a member program reads and the programs that write them. A program that
// finds one of its tables without a row names it once: at start-up in a message, in a batch as one
// "[LogData]" row; and it calculates no member from zero settings (the batch logs each member as
// failed instead). A table that cannot be read is no table without a row: it is told as
// unreadable (kMsgSettingUnreadable) and fails every member naming it.
#include <memory>
#include <string>
#include <vector>

class CDbConnection;

struct CSettingsTable {
  const char* table;   // "[MethodChain]"
  const char* writer;  // the program, and where in it, that writes the table
};

namespace settingstables {
inline constexpr CSettingsTable kMethodGeneral{"[MethodGeneral]", "Launchpad の一般仕様登録"};
inline constexpr CSettingsTable kMethodAll{"[MethodAll]", "OverallSpecs（部材別詳細設定の全般）"};
inline constexpr CSettingsTable kMethodGirder{"[MethodGirder]", "BeamSpecs（梁一般）"};
inline constexpr CSettingsTable kCalcMethodGirder{"[CalcMethodGirder]",
                                                  "ComputeRules（梁全般計算設定）"};
inline constexpr CSettingsTable kMethodChain{"[MethodChain]", "ColumnSpecs（柱一般）"};
inline constexpr CSettingsTable kMethodBase{"[MethodBase]", "FootingSpecs（基礎一般）"};
inline constexpr CSettingsTable kMethodWall{"[MethodWall]", "PanelSpecs（壁一般）"};
inline constexpr CSettingsTable kCalcMethodWall{"[CalcMethodWall]", "ComputeRules（壁計算設定）"};
inline constexpr CSettingsTable kStockList{"[StockList]", "Launchpad の計算実行の在庫設定"};
}  // namespace settingstables

// The tables of `needed` without a row in the project database of `projectFolder`, in the order
// given. A table that cannot be read is not one without a row (its read tells why: the
// program's own loads, FindNegativeSetting); a database that cannot be opened at all gives none
// (the program's own start-up reports it).
std::vector<CSettingsTable> FindEmptySettings(const std::string& projectFolder,
                                              const std::vector<CSettingsTable>& needed);

// The first setting of the tables of `needed` (those a method-setting program edits) that the
// member programs would use as a length or a multiple below 0 (`rbsettings::NegativeSpecValue`):
// its column, value and the field of the program that sets it. Read once at start-up; the batch
// fails each member with it and calculates none from such a setting. Empty when every value
// holds; a table without a row gives none (FindEmptySettings names it), and one that cannot be
// read gives none either: `unreadable`, when given and empty, then gets kMsgSettingUnreadable
// naming the first such table (its program's caption), the file and why.
std::string FindNegativeSetting(const std::string& projectFolder,
                                const std::vector<CSettingsTable>& needed,
                                std::string* unreadable = nullptr);

// The start-up message: one line per table with the program that writes it.
std::string EmptySettingsMessage(const std::vector<CSettingsTable>& empty);
// The text of the batch's one "[LogData]" row; empty when `empty` is.
std::string EmptySettingsLogText(const std::vector<CSettingsTable>& empty);
