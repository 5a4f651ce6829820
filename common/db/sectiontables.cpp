/*
 * Moves section data between five tables and in-memory section records. DoFieldExchange is the one
 * place where a column name is tied to a record field, so a renamed or added column has to be
 * matched there. Reading goes from the bound members through GetRecord to the caller's record, and
 * storing goes back through SetRecord. Girders need two tables: LoadSectionForSpan picks the row
 * by mark and floor, then uses a second recordset for the position texts when the layout calls for
 * them. Fields that no column feeds are kept or rebuilt in GetRecord, because a plain copy would
 * overwrite them.
 */
#include "common/db/sectiontables.h"

#include <cstdio>

// Ties the column-section row to m_Record one column at a time. The string names the table column
// and the reference names the field, so a swapped pair would still compile and silently move a
// value to the wrong place. The fields are named rather than counted, which lets this order differ
// from the order of declaration in the record.
void CCtrlDBPartChain::DoFieldExchange(CFieldExchange& fx) {
  auto& r = m_Record;
  fx.Long("[RcdNo]", r.RcdNo);
  fx.Text("[Mark]", r.Mark);
  fx.Int("[Circle]", r.Circle);
  fx.Int("[Type]", r.Type);
  fx.Int("[Floor]", r.Floor);
  fx.Long("[SizeX]", r.SizeX);
  fx.Long("[SizeY]", r.SizeY);
  fx.Long("[SizeXX]", r.SizeXX);
  fx.Long("[SizeYY]", r.SizeYY);
  fx.Int("[MainMatrialXIndex]", r.MainMatrialXIndex);
  fx.Int("[MainMatrialYIndex]", r.MainMatrialYIndex);
  fx.Int("[MainMatrialXXIndex]", r.MainMatrialXXIndex);
  fx.Int("[MainMatrialYYIndex]", r.MainMatrialYYIndex);
  fx.Int("[SizeTypeMainXIndex]", r.SizeTypeMainXIndex);
  fx.Int("[SizeTypeMainYIndex]", r.SizeTypeMainYIndex);
  fx.Int("[SizeTypeMainXXIndex]", r.SizeTypeMainXXIndex);
  fx.Int("[SizeTypeMainYYIndex]", r.SizeTypeMainYYIndex);
  fx.Long("[MainSizeX]", r.MainSizeX);
  fx.Long("[MainSizeY]", r.MainSizeY);
  // Int or Long is chosen per column, not per group: X and Y of this size go through Long, XX and
  // YY through Int, although the four members are all 32-bit integers. A neighbouring line is
  // therefore no guide to the call a column uses.
  fx.Int("[MainSizeXX]", r.MainSizeXX);
  fx.Int("[MainSizeYY]", r.MainSizeYY);
  fx.Long("[MainPieceX]", r.MainPieceX);
  fx.Long("[MainPieceY]", r.MainPieceY);
  fx.Long("[MainPieceXX]", r.MainPieceXX);
  fx.Long("[MainPieceYY]", r.MainPieceYY);
  fx.Int("[FMainMatrialXIndex]", r.FMainMatrialXIndex);
  fx.Int("[FMainMatrialYIndex]", r.FMainMatrialYIndex);
  fx.Int("[FMainMatrialXXIndex]", r.FMainMatrialXXIndex);
  fx.Int("[FMainMatrialYYIndex]", r.FMainMatrialYYIndex);
  fx.Int("[FSizeTypeMainXIndex]", r.FSizeTypeMainXIndex);
  fx.Int("[FSizeTypeMainYIndex]", r.FSizeTypeMainYIndex);
  fx.Int("[FSizeTypeMainXXIndex]", r.FSizeTypeMainXXIndex);
  fx.Int("[FSizeTypeMainYYIndex]", r.FSizeTypeMainYYIndex);
  fx.Int("[FMainSizeX]", r.FMainSizeX);
  fx.Int("[FMainSizeY]", r.FMainSizeY);
  fx.Int("[FMainSizeXX]", r.FMainSizeXX);
  fx.Long("[FMainSizeYY]", r.FMainSizeYY);
  fx.Long("[FMainPieceX]", r.FMainPieceX);
  fx.Long("[FMainPieceY]", r.FMainPieceY);
  fx.Long("[FMainPieceXX]", r.FMainPieceXX);
  fx.Long("[FMainPieceYY]", r.FMainPieceYY);
  fx.Int("[HoopMainMatrialIndex]", r.HoopMainMatrialIndex);
  fx.Int("[HoopMainTypeIndex]", r.HoopMainTypeIndex);
  fx.Int("[HoopMainSize]", r.HoopMainSize);
  fx.Long("[HoopMainPitch]", r.HoopMainPitch);
  fx.Int("[HoopMainMatrialSubIndex]", r.HoopMainMatrialSubIndex);
  fx.Int("[HoopMainTypeSubIndex]", r.HoopMainTypeSubIndex);
  fx.Int("[HoopMainSizeSub]", r.HoopMainSizeSub);
  fx.Long("[HoopMainPitchSub]", r.HoopMainPitchSub);
  fx.Long("[HoopMainPieceX]", r.HoopMainPieceX);
  fx.Long("[HoopMainPieceY]", r.HoopMainPieceY);
  fx.Int("[HoopTypeListMainIndex]", r.HoopTypeListMainIndex);
  fx.Int("[HoopMainMatrialPIndex]", r.HoopMainMatrialPIndex);
  fx.Int("[HoopMainTypePIndex]", r.HoopMainTypePIndex);
  fx.Int("[HoopMainSizeP]", r.HoopMainSizeP);
  fx.Long("[HoopMainPitchP]", r.HoopMainPitchP);
  fx.Int("[HoopMainMatrialSubPIndex]", r.HoopMainMatrialSubPIndex);
  fx.Int("[HoopMainTypeSubPIndex]", r.HoopMainTypeSubPIndex);
  fx.Int("[HoopMainSizeSubP]", r.HoopMainSizeSubP);
  fx.Long("[HoopMainPitchSubP]", r.HoopMainPitchSubP);
  fx.Long("[HoopMainPieceXP]", r.HoopMainPieceXP);
  fx.Long("[DiaHoopTypeListIndex]", r.DiaHoopTypeListIndex);
  fx.Int("[DiaMatrialIndex]", r.DiaMatrialIndex);
  fx.Long("[DiaPieceX]", r.DiaPieceX);
  fx.Long("[DiaPieceY]", r.DiaPieceY);
  fx.Long("[DiaPitch]", r.DiaPitch);
  fx.Long("[DiaSize]", r.DiaSize);
  fx.Int("[DiaTypeIndex]", r.DiaTypeIndex);
  fx.Int("[HoopMainMatrialFIndex]", r.HoopMainMatrialFIndex);
  fx.Int("[HoopMainMatrialSubFIndex]", r.HoopMainMatrialSubFIndex);
  fx.Long("[HoopMainPieceXF]", r.HoopMainPieceXF);
  fx.Long("[HoopMainPieceYF]", r.HoopMainPieceYF);
  // This field belongs to the P hoop set but is bound among the F columns; the record declares it
  // directly after HoopMainPieceXP.
  fx.Long("[HoopMainPieceYP]", r.HoopMainPieceYP);
  fx.Long("[HoopMainPitchF]", r.HoopMainPitchF);
  fx.Long("[HoopMainPitchSubF]", r.HoopMainPitchSubF);
  fx.Int("[HoopMainSizeF]", r.HoopMainSizeF);
  fx.Int("[HoopMainSizeSubF]", r.HoopMainSizeSubF);
  fx.Int("[HoopMainTypeFIndex]", r.HoopMainTypeFIndex);
  fx.Int("[HoopMainTypeSubFIndex]", r.HoopMainTypeSubFIndex);
  fx.Int("[HoopTypeListMainFIndex]", r.HoopTypeListMainFIndex);
  fx.Int("[HoopTypeListMainPIndex]", r.HoopTypeListMainPIndex);
  fx.Long("[SubHoopTypeListIndex]", r.SubHoopTypeListIndex);
  fx.Int("[SubMatrialIndex]", r.SubMatrialIndex);
  fx.Long("[SubPieceX]", r.SubPieceX);
  fx.Long("[SubPieceY]", r.SubPieceY);
  fx.Long("[SubPitch]", r.SubPitch);
  fx.Int("[SubSize]", r.SubSize);
  fx.Int("[SubTypeIndex]", r.SubTypeIndex);
}

// ---------------------------------------------------------------------------------------------

void CCtrlDBPartGirder::DoFieldExchange(CFieldExchange& fx) {
  // The fields MainSizeU, MainSizeD and PartStr get no binding below. A value placed only in them
  // does not reach this table.
  auto& r = m_Record;
  fx.Long("[BerryFPitch0]", r.BerryFPitch[0]);
  fx.Long("[BerryFPitch1]", r.BerryFPitch[1]);
  fx.Long("[BerryFPitch2]", r.BerryFPitch[2]);
  fx.Int("[BerryFSize0]", r.BerryFSize[0]);
  fx.Int("[BerryFSize1]", r.BerryFSize[1]);
  fx.Int("[BerryFSize2]", r.BerryFSize[2]);
  fx.Long("[BerryPiece0]", r.BerryPiece[0]);
  fx.Long("[BerryPiece1]", r.BerryPiece[1]);
  fx.Long("[BerryPiece2]", r.BerryPiece[2]);
  fx.Int("[BerrySize0]", r.BerrySize[0]);
  fx.Int("[BerrySize1]", r.BerrySize[1]);
  fx.Int("[BerrySize2]", r.BerrySize[2]);
  fx.Int("[Canti]", r.Canti);
  fx.Int("[CMBMainMatrialIndex]", r.CMBMainMatrialIndex);
  fx.Int("[Floor]", r.Floor);
  // Count columns: first digit the position, second the layer.
  static const char* const kPieceD[3][3] = {
      {"[MainPieceD00]", "[MainPieceD01]", "[MainPieceD02]"},
      {"[MainPieceD10]", "[MainPieceD11]", "[MainPieceD12]"},
      {"[MainPieceD20]", "[MainPieceD21]", "[MainPieceD22]"}};
  // Same indexing as the bottom counts above, so the name and the array subscripts can be checked
  // against each other digit by digit.
  static const char* const kPieceU[3][3] = {
      {"[MainPieceU00]", "[MainPieceU01]", "[MainPieceU02]"},
      {"[MainPieceU10]", "[MainPieceU11]", "[MainPieceU12]"},
      {"[MainPieceU20]", "[MainPieceU21]", "[MainPieceU22]"}};
  for (int p = 0; p < 3; ++p)
    for (int l = 0; l < 3; ++l) fx.Long(kPieceD[p][l], r.MainPieceD[p][l]);
  for (int p = 0; p < 3; ++p)
    for (int l = 0; l < 3; ++l) fx.Long(kPieceU[p][l], r.MainPieceU[p][l]);
  // Layer-0 sizes; GetRecord copies them into MainSizeD / MainSizeU as well.
  fx.Int("[MainSizeD0]", r.MainSizeDL[0][0]);
  fx.Int("[MainSizeD1]", r.MainSizeDL[0][1]);
  // The bottom size at position 2 goes through Long in all three layers ([MainSizeD2],
  // [MainSizeD12], [MainSizeD22]), while the matching top sizes go through Int.
  fx.Long("[MainSizeD2]", r.MainSizeDL[0][2]);
  fx.Int("[MainSizeU0]", r.MainSizeUL[0][0]);
  fx.Int("[MainSizeU1]", r.MainSizeUL[0][1]);
  fx.Int("[MainSizeU2]", r.MainSizeUL[0][2]);
  fx.Text("[Mark]", r.Mark);
  fx.Long("[RcdNo]", r.RcdNo);
  fx.Long("[SizeX0]", r.SizeX[0]);
  fx.Long("[SizeX1]", r.SizeX[1]);
  fx.Long("[SizeX2]", r.SizeX[2]);
  fx.Long("[SizeY0]", r.SizeY[0]);
  fx.Long("[SizeY1]", r.SizeY[1]);
  fx.Long("[SizeY2]", r.SizeY[2]);
  fx.Int("[StatusType]", r.StatusType);
  fx.Int("[STPMtrialIndex]", r.STPMtrialIndex);
  fx.Long("[STPPitch0]", r.STPPitch[0]);
  fx.Long("[STPPitch1]", r.STPPitch[1]);
  fx.Long("[STPPitch2]", r.STPPitch[2]);
  fx.Int("[STPSize0]", r.STPSize[0]);
  fx.Int("[STPSize1]", r.STPSize[1]);
  fx.Int("[STPSize2]", r.STPSize[2]);
  fx.Long("[STPSubMatrialIndex]", r.STPSubMatrialIndex);
  fx.Long("[STPSubPiece0]", r.STPSubPiece[0]);
  fx.Long("[STPSubPiece1]", r.STPSubPiece[1]);
  fx.Long("[STPSubPiece2]", r.STPSubPiece[2]);
  fx.Long("[STPSubPitch0]", r.STPSubPitch[0]);
  fx.Long("[STPSubPitch1]", r.STPSubPitch[1]);
  fx.Long("[STPSubPitch2]", r.STPSubPitch[2]);
  fx.Int("[STPSubSize0]", r.STPSubSize[0]);
  fx.Int("[STPSubSize1]", r.STPSubSize[1]);
  fx.Int("[STPSubSize2]", r.STPSubSize[2]);
  fx.Int("[STPTypeListIndex]", r.STPTypeListIndex);
  fx.Int("[Type]", r.Type);
  // For sizes the first digit is the layer and the second the position, the reverse of the count
  // columns. So [MainSizeD12] is layer 1 at position 2 and lands in MainSizeDL[1][2], whereas
  // [MainPieceD12] is position 1 in layer 2 and lands in MainPieceD[1][2]. Code that pairs a size
  // with its count has to swap the subscripts.
  fx.Int("[MainSizeD10]", r.MainSizeDL[1][0]);
  fx.Int("[MainSizeD11]", r.MainSizeDL[1][1]);
  fx.Long("[MainSizeD12]", r.MainSizeDL[1][2]);
  fx.Int("[MainSizeD20]", r.MainSizeDL[2][0]);
  fx.Int("[MainSizeD21]", r.MainSizeDL[2][1]);
  fx.Long("[MainSizeD22]", r.MainSizeDL[2][2]);
  fx.Int("[MainSizeU10]", r.MainSizeUL[1][0]);
  fx.Int("[MainSizeU11]", r.MainSizeUL[1][1]);
  fx.Int("[MainSizeU12]", r.MainSizeUL[1][2]);
  fx.Int("[MainSizeU20]", r.MainSizeUL[2][0]);
  fx.Int("[MainSizeU21]", r.MainSizeUL[2][1]);
  fx.Int("[MainSizeU22]", r.MainSizeUL[2][2]);
}

// Takes the whole bound row, then repairs the two groups of fields that have no column here: the
// layer-0 sizes are derived again and the caller's texts are put back.
void CCtrlDBPartGirder::GetRecord(CPartGirderRecord& record) const {
  // The texts must be saved before the assignment below, which replaces the whole record including
  // PartStr with the unbound strings of m_Record.
  std::string texts[3] = {record.PartStr[0], record.PartStr[1], record.PartStr[2]};
  record = m_Record;
  for (int i = 0; i < 3; ++i) {
    // Layer 0 is the first subscript of the stored sizes, so MainSizeU[2] receives
    // MainSizeUL[0][2], the value of [MainSizeU2].
    record.MainSizeU[i] = m_Record.MainSizeUL[0][i];
    record.MainSizeD[i] = m_Record.MainSizeDL[0][i];
    // The strings in the local array are private copies, so they can be moved back instead of
    // copied a second time.
    record.PartStr[i] = std::move(texts[i]);
  }
}

// Copies the unbound fields along with the rest, but they go no further than m_Record. To change a
// layer-0 size, a caller has to set MainSizeUL[0] or MainSizeDL[0]; PartStr is stored through
// CCtrlDBPartGirderStr.
void CCtrlDBPartGirder::SetRecord(const CPartGirderRecord& record) { m_Record = record; }

// Resets every field first, so nothing from an earlier use of the record survives, and then sets
// the few defaults that are not zero. A null pointer is refused with false.
bool CCtrlDBPartGirder::InitRecord(CPartGirderRecord* record) {
  if (!record) return false;
  *record = CPartGirderRecord{};
  // Zero would be a real floor index, so a fresh record starts with the value that stands for
  // every floor.
  record->Floor = -1;
  for (int i = 0; i < 3; ++i) {
    record->BerryFPitch[i] = 1000;
    record->BerryFSize[i] = 10;
  }
  return true;
}

// Looks for a row made for the given floor and falls back to one made for every floor. The order
// of the rows makes that choice, and the loop only rejects marks that differ in letter case.
bool CCtrlDBPartGirder::LoadSectionForSpan(const std::string& mark, int floor,
                                           CPartGirderRecord& record) {
  // Has to come first: it gives the caller defined values when nothing matches, and it empties
  // PartStr, which GetRecord would otherwise carry over from an earlier section.
  InitRecord(&record);
  // The mark is bound, never spliced into the condition; text columns compare without regard
  // to letter case, so the exact comparison is made here.
  SetFilter("[Mark] = ? AND ([Floor] = ? OR [Floor] = -1)",
            {mark, static_cast<std::int64_t>(floor)});
  // Descending order puts a floor index of 0 or more ahead of -1. For floor 3 with rows at -1 and
  // 3, the row for 3 comes first and wins; with only the -1 row, that one is taken.
  m_strSort = "[Floor] DESC";
  bool found = false;
  {
    // The inner braces limit the lifetime of this guard, so it is gone before the second table is
    // read below.
    CRecordsetOpen<CCtrlDBPartGirder> open(*this);
    if (!open) return false;
    for (; !IsEOF(); MoveNext()) {
      // A search for "G1" may also be handed a row marked "g1". Such a row is passed over and the
      // scan goes on, so an exact match further down, even one for every floor, is still found.
      if (m_Record.Mark == mark) {
        GetRecord(record);
        found = true;
        break;
      }
    }
  }
  // Other layouts skip the second query and keep the empty texts from InitRecord.
  if (found && record.StatusType == 6) {
    CCtrlDBPartGirderStr texts;
    // The second recordset must look in the same project folder as this one, or it would read the
    // texts of another project.
    texts.m_strFolder = m_strFolder;
    // The result is not passed on: the return value tells only whether the section was found. If
    // the text table cannot be opened, PartStr stays empty.
    texts.LoadByRcdNo(record.RcdNo, record);
  }
  return found;
}

// ---------------------------------------------------------------------------------------------

void CCtrlDBPartGirderStr::DoFieldExchange(CFieldExchange& fx) {
  fx.Long("[RcdNo]", m_RcdNo);
  fx.Text("[PartStr00]", m_PartStr00);
  fx.Text("[PartStr01]", m_PartStr01);
  fx.Text("[PartStr02]", m_PartStr02);
}

// Touches only the three texts, so it can be applied on top of a record already filled from the
// girder table.
void CCtrlDBPartGirderStr::GetRecord(CPartGirderRecord& record) const {
  record.PartStr[0] = m_PartStr00;
  record.PartStr[1] = m_PartStr01;
  record.PartStr[2] = m_PartStr02;
}

// The section number is not copied. A caller adding a row has to set m_RcdNo itself, since
// LoadByRcdNo finds the texts by that column.
void CCtrlDBPartGirderStr::SetRecord(const CPartGirderRecord& record) {
  m_PartStr00 = record.PartStr[0];
  m_PartStr01 = record.PartStr[1];
  m_PartStr02 = record.PartStr[2];
}

bool CCtrlDBPartGirderStr::LoadByRcdNo(std::int32_t n, CPartGirderRecord& record) {
  SetFilter("[RcdNo] = ?", {std::int64_t{n}});
  CRecordsetOpen<CCtrlDBPartGirderStr> open(*this);
  // On this path the record is left as it was, unlike the case of a missing row, which clears the
  // texts.
  if (!open) return false;
  if (!IsEOF()) {
    GetRecord(record);
  } else {
    // Without this, a record reused for several sections would keep showing the texts of the
    // previous one.
    for (auto& text : record.PartStr) text.clear();
  }
  return true;
}

// ---------------------------------------------------------------------------------------------

void CCtrlDBPartSlab::DoFieldExchange(CFieldExchange& fx) {
  auto& r = m_Record;
  fx.Long("[RcdNo]", r.RcdNo);
  fx.Text("[Mark]", r.Mark);
  // Floor is text in this table, not a number as in the column and girder tables, because it may
  // hold "*".
  fx.Text("[Floor]", r.Floor);
  fx.Int("[Type]", r.Type);
  fx.Int("[SW]", r.SW);
  fx.Long("[Thickness]", r.Thickness);
  fx.Int("[Vend]", r.Vend);
  static const char* const kDirection[2] = {"Short", "Long"};
  static const char* const kFace[2] = {"Upper", "Lower"};
  // One buffer serves all generated names and is overwritten before the next call, so a name is
  // valid only during the call it is passed to. The longest, such as "[ShortUpper2Pitch]", has 18
  // characters and fits easily.
  char name[40];
  for (int d = 0; d < 2; ++d)
    for (int f = 0; f < 2; ++f)
      for (int z = 0; z < 3; ++z) {
        // The name follows the subscripts: d = 1, f = 0, z = 2 gives "[LongUpper2Size0]", bound to
        // Bar[1][0][2][0].
        std::snprintf(name, sizeof name, "[%s%s%dSize0]", kDirection[d], kFace[f], z);
        fx.Int(name, r.Bar[d][f][z][0]);
        std::snprintf(name, sizeof name, "[%s%s%dSize1]", kDirection[d], kFace[f], z);
        fx.Int(name, r.Bar[d][f][z][1]);
        // The pitch of the top short-direction bars of zone 2 is bound last of all.
        if (d == 0 && f == 0 && z == 2) continue;
        std::snprintf(name, sizeof name, "[%s%s%dPitch]", kDirection[d], kFace[f], z);
        fx.Long(name, r.Bar[d][f][z][2]);
      }
  fx.Int("[Force0SholderSize]", r.Force0SholderSize);
  fx.Int("[Force0UpperSize]", r.Force0UpperSize);
  fx.Int("[Force0UpperPiece]", r.Force0UpperPiece);
  fx.Int("[Force0LowerSize]", r.Force0LowerSize);
  fx.Int("[Force0LowerPiece]", r.Force0LowerPiece);
  fx.Int("[Force1SholderSize]", r.Force1SholderSize);
  fx.Int("[Force1UpperSize]", r.Force1UpperSize);
  fx.Int("[Force1UpperPiece]", r.Force1UpperPiece);
  fx.Int("[Force1LowerSize]", r.Force1LowerSize);
  fx.Int("[Force1LowerPiece]", r.Force1LowerPiece);
  // Supplies the one pitch the loop passed over; the loop and this line together bind all 36 bar
  // values once.
  fx.Long("[ShortUpper2Pitch]", r.Bar[0][0][2][2]);
}

// The six values saved here have no column in this table. The full assignment would replace them
// with those of m_Record, so a caller may load them before or after this call.
void CCtrlDBPartSlab::GetRecord(CPartSlabRecord& record) const {
  const CPartSlabRecord keep = record;
  record = m_Record;
  record.Size0 = keep.Size0;
  record.Pitch00 = keep.Pitch00;
  record.Pitch01 = keep.Pitch01;
  record.Size1 = keep.Size1;
  record.Pitch10 = keep.Pitch10;
  record.Pitch11 = keep.Pitch11;
}

void CCtrlDBPartSlab::SetRecord(const CPartSlabRecord& record) { m_Record = record; }

// ---------------------------------------------------------------------------------------------

void CCtrlDBPartWall::DoFieldExchange(CFieldExchange& fx) {
  auto& r = m_Record;
  fx.Long("[RcdNo]", r.RcdNo);
  fx.Text("[Mark]", r.Mark);
  fx.Int("[FloorIndex]", r.FloorIndex);
  fx.Int("[Type]", r.Type);
  fx.Int("[Chidori]", r.Chidori);
  fx.Long("[Thickness]", r.Thickness);
  fx.Int("[SW]", r.SW);
  fx.Int("[ForceTypeIndex]", r.ForceTypeIndex);
  char name[40];
  for (int a = 0; a < 2; ++a)
    for (int b = 0; b < 2; ++b) {
      // The two digits are the first two subscripts: a = 1, b = 0 gives "[VerHorType10Size0]" for
      // VerHorType[1][0][0].
      std::snprintf(name, sizeof name, "[VerHorType%d%dSize0]", a, b);
      fx.Int(name, r.VerHorType[a][b][0]);
      std::snprintf(name, sizeof name, "[VerHorType%d%dSize1]", a, b);
      fx.Int(name, r.VerHorType[a][b][1]);
      std::snprintf(name, sizeof name, "[VerHorType%d%dPitch]", a, b);
      fx.Long(name, r.VerHorType[a][b][2]);
    }
  for (int i = 0; i < 4; ++i) {
    std::snprintf(name, sizeof name, "[TopHorizon%dSize]", i);
    fx.Int(name, r.TopHorizon[i][0]);
    std::snprintf(name, sizeof name, "[TopHorizon%dPitch]", i);
    fx.Long(name, r.TopHorizon[i][1]);
    std::snprintf(name, sizeof name, "[TopHorizon%dTypeIndex]", i);
    fx.Int(name, r.TopHorizon[i][2]);
    std::snprintf(name, sizeof name, "[TopHorizon%dLength]", i);
    fx.Long(name, r.TopHorizon[i][3]);
  }
  // The size and pitch columns of vertical bars 1..3 are stored as "TopVertica<n>..." (without
  // the final "l"); their type-index and length columns keep the full word.
  for (int i = 0; i < 4; ++i) {
    // For i = 2 the size column becomes "[TopVertica2Size]" while the type index stays
    // "[TopVertical2TypeIndex]"; for i = 0 all four names use the full word. Evening out the
    // spelling here would ask for columns under names the table does not have.
    const char* word = i == 0 ? "TopVertical" : "TopVertica";
    std::snprintf(name, sizeof name, "[%s%dSize]", word, i);
    fx.Int(name, r.TopVertical[i][0]);
    std::snprintf(name, sizeof name, "[%s%dPitch]", word, i);
    fx.Long(name, r.TopVertical[i][1]);
    std::snprintf(name, sizeof name, "[TopVertical%dTypeIndex]", i);
    fx.Int(name, r.TopVertical[i][2]);
    std::snprintf(name, sizeof name, "[TopVertical%dLength]", i);
    fx.Long(name, r.TopVertical[i][3]);
  }
  // Force items in record order; item 020 (index 4) is bound after the R bars.
  static const char* const kForce[12] = {"000", "001", "010", "011", "020", "021",
                                         "100", "101", "110", "111", "120", "121"};
  // The position in kForce is also the record subscript, so the list must keep its order. The
  // three digits give it as 6, 2 and 1 times their values: "110" is 6 + 2 + 0 = 8, bound to
  // Force[8].
  for (int i = 0; i < 12; ++i) {
    if (i == 4) continue;
    std::snprintf(name, sizeof name, "[Force%sSize]", kForce[i]);
    fx.Int(name, r.Force[i][0]);
    std::snprintf(name, sizeof name, "[Force%sPiece]", kForce[i]);
    fx.Long(name, r.Force[i][1]);
  }
  fx.Int("[RestFSizeH1]", r.RestFSizeH1);
  fx.Int("[RestFSizeH2]", r.RestFSizeH2);
  fx.Long("[RestFPitchH]", r.RestFPitchH);
  fx.Int("[RestFSizeV1]", r.RestFSizeV1);
  fx.Int("[RestFSizeV2]", r.RestFSizeV2);
  fx.Long("[RestFPitchV]", r.RestFPitchV);
  fx.Long("[RestFLength]", r.RestFLength);
  fx.Int("[RSize]", r.RSize);
  fx.Long("[RHPitch]", r.RHPitch);
  fx.Long("[RVPitch]", r.RVPitch);
  // Closes the gap left at index 4, with the count before the size, the opposite of the order in
  // the loop. The subscripts still follow the record: 0 is the size and 1 the count.
  fx.Long("[Force020Piece]", r.Force[4][1]);
  fx.Int("[Force020Size]", r.Force[4][0]);
}
