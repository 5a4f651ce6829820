#pragma once
// The drawing program's document: the one member whose bar-arrangement sheet is shown. A girder
// run is recalculated with the girder engine (the engine belongs to the document and is reused
// for every selection) so the views can draw its bars; of a column run only the title frame is
// drawn. The document holds the sheet's pages and scale, the texts of the title frame and the
// notes block, the display mode (elevation or one plan layer) and the sheet's rounding settings.
// It is never saved or loaded. Plain C++: the windows open the selection dialogs and hand the
// chosen number in; beeps, messages and the wait cursor go through the UI services.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "common/db/columntables.h"
#include "common/db/girderregistration.h"
#include "common/db/sectiontables.h"
#include "drawing/barsheetsapp.h"
#include "drawing/sheetfablines.h"
#include "members/beam/girdercalcengine.h"
#include "members/beam/girdercalcprep.h"
#include "members/beam/girderreglist.h"

// The engine calculates at most 49 spans; at four spans a page that is 13 pages.
inline constexpr int kSpansPerPage = 4;
inline constexpr int kMaxSheetPages =
    (CGirderCalcEngine::kMaxCalcSpans + kSpansPerPage - 1) / kSpansPerPage;

inline constexpr char kMsgNotAvailable[] = "本機能は現在動作しません！";
inline constexpr char kUntitledSheet[] = "(部位)-未選択";
inline constexpr char kMsgNoGirders[] = "梁が登録されていません。";
// The lead of the message for a girder run that cannot be drawn (the batch refuses its
// registration, it has no span to calculate, or the engine cannot calculate it); the reason
// follows on the next line.
inline constexpr char kMsgRunNotDrawable[] = "この梁は作図できません。";
// The reason for a girder a page of which cannot hold its lanes at the sheet's scale: the
// girder's name, its pages and the scale (the spans' own scale being the largest tried), or
// its pages and the first and last scale of the series tried.
inline constexpr char kMsgPagesPastTheSheet[] =
    "梁 [%s] の %s ページ目は、\n縮尺 1:%d では鉄筋の段が図面の枠に収まりません。";
inline constexpr char kMsgPagesPastEveryScale[] =
    "梁 [%s] の %s ページ目は、\n縮尺 1:%d から 1:%d までのどの縮尺でも鉄筋の段が図面の枠に"
    "収まりません。";
// The reason the series gives where the lanes hold a page whose texts do not stand clear at any
// scale tried (its pages and the first and last scale); the refusal tells that of the lanes as
// first stood instead (`CBarSheetsDoc::ChooseGirderScale`).
inline constexpr char kMsgTextsNotClear[] =
    "梁 [%s] の %s ページ目は、\n縮尺 1:%d から 1:%d までのどの縮尺でも鉄筋の文字が重なります。";
// The reason for a girder a page of which cannot hold its span band's figures and texts clear of
// one another at any scale from the first that holds its lanes (a smaller one does not hold the
// page) up to kLargestFittingScale: the girder's name, its pages and the two scales.
inline constexpr char kMsgBandPastTheSheet[] =
    "梁 [%s] の %s ページ目は、\n縮尺 1:%d から 1:%d までのどの縮尺でもスパンの寸法の数字や"
    "文字が重なり、それより大きな縮尺では図面の枠に収まりません。";
// The largest scale a girder is drawn at in place of the one its spans pick, when its lanes do
// not fit the frame at that one.
inline constexpr int kLargestFittingScale = 1000;
// The elevation's lanes stand kLanePitchMm apart on the sheet. A girder that no scale holds so,
// even with its lanes reused (`CBarSheetsDoc::m_LanesReused`), has them drawn closer,
// kCloserLanePitchesMm in turn: at 4 mm a label's glyph box (1.076 of the 3 mm font) keeps
// kTextGap's 0.75 mm from the labels of the lanes beside it, and its ink (0.9 of the font) more
// than kStrokeGap's 0.1 mm from their bars' ink.
inline constexpr double kLanePitchMm = 5;
inline constexpr double kCloserLanePitchesMm[] = {4.5, 4};

// The grid-line name a column end's reference names: "X"/"x" followed by n (leading blanks
// skipped, read up to the first other character) is entry n - 1 of direction 1 of the project's
// span table, "Y"/"y" of direction 0; n below 1 or above the table's 51 entries, and any other
// text, give an empty name.
std::string GetSpanNameByRef(const CSpanTable& spans, const std::string& reference);

// The sheet's pages and scale from the calculated spans of a girder: four spans a page, each
// page measured in mm (the first column end's left offset, the page's spans, the overhang of the
// column end after its last span) against the width available on the sheet (360 for a page that
// is both first and last, 340 for the first or the last, 320 between) in whole ratios.
struct CSheetPages {
  int PageCount = 0;
  int ScaleDenominator = 100;
  std::array<int, kMaxSheetPages> FirstSpan{};
  std::array<int, kMaxSheetPages> SpanCount{};
  std::array<double, kMaxSheetPages> Width{};      // mm
  std::array<int, kMaxSheetPages> Available{};     // mm on the sheet
  std::array<int, kMaxSheetPages> Ratio{};
};
// `spanCount` spans of `input` (at most the engine's 49); nothing placed when below 1.
CSheetPages PaginateSpans(const CGirderCalcInput& input, int spanCount);
// The scale for the largest page ratio: the first of 10, 20, 25, 30, 40, 50, 75, 100, 150 that
// is at least the ratio (which counts as 1 at least), above 150 the ratio rounded up to hundreds.
int ScaleDenominatorForRatio(int ratio);
// The scale after `scale` in the same series: the next of 10 .. 150, then the next hundred.
int NextScaleDenominator(int scale);
// The scale before `scale` in the same series (the largest below it); 0 for 10 or less.
int LargerScaleDenominator(int scale);
// Whether each of `pages` spans no more than the frame's width at 1:`scale` (the spans pick a
// scale that leaves 40 to 80 mm of it to spare).
bool PagesWithinTheFrame(const CSheetPages& pages, int scale);

// Girder sections of the project, read again at each selection, as the engine looks them up.
class CSheetSections : public IGirderSectionSource {
 public:
  // Raises CDBException when "[PartGirder]" cannot be read (the sections are then none).
  void Reload(const std::string& projectFolder);
  bool FindGirderSection(const std::string& mark, int floor, CGirderSectionData& out) override;
  const std::vector<CPartGirderRecord>& Sections() const { return m_sections; }

 private:
  std::vector<CPartGirderRecord> m_sections;
  std::unique_ptr<CGirderAppSections> m_source;
};

// One row of the girder list: the girder program's registration list's row
// (`LoadGirderListRows`), its 増打個所 included.
using CGirderChoice = CGirderListRow;

// The six title items the title-items dialog edits; the drawing number is the current page's.
struct CTitleItems {
  std::string Construction, DrawingName, Builder, Date, DrawingNo, FileNumber;
  bool operator==(const CTitleItems&) const = default;
};

class CBarSheetsDoc {
 public:
  // The seven notes: 定着, 余長, 逃げ, 圧接, 重ね継手, 腹筋定着, かぶり.
  static constexpr int kNoteCount = 7;
  // Plan layers of the view mode; -1 is the elevation.
  enum EViewMode {
    kElevation = -1, kTopBars = 0, kUpperHangers = 1, kUpperExtra = 2, kLowerExtra = 3,
    kLowerHangers = 4, kBottomBars = 5
  };

  // The application must be loaded (its settings and tables are taken for the engine here).
  explicit CBarSheetsDoc(CBarSheetsApp& app);
  CBarSheetsDoc(const CBarSheetsDoc&) = delete;
  CBarSheetsDoc& operator=(const CBarSheetsDoc&) = delete;

  // The girder runs of the project in number order, as the girder list shows them. False, after
  // telling the user, when the project has none (kMsgNoGirders) or when "[SingleGirder]" or its
  // extra-thickness rows cannot be read (the project's message for an unusable database, naming
  // the table and the reason).
  bool ReadGirderChoices(std::vector<CGirderChoice>& choices);
  // Girder n chosen in the girder dialog. A run without its "[SingleGirder]" row changes
  // nothing but the number to show next; true when the sheet was replaced. A run the girder
  // batch refuses (`CheckGirderRun`: a span of 0 mm, ...), without a span to calculate, that the
  // engine cannot calculate (a mark without its section, ...), or whose girder tables, sections
  // or section texts cannot be read (the unusable project's message as the reason) is refused
  // (`Refusal`): its empty frame is shown under its title, then the refusal is told. A run whose
  // own head row cannot be read is refused in the same words and leaves the sheet as it was.
  bool SelectGirder(std::int32_t n);
  // The column run heads of the project in number order, as the column list shows them (none for
  // a project without columns). False, after telling the user, when "[SingleChain]" cannot be
  // read (the project's message for an unusable database, naming the table and the reason).
  bool ReadColumnChoices(std::vector<CSingleChainRecord>& heads);
  // Column run n chosen in the column dialog: the column sheet (title frame only), the window
  // title "[No.n] (柱)-floor:[reference]:mark:<count連>" (a run without its row: its empty head;
  // no run chosen, n = -1 after F12 without a selection: an empty sheet titled "(柱)-未選択").
  // A run whose rows cannot be read is told as ReadColumnChoices tells it and leaves the choice,
  // the title and the sheet as they were: false then.
  bool SelectColumn(std::int32_t n);
  // The sheet of m_Girder; `unreadable`, where its tables could not be read, is why it is
  // refused without being calculated.
  void PrepareGirderSheet(const std::string& unreadable = {});
  // Run n into m_Column (its empty head for a number without a row). Raises CDBException when
  // its rows cannot be read; m_Column is then unchanged.
  void LoadColumn(std::int32_t n);
  void PrepareColumnSheet();
  void Paginate();
  // The pages ("1, 3") whose girder view does not lie inside the frame at the sheet's scale.
  std::string PagesPastTheSheet();
  // The first page found, asking page `first` first and then those after it in turn, whose
  // girder view's texts do not stand clear once arranged, in every view or (`everyView` false)
  // in its elevation (`rbdraw::CSheetView::GirderViewClear`); -1 where there is none.
  int FirstPageNotClear(int first, bool everyView = true);
  // The pages (from 1, comma separated) whose span band cannot hold its figures and texts clear
  // at the sheet's scale (`rbdraw::SpanBandHolds`); empty where every page's does.
  std::string PagesBandCannotHold() const;

  // Page and view-mode commands (with their beeps and redraws).
  void NextPage();
  void PreviousPage();
  void ShowElevation();
  void ShowPlanLayer(int layer);
  // The title items for the dialog, and taking them back after "適用": the drawing number goes
  // into the current page's entry only (none for a page outside the sheet), then all views are
  // redrawn.
  CTitleItems TitleItems() const;
  void TakeTitleItems(const CTitleItems& items);
  // Bases, slabs and walls: the notice that they are not available.
  void NotAvailable();
  // The fabrication lines of the girder the engine holds into the program's m_FabLines (emptied
  // first): the special settings' scope and end anchorage, the sheet's rounding, the girder's
  // "[GroupInfo]". After a column choice the engine still holds the last girder; a girder it
  // could not calculate gives no lines. Always 0.
  int GenerateFabLines(CGirderRegistration girder, CGirderCalcEngine& engine);
  // The window title of the girder the engine calculated last (empty before any).
  const std::string& CalculatedGirderTitle() const { return m_strCalculatedTitle; }
  // The framework's new document: only the title goes back to "(部位)-未選択".
  void NewDocument() { SetTitle(""); }

  // Why the girder chosen is not drawn, as told at the choice: kMsgRunNotDrawable and the reason
  // on the next line (for girder tables or section texts that cannot be read, the unusable
  // project's message). Empty for every other sheet. A refused girder has no page (`m_PageCount` 0) and its frame
  // shows nothing of a drawing (no drawing name, date, notes, drawing numbers, caption or scale),
  // as before a member is chosen; printing and the CAD data refuse it with this text.
  const std::string& Refusal() const {
    static const std::string kNone;
    return m_MemberKind == 0 ? m_strRefusal : kNone;
  }
  // The refusal of the girder the engine holds (the girder chosen last), also while a column
  // sheet is shown: command 32800 tells it (`TellRefusal`) and lists no lines.
  const std::string& CalculatedGirderRefusal() const { return m_strRefusal; }
  // The refusal's message box, as at the choice (warning; an unusable project as an error).
  void TellRefusal() const;

  // Whether the sheet shows a girder's bars (span band, section list, girder view) on screen, on
  // paper and in CAD data: a prepared girder sheet the engine calculated. Any other sheet shows
  // its title frame only.
  bool ShowsGirderBars() const { return m_SheetReady == 1 && m_MemberKind == 0 && m_bCalculated; }

  // The window title: "無題" or an empty title shows as "(部位)-未選択".
  void SetTitle(const std::string& title);
  const std::string& Title() const { return m_strTitle; }
  // The title-frame texts of the sheet's column-end references.
  std::string GetSpanNameByRef(const std::string& reference) const;

  // Called when the views are to be redrawn and when the title changed.
  std::function<void()> m_OnRedraw;
  std::function<void()> m_OnTitle;

  CBarSheetsApp& m_App;
  int m_MemberKind = -1;  // -1 nothing, 0 girder, 1 column
  std::int32_t m_SelectedGirderNo = -1;
  std::int32_t m_SelectedColumnNo = -1;
  double m_ZoomFactor = 0.5;
  int m_SheetReady = 0;
  CGirderRegistration m_Girder;
  CSingleChainRecord m_Column;

 private:
  // Declared before the engine, which keeps pointers to them.
  CGirderCalcTables m_Tables;
  CSheetSections m_Sections;

 public:
  CGirderCalcEngine m_Engine;
  CGirderCalcEngine* m_EngineRef = &m_Engine;
  CGirderCalcInput m_CalcInput;
  CGirderCalcInput* m_CalcInputRef = nullptr;
  CSpanWork* m_SpanWork = nullptr;
  CSpanSection* m_SpanSections = nullptr;
  int m_SpanCount = 0;
  // Whether the engine calculated the current girder; a failure was reported when it did not.
  bool m_bCalculated = false;
  int m_PageCount = 0;
  int m_ScaleDenominator = 100;
  // How far apart the elevation's lanes stand on the sheet, mm (`ChooseGirderScale`).
  double m_LanePitchMm = kLanePitchMm;
  // Whether a chain at its span's left column may take a lane the previous span's chains took at
  // theirs, once the chains in it have ended (`ChooseGirderScale`).
  bool m_LanesReused = false;
  int m_CurrentPage = 0;
  std::array<int, kMaxSheetPages> m_PageFirstSpan{};
  std::array<int, kMaxSheetPages> m_PageSpanCount{};
  int m_ViewMode = kElevation;
  int m_HighlightedChain = -1;
  int m_SelectionRedraw = 0;
  int m_MainBarEndMode = 0, m_MainBarEndRounding = 0;
  int m_WebBarEndMode = 0, m_WebBarEndRounding = 0;
  std::string m_TitleFileNumber;
  std::string m_TitleConstruction;
  std::string m_TitleBuilder;
  std::string m_TitleDate;
  std::string m_TitleDrawingName;
  std::array<std::string, kNoteCount> m_TitleNotes;
  std::array<std::string, kMaxSheetPages> m_TitleDrawingNo;
  std::string m_TitleNoPrefix = "S";
  std::array<std::int32_t, kGirderGroupSize> m_GirderJointCopy{};
  std::array<std::int32_t, kFoundationGroupSize> m_FoundationJointCopy{};

 private:
  void Redraw();
  void ResetSheetTitles();
  // The message box for girder tables that cannot be read: `what` names the table and the reason.
  void TellProjectUnusable(const std::string& what) const;
  // A refusal's text: kMsgRunNotDrawable and the reason on the next line; its message box.
  static std::string RefusalText(const std::string& reason);
  void TellRefusalText(const std::string& text, bool unusable) const;
  std::string ProjectUnusableText(const std::string& what) const;
  void TakeNotes();
  // The steps of PrepareGirderSheet. Why a girder is not drawn: the reason told, whether its
  // tables could not be read (told as an error with the project's file), whether the settings
  // read at start could not be.
  struct CGirderFailure {
    std::string reason;
    bool unusable = false, settingsUnread = false;
  };
  // The sheet without a girder: no span, no refusal, the titles as set anew.
  void ClearGirderSheet();
  // m_Girder calculated (m_bCalculated), unless its tables (`unreadable`) or the settings could
  // not be read or the batch or the engine refuses it: the failure then.
  CGirderFailure CalculateGirder(const std::string& unreadable);
  // The title frame's drawing name and date.
  void NameGirderDrawing();
  // The scale the pages are drawn at: the spans' own, else the next of the series that holds
  // every page's lanes and band with every page's texts clear once arranged; the reason where
  // none up to kLargestFittingScale holds the lanes and the band, the spans' scale kept then.
  // Where the texts stand clear at no scale with the lanes as first stood, the series is tried
  // again with them reused and closer (m_LanesReused, kCloserLanePitchesMm); where none of those
  // holds them clear either, the first scale that holds the lanes as first stood; where none
  // holds those, a scale larger than the spans' own that holds it clear (`ChooseLargerScale`).
  std::string ChooseGirderScale();
  // Whether the lanes as first stood at 1:`held` (0 where no scale holds them), else the further
  // tries of the choice, hold every page's texts clear in every view, or with `everyView` false in
  // the elevation; the lanes and scale left at the first that does.
  bool ChooseClearLanes(int picked, int held, bool everyView);
  // Whether a scale larger than the spans' own 1:`picked`, the nearest first, at which every page
  // still spans no more than the frame's width, holds every page's lanes, band and texts clear
  // in every view (or with `everyView` false in the elevation), with the lanes as first stood,
  // reused or closer in the order `ChooseClearLanes` tries them; the lanes and scale left at the
  // first that does.
  bool ChooseLargerScale(int picked, bool everyView);
  // The lanes `pitch` mm apart, `reused` or not, at 1:`scale`.
  void SetLanes(double pitch, bool reused, int scale);
  // A series of scales being tried (`ChooseScaleFrom`): whether the texts are checked, in every
  // view or in the elevation alone, the page that held back the scale before (asked first at the
  // next), the page whose band held it back, the first scale tried at which every page's lanes
  // hold (0 before), and whether a trial names every page past the frame or crowded (for a
  // refusal) rather than stopping at the first.
  struct CScaleSeries {
    bool clear = false;
    bool everyView = true;
    int heldBack = 0;
    int crowdedBack = 0;
    int lanesHold = 0;
    bool names = false;
  };
  // The series from m_ScaleDenominator (the spans' scale, or one after it) with the lanes as
  // m_LanePitchMm and m_LanesReused set them, with `series.clear` only at a scale where every
  // page's texts stand clear once arranged: whether a scale holds, m_ScaleDenominator left at it,
  // else at the last scale tried.
  bool ChooseScaleFrom(CScaleSeries& series);
  // What one scale of the series found: the pages past the frame, else the pages whose span band
  // cannot hold its texts, else the page whose texts are not clear (each empty where none is).
  struct CScaleTrial {
    std::string pages, crowded, unclear;
    bool Holds() const { return pages.empty() && crowded.empty() && unclear.empty(); }
  };
  // The current scale tried for `series`, which keeps the page that held it back.
  CScaleTrial TryScale(CScaleSeries& series);
  // The pages past the frame at the current scale: every one where the series names them, else
  // the first found, its page `heldBack` asked first (then that page, or 0 for none).
  std::string PagesPastAtScale(CScaleSeries& series);
  // The pages whose span band cannot hold its figures and texts at the current scale, as
  // `PagesPastAtScale` names the pages past the frame (its page `crowdedBack` asked first).
  std::string PagesCrowdedAtScale(CScaleSeries& series);
  // What the choice found of a page at one scale and lanes: whether its view lies in the frame,
  // its band holds, its elevation's and its plans' texts stand clear (unset until asked).
  struct CPageFindings {
    std::optional<bool> fits, band, elevationClear, plansClear;
  };
  // Whether page `page`'s view lies in the frame at the current scale and lanes (`Found`).
  bool PageFits(int page);
  // The finding `what` of page `page` at the current scale and lanes: `ask` asked once while a
  // choice lasts (its tries ask the same pages again: in every view, then the elevation alone),
  // at every call otherwise.
  bool Found(int page, std::optional<bool> CPageFindings::*what, const std::function<bool()>& ask);
  // The findings of the choice under way, by scale, lane pitch, lanes reused and page; kept only
  // while `m_keepFindings` (`ChooseGirderScale`).
  std::map<std::tuple<int, double, bool, int>, CPageFindings> m_findings;
  bool m_keepFindings = false;
  // The reason the series ending at the current scale gives for `trial`; empty where it holds.
  std::string SeriesFailure(const CScaleTrial& trial, int picked, int lanesHold) const;
  // The girder not drawn: its refusal kept to be told, the sheet without pages or titles.
  void RefuseGirder(const CGirderFailure& failure);

  std::string m_strTitle = kUntitledSheet;
  std::string m_strCalculatedTitle;
  std::string m_strRefusal;
  bool m_bRefusalUnusable = false;
};
