#include "sections/columnsectiontexts.h"

#include "common/platform/text.h"

std::string ColumnAttributeWord(int type) {
  static const char* const kWords[] = {"一般", "柱脚", "柱頭"};
  return type >= 0 && type < 3 ? kWords[type] : "";
}

std::string SeriesLetter3(int series) {
  static const char* const kLetters[] = {"D", "U", "S"};
  return series >= 0 && series < 3 ? kLetters[series] : "";
}

std::string HoopShapeWord(int shape) {
  static const char* const kWords[] = {"ﾀｶﾞ型Ⅰ",  "ｽﾊﾟｲﾗﾙ型", "既製ﾘﾝｸﾞ", "片面溶接",
                                       "四方溶接", "割ﾊﾞﾝﾄﾞ",  "ﾀｶﾞ型Ⅱ",   "ﾀｶﾞ型Ⅲ"};
  return shape >= 0 && shape < 8 ? kWords[shape] : "不明";
}

std::string SectionFloorText(int floor, const CFloorTable& floors) {
  if (floor == -1) return "各階共通";
  if (floor < 0 || floor >= kMaxFloors) return "不明";
  return rbtext::Format("%2d:%s", floor, floors.FloorName[floor].c_str());
}

std::vector<std::string> ColumnSectionCells(const CPartChainRecord& s, const CFloorTable& floors) {
  using rbtext::Format;
  return {Format("%06d", static_cast<int>(s.RcdNo)),
          s.Mark,
          SectionFloorText(s.Floor, floors),
          Format("%d×%d", static_cast<int>(s.SizeX), static_cast<int>(s.SizeY)),
          Format("D%d", static_cast<int>(s.MainSizeX)),
          Format("%d × %d", static_cast<int>(s.MainPieceX), static_cast<int>(s.MainPieceY)),
          ColumnAttributeWord(s.Type),
          SeriesLetter3(s.HoopMainTypeIndex) +
              Format("%d@%d", static_cast<int>(s.HoopMainSize), static_cast<int>(s.HoopMainPitch)),
          HoopShapeWord(s.HoopTypeListMainIndex),
          SeriesLetter3(s.HoopMainTypePIndex) + Format("%d@%d", static_cast<int>(s.HoopMainSizeP),
                                                      static_cast<int>(s.HoopMainPitchP))};
}

