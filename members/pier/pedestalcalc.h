#pragma once
// The calculation of one footing-column registration into fabrication-detail lines, shared by
// the registration dialog's "計算" and the batch: the column section found by mark and floor,
// turned into the engine's compact section, the generators run in their fixed order, then the
// codes completed. Plain C++.
//
// One object is built per dialog or batch: it reads the column general method ("[MethodChain]")
// of the project once and copies the program's "[MethodAll]" behind it into the engine's
// settings, so every registration is calculated with the same settings. A project without a
// "[MethodChain]" row leaves the settings zero (never unset) and every calculation fails with
// that cause. A failed calculation adds no line: its caller shows or logs the cause.
#include <cstdint>
#include <memory>
#include <string>

#include "common/db/footingtables.h"
#include "common/db/memberkinds.h"
#include "common/db/sectiontables.h"
#include "common/rebar/procdatarecord.h"
#include "members/pier/columnbarengine.h"

class CDbConnection;
class CMasterStore;
class CPedestalApp;

// The member-kind code of footing-column lines.
inline constexpr std::int32_t kPedestalPartCode = kPedestalKind;

enum class EPedestalCalc {
  Calculated,
  NoSection,      // no column section of type 0 or 1 for the mark on the floor or every floor
  NoChainMethod,  // the project has no "[MethodChain]" row
  NoLength,       // a hoop shape without a length rule (hook types 8 and 9 of a square section)
};

// The message that names why a registration could not be calculated (caption "エラー"), and
// where: its mark, the name of its floor (`masters`) and its number.
std::string PedestalCalcFailureText(EPedestalCalc result, const CSingleBaseChainRecord& row,
                                    const CMasterStore& masters);

class CPedestalCalc {
 public:
  // Reads "[MethodChain]" of the program's project and copies its "[MethodAll]".
  explicit CPedestalCalc(const CPedestalApp& app);
  // The same on the project database's connection, resolved once by the caller (a batch).
  CPedestalCalc(const CPedestalApp& app, std::shared_ptr<CDbConnection> projectDb);
  CPedestalCalc(const CPedestalCalc&) = delete;
  CPedestalCalc& operator=(const CPedestalCalc&) = delete;

  // Calculates the registration and appends its lines to `lines`, each with its material code
  // (from the grade its generator stamped; a line left without one, as the top hoops are, from
  // the general method's diameter ranges, which makes it a "D" bar whatever the series of its
  // hoop block) and its member-kind code (1003, or the kind the extension settings choose for it). On any failure
  // nothing is appended. Database errors raise CDBException.
  EPedestalCalc Calculate(const CSingleBaseChainRecord& row, CProcDataArray& lines);

  // The column section of `mark` on `floor`: a section of the floor before one of every floor
  // (-1), type 1 before type 0. The mark reaches the query only as a bound value.
  bool FindSection(const std::string& mark, int floor, CColumnBarSection* section);
  // Empty when the registration's values and those of the section it finds lie within their
  // plausible ranges (`common/rebar/membercheck.h`); else the message of the first that does
  // not. A registration without a section passes (its calculation says so).
  std::string CheckInput(const CSingleBaseChainRecord& row);
  // The engine's compact section from a "[PartChain]" row.
  static void BuildBarSection(const CPartChainRecord& record, CColumnBarSection* section);

  // The size codes of calculated lines, as "計算" completes them before the check list: a line
  // without a grade gets the grade of its diameter and the first size of that diameter; any
  // other line the size of its diameter whose name fits its grade ("D13", "U13", "S13").
  void CompleteCodes(CProcDataArray& lines) const;

  // The member kind registration `rcdNo`'s lines are booked under (the extension settings').
  std::int32_t PartCodeFor(std::int32_t rcdNo) const;

  bool HasChainMethod() const { return m_bChainMethod; }
  // PedestalCalcFailureText of the program's masters; for a "[MethodChain]" that could not be
  // read, why (kMsgSettingUnreadable).
  std::string FailureText(EPedestalCalc result, const CSingleBaseChainRecord& row) const;
  const CColumnBarSettings& Settings() const { return m_engine.Settings; }
  // The side cover shown by the dialog ("[StdSpace]").
  std::int32_t StdSpace() const { return m_engine.Settings.Chain.StdSpace; }

 private:
  void LoadChainMethod();
  bool FindSectionRecord(const std::string& mark, int floor, CPartChainRecord* record);

  const CPedestalApp& m_app;
  std::shared_ptr<CDbConnection> m_projectDb;
  CColumnBarEngine m_engine;
  bool m_bChainMethod = false;
  std::string m_strChainMethodFault;
};
