#pragma once
// One fabrication-detail line in memory: one kind of bar of one member with its bending shape,
// segment lengths, counts and joints. It maps one to one onto a "[ProcData]" row.
#include <cstdint>
#include <string>
#include <vector>

class CCtrlDBProcData;

class CProcDataRecord {
 public:
  CProcDataRecord() { Clear(); }
  // Every number 0, StandardLengthCode -1 (no stock length), the texts empty.
  void Clear();
  bool operator==(const CProcDataRecord&) const = default;

  std::int32_t RcdNo;  // running number in the check list; the record number once saved
  std::int32_t DateYY, DateMM, DateDD, DateHH;
  std::int32_t AnyCode;
  std::int32_t PartCode;    // "[PartInfo]" code
  std::int32_t FloorIndex;  // 0..50
  std::string Mark;
  std::string PartName;     // bar role, e.g. "上筋"
  std::int32_t TypeCode;    // bending-shape code
  std::int32_t MatrialCode;
  std::int32_t MatrialTypeIndex;  // diameter series 0..2
  std::int32_t SizeCode;
  std::int32_t TotalLength;       // mm
  std::int32_t PartLength[20];    // segments A..T, mm
  std::int32_t Piece, Multiple, SubMultiple, SumPiece;
  std::int32_t StandardLengthCode;  // -1 = none
  std::int32_t StandardCut, CutCount, PressJointCount, WeldCount;
  std::string Group;
};

// The lines of the current calculation of a member program.
using CProcDataArray = std::vector<CProcDataRecord>;

// Completes one fabrication line and appends it: a total length of 0 becomes the sum of the
// segments, and a size code of the "D" series moves into the line's series (+1001 for the second,
// +2001 for the third) when the line has a grade. A line of 500 mm without segments is dropped.
// Always true.
bool AddFabLine(CProcDataRecord line, CProcDataArray& lines);

// Adds a line to a result list, merging it with an equal line. A total length of 0 becomes the
// sum of the segments first. Lines are equal when grade, series, size, total and segment
// lengths, bar role, floor, member kind, group, mark and shape code agree (texts byte for
// byte); the equal line then takes the sums of Piece, SumPiece, CutCount, PressJointCount and
// WeldCount and keeps its place and every other value. Otherwise the line is appended. With
// EEmptyLine::Drop a line whose total is then 0 or less is left out (the slab program). False,
// with the list unchanged, when a sum would not fit its column (counts near 2^31 are refused,
// never wrapped).
enum class EEmptyLine { Keep, Drop };
bool MergeFabLine(CProcDataRecord line, CProcDataArray& lines,
                  EEmptyLine empty = EEmptyLine::Keep);

// Copies between a line and the current row of "[ProcData]" (all 45 columns).
void SetProcDataRow(CCtrlDBProcData& rs, const CProcDataRecord& line);
void GetProcDataRow(const CCtrlDBProcData& rs, CProcDataRecord& line);
