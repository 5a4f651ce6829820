/*
 * Holds the footing dialog's rules on section records: naming a shape, deciding which inputs
 * apply, and looking a section up by mark and floor. Both lookups finish by rebuilding the strip
 * outline from the range, because the range comes from the registration or the dialog and not from
 * the section.
 */
#include "members/footing/footingregister.h"

#include "members/footing/footinglayouttable.h"

std::string FootingShapeName(std::int32_t typeIndex) {
  static const char* const kNames[] = {"三角形",   "四角形",   "五角形Ａ", "五角形Ｂ", "六角形Ａ",
                                       "六角形Ｂ", "八角形",   "円形",     "布基礎"};
  if (typeIndex >= 0 && typeIndex <= 8) return kNames[typeIndex];
  if (typeIndex == 9) return "";
  return "不明";
}

CFootingRegisterStates FootingRegisterStates(const CPartBaseRecord& section) {
  CFootingRegisterStates states;
  states.Range = section.TypeIndex == 8;
  for (int k = 0; k < 8; ++k) states.Eccentric[k] = section.PointFlags[k] != 0;
  return states;
}

void RebuildStripOutline(CPartBaseRecord& section, std::int32_t range) {
  if (section.TypeIndex != 8) return;
  // Eight entries, because BuildFootingOutline reads seven sizes even for a rectangle. A width of
  // 600 and a range of 1000 give a 600 by 1000 outline.
  const std::int32_t dims[8] = {section.Size[0], range, 0, 0, 0, 0, 0, 0};
  CFootingOutline outline;
  BuildFootingOutline(8, dims, &outline);  // a failed build leaves it cleared
  outline.ToRecord(&section);
}

bool LoadSectionForRegistration(const std::string& projectFolder, const CSingleBaseRecord& reg,
                                CPartBaseRecord& section) {
  // The reset comes first, so an empty mark, which skips the lookup, still yields a defined
  // section.
  CCtrlDBPartBase().InitRecord(&section);
  bool found = false;
  if (!reg.Mark.empty())
    found = FindPartBaseForFloor(projectFolder, reg.Mark, reg.Floor, &section, nullptr);
  RebuildStripOutline(section, reg.Length);
  return found;
}

bool LookUpSectionForMark(const std::string& projectFolder, std::string& mark, std::int32_t floor,
                          std::int32_t range, CPartBaseRecord& section) {
  bool passedOverCase = false;
  bool found = FindPartBaseForFloor(projectFolder, mark, floor, &section, &passedOverCase);
  if (passedOverCase) {
    mark.clear();
    CCtrlDBPartBase().InitRecord(&section);
    // Overrides the lookup's own result, as the section has just been reset.
    found = false;
  }
  RebuildStripOutline(section, range);
  return found;
}
