#pragma once
// The rules of the column section editor as plain functions over a "[PartChain]" record: the
// follow-ups of an edited field, the main-bar and core-bar totals, the joint-part pitch, the
// series of a material, the diameter checks in their order, the record that follows a
// registration, the 40 picture slots and the schematic drawing of the section. The editor and
// its sub-dialogs only move values between their controls and the record and call these.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/db/sectiontables.h"
#include "common/rebar/masterstore.h"
#include "sections/sectionapp.h"

// Messages of the column section editor (captions "エラー" for faults, "確認" for questions).
inline constexpr char kMsgColumnMarkEmpty[] = "符号が入力されていません！";
inline constexpr char kMsgColumnRegisterAsk[] = "登録しますか？";
inline constexpr char kMsgColumnCancelAsk[] = "中断しますか？";
inline constexpr char kMsgColumnNoLast[] = "前回登録の情報がありません！";
inline constexpr char kMsgColumnCopyLastAsk[] = "前回登録分のデータを読み出しますか？";
inline constexpr char kMsgColumnSaveFailed[] = "保存に失敗しました！";
// A general pitch above 0 whose joint-part or in-beam pitch is 0: those zones get no hoops.
inline constexpr char kMsgColumnZeroJointPitch[] =
    "仕口部・基礎梁内の帯筋ピッチが0になりました（帯筋が入りません）。\n"
    "柱一般仕様のパネルゾーン帯筋のピッチ（倍率）を確認し、ピッチを入力してください。";
inline constexpr char kMsgColumnZeroJointPitchAsk[] =
    "仕口部または基礎梁内の帯筋ピッチが0です（帯筋が入りません）。\nこのまま登録しますか？";
inline constexpr char kColumnSpecsProgram[] = "ColumnSpecs";
// The keypad letters of the mark field stand for column marks.
inline constexpr int kColumnMarkKind = 1002;
// The mark holds at most 10 characters.
inline constexpr int kColumnMarkMaxChars = 10;

// The editor's lists (positions are what the columns store).
inline constexpr const char* kColumnHoopShapes[] = {"ﾀｶﾞ型Ⅰ",   "ｽﾊﾟｲﾗﾙ型", "既製ﾘﾝｸﾞ",
                                                     "片面溶接", "四方溶接", "割ﾊﾞﾝﾄﾞ",
                                                     "ﾀｶﾞ型Ⅱ",   "ﾀｶﾞ型Ⅲ"};
inline constexpr const char* kColumnTieShapes[] = {"TYPE-A", "TYPE-B", "TYPE-C"};
inline constexpr const char* kColumnDiamondTypes[] = {"TYPE A", "TYPE B"};
inline constexpr const char* kColumnSeries[] = {"D", "U", "S"};
inline constexpr char kMaterialBySpec[] = "仕様準拠";

// Total of main bars shown by the editor: the four face counts, less 2 for the corners shared
// by the B and D faces when both hold at least 2 bars and 2 more for B' and D', the deductions
// only when the sum passes 4. A round column counts its circumference bars (B) alone.
int FourFaceTotal(int b, int d, int bb, int dd);
int ColumnMainBarTotal(const CPartChainRecord& s);
// The core bars of the auxiliary dialog: the plain sum of the four faces.
int ColumnCoreBarTotal(const CPartChainRecord& s);

// Follow-ups of a field the user leaves (the record holds what the controls show).
void FollowColumnB(CPartChainRecord& s);           // B' = B; round: D = D' = B
void FollowColumnD(CPartChainRecord& s);           // D' = D
void FollowColumnMainSize(CPartChainRecord& s);    // B, B', D' diameters = D-face diameter
void FollowColumnBCount(CPartChainRecord& s);      // B' count = B count
void FollowColumnDCount(CPartChainRecord& s);      // D' count = D count; round: B, B' too
// Leaving the general-part pitch: the joint-part pitch and the pitch inside the foundation beam
// become the general pitch times `panelPitch` ("[PanelPicth]"), truncated toward zero, and both
// their diameters the general-part diameter. False when a general pitch above 0 gave them 0
// (a factor of 0 or below 1/pitch): the caller says so.
bool FollowColumnGeneralPitch(CPartChainRecord& s, double panelPitch);
// True when the general pitch is above 0 and the joint-part or in-beam pitch is 0 or less.
bool ColumnJointPitchMissing(const CPartChainRecord& s);
int JointPartPitch(int generalPitch, double panelPitch);

// Materials are addressed by position: 0 "仕様準拠", k the k-th loaded grade (full list).
// The series of a material follows its Type: 1 "U", 2 "S", anything else (and position 0) "D".
int SeriesOfMaterial(int position, const CMasterStore& masters);
// The material the diamond dialog selects for a series: "D" keeps "仕様準拠" (0); "U" and "S"
// the first grade of Type 1 or 2 (0 when there is none).
int MaterialOfSeries(int series, const CMasterStore& masters);
// The main-bar list holds "仕様準拠" and the grades of Type 0 only: position p of it is the
// full-list position of the p-th Type 0 grade; -1 when there is no such grade.
int MainBarMaterialPosition(int mainPosition, const CMasterStore& masters);
// The combo entries: "仕様準拠" and every loaded grade; "仕様準拠" and the Type 0 grades.
std::vector<std::string> ColumnMaterialList(const CMasterStore& masters);
std::vector<std::string> ColumnMainBarMaterialList(const CMasterStore& masters);

// The diameter checks of a registration in their order (main bars, core bars, general-part,
// joint-part and foundation-beam hoops, auxiliary ties, diamond hoops): the message of the first
// pair whose diameter the size master does not offer for its material, empty when all pass.
std::string ColumnDiameterFault(const CPartChainRecord& s, const CSectionRegisterApp& app);

// The blank record of number `number` that follows the registration of `saved` when no section
// has that number: it carries the first-line hoop material, series, diameter and pitch of the
// general part, the joint part and the part inside the foundation beam, and the three hoop
// shapes.
CPartChainRecord CarriedOverSection(const CPartChainRecord& saved, std::int32_t number);

// The editor's floor name: "各階共通" for -1, "不明" outside 0..50, else the floor's name.
std::string ColumnFloorName(int floor, const CFloorTable& floors);

// The 40 picture slots in four groups of ten: general-part hoops 2001.., joint-part hoops
// 2001.., auxiliary ties 2101.., diamond hoops 3001.. (custom codes of the control database's
// shapes).
std::array<std::int32_t, 40> ColumnShapeSlotCodes();
inline constexpr int kSlotGeneralHoop = 0;
inline constexpr int kSlotJointHoop = 10;
inline constexpr int kSlotTie = 20;
inline constexpr int kSlotDiamond = 30;
// The slot of a list choice: base + choice for choices 0..9, -1 otherwise.
int ColumnShapeSlot(int base, int choice);

// One primitive of the section drawing, in the drawing area's pixels (y down).
struct CColumnSectionShape {
  enum class EKind { Rect, RoundRect, Ellipse, Line };
  enum class EBrush { None, White, Grey };  // Grey is (239, 239, 239)
  EKind Kind = EKind::Line;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::uint32_t Colour = 0;  // pen colour 0xRRGGBB
  bool Dotted = false;
  EBrush Brush = EBrush::None;
  bool operator==(const CColumnSectionShape&) const = default;
};
inline constexpr std::uint32_t kSectionBlue = 0x0000FF;
inline constexpr std::uint32_t kSectionGreen = 0x008000;
inline constexpr std::uint32_t kSectionBarRed = 0x800000;
inline constexpr std::uint32_t kSectionDiamondRed = 0xC00000;
inline constexpr std::uint32_t kSectionWhite = 0xFFFFFF;
inline constexpr std::uint32_t kSectionBlack = 0x000000;

// The schematic of section `s` in the inset rectangle (L, T)-(R, B) of the drawing frame: the
// outline, the bars of the four faces (core bars marked), the hoop legs and ties of both
// directions and the diamond hoops; a round column as a circle of bars. It fills the area
// whatever the dimensions are.
std::vector<CColumnSectionShape> ColumnSectionDrawing(const CPartChainRecord& s, int L, int T,
                                                      int R, int B);
