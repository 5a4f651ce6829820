#pragma once
// The settings of the fabrication tags: the person in charge printed on them ("[ChargeName]",
// project database), the tag print setting of the installation ("[PrintMarkDetail]", control
// database) and the tag colours of a project ("[PrintMarkRGB]", project database).
//
// Each table keeps one meaningful row: loads read the first row, saves overwrite it or add it to
// an empty table, in one transaction. A load tells a row it could not read through `fault`
// (kMsgSettingUnreadable naming the setting, the file and why), apart from a table without a
// row, whose defaults are right; a save returns whether it was written, so the dialogs can say
// when it was not.
#include <array>
#include <cstdint>
#include <string>

#include "common/db/ctrltables.h"
#include "common/db/projectrecordset.h"

// "[ChargeName]": the person in charge of the project.
class CCtrlDBChargeName : public CProjectRecordset {
 public:
  CCtrlDBChargeName() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[ChargeName]"; }
  void DoFieldExchange(CFieldExchange& fx) override { fx.Text("[ChargeName]", m_ChargeName); }
  // The name of the first row; empty when the table is empty or cannot be read (`fault` then
  // gets kMsgSettingUnreadable, kSettingChargeName).
  std::string GetChargeName(std::string* fault);
  // Overwrites the first row with `name`, adding it to an empty table. False when the table
  // cannot be opened or written (nothing is changed then).
  bool SetChargeName(const std::string& name);
  std::string m_ChargeName;
};

// Tag forms, the units digit of CTagPrintSetting::Type.
enum ETagForm : std::int32_t {
  kTagFormContinuousA = 0,  // 連票形式A
  kTagFormContinuousB = 1,  // 連票形式B
  kTagFormSingleSheet = 2,  // 単票形式
};

struct CTagPrintSetting {
  // Units digit the form; tens digit 1 = captions printed; hundreds digit 1 = ruled lines.
  std::int32_t Type = 0;
  std::int32_t Mergin = 0;      // top margin of the single-sheet form, 0.1 mm
  std::int32_t LMergin = 0;     // left margin, 0.1 mm
  std::int32_t PrintColor = 0;  // non-zero: monochrome tags
  std::int32_t Form() const { return Type % 10; }
  bool Captions() const { return (Type % 100) / 10 != 0; }
  bool RuledLines() const { return Type / 100 != 0; }
  bool operator==(const CTagPrintSetting&) const = default;
};

// "[PrintMarkDetail]" of the control database (one setting for the installation). Its columns
// hold 16-bit integers.
class CCtrlDBPrintSetting : public CControlMasterRecordset {
 public:
  CCtrlDBPrintSetting() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[PrintMarkDetail]"; }
  void DoFieldExchange(CFieldExchange& fx) override;
  // Copies the first row; false (setting unchanged) when the table is empty or cannot be read
  // (`fault` then gets kMsgSettingUnreadable, kSettingTagPrint).
  bool LoadSettings(CTagPrintSetting* setting, std::string* fault);
  // Writes the first row (added to an empty table; the table itself is added to a control
  // database made before it existed). False when nothing could be written.
  bool SaveSettings(const CTagPrintSetting* setting);
  CTagPrintSetting m_Setting;
};

// Colour indexes of the tags (into the ten colours of the tag colour table): entries 0..11 by
// size D10, D13, D16, D19, D22, D25, D29, D32, D35, D38, D41, D51; 30..34 by grade SD295A,
// SD295B, SD345, SD390, SD490; 35 the site name. 12..29 have no column and stay 0.
inline constexpr int kTagColorEntries = 36;
inline constexpr int kTagColorSizes = 12;
inline constexpr int kTagColorGradeFirst = 30;
inline constexpr int kTagColorGrades = 5;
inline constexpr int kTagColorName = 35;
inline constexpr int kTagColorCount = 10;  // colours of the table; 7..9 are black

using CTagColorSet = std::array<std::int32_t, kTagColorEntries>;

// "[PrintMarkRGB]" of the project database: the 18 stored entries of a CTagColorSet.
class CCtrlDBProcPRColor : public CProjectRecordset {
 public:
  CCtrlDBProcPRColor() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[PrintMarkRGB]"; }
  void DoFieldExchange(CFieldExchange& fx) override;
  // Copies the stored entries of the first row; an empty table gives all 36 entries 0; a table
  // that cannot be read leaves the set as it was. False in the last case (`fault` then gets
  // kMsgSettingUnreadable, kSettingTagColors).
  bool LoadColors(CTagColorSet* colors, std::string* fault);
  // Writes the stored entries into the first row (added to an empty table). False when nothing
  // could be written.
  bool SaveColors(const CTagColorSet* colors);
  CTagColorSet m_Colors{};
};
