#pragma once
// The calculation of one column run into fabrication-detail lines, shared by the registration
// dialog's "計算" and the batch. Plain C++.
//
// One object is built per dialog or batch from the program object: it reads the column general
// method ("[MethodChain]") of the project once and copies the program's "[MethodGeneral]",
// "[MethodAll]" and size master into its engine, so every run is calculated with the same
// settings. The extension settings are copied in at every calculation (the dialog may change
// them between two). A project without a "[MethodChain]" row cannot be calculated.
//
// A run: from its rise floor upward every floor with a column mark, until the first floor
// without one. Each floor's column section is found in "[PartChain]" by mark and floor: the
// foot (Type 1) and head (Type 2) sections of the floor when both exist, else the floor's
// general section (Type 0), else the general section for every floor (floor -1). Text columns
// of the database ignore letter case; only a mark equal byte for byte counts, and the mark
// reaches the query only as a bound value.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/db/columntables.h"
#include "common/db/sectiontables.h"
#include "common/rebar/procdatarecord.h"
#include "members/column/columnextrules.h"
#include "members/column/columnrunengine.h"

class CDbConnection;
class CColumnApp;

enum class EColumnCalc {
  Calculated,
  NoSection,      // a floor of the run has no column section for its mark
  NoChainMethod,  // the project has no "[MethodChain]" row
  TooManyBars,    // a part of the run would hold more bars than the engine's table takes
};

struct CColumnCalcResult {
  EColumnCalc Status = EColumnCalc::Calculated;
  std::string Mark;        // NoSection: the mark without a section
  std::int32_t Floor = 0;  // NoSection: its floor index
  bool Ok() const { return Status == EColumnCalc::Calculated; }
};

class CColumnCalc {
 public:
  // Reads "[MethodChain]" of the program's project.
  explicit CColumnCalc(const CColumnApp& app);
  // The same on the project database's connection, resolved once by the caller (a batch).
  CColumnCalc(const CColumnApp& app, std::shared_ptr<CDbConnection> projectDb);
  CColumnCalc(const CColumnCalc&) = delete;
  CColumnCalc& operator=(const CColumnCalc&) = delete;

  // The calculation input of a registration: rise floor, marks and heights of the columns,
  // the girders met, in floor slots (slot s = floor index s + 1).
  static void BuildRunInput(const CSingleChainRecord& registration, CColumnRunInput* out);

  // Calculates the run and appends its lines to `lines`, their size code still holding the
  // diameter and a material code of -1 where the grade is left open (CompleteCodes finishes
  // both). A run whose rise floor has no mark gives no line and succeeds. On any failure
  // nothing is appended. Database errors raise CDBException.
  CColumnCalcResult Calculate(const CColumnRunInput& input, CProcDataArray& lines);

  // The plausible-range check (`CheckColumnSection`) of every section the run's floors use, as
  // the calculation finds them: the first message, naming the mark and floor, else empty. A
  // floor without a section is the calculation's to report.
  std::string CheckSections(const CColumnRunInput& input);

  // The lower and upper section of floor index `floor` for `mark`; false when there is none.
  bool ReadFloorSections(const std::string& mark, int floor, CColumnBarSection* lower,
                         CColumnBarSection* upper);
  // The engine's compact section from a "[PartChain]" row.
  static void MakeBarSection(const CPartChainRecord& record, CColumnBarSection* out);
  // One main-bar pass over the floors read; false for a pass outside 0..2.
  bool CalculatePass(const CColumnRunInput& input, int pass, const CColumnBarLine& line);

  // A material code of -1 becomes the grade of the line's diameter and series, then the size
  // code becomes the size of that diameter in the line's series.
  void CompleteCodes(CProcDataArray& lines) const;
  // The member kind of run `rcdNo`: 1004, or the kind the extension settings' classification
  // chooses for it.
  std::int32_t MemberKind(std::int32_t rcdNo) const;
  // The message that names why a run could not be calculated (caption "エラー"); for settings
  // that could not be read, why.
  std::string FailureText(const CColumnCalcResult& result) const;

  // Reads every "[PartChain]" row once; later section look-ups use the copy (a batch, where
  // the sections do not change while it runs). A row holding a damaged value is kept with its
  // damage, raised when a run finds it (FindRow); a damaged "[Mark]", "[Floor]" or "[Type]"
  // is the whole table's, raised by every look-up.
  void PreloadSections();

  bool HasChainMethod() const { return m_bChainMethod; }
  CColumnRunEngine& Engine() { return m_engine; }

 private:
  // The display name of floor index `floor`, else its number.
  std::string FloorName(int floor) const;
  // The first row of `mark` (byte-equal), floor and type in the order "[Floor] DESC, [Type]
  // DESC": the preloaded row itself, else the row read into *buffer; null when none. Raises
  // the CDamagedDataException of a damaged row.
  const CPartChainRecord* FindRow(const std::string& mark, int floor, int type,
                                  CPartChainRecord* buffer);
  // `CheckColumnSection` of a row found by FindRow; once per preloaded row.
  const std::string& SectionFault(const CPartChainRecord& row);

  const CColumnApp& m_app;
  std::shared_ptr<CDbConnection> m_projectDb;
  CColumnRunEngine m_engine;
  bool m_bChainMethod = false;
  std::string m_strChainMethodFault;  // "[MethodChain]" could not be read (kMsgSettingUnreadable)
  bool m_bPreloaded = false;
  std::multimap<std::string, CPartChainRecord> m_sections;  // by exact mark, in query order
  std::unordered_map<const CPartChainRecord*, std::string> m_sectionFaults;  // of m_sections
  // Of m_sections, those holding a damaged value: FindRow raises it for them.
  std::unordered_map<const CPartChainRecord*, CDamagedDataException> m_sectionDamage;
  std::optional<CDamagedDataException> m_sectionsDamaged;  // the whole table's
  std::string m_sectionFault;  // the last one of a row read from the database
};
