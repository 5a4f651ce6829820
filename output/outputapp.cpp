/*
 * Fills one COutputApp with everything the output screens read, then answers their lookups from
 * memory. StartUp finds the project folder and hands over to LoadProject, whose steps depend on
 * each other: sizes come before the spiral limits and labour rates, and the sort keys before the
 * take-off rows. Loaders do not stop at a fault. They leave a reason in one of the error strings
 * and the next step runs. The lookups turn stored codes into table positions, and
 * CalcSpiralCutting combines the size and spiral tables to split a spiral into pieces.
 */
#include "output/outputapp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "common/db/startcheck.h"
#include "common/db/dbexception.h"
#include "common/db/masterload.h"
#include "common/db/takeoffsettings.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"
#include "common/rebar/matrials.h"
#include "common/rebar/rounding.h"
#include "output/labourrates.h"
#include "takeoff/amountweight.h"

// The rate table gets its full 3 x 100 x 30 = 9000 zeros here. LabourRate checks the three
// positions but not the vector's length, so the vector must keep this size.
COutputApp::COutputApp() : LabourRates(kLabourKinds * kOutputMaxParts * kOutputMaxSizes, 0.0) {
  for (CSizeEntry& s : Sizes) {
    s.Code = -1;
    s.Value = -1;
  }
  Floors.Reset(kOutputFloors);
}

// ---- start-up ----

bool COutputApp::StartUp(const std::string& programFolder, const std::string& appTitle,
                         const std::string& blockName) {
  // This and the tag colours come before the project check, so both are done even when StartUp
  // returns false.
  Shapes.AttachSharedBlock(appTitle,
                          blockName.empty() ? rbshm::TypeCodeAreaName(programFolder) : blockName);
  ProgramFolder = programFolder;
  ProjectFolder = rbdb::FindUsableProject(ProgramFolder);
  InitTagColors();
  if (ProjectFolder.empty()) {
    // Only the take-off rows are emptied here, so a repeated start without a project shows none of
    // the former one's rows. The other tables keep what they held.
    AmountRows.clear();
    return false;
  }
  LoadProject();
  Shapes.Exchange();
  // Shape pictures that cannot be read are told once; the windows and prints show them blank.
  if (!Shapes.LoadFault().empty())
    rbui::Ui().MessageBox(Shapes.LoadFault(), rbui::kCaptionError, rbui::Buttons::Ok,
                          rbui::Icon::Error);
  rbui::Ui().Beep();
  return true;
}

void COutputApp::LoadProject() {
  // CreateProgress may give null, so each use of the popup is guarded and the loads run without
  // it.
  std::unique_ptr<rbui::IProgress> progress = rbui::Ui().CreateProgress();
  if (progress) progress->SetTitle("集計機能");
  auto step = [&](const char* text) {
    if (progress) progress->SetMessage(text);
  };

  // Cleared before the first loader, because all of them add to this one string and only the first
  // fault is to stay in it.
  SettingsLoadError.clear();
  // The first stored setting that cannot be read is kept: the program ends with it.
  auto keepFault = [&](const std::string& fault) { KeepFirstFault(SettingsLoadError, fault); };

  step("起動中．．．階層データロード中");
  LoadFloorMasters(&Floors, ProjectFolder, &SettingsLoadError);

  step("起動中．．．径データロード中");
  {
    const std::vector<CSizeEntry> loaded = LoadSizeMasters(ProgramFolder, &SettingsLoadError);
    SizeCount = static_cast<int>(loaded.size());
    for (int i = 0; i < kOutputMaxSizes; ++i) {
      // Slots past the loaded count are reset too, so a reload with fewer sizes leaves no entry of
      // the previous load behind.
      if (i < SizeCount) {
        Sizes[i] = loaded[static_cast<size_t>(i)];
      } else {
        Sizes[i] = CSizeEntry{};
        Sizes[i].Code = -1;
        Sizes[i].Value = -1;
      }
    }
  }

  step("起動中．．．材質データロード中");
  {
    Materials.fill(CMatrialEntry{});
    const std::vector<CMatrialEntry> loaded = LoadGradeMasters(ProgramFolder, &SettingsLoadError);
    // The array has 20 slots, so grades after the 20th are dropped and the count is cut to match.
    // copy_n relies on that limit.
    MaterialCount = std::min(static_cast<int>(loaded.size()), kOutputMaxMaterials);
    std::copy_n(loaded.begin(), MaterialCount, Materials.begin());
  }

  step("起動中．．．部位データロード中");
  {
    Parts = LoadPartMasters(ProgramFolder, &SettingsLoadError);
    PartCount = static_cast<int>(Parts.size());
    MasterPartCodes.clear();
    // The position in this list is the output column, not the position in Parts. Kinds 10, 20 and
    // 30 with flags 1, 0 and 1 give {10, 30}, so kind 30 has column 1.
    for (const CPartInfoEntry& p : Parts)
      if (p.MasterFlag != 0) MasterPartCodes.push_back(p.Code);
    MasterPartCount = static_cast<int>(MasterPartCodes.size());
  }

  step("起動中．．．標準材料データロード中");
  {
    StockLengthCount = 0;
    StockLengths.fill(0);
    // Flagged lengths are packed without gaps: 4000 (flag 1), 4500 (flag 0) and 5000 (flag 1) fill
    // slots 0 and 1 and give a count of 2. Flagged rows after the 50th are ignored.
    for (const auto& [length, flag] : LoadStockLengthRows(ProgramFolder, &SettingsLoadError))
      if (flag != 0 && StockLengthCount < kOutputStockSlots)
        StockLengths[static_cast<size_t>(StockLengthCount++)] = length;
  }

  step("起動中．．．集計モードロード中");
  {
    // Mode, sort keys and header texts each restart from their defaults, so a failed read cannot
    // leave values of an earlier project that it did not overwrite.
    AmountMode = CAmountModeRecord{};
    CCtrlDBAmountMode rs;
    rs.m_strFolder = ProjectFolder;
    std::string modesFault;
    rs.LoadSettings(&AmountMode, &modesFault);
    keepFault(modesFault);
    SortKeys = CAmountSortKeys{};
    CCtrlDBAmountLoadMode keys;
    keys.m_strFolder = ProjectFolder;
    std::string keysFault;
    keys.LoadSortKeys(&SortKeys, &keysFault);
    keepFault(keysFault);
  }

  step("起動中．．．物件データロード中");
  {
    Information = CInformationRecord{};
    CCtrlDBInfomation rs;
    rs.m_strFolder = ProjectFolder;
    std::string textsFault;
    rs.LoadTexts(&Information, &textsFault);
    keepFault(textsFault);
  }

  step("起動中．．．スパイラル制御ロード中");
  {
    SpiralSizeCount = 0;
    // Each slot gets default limits and its own number before the read, so a slot without a row
    // still holds defined limits.
    for (int i = 0; i < kOutputMaxSizes; ++i) {
      SpiralLimits[i] = CSpiralLimit{};
      SpiralLimits[i].Index = i;
    }
    for (int i = 0; i < SizeCount; ++i)
      if (Sizes[i].SpiralFlag != 0) ++SpiralSizeCount;
    rbui::CWaitCursor wait;
    CCtrlDBMethodSPR rs;
    rs.m_strFolder = ProjectFolder;
    std::string spiralFault;
    rs.LoadRows(SpiralLimits.data(), SizeCount, &spiralFault);
    keepFault(spiralFault);
    // The extra-turn factor and joint value of slot 0 are kept for the whole run.
    // CalcSpiralCutting uses this common factor for every size but takes the joint value from the
    // size's own slot.
    SpiralAddRoll = SpiralLimits[0].AddRollcoefficient;
    SpiralJointD = SpiralLimits[0].JointD;
  }

  step("起動中．．．歩掛データロード中");
  // Rates are held by member-kind and stock-diameter position, which have a meaning only once
  // kinds and sizes are loaded. The fault has its own string and does not count as a settings
  // fault.
  LabourRatesLoadError = LoadLabourRates(*this);

  step("起動中．．．集計結果データロード中");
  LoadAmountRows();

  if (progress) progress->Close();
}

// Works from SortKeys and ProjectFolder as they stand, so both must be set first. An unopened
// table and a database exception each end with no rows and a reason in AmountLoadError.
void COutputApp::LoadAmountRows() {
  AmountRows.clear();
  AmountLoadError.clear();
  CCtrlDBAmountData rs;
  rs.m_strFolder = ProjectFolder;
  rs.m_strSort = BuildAmountSortOrder(SortKeys);
  try {
    CRecordsetOpen<CCtrlDBAmountData> open(rs);
    if (!open) {
      AmountLoadError = rbtext::Format(kReasonTableUnreadable, "[AmountResult]");
      return;
    }
    // The count only sizes the reservation, and the loop runs to the end of the records. A
    // negative count is raised to 0, since cast to size_t it would ask for an enormous block.
    AmountRows.reserve(static_cast<size_t>(std::max(0L, rs.GetRecordCount())));
    for (; !rs.IsEOF(); rs.MoveNext()) {
      CAmountDataRecord record;
      rs.Exchange(&record, 0);
      AmountRows.push_back(record);
    }
  } catch (const CDBException& e) {
    // Rows read before the fault are dropped, so totals are not made from part of the table.
    AmountRows.clear();
    AmountLoadError = rbdb::DatabaseFaultReason(e, rbdb::EDatabaseFile::Project);
  }
}

// ---- lookups ----

int COutputApp::FindSizeIndex(std::int32_t code) const {
  // The search stops at SizeCount. Unused slots hold Code -1, and a search over the whole array
  // would find one of them for code -1.
  for (int i = 0; i < SizeCount; ++i)
    if (Sizes[i].Code == code) return i;
  return -1;
}

int COutputApp::FindSizeIndexByValue(std::int32_t value) const {
  // When several sizes share a diameter, the one with the lowest position wins.
  for (int i = 0; i < SizeCount; ++i)
    if (Sizes[i].Value == value) return i;
  return -1;
}

int COutputApp::FindMaterialIndex(std::int32_t code) const {
  for (int i = 0; i < MaterialCount; ++i)
    if (Materials[i].Code == code) return i;
  return -1;
}

// The pointer points into Parts and is valid only until Parts is loaded again.
const CPartInfoEntry* COutputApp::FindPart(std::int32_t code) const {
  for (const CPartInfoEntry& p : Parts)
    if (p.Code == code) return &p;
  return nullptr;
}

int COutputApp::FindPartIndex(std::int32_t code) const {
  for (size_t i = 0; i < Parts.size(); ++i)
    if (Parts[i].Code == code) return static_cast<int>(i);
  // The fallback needs its own pass: kind 1014 may stand before the wanted code, so it counts only
  // after the whole list has been searched.
  for (size_t i = 0; i < Parts.size(); ++i)
    if (Parts[i].Code == kOtherPartCode) return static_cast<int>(i);
  return -1;
}

std::int32_t COutputApp::GetPartSameCode(std::int32_t code) const {
  const CPartInfoEntry* p = FindPart(code);
  return p ? p->SameCode : -1;
}

int COutputApp::FindMasterCode(std::int32_t code) const {
  for (int i = 0; i < MasterPartCount; ++i)
    if (MasterPartCodes[static_cast<size_t>(i)] == code) return i;
  return -1;
}

int COutputApp::FindMasterPartPosition(std::int32_t code) const {
  // The group code starts as "none", so a kind that is not loaded falls through to kind 1014
  // (or to no column) instead of testing an arbitrary value.
  std::int32_t s = -1;
  // The kind's own code is not tested, only its group code, so a master kind is found through its
  // SameCode. With kind 5 in group 7 and 7 in group 9, column 7 is tried first and then column 9.
  if (const CPartInfoEntry* part = FindPart(code)) {
    s = part->SameCode;
    if (s != -1) {
      if (int pos = FindMasterCode(s); pos >= 0) return pos;
      if (const CPartInfoEntry* group = FindPart(s)) s = group->SameCode;
      if (s != -1) {
        if (int pos = FindMasterCode(s); pos >= 0) return pos;
      }
    }
  }
  // If kind 1014 is not loaded, s keeps a group code that has already failed or -1, and the result
  // is -1 either way.
  if (const CPartInfoEntry* other = FindPart(kOtherPartCode)) s = other->SameCode;
  if (s != -1) return FindMasterCode(s);
  return -1;
}

int COutputApp::GetStockDiameterPosition(std::int32_t code) const {
  // A size without both flags shares the position of the last stocked size before it; a code
  // that is not loaded gets the last position.
  int p = -1;
  // The size is counted before its code is compared, so a stocked size includes itself. Stocked,
  // unstocked, stocked gives 0, 0, 1. An unstocked size ahead of the first stocked one gives -1,
  // for which LabourRate returns 0.
  for (int i = 0; i < SizeCount; ++i) {
    if (Sizes[i].UsingFlag != 0 && Sizes[i].StockFlag != 0) ++p;
    if (Sizes[i].Code == code) break;
  }
  return p;
}

double COutputApp::GetWeightPerMeter(std::int32_t code) const {
  const int i = FindSizeIndex(code);
  return i < 0 ? 0.0 : Sizes[i].WeightPerMeter;
}

std::string COutputApp::GetFloorLabel(int n) const {
  // Floors 0 and 1 share the first name, since the names start at floor 1.
  if (n <= 0) return FloorNames[0];
  if (n <= 50) return FloorNames[static_cast<size_t>(n - 1)];
  return {};
}

int COutputApp::FindSizeBySeries(int series, int diameter) const {
  if (series < 0 || series > 2) return -1;
  // The name must match exactly: series 0 with diameter 13 looks for "D13".
  const std::string name = SeriesLetter(series) + std::to_string(diameter);
  for (int i = 0; i < SizeCount; ++i)
    if (Sizes[i].Name == name) return i;
  return -1;
}

double COutputApp::LabourRate(int kind, int partPosition, int sizePosition) const {
  if (kind < 0 || kind >= kLabourKinds || partPosition < 0 || partPosition >= kOutputMaxParts ||
      sizePosition < 0 || sizePosition >= kOutputMaxSizes)
    return 0.0;
  // Slots run by size, then part, then kind: kind 1, part 2, size 3 is (1 x 100 + 2) x 30 + 3 =
  // 3063.
  return LabourRates[RateSlot(kind, partPosition, sizePosition)];
}

// ---- formatting ----

std::string COutputApp::FormatThousands(long value) {
  // The magnitude as unsigned, so the most negative value has its digits too.
  unsigned long magnitude = value < 0 ? 0UL - static_cast<unsigned long>(value)
                                      : static_cast<unsigned long>(value);
  std::string digits = std::to_string(magnitude);
  std::string out;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    // A comma goes in where the digits still to come are a multiple of three: 1234567 gets one
    // with 6 left and one with 3 left. The test for i > 0 keeps "123" from starting with a comma.
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return value < 0 ? "-" + out : out;
}

char* COutputApp::FormatThousands(char* buffer, std::size_t size, long value) {
  if (!buffer) return nullptr;
  // Must come before the copy, where size - 1 would wrap round for a size of 0.
  if (size == 0) return buffer;
  std::memset(buffer, 0, size);
  const std::string text = FormatThousands(value);
  // At most size - 1 bytes are copied over the zeroed buffer, so the text stays terminated. With 6
  // bytes, "1,234,567" becomes "1,234".
  std::memcpy(buffer, text.data(), std::min(text.size(), size - 1));
  return buffer;
}

// ---- spirals ----

std::int32_t COutputApp::CalcSpiralCutting(std::int32_t packedSize, std::int32_t shape,
                                           std::int32_t /*length*/, std::int32_t c,
                                           std::int32_t d, std::int32_t e,
                                           std::int32_t /*spare*/, std::int32_t f,
                                           CSpiralCutResult* result) const {
  // Finds the weight of one spiral without laps, the pieces that the weight and turn limits
  // demand, and then the turns each piece needs with its share of the laps. The result is zeroed
  // first, so every later -1 leaves it at zeros.
  if (!result) return -1;
  *result = CSpiralCutResult{};
  // Unpacked as unsigned, so the shift brings in no sign bits: 851968 is 13 x 65536 + 0, diameter
  // 13 of series 0.
  const std::uint32_t packed = static_cast<std::uint32_t>(packedSize);
  const int series = static_cast<int>(packed & 0xFFFFu);
  const int diameter = static_cast<int>(packed >> 16);
  const int g = FindSizeBySeries(series, diameter);
  if (g < 0) return -1;

  // The limits of a size are kept at its position among the spiral sizes ("[MethodSPR]" row k
  // belongs to the k-th size with the spiral flag); a size without the flag has no row and
  // takes the default limits.
  CSpiralLimit limit;
  if (Sizes[g].SpiralFlag != 0) {
    // Counts the flagged sizes before this one: with flags 0, 1, 1 the third size reads slot 1.
    int position = 0;
    for (int i = 0; i < g; ++i)
      if (Sizes[i].SpiralFlag != 0) ++position;
    limit = SpiralLimits[static_cast<size_t>(position)];
  }
  const std::int32_t W = limit.Weight, R = limit.Roll, J = limit.JointD;
  const double w = Sizes[g].WeightPerMeter;
  // Without a limit or turns there is nothing to cut (and the divisions below have no value).
  if (W <= 0 || R <= 0 || e <= 0 || f < 0) return -1;

  const std::int16_t shape16 = static_cast<std::int16_t>(shape);
  // Bar length of one turn in mm. A round spiral with c = 300 gives 942.48, rounded up to 943; a
  // rectangular one of 300 by 200 gives 2 x 500 = 1000. The 64-bit sum cannot overflow.
  const std::int64_t o = shape16 == 9981
                             ? static_cast<std::int64_t>(
                                   std::ceil(static_cast<double>(c) * 3.141592))
                             : 2 * (static_cast<std::int64_t>(c) + d);
  auto weigh = [&](std::int64_t mm) {
    return mm < 0 || mm > 1000000 ? -1 : CalcWeight(w, static_cast<std::int32_t>(mm), 1);
  };
  // Lengths above 1,000,000 mm weigh -1, so 2000 turns of 1000 mm end here without cutting.
  const std::int32_t u = weigh(static_cast<std::int64_t>(e) * o);
  if (u <= 0) return -1;

  // The weight limit sets the pieces first, and the turn limit can only raise them. 250 kg with a
  // limit of 100 gives 3; 100 turns in 3 pieces is 33.3 each, so a limit of 30 turns raises it to
  // 4.
  std::int32_t v = ClampToInt(std::ceil(static_cast<double>(u) / W));
  if (static_cast<double>(e) / v > R) v = ClampToInt(std::ceil(static_cast<double>(e) / R));
  const std::int32_t j = std::max(v - 1, 0);
  const double A = static_cast<double>(diameter) * J;

  // B is the smallest factor from 1 to 9 whose extra turns reach the joint length A, else 10. With
  // diameter 13, J 40, a 1000 mm turn and a factor of 0.5, A is 520: 500 falls short and 1000
  // suffices, so B is 2.
  int B = 10;
  if (static_cast<double>(o) * SpiralAddRoll >= A) {
    B = 1;
  } else {
    for (int b = 2; b <= 9; ++b)
      if (b * static_cast<double>(o) * SpiralAddRoll >= A) {
        B = b;
        break;
      }
  }
  // Turns, pieces and weights are held at the 32-bit range's ends rather than wrapping.
  const std::int32_t lapTurns = ClampToInt(std::ceil(B * static_cast<double>(j) * SpiralAddRoll));
  const std::int32_t C =
      ClampToInt(std::ceil((static_cast<double>(e) + lapTurns) / v));
  // Each piece carries 30 bar diameters on top of its turns: 26 x 1000 + 390 = 26390 mm.
  const std::int32_t D = weigh(static_cast<std::int64_t>(C) * o + 30LL * diameter);

  result->Pieces = v;
  result->TurnsPerPiece = C;
  result->TotalPieces = SaturatingMul(f, v);
  result->PieceWeight = D;
  result->TotalWeight = SaturatingMul(SaturatingMul(f, v), D);
  // The returned weight leaves out laps and the added 30 diameters, while TotalWeight includes
  // them, so the two are not interchangeable.
  return SaturatingMul(f, u);
}

void COutputApp::InitTagColors() {
  // Entries 0 and 7 to 9 are black; only 1 to 6 carry a colour.
  static const CTagColor kColors[10] = {{0, 0, 0},       {255, 0, 0},   {0, 0, 255}, {0, 255, 0},
                                        {0, 255, 255},   {255, 0, 255}, {255, 255, 0}, {0, 0, 0},
                                        {0, 0, 0},       {0, 0, 0}};
  for (int i = 0; i < 10; ++i) TagColorTable[static_cast<size_t>(i)] = kColors[i];
}
