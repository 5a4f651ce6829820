#pragma once
// The printer the drawing program used last: "[PrinterSelect]" in its own small database
// "BSPRSEL.mdb" in the program folder. Only the first row is used. The programs never create the
// file (the program folder's databases are made by the build's database step); without it the
// printer is chosen every time and never remembered.
//
// A printer is known by its name, kept in "[DeviceName]"; "[DriverName]" and "[PortName]" are
// kept for the table's shape and written empty. "[Index]" is the paper code of the print: 8 A3,
// 9 A4, 12 B4, anything else the paper as the printer has it.
#include <cstdint>
#include <optional>
#include <string>

#include "common/db/locations.h"
#include "common/db/recordset.h"

class CDBPrinterSelect : public CRecordset {
 public:
  // The folder starts empty; the caller sets the program folder before opening.
  CDBPrinterSelect() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[PrinterSelect]"; }
  std::string GetDatabaseFile() const override { return kPrinterSelectDbFile; }
  void DoFieldExchange(CFieldExchange& fx) override {
    fx.Long("[Index]", m_Index);
    fx.Text("[DriverName]", m_DriverName);
    fx.Text("[DeviceName]", m_DeviceName);
    fx.Text("[PortName]", m_PortName);
  }

  std::int32_t m_Index;  // paper code: 8 A3, 9 A4, 12 B4
  std::string m_DriverName;
  std::string m_DeviceName;
  std::string m_PortName;
};

// Paper codes of "[Index]".
inline constexpr std::int32_t kPaperCodeA3 = 8;
inline constexpr std::int32_t kPaperCodeA4 = 9;
inline constexpr std::int32_t kPaperCodeB4 = 12;

// The remembered printer as the print command uses it.
struct CPrinterSelection {
  std::int32_t PaperCode = 0;
  std::string DriverName, DeviceName, PortName;
  bool operator==(const CPrinterSelection&) const = default;
};

// Whether "BSPRSEL.mdb" exists in `programFolder`.
bool PrinterSelectExists(const std::string& programFolder);
// The first row; none when the file is missing or holds no row, and none when the file is there
// but its row cannot be read: `fault` then gets kMsgSettingUnreadable (kSettingPrinterSelect),
// and the caller must not store over the row it could not read.
std::optional<CPrinterSelection> LoadPrinterSelect(const std::string& programFolder,
                                                   std::string* fault);
// Writes `selection` into the first row (adds it when the table is empty). False when the file is
// missing or the write failed; the table is then as it was.
bool SavePrinterSelect(const std::string& programFolder, const CPrinterSelection& selection);
// Deletes the first row, so that no printer is remembered. False when the file is missing or the
// delete failed.
bool ForgetPrinterSelect(const std::string& programFolder);
