#pragma once
// The calculation settings program: the project it edits (the current project of the control
// database) and the allowed range of every value of the girder, wall and slab calculation
// settings, in the column order of their tables.
#include <array>
#include <cstdint>
#include <string>

struct CCalcField {
  const char* column;
  std::int32_t minimum;
  std::int32_t maximum;
};

// "[CalcMethodGirder]": mm, except "[PressJointValue]" in bar diameters.
inline constexpr std::array<CCalcField, 6> kGirderCalcFields = {{
    {"[BerryJointLimit]", 0, 999999},
    {"[GirderJointLimit]", 0, 999999},
    {"[JointFromChain]", 0, 999999},
    {"[SeparateLimit]", 0, 999999},
    {"[PressJointValue]", 0, 99},
    {"[LastMinimum]", 0, 999999},
}};
// "[CalcMethodWall]", mm. The first horizontal bar lies at most 999 mm from the face, the first
// vertical bar up to 9999 mm.
inline constexpr std::array<CCalcField, 4> kWallCalcFields = {{
    {"[HorizontalJoint]", 0, 9999},
    {"[HorizontalPosition]", 0, 999},
    {"[VerticalJoint]", 0, 9999},
    {"[VerticalPosition]", 0, 9999},
}};
// "[CalcMethodSlab]": mm, except "[AnchorLimitD]" in bar diameters.
inline constexpr std::array<CCalcField, 6> kSlabCalcFields = {{
    {"[AnchorLimitD]", 0, 99},
    {"[AnchorLimitM]", 0, 999},
    {"[MainJointLength]", 0, 9999},
    {"[Mergin]", 0, 999},
    {"[OuterSpace]", 0, 999},
    {"[SubJointLength]", 0, 9999},
}};

// Shown when the control database names no current project.
inline constexpr char kMsgNoWorkFolder[] = "作業フォルダを特定できません！";

class CCalcSettingsApp {
 public:
  // Reads the current project from the control database of `programFolder`; false when there is
  // none.
  // A control or project database that cannot be used raises rbapp::CStartFailure
  // (rbdb::FindUsableProject); nothing is read or written then.
  bool StartUp(const std::string& programFolder);

  std::string m_strProgramFolder;
  std::string m_strWorkFolder;  // the project folder; empty without a current project
};
