#pragma once
// The girder bar-arrangement engine: turns one girder run (CGirderCalcInput) into the
// three-dimensional chains of straight bar pieces of its longitudinal bars, with their joints as
// mark points, and counts the transverse bars of every zone of every span.
//
// Coordinates are millimetres held as doubles: x along the girder from the grid line of the first
// column end, y the level, z across the girder. The engine is plain C++; everything it needs from
// the calling program (settings, section register, stock lengths, grades, options, processing
// values) is handed to it, so the girder program and the drawing program run the same engine.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/db/settingstables.h"
#include "common/rebar/processferro.h"
#include "members/beam/girdercalcinput.h"

// ---------------------------------------------------------------------------------------------
// Inputs from the calling program.

// A girder section as the engine reads it: one row of the girder section register with its
// position texts. Arrays are indexed by position 0..2 (and layer 0..2 for the main bars), that is
// by the column digits of the register, not yet reversed for layout code 3.
struct CGirderSectionData {
  std::int32_t RcdNo = 0;
  std::string Mark;
  std::int32_t Floor = -1;            // -1 = every floor
  std::int32_t Type = 0;              // girder kind 0..3
  std::int32_t StatusType = 0;        // layout code: 3 reversed positions, 5 by zone, 6 texts
  std::int32_t STPTypeListIndex = 0;
  std::int32_t CMBMainMatrialIndex = 0;
  std::int32_t STPMtrialIndex = 0;
  std::int32_t STPSubMatrialIndex = 0;
  std::int32_t SizeX[3] = {0, 0, 0};
  std::int32_t SizeY[3] = {0, 0, 0};
  std::int32_t MainSizeU[3][3] = {};   // [layer][position]
  std::int32_t MainPieceU[3][3] = {};  // [position][layer]
  std::int32_t MainSizeD[3][3] = {};   // [layer][position]
  std::int32_t MainPieceD[3][3] = {};  // [position][layer]
  std::int32_t BerrySize[3] = {0, 0, 0};
  std::int32_t BerryPiece[3] = {0, 0, 0};
  std::int32_t BerryFSize[3] = {10, 10, 10};
  std::int32_t BerryFPitch[3] = {1000, 1000, 1000};
  std::int32_t STPSize[3] = {0, 0, 0};
  std::int32_t STPPitch[3] = {0, 0, 0};
  std::int32_t STPSubSize[3] = {0, 0, 0};
  std::int32_t STPSubPitch[3] = {0, 0, 0};
  std::int32_t STPSubPiece[3] = {0, 0, 0};
  std::string PartStr[3];              // position texts ("[PartGirderStr]")
};

// Where the engine looks girder sections up: the section with the mark for the floor, a section
// registered for that floor before one for every floor (-1); marks compared exactly.
class IGirderSectionSource {
 public:
  virtual ~IGirderSectionSource() = default;
  // True and the section filled when found; the position texts are needed only for layout 6.
  virtual bool FindGirderSection(const std::string& mark, int floor, CGirderSectionData& out) = 0;
};

// A section source over sections held in memory (the programs' section caches, tests).
class CGirderSectionList : public IGirderSectionSource {
 public:
  std::vector<CGirderSectionData> Sections;
  bool FindGirderSection(const std::string& mark, int floor, CGirderSectionData& out) override;
};

// Stock-length availability of one grade and one bar diameter: one flag per standard length.
struct CGirderStockRow {
  std::int32_t MatrialCode = 0;
  std::int32_t Diameter = 0;
  std::vector<std::int32_t> Flags;  // index = index in CGirderCalcTables::StockLengths
};

// Master data of the calling program: grades in table order (the grade columns of the general
// settings index them), the standard stock lengths in use (30 in the girder program, 50 in the
// drawing program) and their availability per grade and diameter.
struct CGirderCalcTables {
  std::vector<std::int32_t> MaterialCodes;
  std::vector<std::int32_t> StockLengths;
  std::vector<CGirderStockRow> StockRows;
  // Grade code used when a size range names a grade position outside MaterialCodes (the girder
  // program has none: 0; the drawing program takes 1001).
  std::int32_t MissingGradeCode = 0;
};

// The calculation options of the calling program that the engine reads.
struct CGirderCalcOptions {
  std::int32_t AnchorMode = 0;            // 0 as specified, 1 no anchors, 2 none from AnchorSize on
  std::int32_t AnchorSize = 0;
  std::int32_t MainJointMode = 0;         // 0 as specified, 1 butt joints for all, 2 from ButtSize on
  std::int32_t ButtSize = 0;
  std::int32_t AnchorExceptFoundation = 0;
  std::int32_t AnchorExceptTopFloor = 0;
  std::int32_t AnchorExceptInner = 0;
  std::int32_t SingleSpanJointLimit = 0;
  std::int32_t SingleSpanJointLength = 3500;
  std::int32_t TopMode = 0;               // 1 = the four values below replace the method's
  std::int32_t TopFoundationCentre = 20;
  std::int32_t TopFoundationEnd = 15;
  std::int32_t TopGirderCentre = 20;
  std::int32_t TopGirderEnd = 15;
};

// Project settings handed to the engine's constructor: variant 0 of the girder general method as
// the programs hold it (foundation-girder values by their block position 0..28, girder values
// by 0..23), the girder calculation settings and the options.
struct CGirderEngineSetup {
  std::array<std::int32_t, 29> FoundationMethod{};
  std::array<std::int32_t, 24> GirderMethod{};
  std::array<std::int32_t, 6> CalcMethod{};  // "[BerryJointLimit]" .. "[LastMinimum]"
  CGirderCalcOptions Options;
};

// Block positions of the girder general method: GirderMethodPos (common/db/settingstables.h).

// Indexes of the engine's girder group (girder kinds 2 and 3): the pressure-weld switch and its
// diameter, then the method values in the engine's order.
enum EGirderGroup {
  kGWeldSwitch = 0, kGWeldSize, kGJUI0, kGJLI0, kGUAI0, kGSU0, kGGEUI0, kGGELI0, kGBLD0, kGBLM0,
  kGSALD0, kGSALM0, kGLTI0, kGCTTI0, kGCTRD0, kGSTTI0, kGSTRD0, kGSTL0, kGSRL0, kGUS0, kGLS0,
  kGSS0, kGOS0, kGMJMTI0, kGFTI0, kGFUI0, kGirderGroupSize
};
// Indexes of the foundation-girder group (girder kinds 0 and 1).
enum EFoundationGroup {
  kBWeldSwitch = 0, kBWeldSize, kBJSNo1I0, kBJSNo2I0, kBSU0, kBGUI0, kBASI0, kBUEIT10, kBABI0,
  kBUEIT20, kBSUAD0, kBSUAM0, kBSLAD0, kBSLAM0, kBST0, kBLTI0, kBCTTI0, kBCTRLD0, kBSTTI0,
  kBSTRD0, kBSTLM0, kBSRL0, kBUS0, kBLS0, kBSS0, kBOS0, kBMJTI0, kBFTI0, kBFUI0, kBBLD0, kBBLM0,
  kFoundationGroupSize
};
// Columns of the general settings ("[MethodGeneral]" in column order).
enum EGeneralSetting {
  kMethodTypeIndex = 0, kJointStatus = 1, kJointSize = 2, kSizeRanges = 3, kRangeGrades = 11,
  kJointPart00 = 15, kGeneralSize = 22
};
// Columns of the girder calculation settings.
enum ECalcMethodGirder {
  kBerryJointLimit = 0, kGirderJointLimit, kJointFromChain, kSeparateLimit, kPressJointValue,
  kLastMinimum
};

// Processing values the engine reads for hook and lap lengths: a mode per floor, main values and
// item values by category column, and the 5 mm deduction switch. The callers fill them from the
// project's overall method values and floors. They are the values of CProcessFerro
// (common/rebar/processferro.h) held as numbers instead of texts, read by its rules.
struct CGirderProcessValues {
  std::array<std::int32_t, 51> Mode;
  std::array<std::int32_t, 4> Main;
  std::int32_t Item[5][4];
  std::int32_t Deduct5 = 1;

  // The defaults of CProcessFerro.
  CGirderProcessValues();
  // The values of a CProcessFerro, its texts read as numbers.
  explicit CGirderProcessValues(const CProcessFerro& from);
  int GetCategory(int matrialCode, int mode) const;
  int GetMode(int index, int kind) const;
  int GetMainValue(int category) const;
  // As GetMainValue, but 0 for categories outside 0..4.
  int GetMainValueStrict(int category) const;
  int GetItemValue(int category, int item) const;
};

// ---------------------------------------------------------------------------------------------
// Result records.

struct CPoint3 {
  double x = 0, y = 0, z = 0;
};

// One straight bar piece.
struct CBarSegment {
  std::int32_t m_nIndex = -1;
  std::int16_t m_nSpan = -1;
  std::int16_t m_nKind = -1;      // 0..2 top layers 1..3, 3..5 bottom layers 3..1, 6 belly
  std::int16_t m_nPosition = -1;  // 0 left end zone, 1 centre, 2 right end; others for added pieces
  std::int16_t m_nBarNumber = -1;
  std::int32_t m_nPrev = -1;
  CPoint3 m_Start;
  std::int32_t m_nNext = -1;
  CPoint3 m_End;
  std::int16_t m_nChainPos = -1;  // 0 head, 1 tail, -1 between
  std::int16_t m_nDiameter = 0;
  std::int32_t m_bHasMarks = 0;
  std::int32_t m_nMarkTag = -1;   // 0 lap joint, 1 pressure weld, 2 butt joint
  std::int32_t m_nMarkCount = 0;
  CPoint3 m_Marks[4];             // offsets from the start point

  void SetDiameter(int d) { m_nDiameter = static_cast<std::int16_t>(d); }
  int AddMarkPoint(double x, double y, double z, int tag);
  void ClearMarks();
};

// Per-span work record: 97 values (see the index constants).
struct CSpanWork {
  std::int32_t v[97];
  std::int32_t& operator[](int i) { return v[i]; }
  std::int32_t operator[](int i) const { return v[i]; }
  void Clear();
  // Zone block k (0..2): 20 values starting at 34 + 20 k.
  std::int32_t* Zone(int k) { return v + 34 + 20 * k; }
  const std::int32_t* Zone(int k) const { return v + 34 + 20 * k; }
  std::string ZoneText(int k) const;
  void SetZoneText(int k, const std::string& text);
};
// Indexes into a zone block.
enum EZoneBlock {
  kZPart = 0, kZText = 1, kZWidth1 = 9, kZWidth2 = 10, kZHeight1 = 11, kZHeight2 = 12,
  kZStirrups = 13, kZInnerTies = 14, kZWidthTies = 15, kZHangersUpper = 16, kZHangersLower = 17,
  kZLeft = 18, kZRight = 19
};

struct CSpanSectionPart {
  std::int32_t Width = 0;
  std::int32_t Depth = 0;
  std::int16_t TopSize[3] = {0, 0, 0};
  std::int32_t TopCount[3] = {0, 0, 0};
  std::int16_t BottomSize[3] = {0, 0, 0};
  std::int32_t BottomCount[3] = {0, 0, 0};
  std::int16_t BellySize = 0;
  std::int32_t BellyCount = 0;
  std::int32_t StirrupSpecial = 0;
  std::int16_t StirrupSize = 0;
  std::int32_t StirrupPitch = 0;
  std::int32_t TieSpecial = 0;
  std::int16_t TieSize = 0;
  std::int32_t TiePitch = 0;
  std::int32_t TieCount = 0;
  std::string Text;
  bool Exists() const { return Width > 0 && Depth > 0; }
};

struct CSpanSection {
  std::int32_t Number = 0;
  std::string Mark;
  std::string FloorText;
  std::int32_t GirderKind = 0;
  std::int32_t StirrupShape = 0;
  std::int32_t SectionType = 0;
  std::int32_t MainMaterial = 0;
  std::int32_t StirrupMaterial = 0;
  std::int32_t TieMaterial = 0;
  CSpanSectionPart Parts[3];
  std::int32_t Reserved[4] = {0, 0, 0, 0};
  std::int16_t WidthTieSize = 0;
  std::int32_t WidthTiePitch = 0;
};

// ---------------------------------------------------------------------------------------------

class CGirderCalcEngine {
 public:
  static constexpr int kMaxSegments = 30000;
  static constexpr int kMaxSpanSlots = 51;
  static constexpr int kMaxListEntries = 500;
  static constexpr int kLengthLimit = 1000000000;  // mm; lengths of the work records stay within

  // The settings copy is taken here; the section source and the tables must outlive the engine.
  CGirderCalcEngine(const CGirderEngineSetup& setup, IGirderSectionSource* sections,
                    const CGirderCalcTables* tables);
  ~CGirderCalcEngine();
  CGirderCalcEngine(const CGirderCalcEngine&) = delete;
  CGirderCalcEngine& operator=(const CGirderCalcEngine&) = delete;

  // Preparation by the caller: the general settings and, from them, the two pressure-weld
  // switches and diameters.
  void PrepareGeneralSettings(const std::array<std::int32_t, 22>& general);

  // Calculates the run; 1 when calculated, 0 when not (the partial result stays readable).
  int Calculate(CGirderCalcInput* input, int unused = 0);

  // --- settings copies (read by the line builder) and processing values
  std::int32_t m_GirderSettings[kGirderGroupSize];
  std::int32_t m_FoundationSettings[kFoundationGroupSize];
  std::int32_t m_AddParams[12][19];
  std::int32_t m_GeneralSettings[kGeneralSize];
  std::int32_t m_CalcMethod[6];
  CGirderCalcOptions m_Options;
  CGirderProcessValues m_Process;

  // --- result access
  int GetSpanCount() const { return m_nSpanCount; }
  int GetSegmentCount() const { return m_nSegmentCount; }
  CGirderCalcInput* GetInput() const { return m_pInput; }
  CSpanWork* GetSpanWork(int i);
  CSpanSection* GetSpanSection(int i);
  bool IsSectionLoaded(int i) const { return i >= 0 && i < kMaxSpanSlots && m_SectionLoaded[i]; }

  // --- segment store (index outside the table or naming no segment gives the fallback)
  CBarSegment* GetSegment(int i);
  const CBarSegment* GetSegment(int i) const;
  int GetNextIndex(int i) const;
  int GetPrevIndex(int i) const;
  bool IsChainHead(int i) const;
  bool IsChainTail(int i) const;
  int FindChainTail(int i) const;
  int FindChainHead(int i) const;
  CBarSegment* FindFollowingPiece(int i, int span, int position);
  CBarSegment* NewSegment();
  void FreeSegments();
  int AddChain(int n, const CPoint3* pairs, int kind);  // pairs: 2 n points (start, end)
  int LinkChains(int a, int b);

  void ClearMarks();
  void ClearSegmentMark(int i);
  void MarkAllSegments();
  int FindFirstUsedItem() const;
  int GetMark(int i) const {
    return (i >= 0 && i < static_cast<int>(m_Marks.size())) ? m_Marks[i] : 0;
  }

  bool SameSegmentShape(int s, int t) const;
  bool SameMarkPoints(int s, int t) const;
  bool SameChain(int a, int b, int mode);
  int CountSameChains(int a);
  // The run's chains as a drawing walks them: each head in order with its count of identical
  // chains (`SameChain` mode 1), those after the first left out; with `grouped` unset every
  // chain on its own with a count of 1. The marks are left cleared, as the walk by
  // FindFirstUsedItem / CountSameChains / ClearSegmentMark leaves them.
  std::vector<std::pair<int, int>> ChainGroups(bool grouped);
  bool CopyChainMarks(int a, int b);

  // --- geometry
  static CPoint3 UnitVector(const CPoint3& p, const CPoint3& q);
  static CPoint3 PointAlong(const CPoint3& p, const CPoint3& q, double d);
  static CPoint3 OffsetAlongLine(const CBarSegment& s, double dx);
  double LengthToMark(int i) const;
  double LengthFromPreviousMark(int i) const;

  // --- the steps of Calculate, public so that tests can drive and check them one by one
  int LoadSpanSections();
  int SetUpSpans();
  int AssignSectionParts();
  int ChooseSectionPart(int span, int zone, std::string& word) const;
  int PlaceBars();                // a
  int LinkWithinSpans();          // b
  int LinkAcrossColumns();        // c
  int ShapeChainStarts();         // d, first half
  int ShapeChainEnds();           // d, second half
  int LapSlopeChanges();          // e
  int AlignChainsAcross();        // f
  int PlaceJoints();              // g
  int DropUnneededJoints();       // h
  int DropShortSpanJoints(int limit);  // i

  // Pairing operations of the linking steps.
  int BridgeGapEnds(const std::vector<int>& ends, const std::vector<int>& starts, double gap);
  int BridgeAlignedEnds(const std::vector<int>& ends, const std::vector<int>& starts,
                        double levelLimit, double acrossLimit);
  int LinkNearEnds(const std::vector<int>& ends, const std::vector<int>& starts, double limit);
  int BridgeNearEnds(const std::vector<int>& ends, const std::vector<int>& starts, double limit,
                     double xOffset);

  // Distance limit of the links between zone k and k + 1 of a span for a bar kind (0 = none),
  // and the level and across limits at the column on the right of span i.
  double ZoneLinkLimit(int span, int k, int kind) const;
  void ColumnLimits(int i, double& level, double& across) const;

  // Values of the end treatment (exposed for the worked examples).
  struct CEndValues {
    int Mode = 0;         // end mode m
    double InnerHeight = 0;
    int Hook[3] = {0, 0, 0};
    double Belly = 0;     // E6
    double Centre = 0;    // Ec
    double End = 0;       // Ee
    double Anchor = 0;    // A
    double Available = 0; // a
    double Leg = 0;       // N (negative: the leg points up)
  };
  CEndValues EndValues(const CBarSegment& s, bool chainStart);
  // Whether level y of span `span` lies between its top bars and its deepest bottom bars (the
  // covers of its section, measured at its deepest zone).
  bool InsideSpanSection(int span, double y) const;

  // Joint helpers.
  int GradeForDiameter(int d) const;      // grade code from the general settings, 0 = none
  int LongestStock(int gradeCode, int d) const;
  bool CheckJointZone(int span, bool top, double x) const;

  // Lookups of the drawing program over a result: the span at a position along the girder
  // (innerFlag: between the column faces' inner parts), the walk along a chain to a position
  // (the index is left on the piece reached; -1 when the walk leaves the chain, else the length
  // walked), and the point of a piece at a position along the girder.
  int SpanAtX(double x, int innerFlag) const;
  double ChainLengthToX(int& index, double x, int forward) const;
  CPoint3 PointAtX(const CBarSegment& s, double x) const;

  // A full segment table met during the run (the run then fails instead of losing bars).
  bool TableOverflow() const { return m_bOverflow; }

  // Why the last Calculate returned 0.
  enum class EFailure {
    None,          // calculated
    NoInput,       // no input given
    TooManySpans,  // more spans than the work tables hold (kMaxCalcSpans)
    NoSection,     // no section for the mark and floor of span FailedSpan()
    TableFull,     // the segment table filled up
    Step,          // a step gave up (FailedStep() names it)
  };
  static constexpr int kMaxCalcSpans = 49;
  EFailure Failure() const { return m_failure; }
  int FailedSpan() const { return m_nFailedSpan; }  // 0-based; -1 when no span is to blame
  const char* FailedStep() const { return m_pFailedStep; }

  // Text of the whole result: per span the set-up and counts, per chain its pieces and marks.
  std::string Dump() const;

 private:
  void FreeRun();
  int LoadSpanSection(CSpanSection& section, const std::string& mark, int floor);
  void SetUpSpan(int i);
  int ChooseSectionPartFor(int span, int zone, int endKind, std::string& word) const;
  void PlaceSpan(int b);
  bool Qualifies(const CBarSegment& e, const CBarSegment& s) const;
  bool LinkPair(int end, int start, bool connector);
  int Alternate(const std::vector<int>& ends, const std::vector<int>& starts, int test,
                double limitA, double limitB, double xOffset);
  int ColumnRule(int i, int t, int u, int& linkedAny);
  void BuildBuckets();
  std::vector<std::vector<int>> SegmentsBySpan() const;
  const std::vector<int>& Bucket(int span, int zone, int kind) const;
  int ShapeStart(int s);
  int ShapeEnd(int s);
  // The n pieces (pts: start, end pairs) of an end treatment of piece si as a new chain with the
  // piece's span, diameter and bar number at zone position `position`; the first new index, or
  // -1 when the segment table is full.
  int AddEndPieces(int si, int n, const CPoint3* pts, int position);
  int PlaceChainJoints(int head);
  bool NeighbourClear(const CBarSegment& p, double x) const;
  int SpanTopCover(int k) const;
  int SpanBottomCover(int k) const;
  int SpanSideCover(int k) const;
  int LayerCount(const CSpanSectionPart& part, int kind) const;
  void DropFirstJoint(CBarSegment& s);

  IGirderSectionSource* m_pSections = nullptr;
  const CGirderCalcTables* m_pTables = nullptr;

  std::vector<CSpanWork> m_SpanWork;           // span count + 1
  CGirderCalcInput* m_pInput = nullptr;
  std::vector<std::unique_ptr<CSpanSection>> m_SpanSections;
  int m_nSpanCount = 0;
  int m_nSegmentCount = 0;
  std::vector<CBarSegment> m_Segments;         // reserved for the whole table once
  int m_nRecursionDepth = 0;
  std::vector<std::int32_t> m_Marks;           // per table entry, as far as marked; beyond: 0
  int m_nMarkHigh = 0;                         // marks beyond this index are known to be 0
  int m_SectionLoaded[kMaxSpanSlots] = {};
  bool m_bOverflow = false;
  EFailure m_failure = EFailure::None;
  int m_nFailedSpan = -1;
  const char* m_pFailedStep = "";
  // Grade code and longest stock length per bar diameter, filled on first use in a run.
  mutable std::int32_t m_GradeCache[64];
  mutable std::int32_t m_StockCache[64];
  void ResetCaches() const;

  // Pieces by span, zone 0..2 and kind 0..6, built for the linking and joint steps.
  std::vector<std::vector<int>> m_Buckets;
  std::vector<int> m_Empty;
};

double Distance3D(const CPoint3& p, const CPoint3& q);
