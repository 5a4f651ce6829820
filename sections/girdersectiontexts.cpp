/*
 * Turns girder section records into the texts of the register list and of the printed sheet. Small
 * lookups translate stored numbers into words, letters and list positions, and answer out-of-range
 * values with a fallback instead of reading past a table. The list cells and the print texts are
 * built from these lookups, so both show the same attribute and shape words. Material numbers
 * count from 1 in the master list, with 0 having its own meaning.
 */
#include "sections/girdersectiontexts.h"

#include <algorithm>

#include "common/platform/text.h"
#include "sections/columnsectiontexts.h"

std::string GirderAttributeWord(int type) {
  static const char* const kWords[] = {"基礎梁", "基礎小梁", "梁", "小梁"};
  return type >= 0 && type < 4 ? kWords[type] : "";
}

// The position is the stored shape number, so this table and GirderStirrupShapeList must keep the
// same order, although their last two texts differ.
std::string GirderStirrupShapeWord(int shape) {
  static const char* const kWords[] = {"ﾀｶﾞ型Ⅰ",       "ﾀｶﾞ型Ⅱ",       "ｷｬﾌﾟﾀｲ型Ⅰ",
                                       "ｷｬﾌﾟﾀｲ型Ⅱ",    "割ﾊﾞﾝﾄﾞ型Ⅰ",   "割ﾊﾞﾝﾄﾞ型Ⅱ",
                                       "ｽﾊﾟｲﾗﾙ型",     "既成品",       "打継型Ⅰ(1回)",
                                       "打継型Ⅱ(2回)"};
  return shape >= 0 && shape < 10 ? kWords[shape] : "不明";
}

const std::vector<std::string>& GirderStirrupShapeList() {
  static const std::vector<std::string> kList = {
      "ﾀｶﾞ型Ⅰ",   "ﾀｶﾞ型Ⅱ",     "ｷｬﾌﾟﾀｲ型Ⅰ", "ｷｬﾌﾟﾀｲ型Ⅱ",   "割ﾊﾞﾝﾄﾞ型Ⅰ",
      "割ﾊﾞﾝﾄﾞ型Ⅱ", "ｽﾊﾟｲﾗﾙ型", "既成品",     "打継型(1回)", "打継型(2回)"};
  return kList;
}

std::string GirderSeriesLetter(int index, const CMasterStore& masters, bool fullWidth) {
  // The count is capped at the array size, so a larger stored count cannot lead past the last
  // entry.
  const int count = std::min(masters.m_nMaterialCount, kMaxMaterials);
  if (count <= 0 || index < 0 || index > count) return "";
  // Index 0 falls back to the first material, so 0 and 1 give the same letter; an index equal to
  // the count reads the last entry.
  const int type = masters.m_Materials[static_cast<size_t>(index == 0 ? 0 : index - 1)].Type;
  static const char* const kHalf[] = {"D", "U", "S"};
  static const char* const kFull[] = {"Ｄ", "Ｕ", "Ｓ"};
  if (type < 0 || type > 2) return "";
  return fullWidth ? kFull[type] : kHalf[type];
}

// Converts a position among the materials of Type 0 into a position in the full list, both counted
// from 1. With types 0, 1, 0, 2 position 2 is the third material and gives 3. Position 0 stays 0,
// and a position with no match gives -1.
int GirderMainMaterialIndex(int position, const CMasterStore& masters) {
  if (position == 0) return 0;
  if (position < 0) return -1;
  int seen = 0;
  for (int i = 0; i < masters.m_nMaterialCount && i < kMaxMaterials; ++i)
    if (masters.m_Materials[static_cast<size_t>(i)].Type == 0 && ++seen == position) return i + 1;
  return -1;
}

// Sizes, diameters and stirrups come from the first cross-section alone. The bar counts add up its
// three layers: 4, 2 and 0 top bars print as 上-6. The cell order must follow the columns of the
// register list.
std::vector<std::string> GirderSectionCells(const CPartGirderRecord& s,
                                            const CMasterStore& masters) {
  using rbtext::Format;
  auto i = [](std::int32_t v) { return static_cast<int>(v); };
  std::string attribute = GirderAttributeWord(s.Type);
  if (s.Canti != 0) attribute += "(片持)";
  return {Format("%06d", i(s.RcdNo)),
          s.Mark,
          SectionFloorText(s.Floor, masters.m_Floors),
          Format("%d×%d", i(s.SizeX[0]), i(s.SizeY[0])),
          Format("D%d", i(s.MainSizeUL[0][0])),
          Format("上-%d 下-%d", i(s.MainPieceU[0][0] + s.MainPieceU[0][1] + s.MainPieceU[0][2]),
                 i(s.MainPieceD[0][0] + s.MainPieceD[0][1] + s.MainPieceD[0][2])),
          attribute,
          GirderSeriesLetter(s.STPMtrialIndex, masters) +
              Format("%d@%d", i(s.STPSize[0]), i(s.STPPitch[0])),
          GirderStirrupShapeWord(s.STPTypeListIndex)};
}

// Returns the texts with their positions, so the caller draws them without knowing the record.
// Coordinates are tenths of a millimetre: the 120 steps below are the 12 mm bands.
std::vector<CGirderPrintText> GirderSectionPrintTexts(const CPartGirderRecord& s,
                                                      const CMasterStore& masters) {
  using rbtext::Format;
  auto i = [](std::int32_t v) { return static_cast<int>(v); };
  std::vector<CGirderPrintText> t;
  auto add = [&t](int x, int y, std::string text, int font = 40, bool centred = false) {
    t.push_back({x, y, font, std::move(text), centred});
  };

  std::string number;
  // -1 stands for all floors and must be tested before the range check, which would otherwise call
  // it unknown. The range check in turn protects the floor name lookup.
  if (s.Floor == -1)
    number = Format("%05d ( *)", i(s.RcdNo)) + "各階共通";
  else if (s.Floor < 0 || s.Floor >= kMaxFloors)
    number = Format("%05d (%2d)", i(s.RcdNo), i(s.Floor)) + "不明";
  else
    number = Format("%05d (%2d)", i(s.RcdNo), i(s.Floor)) +
             masters.m_Floors.FloorName[static_cast<size_t>(s.Floor)];
  add(0, 20, number);
  add(0, 60, s.Mark, 80);
  add(220, 160, "属性", 40, true);
  add(220, 240, GirderAttributeWord(s.Type), 40, true);
  if (s.Canti != 0) add(220, 280, "片持ち", 40, true);

  add(460, 20, "主筋:" + MainBarMaterialName(s.CMBMainMatrialIndex, masters));
  add(460, 100, "ｽﾀﾗｯﾌﾟ:" + SectionMaterialName(s.STPMtrialIndex, masters));
  add(460, 180, "中子:" + SectionMaterialName(s.STPSubMatrialIndex, masters));
  add(460, 260, "形状:" + GirderStirrupShapeWord(s.STPTypeListIndex));

  // The end and centre labels and the three layers of a section stand in the 3 mm font: three
  // lines of the 4 mm font fill a section's 12 mm band and touch its ruling lines.
  const char* const kSide[] = {"左", "端", "部", "中", "央", "右", "端", "部"};
  // One character per line, grouped by band: three in 0..120, two in 120..240 and three in
  // 240..360.
  const int kSideY[] = {4, 42, 80, 142, 184, 244, 282, 320};
  for (int k = 0; k < 8; ++k) add(800, kSideY[k], kSide[k], 30);

  static const char* const kLayer[] = {"一段", "二段", "三段"};
  // The materials belong to the whole record, so the letters are looked up once for the three
  // sections.
  const std::string stirrupLetter = GirderSeriesLetter(s.STPMtrialIndex, masters);
  const std::string tieLetter = GirderSeriesLetter(s.STPSubMatrialIndex, masters);
  for (int p = 0; p < 3; ++p) {
    const int top = 120 * p;
    add(860, top + 20, Format("梁巾:%5d", i(s.SizeX[p])));
    add(860, top + 60, Format("梁成:%5d", i(s.SizeY[p])));
    for (int l = 0; l < 3; ++l) {
      // Diameters are indexed layer then section, counts section then layer; swapping them would
      // compile and print wrong figures. The second layer of the third section lands at 240 + 4 +
      // 38 = 282.
      add(1100, top + 4 + 38 * l,
          Format("%s: D%2d %3d本", kLayer[l], i(s.MainSizeUL[l][p]), i(s.MainPieceU[p][l])), 30);
      add(1440, top + 4 + 38 * l,
          Format("%s: D%2d %3d本", kLayer[l], i(s.MainSizeDL[l][p]), i(s.MainPieceD[p][l])), 30);
    }
    add(1780, top + 40, stirrupLetter + Format("%2d @%4d", i(s.STPSize[p]), i(s.STPPitch[p])));
    add(2000, top + 40,
        tieLetter + Format("%2d @%4d %2d本", i(s.STPSubSize[p]), i(s.STPSubPitch[p]),
                           i(s.STPSubPiece[p])));
    add(2320, top + 20, Format("D%2d %2d本", i(s.BerrySize[p]), i(s.BerryPiece[p])));
    add(2320, top + 60, Format("巾止: D%2d @%4d", i(s.BerryFSize[p]), i(s.BerryFPitch[p])));
  }
  return t;
}
