#pragma once
// The calculation of one footing registration into fabrication-detail lines, shared by the
// registration dialog and the batch: the section found by mark and floor, the bar group and
// labels the plan layout reads, the layout, then the five bar passes (base, skirt, skirt
// erection, diagonal and hairpin bars) and the member-kind change of the extension settings.
// Plain C++.
//
// The dialog and the batch each own one CFootingCalc. It keeps the state of one calculation
// (the section last looked up, the layout table, the stock-flag table and the strip length)
// and reads the masters and settings the caller hands it; it loads nothing of its own.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "common/db/footingtables.h"
#include "common/db/memberkinds.h"
#include "common/db/membermethods.h"
#include "common/rebar/masterstore.h"
#include "common/rebar/procdatarecord.h"
#include "members/common/calctargetsettings.h"
#include "members/footing/footinglayouttable.h"

// The member-kind code of footing lines.
inline constexpr std::int32_t kFootingPartCode = kFootingKind;

// The work record of the plan layout from a section (the section's floor is not taken over).
void BuildFootingBarGroup(CPartBaseRecord section, CFootingBarGroup* group);
// The registration as the plan layout receives it (texts empty, number 0, no reference text).
void MakeFootingLabels(CSingleBaseRecord reg, CFootingLabels* labels);

enum class EFootingCalc {
  Calculated,     // a section was found; the footing was laid out and its lines generated
  NoSection,      // no section of the mark for the floor or every floor: no line
  DatabaseError,  // the lookup or the detail rows raised a database error: no line
  NoMethod,       // "[MethodBase]" has no row: nothing is calculated from zero settings
  TooManyBars,    // a pitch would lay more bars than the layout table takes: no line
};

inline constexpr char kMsgFootingNoMethod[] = "基礎の一般仕様が登録されていません！";
inline constexpr char kMsgFootingTooManyBars[] =
    "ピッチが小さすぎて鉄筋の本数が上限を超えるため計算できません！";
// Equal bars whose counts added up would not fit a line's count.
inline constexpr char kMsgFootingCountsTooLarge[] = "同じ鉄筋の本数の合計が大きすぎて計算できません！";

class CFootingCalc {
 public:
  // `masters` (sizes, grades, member kinds, "[MethodGeneral]", "[MethodAll]", stock lengths and
  // grid), `baseMethod` and `target` are the caller's and must outlive this object.
  CFootingCalc(const CMasterStore& masters, const CBaseMethodRecord& baseMethod,
               const CCalcTargetSettings& target, std::string projectFolder);
  CFootingCalc(const CFootingCalc&) = delete;
  CFootingCalc& operator=(const CFootingCalc&) = delete;

  // Looks the section up, lays the footing out and appends its lines to `lines` (merged with
  // equal lines); then, when the extension settings choose a member kind for this
  // registration's number, rewrites the member-kind code of every line of `lines`. A database
  // error is caught: the result says so and no line is appended.
  EFootingCalc CalculateFooting(const CSingleBaseRecord& reg, CProcDataArray& lines);

  // The steps after the lookup, on the section held in m_Section: the layout, the bar passes
  // and the member-kind change. A layout with more bars than its table takes (m_Layout->Full)
  // gives no line.
  void LayOutAndGenerate(const CSingleBaseRecord& reg, CProcDataArray& lines);

  // The five bar passes over the current layout table; returns 0.
  int GenerateFootingBars(CSingleBaseRecord reg, CPartBaseRecord section, CProcDataArray& lines);

  // The member kind of registration `rcdNo`: the kind the extension settings choose for its
  // number, else kFootingPartCode.
  std::int32_t MemberKind(std::int32_t rcdNo) const;

  // Fills the stock-flag row of the size (flag (L - 3500) / 500 for every stock length L in
  // stock for the grade and size) and returns the longest such length, 0 when none. Bad codes
  // leave the size's row empty.
  int LoadStockRow(int gradeCode, int sizeCode);

  // Set by the owner when "[MethodBase]" has no row: every calculation is refused (NoMethod).
  bool m_bMethodMissing = false;
  CPartBaseRecord m_Section;               // the section last looked up (or the reset record)
  bool m_bCaseDifferentPassed = false;     // the lookup passed over a mark of other letter case
  std::unique_ptr<CFootingLayoutTable> m_Layout;
  std::int32_t m_StockFlags[30][30] = {};  // one row per size index
  std::int32_t m_StripLength = 0;          // the strip length as the dialog holds it
  // Bars of the last LayOutAndGenerate whose counts could not be merged into an equal line's
  // (the sum would not fit): its lines are incomplete then and must not be saved.
  int m_nRefusedMerges = 0;
  // Why lines of the last LayOutAndGenerate may not be stored (`CheckFabLines`), a line left
  // without a size code named with its diameter; empty when they may.
  std::string LinesFault(const CProcDataArray& lines) const;

 private:
  // Diameters of the last LayOutAndGenerate without a "[SizeInfo]" row, with the bar role of
  // the line each was looked up for, in the order met.
  std::vector<std::pair<std::string, int>> m_unknownSizes;
  struct CBarContext;
  void BaseBarPass(const CSingleBaseRecord& reg, const CPartBaseRecord& section,
                   CProcDataRecord& line, CProcDataArray& lines);
  void SkirtPass(const CSingleBaseRecord& reg, const CPartBaseRecord& section,
                 CProcDataRecord& line, CProcDataArray& lines);
  void ErectionPass(const CSingleBaseRecord& reg, const CPartBaseRecord& section,
                    CProcDataRecord& line, CProcDataArray& lines);
  void DiagonalPass(const CSingleBaseRecord& reg, const CPartBaseRecord& section,
                    CProcDataRecord& line, CProcDataArray& lines);
  void HairpinPass(const CSingleBaseRecord& reg, const CPartBaseRecord& section,
                   CProcDataRecord& line, CProcDataArray& lines);
  // Size code, grade code and longest stock length of diameter d into the working line.
  int LookUpBar(int d, CProcDataRecord& line);
  void ApplyMemberKind(std::int32_t rcdNo, CProcDataArray& lines) const;
  std::optional<std::int32_t> ChosenMemberKind(std::int32_t rcdNo) const;
  int HookAllowance(int d, int which) const;  // which: 0 180°, 1 135°, 2 90°

  const CMasterStore& m_masters;
  const CBaseMethodRecord& m_baseMethod;
  const CCalcTargetSettings& m_target;
  std::string m_projectFolder;
};

// One text line per fabrication line (role, shape, codes, lengths, counts), for tests.
std::string DumpFootingLines(const CProcDataArray& lines);
