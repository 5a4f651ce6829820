#pragma once
// The calculation of one slab registration, shared by the registration dialog and the batch:
// the section of its mark for its floor, the plan layout on the program's settings and, for a
// calculation, the fabrication-detail lines. Plain C++; it loads nothing but the section.
#include <cstdint>
#include <memory>
#include <string>

#include "common/db/memberkinds.h"
#include "common/db/sectiontables.h"
#include "common/db/walltables.h"
#include "members/slab/slabapp.h"
#include "members/slab/slablayout.h"

class CDbConnection;

// The dialog's messages, captioned "エラー".
inline constexpr char kMsgSlabNoSection[] = "断面の登録不良の為計算できません！";
inline constexpr char kMsgSlabNoLines[] =
    "鉄筋を定尺の長さに分割できない為、加工明細を作成できません！";
inline constexpr char kSlabErrorCaption[] = "エラー";
// Followed by the reason: a value out of range, more bars than the layout holds, a diameter
// without a size row.
inline constexpr char kMsgSlabRefused[] = "計算できません！";

// How a section is looked up for a floor.
enum class ESlabSectionRule {
  Batch,   // the first of the mark's rows for the floor ("n" or "nF") or every floor ("*")
  Dialog,  // the same; when that row is "*", a later row whose floor reads as the number wins
};

// The section of a slab: the "[PartSlab]" row of the mark whose floor text is "n", "nF" or "*"
// (n the floor index), sorted by floor text from the last, so a floor's own rows come before the
// "*" row and "nF" before "n"; with its "[PartSlabSub]" values (0 without such a row); as a slab
// lays it (a single slab's lower bars at 0, `ClearSingleSlabFields`). Mark and both floor texts
// are bound values. False (section untouched) when there is none. Raises
// CDBException when the table cannot be read.
bool FindSlabSection(const std::string& projectFolder, const std::shared_ptr<CDbConnection>& db,
                     const std::string& mark, std::int32_t floor, CPartSlabRecord* section,
                     ESlabSectionRule rule = ESlabSectionRule::Batch);

enum class ESlabCalc {
  Calculated,  // laid out (and, for a calculation, its lines generated)
  NoSection,   // no section of the mark for the floor or every floor
  NoLines,     // a bar could not be split at joints: the slab gives no line
  NoSettings,  // a settings table had no row at start-up: nothing is calculated from zeros
  Refused,     // a value out of range (slabcheck.h), more bars than the table holds or a
               // diameter without a size row: the reason is told, no line
};

class CSlabCalc {
 public:
  // `app` (masters, settings, extension settings, section-error memory) is the caller's and
  // outlives this.
  explicit CSlabCalc(CSlabApp& app);
  CSlabCalc(const CSlabCalc&) = delete;
  CSlabCalc& operator=(const CSlabCalc&) = delete;

  // The dialog's layout of the shown registration: the section lookup (with the dialog's "*"
  // rule) and the layout into m_Table. A missing section is reported once per mark ("断面の登録
  // 不良の為計算できません！"), the registration's mark left as it is; the table then keeps the
  // last layout.
  ESlabCalc ComputeLayout(const CStructSlabRecord& reg, const std::shared_ptr<CDbConnection>& db);
  // 計算: the section, the check of the registration and the section (`CheckSlabInput`), the
  // layout, then the lines in `lines` (emptied first). A slab whose bars cannot be split gives
  // no line and says so; a refused slab tells its reason ("計算できません！" and the reason);
  // without its settings nothing is calculated.
  ESlabCalc Calculate(const CStructSlabRecord& reg, const std::shared_ptr<CDbConnection>& db,
                      CProcDataArray& lines);

  // The registration and the section held in m_Section checked against their ranges
  // (`CheckSlabRegistration`, `CheckSlabSection`): the first reason, empty when both fit.
  std::string CheckInput(const CStructSlabRecord& reg) const;
  // The same with the section's own reason (`CheckSlabSection` of m_Section) already known, as a
  // batch checks each section once for the slabs that share it.
  static std::string CheckInput(const CStructSlabRecord& reg, const std::string& sectionFault);
  // The steps after the lookup, on the section held in m_Section: the plan layout (its fault,
  // `SlabLayoutFault`, returned: empty when the table took every bar), and the lines of the
  // laid-out slab (emptied first; empty again when a split failed or a diameter has no size
  // row, whose reason goes to `fault`).
  std::string LayOut(const CStructSlabRecord& reg);
  ESlabLines Generate(const CStructSlabRecord& reg, CProcDataArray& lines,
                      std::string* fault = nullptr);

  // The member kind of the log rows of registration `rcdNo`: the kind the extension settings
  // classify it as, else 1009.
  std::int32_t MemberKind(std::int32_t rcdNo) const;

  CPartSlabRecord m_Section;
  std::unique_ptr<CSlabBarTable> m_Table;  // about 0.7 MB, reused for every slab

 private:
  // The dialog's section lookup into m_Section; a missing section is told once per mark.
  bool LookUpSection(const CStructSlabRecord& reg, const std::shared_ptr<CDbConnection>& db);

  CSlabApp& m_app;
};

// The member kind of slab log rows without a classification.
inline constexpr std::int32_t kSlabPartCode = kSlabKind;
