/*
 * Turns one stored column section into display text: a row of cells for the register list and a
 * set of positioned texts for the printed row. Both paths send coded fields through the same small
 * lookups, which check the range first, so a bad code becomes an empty text or "不明" instead of an
 * access outside a table. The functions keep no state between calls; everything comes from the
 * record, the floor table and the master store passed in.
 */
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
  // The width of 2 pads low numbers, so floor 3 named "2FL" reads " 3:2FL".
  return rbtext::Format("%2d:%s", floor, floors.FloorName[floor].c_str());
}

std::vector<std::string> ColumnSectionCells(const CPartChainRecord& s, const CFloorTable& floors) {
  using rbtext::Format;
  // Only the B face supplies the main-bar diameter here; the other three faces show up in the
  // printed row alone. The hoop cells carry no padding: series 1, diameter 13 and pitch 100 give
  // "U13@100", where the printed row has "U13 @ 100".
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

std::string SectionMaterialName(int index, const CMasterStore& masters) {
  if (index == 0) return "仕様準拠";
  // Grade k sits in element k-1 because 0 is taken by the fixed entry. The index is held against
  // both the loaded count and the table's capacity before the read.
  if (index < 0 || index > masters.m_nMaterialCount || index > kMaxMaterials) return "";
  return masters.m_Materials[index - 1].MatrialName;
}

std::string MainBarMaterialName(int position, const CMasterStore& masters) {
  if (position == 0) return "仕様準拠";
  int seen = 0;
  // `seen` advances on Type 0 grades only, since && stops before the increment for the others.
  // With loaded types 0, 1, 0, position 2 gives the third grade, whereas SectionMaterialName would
  // give the second for the same number. A negative position matches nothing and ends in the empty
  // text.
  for (int i = 0; i < masters.m_nMaterialCount && i < kMaxMaterials; ++i)
    if (masters.m_Materials[i].Type == 0 && ++seen == position) return masters.m_Materials[i].MatrialName;
  return "";
}

std::string TieShapeWord(int shape) {
  static const char* const kWords[] = {"TYPE-A", "TYPE-B", "TYPE-C"};
  return shape >= 0 && shape < 3 ? kWords[shape] : "不明";
}

std::vector<CSectionPrintText> ColumnSectionPrintTexts(const CPartChainRecord& s,
                                                       const CMasterStore& masters) {
  using rbtext::Format;
  auto i = [](std::int32_t v) { return static_cast<int>(v); };
  std::vector<CSectionPrintText> t;
  auto add = [&t](int x, int y, std::string text, int font = 40) {
    t.push_back({x, y, font, std::move(text)});
  };
  auto bar = [&](int series, int size, int pitch) {
    return SeriesLetter3(series) + Format("%2d @%4d", size, pitch);
  };
  auto pieces = [&](int x, int y) { return Format("B×D: %2d本×%2d本", x, y); };

  std::string number;
  // -1 has to be tested before the range check, which would otherwise report it as "不明". The name
  // table is indexed only in the last branch, where the floor is known to be in range.
  if (s.Floor == -1)
    number = Format("%05d ( *)", i(s.RcdNo)) + "各階共通";
  else if (s.Floor < 0 || s.Floor >= kMaxFloors)
    number = Format("%05d (%2d)", i(s.RcdNo), i(s.Floor)) + "不明";
  else
    number = Format("%05d (%2d)", i(s.RcdNo), i(s.Floor)) +
             masters.m_Floors.FloorName[static_cast<size_t>(s.Floor)];
  add(0, 20, number);
  add(0, 60, s.Mark, 80);
  add(460, 60, ColumnAttributeWord(s.Type));

  add(580, 0, Format("B :%5d", i(s.SizeX)));
  add(580, 40, Format("D :%5d", i(s.SizeY)));
  add(580, 80, Format("B':%5d", i(s.SizeXX)));
  add(580, 120, Format("D':%5d", i(s.SizeYY)));

  // One material name stands for all four faces and is printed on the first line; the other lines
  // carry just their face label.
  add(780, 0, "B : " + MainBarMaterialName(s.MainMatrialYIndex, masters));
  add(780, 40, "D : ");
  add(780, 80, "B': ");
  add(780, 120, "D': ");
  // The rows run B, D, B', D', matching the labels above at 40 units a line. A changed order would
  // print a face's bars beside another face's label. Zero counts are printed as they are.
  const int faces[4][3] = {{s.SizeTypeMainXIndex, s.MainSizeX, s.MainPieceX},
                           {s.SizeTypeMainYIndex, s.MainSizeY, s.MainPieceY},
                           {s.SizeTypeMainXXIndex, s.MainSizeXX, s.MainPieceXX},
                           {s.SizeTypeMainYYIndex, s.MainSizeYY, s.MainPieceYY}};
  for (int f = 0; f < 4; ++f)
    add(1040, 40 * f,
        SeriesLetter3(faces[f][0]) + Format("%2d %2d本", faces[f][1], faces[f][2]));

  struct Hoops {
    int x;
    int material, series, size, pitch;
    int subMaterial, subSeries, subSize, subPitch;
    int pieceX, pieceY, shape;
  };
  // General part at x 1240 and joint part at x 1640, laid out by the same loop. The values are
  // matched to the members by position, so a member added to Hoops needs its value at the same
  // place in both rows.
  const Hoops hoops[2] = {
      {1240, s.HoopMainMatrialIndex, s.HoopMainTypeIndex, s.HoopMainSize, s.HoopMainPitch,
       s.HoopMainMatrialSubIndex, s.HoopMainTypeSubIndex, s.HoopMainSizeSub, s.HoopMainPitchSub,
       s.HoopMainPieceX, s.HoopMainPieceY, s.HoopTypeListMainIndex},
      {1640, s.HoopMainMatrialPIndex, s.HoopMainTypePIndex, s.HoopMainSizeP, s.HoopMainPitchP,
       s.HoopMainMatrialSubPIndex, s.HoopMainTypeSubPIndex, s.HoopMainSizeSubP,
       s.HoopMainPitchSubP, s.HoopMainPieceXP, s.HoopMainPieceYP, s.HoopTypeListMainPIndex}};
  for (const Hoops& h : hoops) {
    if (h.size >= 1 && h.pitch >= 1) {
      add(h.x, 0, SectionMaterialName(h.material, masters));
      add(h.x + 180, 0, bar(h.series, h.size, h.pitch));
    }
    // The second line also needs legs in at least one direction: diameter 10 at pitch 100 with
    // counts 0 and 0 prints nothing, with 1 and 0 it prints both counts.
    if (h.subSize > 0 && h.subPitch > 0 && (h.pieceX > 0 || h.pieceY > 0)) {
      add(h.x, 40, SectionMaterialName(h.subMaterial, masters));
      add(h.x + 180, 40, bar(h.subSeries, h.subSize, h.subPitch));
      add(h.x, 80, pieces(h.pieceX, h.pieceY));
    }
    // The shape is printed even when both hoop lines above were left out.
    add(h.x, 120, "形状:" + HoopShapeWord(h.shape));
  }

  // Unlike the hoops, the ties drop their shape text too when diameter, pitch or both counts are
  // missing.
  if (s.SubSize > 0 && s.SubPitch > 0 && (s.SubPieceX > 0 || s.SubPieceY > 0)) {
    add(2040, 20, SectionMaterialName(s.SubMatrialIndex, masters));
    add(2220, 20, bar(s.SubTypeIndex, s.SubSize, s.SubPitch));
    add(2040, 60, pieces(s.SubPieceX, s.SubPieceY));
    add(2040, 100, "形状:" + TieShapeWord(s.SubHoopTypeListIndex));
  }
  return t;
}
