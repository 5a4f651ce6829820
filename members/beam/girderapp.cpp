#include "members/beam/girderapp.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "common/platform/files.h"
#include "common/platform/uiservices.h"
#include "members/beam/girderbatch.h"

CGirderCommandLine ParseGirderCommandLine(const std::vector<std::string>& args) {
  CGirderCommandLine line;
  for (const auto& arg : args) {
    if (!arg.empty() && (arg[0] == '/' || arg[0] == '-'))
      line.Switches.push_back(arg);
    else
      line.Parameters.push_back(arg);
  }
  return line;
}

CGirderApp::CGirderApp() {
  for (auto& size : m_Sizes) {
    size.Code = -1;
    size.Value = -1;
  }
}

namespace {

// The step texts of the start-up popup; the popup may be missing (then the steps run silently).
class CStartupProgress {
 public:
  CStartupProgress() : m_progress(rbui::Ui().CreateProgress()) {
    if (m_progress) m_progress->SetTitle("梁構造登録機能");
  }
  void Step(const char* text) {
    if (m_progress) m_progress->SetMessage(text);
  }
  void Close() {
    if (m_progress) m_progress->Close();
    m_progress.reset();
  }

 private:
  std::unique_ptr<rbui::IProgress> m_progress;
};

template <class Rs>
struct At : Rs {
  explicit At(const std::string& folder) { this->m_strFolder = folder; }
};

}  // namespace

int CGirderApp::InitInstance(const std::vector<std::string>& args) {
  m_CommandLine = ParseGirderCommandLine(args);
  m_Catalogue.AttachSharedBlock(kGirderAppTitle, m_strSharedBlockName);
  m_strProgramFolder = rbfs::CurrentDirectory();
  if (!FindProjectFolder()) {
    ClearSectionCaches();
    return m_CommandLine.IsBatch() ? EXIT_FAILURE : EXIT_SUCCESS;
  }
  LoadContext();
  // The catalogue: copied out of the shared block, or loaded and published by the first
  // program to start.
  m_Catalogue.Exchange();
  rbui::Ui().Beep();
  const int status = m_CommandLine.IsBatch() ? RunBatch() : RunList();
  ClearSectionCaches();
  return status;
}

int CGirderApp::RunBatch() {
  return RunGirderBatch(*this, true).RunsRead ? EXIT_SUCCESS : EXIT_FAILURE;
}

bool CGirderApp::FindProjectFolder() {
  At<CCtrlDBWorkFolder> workFolder(m_strProgramFolder);
  m_strProjectFolder = workFolder.GetFolder();
  if (!m_strProjectFolder.empty()) return true;
  rbui::Ui().MessageBox(kMsgNotFoundDatabase, kGirderAppTitle);
  return false;
}

void CGirderApp::LoadContext() {
  LoadMastersAndSettings();
  LoadSectionCaches();
}

void CGirderApp::LoadMastersAndSettings() {
  CStartupProgress progress;
  // The masters live in the control database of the program folder.
  progress.Step("起動中．．．径情報のロード中");
  m_nSizeCount = At<CCtrlDBSizeInfo>(m_strProgramFolder).LoadSizes(m_Sizes, kMaxSizes);
  progress.Step("起動中．．．材質情報のロード中");
  m_nMaterialCount = 0;
  m_nMaterialCount =
      At<CCtrlDBMatrial>(m_strProgramFolder).LoadMaterials(m_Materials, kMaxMaterials);
  progress.Step("起動中．．．部位情報のロード中");
  m_nPartCount = At<CCtrlDBPartInfo>(m_strProgramFolder).LoadParts(m_Parts, kMaxParts);

  const std::string& folder = m_strProjectFolder;
  progress.Step("起動中．．．階層名称のロード中");
  At<CCtrlDBFloorInfo>(folder).LoadFloors(&m_Floors, kMaxFloors);
  for (int i = 0; i < m_Floors.Count; ++i) m_FloorNames[i] = m_Floors.FloorName[i];
  progress.Step("起動中．．．スパン情報のロード中");
  At<CCtrlDBSpanInfo>(folder).LoadSpans(&m_Spans);
  progress.Step("起動中．．．一般仕様のロード中");
  At<CCtrlDBMethodGeneral>(folder).LoadSettings(m_MethodGeneral);
  At<CCtrlDBGirderMethod>(folder).LoadSettings(m_GirderMethod);
  // Without a "[MethodAll]" row the options keep their own start values rather than zeros.
  if (At<CCtrlDBMethodAll>(folder).LoadSettings(m_MethodAll))
    TakeStartValues(m_ExtOptions, m_MethodAll);
  At<CCtrlDBCalcMethodGirder>(folder).LoadSettings(m_CalcMethodGirder);
  LoadAddRules();
  progress.Step("起動中．．．在庫データロード中");
  LoadStock();
  progress.Close();
}

void CGirderApp::LoadAddRules() {
  At<CCtrlDBMethodGirderAdd> rules(m_strProjectFolder);
  CRecordsetOpen<CCtrlDBMethodGirderAdd> open(rules);
  for (; !rules.IsEOF(); rules.MoveNext()) {
    const int n = rules.m_PartIdx;
    if (n < 0 || n >= kGirderAddRuleCount) continue;
    m_AddRules[n / 3][n % 3] = rules.m_Rule;
  }
}

void CGirderApp::LoadStock() {
  m_nStockLengthCount = 0;
  std::fill(std::begin(m_StockLengths), std::end(m_StockLengths), 0);
  CCtrlDBStdStock standard;
  standard.m_strFolder = m_strProgramFolder;
  for (std::int32_t length : standard.LoadStandardLengths(kMaxStockLengths))
    m_StockLengths[m_nStockLengthCount++] = length;

  At<CCtrlDBUsingStock> stock(m_strProjectFolder);
  CRecordsetOpen<CCtrlDBUsingStock> open(stock);
  for (; !stock.IsEOF(); stock.MoveNext()) {
    const int g = FindStockLengthIndex(stock.m_Length);
    if (g < 0) continue;
    const int m = FindMaterialIndex(stock.m_MatrialCode);
    const int s = FindSizeIndex(stock.m_SizeCode);
    if (m < 0 || m >= kMaxMaterials || s < 0 || s >= kMaxSizes) continue;
    CStockCell& cell = m_StockTable[m][s];
    cell.MatrialCode = stock.m_MatrialCode;
    cell.SizeIndex = s;
    cell.Flags[g] = stock.m_Flag;
  }
}

namespace {

template <class Rs, class Record>
void LoadCache(const std::string& folder, const char* sort, std::vector<Record>& cache) {
  cache.clear();
  At<Rs> rs(folder);
  rs.m_strSort = sort;
  CRecordsetOpen<Rs> open(rs);
  cache.reserve(static_cast<size_t>(rs.GetRecordCount()));
  for (; !rs.IsEOF(); rs.MoveNext()) {
    Record record;
    rs.GetRecord(record);
    cache.push_back(std::move(record));
  }
}

}  // namespace

void CGirderApp::LoadSectionCaches() {
  LoadCache<CCtrlDBPartWall>(m_strProjectFolder, "[RcdNo]", m_WallSections);
  LoadCache<CCtrlDBPartSlab>(m_strProjectFolder, "[RcdNo]", m_SlabSections);
  LoadCache<CCtrlDBPartGirder>(m_strProjectFolder, "[Type],[Mark],[Floor]", m_GirderSections);
  LoadCache<CCtrlDBPartChain>(m_strProjectFolder, "[RcdNo]", m_ColumnSections);
}

void CGirderApp::ClearSectionCaches() {
  m_WallSections.clear();
  m_SlabSections.clear();
  m_GirderSections.clear();
  m_ColumnSections.clear();
}

// ---------------------------------------------------------------------------------------------

namespace {

// Section lookup over one cache: among entries with the mark, one for exactly the floor wins
// (the last such), else the first one for every floor.
template <class Record, class FloorOf>
int FindIn(const std::vector<Record>& cache, const std::string& mark, int floor,
           FloorOf floorOf) {
  int result = -1;
  for (size_t i = 0; i < cache.size(); ++i) {
    if (cache[i].Mark != mark) continue;
    const auto [everyFloor, value] = floorOf(cache[i]);
    if (everyFloor) {
      if (result == -1) result = static_cast<int>(i);
    } else if (value == floor) {
      result = static_cast<int>(i);
    }
  }
  return result;
}

}  // namespace

int CGirderApp::FindSection(const std::string& mark, int floor, int kind) const {
  // Entries that are neither for every floor nor for this one never match.
  auto number = [](int f) { return std::pair<bool, int>{f == -1, f}; };
  switch (kind) {
    case kSectionGirder:
      return FindIn(m_GirderSections, mark, floor,
                    [&](const CPartGirderRecord& r) { return number(r.Floor); });
    case kSectionWall:
      return FindIn(m_WallSections, mark, floor,
                    [&](const CPartWallRecord& r) { return number(r.FloorIndex); });
    case kSectionSlab:
      return FindIn(m_SlabSections, mark, floor, [](const CPartSlabRecord& r) {
        if (r.Floor == "*") return std::pair<bool, int>{true, -1};
        return std::pair<bool, int>{false, std::atoi(r.Floor.c_str())};
      });
    case kSectionColumn:
      return FindIn(m_ColumnSections, mark, floor,
                    [&](const CPartChainRecord& r) { return number(r.Floor); });
    default: return -1;
  }
}

int CGirderApp::FindStockLengthIndex(int length) const {
  // Only the places in use: an empty place (0) is no stock length.
  for (int i = 0; i < m_nStockLengthCount; ++i)
    if (m_StockLengths[i] == length) return i;
  return -1;
}

int CGirderApp::FindMaterialIndex(int gradeCode) const {
  for (int i = 0; i < m_nMaterialCount; ++i)
    if (m_Materials[i].Code == gradeCode) return i;
  return -1;
}

int CGirderApp::FindSizeIndex(int sizeCode) const {
  for (int i = 0; i < m_nSizeCount; ++i)
    if (m_Sizes[i].Code == sizeCode) return i;
  return -1;
}

int CGirderApp::GetStockFlags(std::int32_t* flags, int count, int gradeCode,
                              int sizeIndex) const {
  if (!flags || count <= 0) return 0;
  std::fill(flags, flags + count, 0);
  for (const auto& row : m_StockTable)
    for (const auto& cell : row)
      if (cell.MatrialCode == gradeCode && cell.SizeIndex == sizeIndex) {
        const int n = std::min(count, kMaxStockLengths);
        std::copy(cell.Flags, cell.Flags + n, flags);
        return n;
      }
  return 0;
}

int CGirderApp::GetMatrialIndexForSize(int diameter) const {
  for (int r = 0; r < 4; ++r) {
    const int lower = m_MethodGeneral[kMethodGeneralSizeRange0 + 2 * r];
    const int upper = m_MethodGeneral[kMethodGeneralSizeRange0 + 2 * r + 1];
    if (lower <= diameter && (upper == 0 || upper >= diameter))
      return m_MethodGeneral[kMethodGeneralGradeIndex0 + r];
  }
  return -1;
}

int CGirderApp::GetMatrialCodeForSize(int diameter, int series) const {
  if (series == 1) return 2001;
  if (series != 0) return 3001;
  // The first fitting range decides; a range whose grade is not a loaded grade (a cleared range
  // holds -1) gives no grade.
  const int index = GetMatrialIndexForSize(diameter);
  if (index < 0 || index >= m_nMaterialCount) return 0;
  return m_Materials[index].Code;
}

int CGirderApp::GetSizeCodeInSeries(int value, int series) const {
  const int lowest = series == 0 ? 0 : series == 1 ? 2001 : 3001;
  for (int i = 0; i < m_nSizeCount; ++i)
    if (m_Sizes[i].Value == value && (series == 0 || m_Sizes[i].Code >= lowest))
      return m_Sizes[i].Code;
  return -1;
}

int CGirderApp::GetSizeCode(int value) const {
  for (int i = 0; i < m_nSizeCount; ++i)
    if (m_Sizes[i].Value == value) return m_Sizes[i].Code;
  return -1;
}

int CGirderApp::GetSizeValue(int code) const {
  for (int i = 0; i < m_nSizeCount; ++i)
    if (m_Sizes[i].Code == code) return m_Sizes[i].Value;
  return 0;
}

std::string CGirderApp::GetPartName(int code) const {
  for (int i = 0; i < m_nPartCount; ++i)
    if (m_Parts[i].Code == code) return m_Parts[i].PartName;
  return {};
}

std::string CGirderApp::GetMaterialName(int code) const {
  for (int i = 0; i < m_nMaterialCount; ++i)
    if (m_Materials[i].Code == code) return m_Materials[i].MatrialName;
  return {};
}

std::string CGirderApp::GetSizeName(int code) const {
  for (int i = 0; i < m_nSizeCount; ++i)
    if (m_Sizes[i].Code == code) return m_Sizes[i].Name;
  return {};
}
