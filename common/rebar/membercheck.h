#pragma once
// The plausible-range checks (`plausible.h`) of each registration and section record, field by
// field in the order a dialog shows them. Each gives the message of the first value out of range
// ("倍数 -3: 個数は 1～9,999 の範囲で入力してください"), empty when every value fits. A
// registration dialog or section editor shows it and keeps the record; a batch logs the member
// as failed with it and calculates nothing. Both name the field by the label the windows show
// it under, so the user finds the field he typed.
#include <string>
#include <utility>
#include <vector>

#include "common/db/columntables.h"
#include "common/db/footingtables.h"
#include "common/db/sectiontables.h"

// How a message names the field: by its label (the windows' messages and the batches' log rows)
// or by its table column ("[Multiple]").
enum class EFieldNames { Columns, Labels };

// A value one dialog field sets under another label than the check's: (the check's label, the
// label of the field the value is typed in).
using CFieldsShownAs = std::vector<std::pair<std::string, std::string>>;

// The values the layout does not use are not checked, as no field may show them:
// The sides (a..) plan shape `shape` lays bars along, those its editor offers: 3 for the
// triangle .. 8 for the octagon, 1 for the circle, 4 for the strip footing's rectangle; 0 for
// an unknown shape.
int FootingSidesLaid(int shape);
// Whether side entry `side` of detail group `group` is laid and so checked: in use, on a side of
// the shape and, for the skirt groups 2 and 3, skirt bars set per side (the circle reads them
// also with common skirt bars).
bool FootingDetailLaid(const CPartBaseRecord& section, int group, int side);
// Whether a wall's opening bars "以上" are laid: only with a split size (1..3), never with 全範囲.
bool WallForceSplitUsed(int forceTypeIndex);

// A footing registration (floor 0..50, multiple, length) and a footing section.
std::string CheckFootingRegistration(const CSingleBaseRecord& reg,
    EFieldNames names = EFieldNames::Columns);
std::string CheckFootingSection(const CPartBaseRecord& section,
    EFieldNames names = EFieldNames::Columns);
// A slab section with its "[PartSlabSub]" values: thickness 1..20,000 mm, diameters 0 or
// 1..20,000 mm, pitches 0..20,000 mm, reinforcement bar counts 0..999.
std::string CheckSlabSection(const CPartSlabRecord& section,
    EFieldNames names = EFieldNames::Columns);
// The label a slab section's bar value is named by (`value` 0 the diameter, 1 the second, 2 the
// pitch of `direction` 0 short / 1 long, `face` 0 upper / 1 lower, `position` 0 end / 1 centre
// / 2 column strip): "短辺 下端筋 中央 ピッチ". The editor gives its fields the same labels.
std::string SlabBarLabel(int direction, int face, int position, int value);
// A pedestal (footing column) registration: its floor 0..50 first, as every registration's.
std::string CheckPedestalRegistration(const CSingleBaseChainRecord& reg,
    EFieldNames names = EFieldNames::Columns);
// A column run: its floor 0..50, its multiple and, for every column and girder with a mark,
// heights and levels.
std::string CheckColumnRun(const CSingleChainRecord& run,
    EFieldNames names = EFieldNames::Columns);
// A column section (the column and the pedestal programs).
// `shownAs` names a value by the field it is typed in (see CheckSectionFields).
std::string CheckColumnSection(const CPartChainRecord& section,
    EFieldNames names = EFieldNames::Columns, const CFieldsShownAs& shownAs = {});
// The values the column section editor shows read-only, each with the field it is typed in
// ("主筋 B 径" is typed in "主筋 D 径"): its 登録 and the batches' log rows name them so.
const CFieldsShownAs& ColumnSectionTypedIn();
// A girder section.
std::string CheckGirderSection(const CPartGirderRecord& section,
    EFieldNames names = EFieldNames::Columns);
// A wall section: the values the wall engine reads (thickness, bar diameters, pitches, counts
// and lengths); the kinds it only chooses by are left as they are. A double wall's width ties
// with both pitches given but no diameter are refused, saying that both pitches 0 lay none.
std::string CheckWallSection(const CPartWallRecord& section,
    EFieldNames names = EFieldNames::Columns);

// One value a check refused: the message and the field it names, by its column or its label as
// the message does. Empty Why when every value checked fits.
struct CFieldFault {
  std::string Why;
  std::string Field;
};

// What a section editor's sub-dialog refuses at its own OK: the first value of `section` that
// the section's check above refuses among the fields labelled `labels` (the sub-dialog's own,
// labelled as the check names them), in the check's order, with the message the editor's 登録
// would give ("ベース筋 Ｂ部 ＠ 5: ピッチは鉄筋の径 13 mm 以上で入力してください") and that label.
// Fields outside `labels` are passed over; their values are still read where a field checked
// depends on them (a pitch on its bars' diameter, a side entry on its used flag). A value the
// sub-dialog shows in a field of its own label, one field setting several values the check
// names apart, is given in `shownAs` (the check's label, the dialog's): it is checked when the
// dialog's label is among `labels` and refused naming that field ("主筋 径" for "主筋 B 径").
CFieldFault CheckSectionFields(const CPartBaseRecord& section,
                               const std::vector<std::string>& labels,
                               const CFieldsShownAs& shownAs = {});
CFieldFault CheckSectionFields(const CPartSlabRecord& section,
                               const std::vector<std::string>& labels,
                               const CFieldsShownAs& shownAs = {});
CFieldFault CheckSectionFields(const CPartChainRecord& section,
                               const std::vector<std::string>& labels,
                               const CFieldsShownAs& shownAs = {});
CFieldFault CheckSectionFields(const CPartGirderRecord& section,
                               const std::vector<std::string>& labels,
                               const CFieldsShownAs& shownAs = {});
CFieldFault CheckSectionFields(const CPartWallRecord& section,
                               const std::vector<std::string>& labels,
                               const CFieldsShownAs& shownAs = {});

// The label the footing check names value `value` of side entry `side` (0..7) of detail group
// `group` (0, 1 base bars along and across the side; 2, 3 skirt bars) by: the kind, the side,
// then the value as its bar dialog signs it ("Ｄ", "本", "＠", "開始位置", "終了位置", with "(2)"
// for the second setting): "ベース筋 Ｂ部直交 ＠(2)".
std::string FootingDetailLabel(int group, int side, const std::string& value);
// The labels of all ten values of that side entry.
std::vector<std::string> FootingDetailLabels(int group, int side);
// The label the footing check names the factor of d (`length` false) or the millimetres added
// (`length` true) of anchorage `kind` (0 normal, 1 eccentric, 2 the skirt bars' extra length)
// by: "定着 部分 倍数", "袴筋 端部 長さ".
std::string FootingAnchorLabel(int kind, bool length);
// The label the girder check names value `value` ("径", "本数") of the top or bottom main bars
// of layer `layer` (0 the first, 1 二段, 2 三段) at position `position` (0 端部(1), 1 中央,
// 2 端部(2)) by: "中央 下端筋 二段 径"; the first layer's is "中央 下端筋 径".
std::string GirderMainBarLabel(int position, bool bottom, int layer, const std::string& value);
// The label the wall check names value `value` ("径", "径(2)", "ピッチ") of the main bars of
// direction `direction` (0 vertical, 1 horizontal) and face `face` (0 outer, 1 inner) by:
// "縦筋 外 ピッチ".
std::string WallMainBarLabel(int direction, int face, const std::string& value);
// The label the wall check names value `value` ("径", "ピッチ", "固定") of top-bar entry `group`
// (0..3) of the vertical or horizontal top bars by: "トップ筋 縦筋 外 トップ（下） ピッチ".
std::string WallTopBarLabel(bool vertical, int group, const std::string& value);
// The label the wall check names value `value` ("径", "本数") of the opening bars of set `set`
// (0 the editor's 開口補強筋, 1 the additional 追加補強筋), kind `kind` (0 vertical, 1
// horizontal, 2 diagonal) and range `range` (0 below the split size, 1 from it) by:
// "追加補強筋 斜補強 以上 本数".
std::string WallForceBarLabel(int set, int kind, int range, const std::string& value);

// The bars of a section given a diameter but a pitch of 0 (and, where the layout takes one, no
// count either): the program lays none of them, as a pitch of 0 means none, and calls it no
// fault. Each is named by its pitch field, by its label or by its column, in the order the
// checks above name them; empty when every bar given a diameter is laid. The section editors
// say so when such a section is registered, and a batch's log row of the member says so.
std::vector<std::string> FootingBarsNotLaid(const CPartBaseRecord& section,
                                            EFieldNames names = EFieldNames::Columns);
std::vector<std::string> WallBarsNotLaid(const CPartWallRecord& section,
                                         EFieldNames names = EFieldNames::Columns);
// What the editors show of them: "ピッチが 0 のため、次の鉄筋は配筋されません。\n松葉筋 ＠".
std::string BarsNotLaidNote(const std::vector<std::string>& pitchFields);
// What a member's log row adds: "（ピッチ 0 で配筋なし: 松葉筋 ＠）"; empty when `pitchFields` is.
std::string BarsNotLaidLogText(const std::vector<std::string>& pitchFields);
