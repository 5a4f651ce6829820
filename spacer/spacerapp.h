#pragma once
// What the spacer program loads once and keeps for its run: the spacer kinds and member parts
// that its result rows name, the take-off conditions (defaults at every start, never stored),
// the current project folder, the site name and the project's floors.
//
// Start-up only reads: the current project from "[WorkFolder]" of the program folder, the site
// name from "[Information]" and the floors from "[FloorInfo]" of the project database. Anything
// missing (no control database, no current project, no project database) leaves the value empty
// without a message; texts or floors that cannot be read end the start with why; no database
// file is ever created. The program then works on its own results
// database alone and its section lists stay empty.
#include <array>
#include <cstdint>
#include <string>

#include "common/db/settingstables.h"

inline constexpr int kSpacerKindCount = 7;
inline constexpr int kSpacerPartCount = 11;

// Spacer kinds, the number "[Extract]"."[Type]" stores and the summary's column order.
enum ESpacerKind : std::int32_t {
  kSpacerChairBar = 0,      // 馬筋: spacer height 200 mm or more
  kSpacerConcreteBlock = 1,
  kSpacerPolyDonut = 2,
  kSpacerPatentUpper = 3,
  kSpacerPatentLower = 4,
  kSpacerCsEndSupport = 5,
  kSpacerGirderWChair = 6,
};

// The take-off conditions, mm (m_bGirderWithPlate is a flag). The condition dialog edits them;
// the take-off reads them. m_nColumnJointDepth and m_bGirderWithPlate are kept but read by no
// computation.
struct CSpacerConditions {
  // Footing bases.
  std::int32_t m_nBaseBlockPitch = 900;
  std::int32_t m_nBaseCover = 70;
  std::int32_t m_nBaseChairPitch = 900;
  std::int32_t m_nBaseSkirtPitch = 1200;
  std::int32_t m_nBaseSkirtCover = 70;
  // Columns.
  std::int32_t m_nColumnDonutPitch = 900;
  std::int32_t m_nColumnCover = 50;
  std::int32_t m_nColumnLevelPitch = 1500;
  std::int32_t m_nColumnLevelLower = 1200;
  std::int32_t m_nColumnJointDepth = 1500;
  // Girders.
  std::int32_t m_nGirderRailPitch = 1500;
  std::int32_t m_nGirderCover = 50;
  std::int32_t m_nGirderDonutPitch = 900;
  std::int32_t m_bGirderWithPlate = 0;
  std::int32_t m_nGirderWChairPitch = 1200;
  std::int32_t m_nGirderWChairSize = 50;
  // Slabs.
  std::int32_t m_nSlabLowerPatentPitch = 900;
  std::int32_t m_nSlabCover = 40;
  std::int32_t m_nSlabUpperPatentPitch = 900;
  std::int32_t m_nSlabMatChairPitch = 900;
  std::int32_t m_nSlabMatCover = 50;
  std::int32_t m_nSlabCsBarPitch = 900;
  // Walls.
  std::int32_t m_nWallDonutPitch = 1200;
  std::int32_t m_nWallCover = 40;
  std::int32_t m_nWallLevelPitch = 1500;
  std::int32_t m_nWallLevelLower = 1200;

  bool operator==(const CSpacerConditions&) const = default;
};

class CSpacerApp {
 public:
  // Kinds, parts and default conditions; the program folder is the current directory.
  CSpacerApp();

  // Reads the current project folder, the site name and the floors (see the file comment).
  // A control or project database that cannot be used raises rbapp::CStartFailure
  // (rbdb::FindUsableProject); nothing is read or written then. So do project texts or floors
  // that cannot be read (kMsgSettingUnreadable).
  void StartUp(const std::string& programFolder);

  std::string m_strProgramFolder;  // where "CTRLMAIN.mdb" and "SPACER.mdb" are
  std::string m_strWorkFolder;     // current project folder; empty when none
  std::string m_strSiteName;       // "[ConstructionName]" followed by "[ConstructionNameSub]"

  std::array<std::string, 10> m_strKindName;
  int m_nKindCount = kSpacerKindCount;
  // Entries 0..4 belong to the five section lists (footing bases, columns, girders, slabs,
  // walls); the take-off rules choose the others.
  std::array<std::int32_t, 20> m_nPartCode{};
  std::array<std::string, 20> m_strPartName;
  int m_nPartCount = kSpacerPartCount;

  CFloorTable m_Floors;  // 51 floors; names empty when the project has none
  // Set when a take-off saved rows to "[Extract]"; the summary reloads and clears it.
  bool m_bResultsSaved = false;
  CSpacerConditions m_Conditions;

  // The part name of `code`; empty for a code the table does not have.
  std::string PartName(std::int32_t code) const;
  // The floor name of floor index `floor`; empty outside 0..50.
  std::string FloorName(std::int32_t floor) const;
};
