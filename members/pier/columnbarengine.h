#pragma once
// The bar engine of the column family (footing columns here, columns in the column program):
// the compact section and hoop records, the bar-line record, the length operations, the table
// from a hoop's hook type to bending-shape codes, the bar length by shape code and the
// conversion of a bar line into a fabrication-detail line; then the generators of a footing
// column's bars (main bars, hoops, restraint ties, hairpins, top hoops).
//
// The engine reads no database and knows no program object: its caller fills the settings
// block ("[MethodChain]" then "[MethodAll]") and points ResultLines at the array that receives
// the lines. All lengths are whole millimetres; products and sums are worked out in 64 bits and
// kept within the 32-bit range, so absurd input gives absurd lengths, never an overflow.
#include <array>
#include <cstdint>
#include <string>

#include "common/db/membermethods.h"
#include "common/db/settingstables.h"
#include "common/rebar/matrials.h"
#include "common/rebar/procdatarecord.h"

// The engine's settings block: the 24 "[MethodChain]" values, then the 31 "[MethodAll]" values.
struct CColumnBarSettings {
  CMethodChainBlock Chain;
  CMethodAllBlock All{};
};

// One hoop specification (21 values).
struct CHoopSpec {
  std::int16_t Grade = 0;      // grade index of the hoop bar
  std::int16_t Series = 0;     // 0 "D", 1 "U", 2 "S"
  std::int16_t Size = 0;       // hoop diameter, mm
  std::int16_t SecondSize = 0; // second diameter (0 in the footing column)
  std::int16_t Pitch = 0;
  std::int16_t SubPitch = 0;
  std::int16_t HookType = 0;   // 0..9, selects the shape codes
  std::int16_t SubGrade = 0;   // sub-hoop (restraint tie) grade index
  std::int16_t SubSeries = 0;
  std::int16_t SubSize = 0;
  std::int16_t SubHoopPitch = 0;
  std::int16_t CountX = 0;     // hoop (tie) count across X
  std::int16_t CountY = 0;
  std::int16_t Spare[8] = {};  // values 14..21; value 16 is Spare[2], value 17 Spare[3]

  std::int16_t Value16() const { return Spare[2]; }
  std::int16_t Value17() const { return Spare[3]; }
};

// One group of main bars: diameter, counts per side and the total.
struct CMainBarGroup {
  std::int16_t Size = 0;
  std::int16_t CountX = 0, CountY = 0, CountXX = 0, CountYY = 0;
  std::int16_t Count = 0;
};

// The section data of one member in the engine's compact form.
struct CColumnBarSection {
  std::int32_t SectionNo = 0;
  std::string Mark;
  std::string FloorText;  // "*" for every floor
  std::int16_t Circular = 0;
  std::int32_t SizeX = 0, SizeXX = 0, SizeY = 0, SizeYY = 0;  // outside sizes, mm
  std::int16_t Kind = 0;
  std::int32_t MainGrade = 0;
  CMainBarGroup Main[3];  // 0 column body, 1 (unused by footing columns), 2 footing part
  CHoopSpec Hoop[3];      // 0 column body, 1 joint, 2 footing column
  // Sub-bar data.
  std::int16_t SubSpareA = 0;
  std::int16_t SubKind = 0, SubSize = 0, SubPitch = 0, SubCountX = 0, SubCountY = 0;
  std::int16_t SubSpareB = 0;
  std::int16_t SubSpare[5] = {};  // SubSpare[1] is read as a diameter by the tie hooks
  std::int16_t SubHookType = 0;
  // Diagonal-hoop data.
  std::int16_t DiaGrade = 0, DiaKind = 0, DiaSize = 0, DiaPitch = 0, DiaHookType = 0;
  std::int16_t DiaSpare = 0;
};

// One calculated bar line.
struct CColumnBarLine {
  // Every number 0, every text empty, AuxCode "*".
  void Clear() {
    *this = CColumnBarLine{};
    AuxCode = std::string(1, '*');
  }

  std::int32_t LineNo = 0;
  std::string MemberText;
  std::int16_t FloorIndex = 0;
  std::string Group;
  std::string AuxText;
  std::string Mark;
  std::string PartName;  // bar kind, e.g. "主筋"
  std::int16_t TypeCode = 0;
  std::string Series;    // "D", "U" or "S"
  std::int16_t Size = 0; // diameter, mm
  std::int32_t TotalLength = 0;
  std::int32_t Segment[8] = {};  // Segment1 .. Segment8
  std::int32_t Piece = 0, Multiple = 0, SumPiece = 0;
  std::string AuxCode;
  std::int32_t Spare = 0;
  std::int32_t PressJointCount = 0, WeldCount = 0, CutCount = 0;
  std::string Note;
};

// The registration values of one footing column, in the engine's order.
struct CPedestalInput {
  std::int32_t RcdNo = 0;
  std::string StandardPos;
  std::string Mark;
  std::int16_t Floor = 0;
  std::int32_t Multiple = 0, Height = 0, AnchorM = 0, AnchorD = 0, TopSize = 0, TopPiece = 0;
  std::int32_t UpperSpace = 0, LowerSpace = 0, UpperHookType = 0, LowerAnchorType = 0;
};

class CColumnBarEngine {
 public:
  CColumnBarEngine();

  // Length operations (d the bar diameter, mm).
  // 180° (t 0), 135° (1) and 90° (2) hook allowance from "[Rem1600]".. (d <= 16) or
  // "[Rem1900]".. (d > 16); 0 for any other t.
  int HookExtension(int d, int t) const;
  // The same from the engine's fixed factors (8d, 6d, 4d after construction).
  int FixedHookExtension(int d, int t) const;
  // 10d, or 5d with a non-zero flag.
  int EndLength(int d, int flag) const;
  // d x "[S100]".."[S103]" for k 0..3; 0 for any other k.
  int LapLength(int d, int k) const;
  // Writes Segment1..8 and TotalLength = their sum; false and nothing written for a null line.
  bool SetSegments(int s1, int s2, int s3, int s4, int s5, int s6, int s7, int s8,
                   CColumnBarLine* line) const;

  // The bending-shape codes of hoop block `block` (1 joint, 2 footing column, else body) by its
  // hook type and the section's shape. codes[1] is written only where the type has two codes;
  // a hook type outside 0..9 writes nothing. False for a null `codes`.
  bool ShapeCodesForHoop(const CColumnBarSection& section, int block, int codes[2]) const;
  // Segment lengths of shape `code` for `line` from the section's inside sizes. `diameter` 0
  // takes the hoop's diameter, 1 its second diameter, anything else is the diameter itself.
  // Codes without a length rule (3011 and 3014 among them) leave the line as it was.
  bool ComputeBarLength(int code, const CColumnBarSection& section, const CHoopSpec& hoop,
                        CColumnBarLine* line, int diameter) const;
  // Appends the line to ResultLines as a fabrication-detail line (material code -1, to be
  // filled by the caller). Refused (false): no result array, no pieces, or a line whose total
  // length is still 0 after the segment sum; the last kind is counted in RefusedLines().
  bool AddFabLine(CColumnBarLine line);

  // Generators of a footing column. Each takes its own copies of the section, the template
  // line (MemberText, FloorIndex, Group, AuxText, Mark, Note and Multiple are carried over)
  // and the input.
  // Main bars of group 0..2 (other values act as 0); 0 when the net height is not positive.
  int GenerateMainBars(CColumnBarSection section, CPedestalInput input, CColumnBarLine line, int group);
  // Hoops of block 0..2 over the net height.
  void GenerateHoops(CColumnBarSection section, CColumnBarLine line, int net, int block);
  // Straight restraint ties; with HairpinMode the pairs become hairpins.
  void GenerateRestraintBars(CColumnBarSection section, CColumnBarLine line, int net, int block);
  void GenerateHairpinRestraintBars(CColumnBarSection section, CColumnBarLine line, int net, int block);
  // The top hoops; 1 when a line was built.
  int GenerateTopHoops(CColumnBarSection section, CColumnBarLine line, int block, int topSize, int topPiece);

  // The lines refused for a zero total length since the last ClearRefusedLines(): a member
  // with such lines is not computable, and its caller reports it instead of saving.
  int RefusedLines() const { return m_nRefusedLines; }
  void ClearRefusedLines() { m_nRefusedLines = 0; }

  // Text form of the result lines, one line per record, for tests that compare reviewed results.
  std::string DumpLines() const;

  // A 64-bit result brought back into the 32-bit range of a stored length or count.
  static int Clamp32(std::int64_t v);

  CColumnBarSettings Settings;
  std::string SeriesLetter[3] = {"D", "U", "S"};
  CMatrials Matrials;
  int FixedHookFactor[3] = {8, 6, 4};  // hook kinds 0, 1, 2
  int HairpinMode = 0;
  double SpiralEndFactor = 1.5;  // twice it, rounded, is added to a spiral's turns
  CProcDataArray* ResultLines = nullptr;  // not owned

 protected:
  static CProcDataRecord ToProcDataRecord(const CColumnBarLine& line, std::int32_t partCode,
                                          std::int32_t materialCode);
  // A line of a generator: cleared, with the template's carried values.
  static CColumnBarLine WorkingLine(const CColumnBarLine& line);
  // The letter of a series index; empty outside 0..2.
  std::string Letter(int series) const;
  // The material code of the last result line from a hoop or tie grade.
  void StampHoopGrade(int grade);

 private:
  int m_nRefusedLines = 0;
};
