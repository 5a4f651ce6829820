#include "drawing/barsheetsdoc.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <functional>
#include <utility>

#include "common/db/dbexception.h"
#include "common/db/girdertables.h"
#include "common/db/locations.h"
#include "common/db/recordops.h"
#include "common/db/startcheck.h"
#include "common/platform/files.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"
#include "drawing/sheetview.h"
#include "members/beam/girderreglist.h"
#include "members/beam/girderruncalc.h"
#include "members/beam/girderruncheck.h"

std::string GetSpanNameByRef(const CSpanTable& spans, const std::string& reference) {
  if (reference.empty()) return {};
  int xy = -1;
  switch (reference[0]) {
    case 'X': case 'x': xy = 1; break;
    case 'Y': case 'y': xy = 0; break;
    default: return {};
  }
  size_t i = 1;
  while (i < reference.size() && (reference[i] == ' ' || reference[i] == '\t')) ++i;
  bool negative = false;
  if (i < reference.size() && (reference[i] == '+' || reference[i] == '-'))
    negative = reference[i++] == '-';
  long n = 0;
  for (; i < reference.size() && reference[i] >= '0' && reference[i] <= '9'; ++i) {
    n = n * 10 + (reference[i] - '0');
    if (n > kMaxGridLines) break;  // beyond the table whatever follows
  }
  if (negative || n < 1 || n > kMaxGridLines) return {};
  return spans.Span[static_cast<size_t>(xy)][static_cast<size_t>(n - 1)].SpanName;
}

namespace {
constexpr int kSeriesBelowHundreds[] = {10, 20, 25, 30, 40, 50, 75, 100, 150};
// The elevation's lanes in the order the scale choice tries them: each pitch as first stood,
// then reused.
constexpr std::pair<double, bool> kLaneTries[] = {
    {kLanePitchMm, false},           {kLanePitchMm, true},
    {kCloserLanePitchesMm[0], false}, {kCloserLanePitchesMm[0], true},
    {kCloserLanePitchesMm[1], false}, {kCloserLanePitchesMm[1], true}};
}  // namespace

int ScaleDenominatorForRatio(int ratio) {
  const int r = std::max(ratio, 1);
  for (int scale : kSeriesBelowHundreds)
    if (scale >= r) return scale;
  return (r + 99) / 100 * 100;
}

int NextScaleDenominator(int scale) {
  for (int next : kSeriesBelowHundreds)
    if (next > scale) return next;
  return (std::max(scale, 0) / 100 + 1) * 100;
}

int LargerScaleDenominator(int scale) {
  if (scale > 200) return (scale - 1) / 100 * 100;
  int larger = 0;
  for (int before : kSeriesBelowHundreds)
    if (before < scale) larger = before;
  return larger;
}

bool PagesWithinTheFrame(const CSheetPages& pages, int scale) {
  constexpr double kFrameWidthMm = rbdraw::kFrameRightMm - rbdraw::kFrameLeftMm;
  for (int p = 0; p < pages.PageCount; ++p)
    if (pages.Width[static_cast<std::size_t>(p)] / scale > kFrameWidthMm) return false;
  return true;
}

CSheetPages PaginateSpans(const CGirderCalcInput& input, int spanCount) {
  CSheetPages pages;
  const int n = std::min(spanCount, CGirderCalcEngine::kMaxCalcSpans);
  if (n < 1) return pages;
  pages.PageCount = (n + kSpansPerPage - 1) / kSpansPerPage;
  int largest = 1;
  int s = 0;
  for (int p = 0; p < pages.PageCount; ++p) {
    pages.FirstSpan[p] = s;
    const CGirderColumnEnd& first = input.ColumnEnds[static_cast<size_t>(s)];
    double w = std::max(first.LeftPart, 0);
    int placed = 0;
    for (; placed < kSpansPerPage && s < n; ++placed, ++s)
      w += input.ColumnLines[static_cast<size_t>(s)].SpanLength;
    // The column end after the page's last span.
    const CGirderColumnEnd& last = input.ColumnEnds[static_cast<size_t>(s)];
    const double overhang = static_cast<double>(last.Size) - last.LeftPart;
    if (overhang > 0) w += overhang;
    pages.SpanCount[p] = placed;
    const bool isFirst = p == 0, isLast = p == pages.PageCount - 1;
    pages.Available[p] = isFirst && isLast ? 360 : isFirst || isLast ? 340 : 320;
    pages.Width[p] = w;
    const double ratio = std::ceil(w / pages.Available[p]);
    pages.Ratio[p] = ratio >= 1e9 ? 1000000000 : static_cast<int>(ratio);
    largest = std::max(largest, pages.Ratio[p]);
  }
  pages.ScaleDenominator = ScaleDenominatorForRatio(largest);
  return pages;
}

// ---------------------------------------------------------------------------------------------

void CSheetSections::Reload(const std::string& projectFolder) {
  m_source.reset();
  m_sections.clear();
  CCtrlDBPartGirder rs;
  rs.m_strFolder = projectFolder;
  rs.m_strSort = "[Type],[Mark],[Floor]";
  CRecordsetOpen<CCtrlDBPartGirder> open(rs);
  for (; !rs.IsEOF(); rs.MoveNext()) {
    CPartGirderRecord record;
    rs.GetRecord(record);
    m_sections.push_back(std::move(record));
  }
  m_source = std::make_unique<CGirderAppSections>(m_sections, projectFolder);
}

bool CSheetSections::FindGirderSection(const std::string& mark, int floor,
                                       CGirderSectionData& out) {
  return m_source && m_source->FindGirderSection(mark, floor, out);
}

// ---------------------------------------------------------------------------------------------

namespace {

std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  std::strftime(text, sizeof text, " %Y年%m月%d日", &local);
  return text;
}

// A failed read in the user's words: the table its statement read (else `table`), what is
// wrong with it and what to do (the engine's text goes to standard error).
std::string ReadFailure(const char* table, const CDBException& e) {
  return rbdb::DatabaseFaultReason(e, rbdb::EDatabaseFile::Project, table);
}

std::string FloorName(const CBarSheetsApp& app, int floor) {
  return floor >= 0 && floor < kMaxFloors ? app.m_FloorNames[static_cast<size_t>(floor)]
                                          : std::string();
}

}  // namespace

CBarSheetsDoc::CBarSheetsDoc(CBarSheetsApp& app)
    : m_App(app),
      m_Tables(MakeGirderCalcTables(app, kDrawingMissingGradeCode)),
      m_Engine(MakeGirderEngineSetup(app.m_GirderMethod, app.m_CalcMethodGirder,
                                     app.m_SpecialOptions),
               &m_Sections, &m_Tables) {
  ClearGirderRegistration(m_Girder);
  CCtrlDBSingleChain().InitRecord(&m_Column);
  ResetSheetTitles();
  // The drawing numbers come with a member: none before one is chosen.
  for (std::string& number : m_TitleDrawingNo) number.clear();
}

CTitleItems CBarSheetsDoc::TitleItems() const {
  CTitleItems items{m_TitleConstruction, m_TitleDrawingName, m_TitleBuilder, m_TitleDate, {},
                    m_TitleFileNumber};
  if (m_CurrentPage >= 0 && m_CurrentPage < kMaxSheetPages)
    items.DrawingNo = m_TitleDrawingNo[static_cast<std::size_t>(m_CurrentPage)];
  return items;
}

void CBarSheetsDoc::TakeTitleItems(const CTitleItems& items) {
  m_TitleConstruction = items.Construction;
  m_TitleDrawingName = items.DrawingName;
  m_TitleBuilder = items.Builder;
  m_TitleDate = items.Date;
  m_TitleFileNumber = items.FileNumber;
  if (m_CurrentPage >= 0 && m_CurrentPage < kMaxSheetPages)
    m_TitleDrawingNo[static_cast<std::size_t>(m_CurrentPage)] = items.DrawingNo;
  Redraw();
}

void CBarSheetsDoc::Redraw() {
  if (m_OnRedraw) m_OnRedraw();
}

void CBarSheetsDoc::SetTitle(const std::string& title) {
  m_strTitle = title.empty() || title == "無題" ? std::string(kUntitledSheet) : title;
  if (m_OnTitle) m_OnTitle();
}

std::string CBarSheetsDoc::GetSpanNameByRef(const std::string& reference) const {
  return ::GetSpanNameByRef(m_App.m_Spans, reference);
}

std::string CBarSheetsDoc::ProjectUnusableText(const std::string& what) const {
  const std::string path =
      rbfs::ResolveCaseInsensitive(m_App.m_strProjectFolder, kProjectDbFile);
  return rbtext::Format(kMsgProjectUnusable, rbdb::FileAndReason(path, what).c_str());
}

void CBarSheetsDoc::TellProjectUnusable(const std::string& what) const {
  rbui::Ui().MessageBox(ProjectUnusableText(what), m_App.ProgramName(), rbui::Buttons::Ok,
                        rbui::Icon::Error);
}

std::string CBarSheetsDoc::RefusalText(const std::string& reason) {
  return std::string(kMsgRunNotDrawable) + "\n" + reason;
}

void CBarSheetsDoc::TellRefusalText(const std::string& text, bool unusable) const {
  rbui::Ui().MessageBox(text, m_App.ProgramName(), rbui::Buttons::Ok,
                        unusable ? rbui::Icon::Error : rbui::Icon::Warning);
}

void CBarSheetsDoc::TellRefusal() const {
  if (!m_strRefusal.empty()) TellRefusalText(m_strRefusal, m_bRefusalUnusable);
}

bool CBarSheetsDoc::ReadGirderChoices(std::vector<CGirderChoice>& choices) {
  choices.clear();
  try {
    rbui::CWaitCursor wait;
    choices = LoadGirderListRows(m_App.m_strProjectFolder, m_App.m_Floors);
  } catch (const CDBException& e) {
    choices.clear();
    TellProjectUnusable(ReadFailure("[SingleGirder]", e));
    return false;
  }
  if (choices.empty()) {
    rbui::Ui().MessageBox(kMsgNoGirders, m_App.ProgramName(), rbui::Buttons::Ok,
                          rbui::Icon::Information);
    return false;
  }
  return true;
}

bool CBarSheetsDoc::SelectGirder(std::int32_t n) {
  m_SelectedGirderNo = n;
  // The run is read into a scratch record: a number without its head row leaves the girder,
  // the engine and the sheet as they were. The sections are read with the run, so a damaged
  // section table is not taken for missing sections.
  CGirderRegistration run;
  bool exists = false;
  const char* table = "[SingleGirder]";
  std::string unreadable;
  try {
    rbui::CWaitCursor wait;
    exists = LoadGirderRunForCopy(m_App.m_strProjectFolder, run, n);
    table = "[PartGirder]";
    if (exists) m_Sections.Reload(m_App.m_strProjectFolder);
  } catch (const CDBException& e) {
    unreadable = ReadFailure(table, e);
    // A run whose own head row cannot be read cannot be named: the sheet stays as it was.
    if (run.Head.RcdNo != n || n == 0) {
      TellRefusalText(RefusalText(ProjectUnusableText(unreadable)), true);
      return false;
    }
    // The rest of the run is not taken from a table that read part of it.
    const CSingleGirderRecord head = run.Head;
    ClearGirderRegistration(run);
    run.Head = head;
    exists = true;
  }
  if (!exists) return false;
  run.Head.RcdNo = n;
  m_Girder = run;
  const CSingleGirderRecord& head = m_Girder.Head;
  SetTitle(rbtext::Format("[No.%d] (梁)-%s:[%s]:%s:<%d連>", n, FloorName(m_App, head.Floor).c_str(),
                          head.GroupInfo.c_str(), head.StdMark.c_str(), head.Continuous));
  PrepareGirderSheet(unreadable);
  m_strCalculatedTitle = Title();
  m_SheetReady = 1;
  m_MemberKind = 0;
  // The refused girder's empty frame is shown under its title before its refusal is told.
  Redraw();
  TellRefusal();
  return true;
}

void CBarSheetsDoc::ResetSheetTitles() {
  m_TitleFileNumber.clear();
  m_TitleConstruction = m_App.m_Header.ConstructionName + m_App.m_Header.ConstructionNameSub;
  m_TitleBuilder = m_App.m_Header.BuildName;
  m_TitleDate.clear();
  m_TitleDrawingName.clear();
  for (std::string& note : m_TitleNotes) note.clear();
  m_TitleNoPrefix = "S";
  for (int p = 0; p < kMaxSheetPages; ++p)
    m_TitleDrawingNo[static_cast<size_t>(p)] =
        rbtext::Format("%s%02d", m_TitleNoPrefix.c_str(), p + 1);
}

void CBarSheetsDoc::PrepareGirderSheet(const std::string& unreadable) {
  ClearGirderSheet();
  CGirderFailure failure = CalculateGirder(unreadable);
  if (m_bCalculated) {
    m_SpanWork = m_Engine.GetSpanWork(0);
    m_SpanSections = m_Engine.GetSpanSection(0);
    m_SpanCount = m_Engine.GetSpanCount();
  }
  NameGirderDrawing();
  TakeNotes();
  Paginate();
  // The pages are laid out at the choice as they are drawn: with the bars' ends unrounded.
  m_MainBarEndMode = m_MainBarEndRounding = 0;
  m_WebBarEndMode = m_WebBarEndRounding = 0;
  if (m_bCalculated && failure.reason.empty()) {
    // The choice may arrange the pages at many scales and lanes (seconds for a girder that few
    // of them hold): the wait cursor stands meanwhile.
    rbui::CWaitCursor wait;
    failure.reason = ChooseGirderScale();
  }
  if (!failure.reason.empty() || !m_bCalculated) RefuseGirder(failure);
  m_SelectionRedraw = 0;
}

void CBarSheetsDoc::ClearGirderSheet() {
  m_CalcInputRef = &m_CalcInput;
  m_ViewMode = kElevation;
  m_HighlightedChain = -1;
  m_SpanWork = nullptr;
  m_SpanSections = nullptr;
  m_SpanCount = 0;
  m_CurrentPage = 0;
  m_bCalculated = false;
  m_strRefusal.clear();
  m_bRefusalUnusable = false;
  ResetSheetTitles();
}

CBarSheetsDoc::CGirderFailure CBarSheetsDoc::CalculateGirder(const std::string& unreadable) {
  const CSpanTable& spans = m_App.m_Spans;
  BuildCalcInput([&spans](const std::string& ref) { return ::GetSpanNameByRef(spans, ref); },
                 m_Girder, m_CalcInput);

  // The sections as read with the run; the settings as loaded at start, the options as the
  // special settings stand. No extra-thickness rules: the engine keeps those of its
  // construction.
  m_Engine.m_Options = m_App.m_SpecialOptions;
  PrepareGirderEngine(m_App, nullptr, m_Engine);

  // A run the girder batch refuses (a span of 0 mm, a length past the members', ...) is not
  // drawn: the engine would lay its spans up to the first refused one under the run's name.
  CGirderFailure failure{unreadable, !unreadable.empty()};
  // Settings read at start that could not be read: the run is not calculated from the defaults
  // left in their place, and the refusal is told in the settings' own words, as an error.
  failure.settingsUnread = !failure.unusable && !m_App.m_UnreadableSetting.empty();
  if (failure.unusable) {
    // Girder tables that cannot be read: the run is not calculated.
  } else if (failure.settingsUnread) {
    failure.reason = m_App.m_UnreadableSetting;
  } else if (const std::string why = CheckGirderRun(m_Girder); !why.empty()) {
    failure.reason = why;
  } else if (m_CalcInput.CountSpans() == 0) {
    failure.reason = kMsgNoSpanToCalculate;
  } else {
    rbui::CWaitCursor wait;
    try {
      if (m_Engine.Calculate(&m_CalcInput) == 0)
        failure.reason = GirderRunFailureText(m_Engine, m_CalcInput, m_App.m_FloorNames,
                                              m_App.m_MissingSettings);
      else
        m_bCalculated = true;
    } catch (const CDBException& e) {
      // The texts of a section ("[PartGirderStr]") are read as the engine meets them.
      failure.reason = ReadFailure("[PartGirderStr]", e);
      failure.unusable = true;
    }
  }
  std::copy(std::begin(m_Engine.m_GirderSettings), std::end(m_Engine.m_GirderSettings),
            m_GirderJointCopy.begin());
  std::copy(std::begin(m_Engine.m_FoundationSettings), std::end(m_Engine.m_FoundationSettings),
            m_FoundationJointCopy.begin());
  return failure;
}

void CBarSheetsDoc::NameGirderDrawing() {
  m_TitleDate = Today();
  const CSingleGirderRecord& head = m_Girder.Head;
  const std::string floor = FloorName(m_App, head.Floor);
  const char* format = "(梁)-[%s]:<%d連> [%s]";
  switch (head.PartIndex) {
    case 0: format = "(基礎梁)-[%s]:<%d連配筋図> [%s]"; break;
    case 1: format = "(基礎小梁)-[%s]:<%d連配筋図> [%s]"; break;
    case 2: format = "(梁)-[%s]:<%d連配筋図> [%s]"; break;
    case 3: format = "(小梁)-[%s]:<%d連配筋図> [%s]"; break;
    default: break;
  }
  m_TitleDrawingName =
      rbtext::Format(format, head.GroupInfo.c_str(), head.Continuous, floor.c_str());
}

std::string CBarSheetsDoc::ChooseGirderScale() {
  // The lanes as the walk stands them first: kLanePitchMm apart, each chain at its span's left
  // column kept off the lanes the previous span's chains took at theirs, at the first scale of
  // the series that holds them, where every page's texts stand clear once arranged in every view
  // (the elevation and each layer's plan). Where they do not there, the girder is drawn by the
  // first of these that holds it clear (`ChooseClearLanes`); where none does in every view, by
  // the first that holds its elevation clear. Where none holds it clear, a
  // girder whose lanes as first stood hold is drawn so, at the first scale that holds them; any
  // other is drawn at a scale larger than the spans' own that holds it clear, in every view,
  // else in the elevation (`ChooseLargerScale`); any other is refused with the reason of the
  // lanes as first stood over the series from the spans' own scale, which names every page past
  // the frame or crowded at the last scale their series tried (asked only then: each scale
  // tried stops at the first such page).
  // Each page's findings at a scale and lanes are kept while the choice lasts.
  struct CKeepFindings {
    explicit CKeepFindings(CBarSheetsDoc& doc) : doc(doc) { doc.m_keepFindings = true; }
    ~CKeepFindings() {
      doc.m_keepFindings = false;
      doc.m_findings.clear();
    }
    CBarSheetsDoc& doc;
  } keep(*this);
  const int picked = m_ScaleDenominator;
  SetLanes(kLanePitchMm, false, picked);
  CScaleSeries first;
  const bool holds = ChooseScaleFrom(first);
  const int held = m_ScaleDenominator;
  for (const bool everyView : {true, false})
    if (ChooseClearLanes(picked, holds ? held : 0, everyView)) return {};
  if (!holds)
    for (const bool everyView : {true, false})
      if (ChooseLargerScale(picked, everyView)) return {};
  SetLanes(kLanePitchMm, false, held);
  if (holds) return {};
  first.names = true;
  const std::string failure = SeriesFailure(TryScale(first), picked, first.lanesHold);
  m_ScaleDenominator = picked;
  return failure;
}

bool CBarSheetsDoc::ChooseClearLanes(int picked, int held, bool everyView) {
  // The lanes as first stood at the scale that holds them, where every page's texts stand clear;
  // else at a smaller scale (the series after that one, its page not clear asked first); else the
  // lanes reused where those chains have ended; else each closer pitch (kCloserLanePitchesMm) as
  // is and with the lanes reused, each from the spans' scale. Lanes reused or closer hold a page
  // whose labels, wider than their pieces, may find no free place (the left end of 20 spans of
  // 600 x 2,000 with 6+4+2-D35 at 1:150, its legs through the labels of the lanes beside them and
  // two labels of one lane over each other).
  if (held > 0) {
    SetLanes(kLanePitchMm, false, held);
    const int unclear = FirstPageNotClear(0, everyView);
    if (unclear < 0) return true;
    if (NextScaleDenominator(held) <= kLargestFittingScale) {
      SetLanes(kLanePitchMm, false, NextScaleDenominator(held));
      CScaleSeries smaller{true, everyView, unclear};
      if (ChooseScaleFrom(smaller)) return true;
    }
  }
  for (const auto& [pitch, reused] : kLaneTries) {
    if (pitch == kLanePitchMm && !reused) continue;  // the lanes as first stood: above
    SetLanes(pitch, reused, picked);
    CScaleSeries series{true, everyView};
    if (ChooseScaleFrom(series)) return true;
  }
  return false;
}

bool CBarSheetsDoc::ChooseLargerScale(int picked, bool everyView) {
  // The spans pick their scale with room to spare beside each page; a girder that no scale from
  // there up holds clear may be held at a larger one, where each page still spans no more than
  // the frame: its lanes reused where the chains' ends stand farther apart on the sheet (49
  // spans of 15 m with three layers of D32 lapped, whose lanes reused 4.5 mm apart hold every
  // page at 1:200 where the spans pick 1:300), or its texts finding room along longer bars (12
  // spans of 15 m, 500 x 1,800 and 800 x 2,000 with three layers of D16 welded, clear at 1:150
  // with its lanes 4 mm apart where they are clear at no scale from 1:200).
  const CSheetPages pages = PaginateSpans(m_CalcInput, m_SpanCount);
  for (const auto& [pitch, reused] : kLaneTries)
    for (int scale = LargerScaleDenominator(picked);
         scale > 0 && PagesWithinTheFrame(pages, scale); scale = LargerScaleDenominator(scale)) {
      SetLanes(pitch, reused, scale);
      CScaleSeries series{true, everyView};
      if (TryScale(series).Holds()) return true;
    }
  return false;
}

void CBarSheetsDoc::SetLanes(double pitch, bool reused, int scale) {
  m_LanePitchMm = pitch;
  m_LanesReused = reused;
  m_ScaleDenominator = scale;
}

bool CBarSheetsDoc::ChooseScaleFrom(CScaleSeries& series) {
  // A page whose lanes do not stand one under the other inside the frame at the scale its spans
  // pick, or whose span band cannot hold its figures and texts clear, is drawn at the next scale
  // of the series that holds every page; the title frame's scale text gives the scale drawn.
  // Where no scale up to kLargestFittingScale (or the one the spans pick, when larger) holds
  // them, the girder is refused, naming those pages and the scales tried, rather than drawn past
  // the frame (`ChooseGirderScale`).
  CScaleTrial trial = TryScale(series);
  while (!trial.Holds() && NextScaleDenominator(m_ScaleDenominator) <= kLargestFittingScale) {
    m_ScaleDenominator = NextScaleDenominator(m_ScaleDenominator);
    trial = TryScale(series);
  }
  return trial.Holds();
}

CBarSheetsDoc::CScaleTrial CBarSheetsDoc::TryScale(CScaleSeries& series) {
  // The band is checked once the lanes hold; with `clear`, the texts once the lanes and the band
  // hold (`FirstPageNotClear`, the page that held back a scale asked first).
  CScaleTrial trial;
  trial.pages = PagesPastAtScale(series);
  if (!trial.pages.empty()) return trial;
  if (series.lanesHold == 0) series.lanesHold = m_ScaleDenominator;
  trial.crowded = PagesCrowdedAtScale(series);
  if (series.clear && trial.crowded.empty()) {
    const int page = FirstPageNotClear(series.heldBack, series.everyView);
    if (page >= 0) trial.unclear = std::to_string(page + 1), series.heldBack = page;
  }
  return trial;
}

std::string CBarSheetsDoc::SeriesFailure(const CScaleTrial& trial, int picked,
                                         int lanesHold) const {
  const char* name = m_Girder.Head.GroupInfo.c_str();
  const int last = m_ScaleDenominator;
  if (!trial.pages.empty())
    return last == picked ? rbtext::Format(kMsgPagesPastTheSheet, name, trial.pages.c_str(), picked)
                          : rbtext::Format(kMsgPagesPastEveryScale, name, trial.pages.c_str(),
                                           picked, last);
  if (!trial.crowded.empty())
    return rbtext::Format(kMsgBandPastTheSheet, name, trial.crowded.c_str(), lanesHold, last);
  if (!trial.unclear.empty())
    return rbtext::Format(kMsgTextsNotClear, name, trial.unclear.c_str(), picked, last);
  return {};
}

void CBarSheetsDoc::RefuseGirder(const CGirderFailure& failure) {
  // The reason is told instead of drawing half a sheet, in one form for every reason (a project
  // that cannot be read with its file and table); the sheet keeps no page and its frame nothing
  // of the girder's drawing, so neither the screen, the print nor the CAD data present one. The
  // choice tells it once the empty frame is shown.
  m_bCalculated = false;
  m_SpanWork = nullptr;
  m_SpanSections = nullptr;
  m_SpanCount = 0;
  m_strRefusal =
      RefusalText(failure.unusable ? ProjectUnusableText(failure.reason) : failure.reason);
  m_bRefusalUnusable = failure.unusable || failure.settingsUnread;
  m_PageCount = 0;
  m_TitleDate.clear();
  m_TitleDrawingName.clear();
  for (std::string& note : m_TitleNotes) note.clear();
  for (std::string& number : m_TitleDrawingNo) number.clear();
}

void CBarSheetsDoc::TakeNotes() {
  const bool foundation = m_Girder.Head.PartIndex == 0 || m_Girder.Head.PartIndex == 1;
  const auto& g = m_GirderJointCopy;
  const auto& b = m_FoundationJointCopy;
  const CMethodAllBlock& all = m_App.m_MethodAll;
  const int anchorage = all[5];  // "[EstL200]"
  const int lap = all[kMethodAllS100];
  const int centre = foundation ? b[kBCTRLD0] : g[kGCTRD0];
  const int end = foundation ? b[kBSTRD0] : g[kGSTRD0];
  const int clearance = foundation ? b[kBSRL0] : g[kGSRL0];
  const bool weld = foundation ? b[kBWeldSwitch] != 0 : g[kGWeldSwitch] != 0;
  const int weldSize = foundation ? b[kBWeldSize] : g[kGWeldSize];
  const int bellyD = foundation ? b[kBBLD0] : g[kGBLD0];
  const int bellyM = foundation ? b[kBBLM0] : g[kGBLM0];
  const int cover = foundation ? b[kBSS0] : g[kGSS0];
  m_TitleNotes[0] = rbtext::Format("%d d", anchorage);
  m_TitleNotes[1] = rbtext::Format("%d d : %d d", centre, end);
  m_TitleNotes[2] = rbtext::Format("%d mm", clearance);
  m_TitleNotes[3] = weld ? rbtext::Format("D%d 以上", weldSize) : std::string("重ね継ぎ手");
  m_TitleNotes[4] = rbtext::Format("%d d", lap);
  m_TitleNotes[5] = bellyD != 0 ? rbtext::Format("%d d", bellyD) : rbtext::Format("%d mm", bellyM);
  m_TitleNotes[6] = rbtext::Format("%d mm", cover);
}

namespace {

// The pages among the first `count` for which `fails` holds, as a refusal names them ("1, 3").
std::string PagesWhere(int count, const std::function<bool(int)>& fails) {
  std::string pages;
  for (int page = 0; page < count; ++page)
    if (fails(page)) pages += (pages.empty() ? "" : ", ") + std::to_string(page + 1);
  return pages;
}

// The first page for which `fails` holds, asking page `first` first and the others after it in
// turn (the page that held back the last scale tried is the likeliest to hold back the next);
// -1 where none does.
int FirstPageWhere(int count, int first, const std::function<bool(int)>& fails) {
  for (int k = 0; k < count; ++k) {
    const int page = (first + k) % count;
    if (fails(page)) return page;
  }
  return -1;
}

// The pages among the first `count` for which `fails` holds: every one where `names` (only a
// refusal names them), else the first found (a scale tried is passed over at it), page `back`
// asked first; `back` then that page, or 0 where there is none.
std::string PagesOrFirst(int count, bool names, int& back, const std::function<bool(int)>& fails) {
  if (names) return PagesWhere(count, fails);
  const int page = FirstPageWhere(count, back, fails);
  back = std::max(page, 0);
  return page < 0 ? std::string() : std::to_string(page + 1);
}

}  // namespace

bool CBarSheetsDoc::Found(int page, std::optional<bool> CPageFindings::*what,
                          const std::function<bool()>& ask) {
  if (!m_keepFindings) return ask();
  std::optional<bool>& found =
      m_findings[{m_ScaleDenominator, m_LanePitchMm, m_LanesReused, page}].*what;
  if (!found) found = ask();
  return *found;
}

bool CBarSheetsDoc::PageFits(int page) {
  return Found(page, &CPageFindings::fits,
               [&] { return rbdraw::CSheetView::GirderViewFits(*this, page); });
}

std::string CBarSheetsDoc::PagesPastTheSheet() {
  return PagesWhere(m_PageCount, [this](int page) { return !PageFits(page); });
}

int CBarSheetsDoc::FirstPageNotClear(int first, bool everyView) {
  return FirstPageWhere(m_PageCount, first, [this, everyView](int page) {
    if (!Found(page, &CPageFindings::elevationClear,
               [&] { return rbdraw::CSheetView::GirderViewClear(*this, page, false); }))
      return true;
    return everyView && !Found(page, &CPageFindings::plansClear, [&] {
      return rbdraw::CSheetView::GirderPlansClear(*this, page);
    });
  });
}

std::string CBarSheetsDoc::PagesBandCannotHold() const {
  return PagesWhere(m_PageCount, [this](int page) { return !rbdraw::SpanBandHolds(*this, page); });
}

std::string CBarSheetsDoc::PagesPastAtScale(CScaleSeries& series) {
  return PagesOrFirst(m_PageCount, series.names, series.heldBack,
                      [this](int page) { return !PageFits(page); });
}

std::string CBarSheetsDoc::PagesCrowdedAtScale(CScaleSeries& series) {
  return PagesOrFirst(m_PageCount, series.names, series.crowdedBack, [this](int page) {
    return !Found(page, &CPageFindings::band, [&] { return rbdraw::SpanBandHolds(*this, page); });
  });
}

void CBarSheetsDoc::Paginate() {
  m_ScaleDenominator = 100;
  m_LanePitchMm = kLanePitchMm;
  m_LanesReused = false;
  m_PageFirstSpan.fill(0);
  m_PageSpanCount.fill(0);
  if (m_SpanCount < 1) return;
  const CSheetPages pages = PaginateSpans(m_CalcInput, m_SpanCount);
  m_PageCount = pages.PageCount;
  m_ScaleDenominator = pages.ScaleDenominator;
  m_PageFirstSpan = pages.FirstSpan;
  m_PageSpanCount = pages.SpanCount;
}

bool CBarSheetsDoc::ReadColumnChoices(std::vector<CSingleChainRecord>& heads) {
  heads.clear();
  try {
    rbui::CWaitCursor wait;
    heads = LoadSingleChainHeads(m_App.m_strProjectFolder);
  } catch (const CDBException& e) {
    heads.clear();
    TellProjectUnusable(ReadFailure("[SingleChain]", e));
    return false;
  }
  return true;
}

bool CBarSheetsDoc::SelectColumn(std::int32_t n) {
  try {
    LoadColumn(n);
  } catch (const CDBException& e) {
    // Never an empty column sheet in place of a run that could not be read.
    TellProjectUnusable(ReadFailure("[SingleChain]", e));
    return false;
  }
  m_MemberKind = 1;
  m_SelectedColumnNo = n;
  // The window names the column now shown, in the girder's form; with no run chosen (the
  // dialog closed by F12 without a selection) it says so.
  if (n < 0)
    SetTitle("(柱)-未選択");
  else
    SetTitle(rbtext::Format("[No.%d] (柱)-%s:[%s]:%s:<%d連>", n,
                            FloorName(m_App, m_Column.Floor).c_str(), m_Column.GroupInfo.c_str(),
                            m_Column.StdMark.c_str(), m_Column.Continuous));
  PrepareColumnSheet();
  m_SheetReady = 1;
  Redraw();
  return true;
}

void CBarSheetsDoc::LoadColumn(std::int32_t n) {
  rbui::CWaitCursor wait;
  CSingleChainRecord run;
  if (!LoadSingleChain(m_App.m_strProjectFolder, n, &run)) {
    run = CSingleChainRecord{};
    CCtrlDBSingleChain().InitRecord(&run);
  }
  m_Column = std::move(run);
}

void CBarSheetsDoc::PrepareColumnSheet() {
  m_CalcInputRef = &m_CalcInput;
  m_ViewMode = kElevation;
  m_HighlightedChain = -1;
  m_SpanWork = nullptr;
  m_SpanSections = nullptr;
  m_SpanCount = 0;
  m_CurrentPage = 0;
  ResetSheetTitles();
  m_TitleDate = Today();
  m_TitleDrawingName = rbtext::Format("(柱) %s [立上 %s - %d 連]", m_Column.GroupInfo.c_str(),
                                      m_Column.StdMark.c_str(), m_Column.Continuous);
  m_PageCount = 1;
  Paginate();
}

void CBarSheetsDoc::NextPage() {
  rbui::Ui().Beep();
  if (m_CurrentPage < m_PageCount - 1) ++m_CurrentPage;
  Redraw();
}

void CBarSheetsDoc::PreviousPage() {
  rbui::Ui().Beep();
  if (m_CurrentPage > 0) --m_CurrentPage;
  Redraw();
}

void CBarSheetsDoc::ShowElevation() { ShowPlanLayer(kElevation); }

void CBarSheetsDoc::ShowPlanLayer(int layer) {
  if (m_ViewMode == layer) return;
  rbui::Ui().Beep();
  m_ViewMode = layer;
  Redraw();
}

int CBarSheetsDoc::GenerateFabLines(CGirderRegistration girder, CGirderCalcEngine& engine) {
  m_App.m_FabLines.clear();
  // A girder the engine could not calculate leaves a partial result: it offers no lines to save.
  if (&engine == &m_Engine && !m_bCalculated) return 0;
  CSheetFabSettings settings;
  settings.CalcScope = m_App.m_nCalcScope;
  settings.EndAnchorMode = m_App.m_SpecialOptions.AnchorMode;
  settings.MainBarEndMode = m_MainBarEndMode;
  settings.MainBarEndRounding = m_MainBarEndRounding;
  settings.WebBarEndMode = m_WebBarEndMode;
  settings.WebBarEndRounding = m_WebBarEndRounding;
  GenerateSheetFabLines(engine, girder.Head.GroupInfo, settings, m_App, m_App.m_FabLines);
  return 0;
}

void CBarSheetsDoc::NotAvailable() { rbui::Ui().MessageBox(kMsgNotAvailable, m_App.ProgramName()); }
