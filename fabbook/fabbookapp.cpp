/*
 * Loads the data the fabrication book works with and answers lookups by code over it. StartUp
 * finds the project and runs LoadAll, which takes the shared tables from the program folder and
 * the rest from the project folder. The order matters: the search condition is read against the
 * loaded parts and floor count, so it comes last. Unreadable data travels up as an exception,
 * which StartUp turns into kFailed with a reason. The lookups scan the loaded tables and give 0,
 * -1 or an empty text for an unknown code.
 */
#include "fabbook/fabbookapp.h"

#include <algorithm>
#include <memory>

#include "common/db/startcheck.h"
#include "common/db/dbexception.h"
#include "common/db/procdata.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"

CFabBookApp::CFabBookApp() {
  // Code -1 marks an unused slot; LoadAll marks the slots past the loaded sizes in the same way.
  for (CSizeEntry& s : Sizes) {
    s.Code = -1;
    s.Value = -1;
  }
  Floors.Reset(kFabFloors);
  InitSearchCondition(&Condition, kFabFloors);
  // In a Windows font record a negative height asks for the height of the characters, not of the
  // whole cell.
  PrintFont.lfHeight = -12;
  PrintFont.lfWeight = 400;
  PrintFont.lfCharSet = 128;
  PrintFont.lfOutPrecision = 3;
  PrintFont.lfClipPrecision = 2;
  PrintFont.lfQuality = 1;
  PrintFont.lfPitchAndFamily = 17;
  PrintFont.lfFaceName = "ＭＳ 明朝";
}

CFabBookApp::EStart CFabBookApp::StartUp(const std::string& programFolder,
                                         const std::string& appTitle, std::string* error,
                                         const std::string& blockName) {
  Shapes.AttachSharedBlock(appTitle,
                          blockName.empty() ? rbshm::TypeCodeAreaName(programFolder) : blockName);
  ProgramFolder = programFolder;
  try {
    ProjectFolder = rbdb::FindUsableProject(ProgramFolder);
    if (ProjectFolder.empty()) {
      Lines.clear();
      return EStart::kNoProject;
    }
    std::unique_ptr<rbui::IProgress> progress = rbui::Ui().CreateProgress();
    if (progress) progress->SetTitle(kFabBookJobTitle);
    // LoadAll takes a plain function pointer, so the lambda can capture nothing; the progress
    // window travels as the context pointer, which is null when none was created.
    LoadAll(
        [](void* p, const char* text) {
          if (p) static_cast<rbui::IProgress*>(p)->SetMessage(text);
        },
        progress.get());
    if (progress) progress->Close();
    Shapes.Exchange();
    // Shape pictures that cannot be read are told once; the windows and prints show them blank.
    if (!Shapes.LoadFault().empty())
      rbui::Ui().MessageBox(Shapes.LoadFault(), rbui::kCaptionError, rbui::Buttons::Ok,
                            rbui::Icon::Error);
  } catch (const CDBException& e) {
    // A project database that cannot be read ends the program cleanly instead of crashing.
    if (error) *error = rbdb::DatabaseFaultReason(e, rbdb::EDatabaseFile::Project);
    // Every way out other than kReady empties the lines, so no caller finds lines of a project
    // that did not load.
    Lines.clear();
    return EStart::kFailed;
  } catch (const CSettingUnreadable& e) {
    if (error) *error = e.what();
    Lines.clear();
    return EStart::kFailed;
  }
  rbui::Ui().Beep();
  return EStart::kReady;
}

void CFabBookApp::LoadAll(void (*step)(void*, const char*), void* context) {
  auto say = [&](const char* text) {
    if (step) step(context, text);
  };

  say("起動中．．．径情報のロード中");
  {
    CSizeEntry loaded[kFabMaxSizes];
    CCtrlDBSizeInfo rs;
    rs.m_strFolder = ProgramFolder;
    // A negative result counts as no sizes, which keeps the loops over SizeCount within the array.
    SizeCount = std::max(0, rs.LoadSizes(loaded, kFabMaxSizes));
    for (int i = 0; i < kFabMaxSizes; ++i) {
      // The slots past the count are overwritten too, so a second load with fewer rows leaves no
      // old sizes behind.
      Sizes[i] = i < SizeCount ? loaded[i] : CSizeEntry{-1, "", 0.0, -1, 0, 0, 0};
    }
  }

  say("起動中．．．材質情報のロード中");
  {
    // Count and entries are cleared before the read, so if it throws, the lookups find an empty
    // table and no leftovers.
    MaterialCount = 0;
    Materials.fill(CMatrialEntry{});
    CCtrlDBMatrial rs;
    rs.m_strFolder = ProgramFolder;
    MaterialCount = std::max(0, rs.LoadMaterials(Materials.data(), kFabMaxMaterials));
  }

  say("起動中．．．部位情報のロード中");
  {
    std::vector<CPartInfoEntry> parts(kFabMaxParts);
    CCtrlDBPartInfo rs;
    rs.m_strFolder = ProgramFolder;
    // The buffer is cut to the rows really read, so Parts.size() is the true count; Parts is
    // replaced only after the read has succeeded.
    parts.resize(static_cast<std::size_t>(std::max(0, rs.LoadParts(parts.data(), kFabMaxParts))));
    Parts = std::move(parts);
  }

  say("起動中．．．基本在庫データのロード中");
  {
    StockLengths.fill(CStockLengthEntry{});
    CCtrlDBStdStock rs;
    rs.m_strFolder = ProgramFolder;
    const std::vector<CStockLengthEntry> rows = rs.LoadStockRows(kFabStockSlots);
    // The copy has no bound of its own: it relies on getting no more rows than the kFabStockSlots
    // asked for. Slots without a row stay cleared.
    std::copy(rows.begin(), rows.end(), StockLengths.begin());
  }

  say("起動中．．．基本任意コードのロード中");
  {
    // The code is 1 unless the load writes another value.
    SystemAnyCode = 1;
    CCtrlDBAnyCode rs;
    rs.m_strFolder = ProjectFolder;
    rs.LoadCode(&SystemAnyCode);
  }

  say("起動中．．．工事概要のロード中");
  LoadHeader();
  {
    // The grade ranges the book reads the lines by: settings that cannot be read end the start,
    // naming them, instead of reading every line by the defaults.
    CCtrlDBMethodGeneral rs;
    rs.m_strFolder = ProjectFolder;
    std::string fault;
    if (!ReadSettingOf(rs, kSettingGeneralSpec, &fault, [&] { rs.LoadSettings(General); }))
      throw CSettingUnreadable(fault);
  }

  say("起動中．．．階層名称のロード中");
  LoadFloors();

  say("起動中．．．検索条件のロード中");
  // The book lists what the stored condition chooses: one that cannot be read ends the start.
  if (std::string fault; !LoadSearchCondition(&fault)) throw CSettingUnreadable(fault);
}

void CFabBookApp::LoadHeader() {
  CCtrlDBInfomation rs;
  rs.m_strFolder = ProjectFolder;
  // The site texts every print carries: texts that cannot be read end the start, naming them
  // (no row: empty texts).
  if (std::string fault; !rs.LoadTexts(&Information, &fault) && !fault.empty())
    throw CSettingUnreadable(fault);
}

void CFabBookApp::LoadFloors() {
  CCtrlDBFloorInfo rs;
  rs.m_strFolder = ProjectFolder;
  rs.LoadFloors(&Floors, kFabFloors);
  Floors.Count = kFabFloors;  // every slot counts, with or without a row
  // FloorName() reads this copy and not Floors, so both have to be refreshed together.
  for (int i = 0; i < kFabFloors; ++i) FloorNames[i] = Floors.FloorName[i];
}

bool CFabBookApp::LoadSearchCondition(std::string* fault) {
  // The condition in use stays when the stored one cannot be read.
  CSearchCondition loaded;
  // The defaults are sized by Floors.Count, so the floors must be loaded before this.
  InitSearchCondition(&loaded, Floors.Count);
  std::string why;
  LoadProjectCondition(ProjectFolder, Parts, &loaded, &why);
  if (fault) *fault = why;
  // The fault text alone decides: any text means failure, and Condition is left untouched.
  if (!why.empty()) return false;
  Condition = loaded;
  return true;
}

// ---- lookups ----

std::int32_t CFabBookApp::GetSizeValue(std::int32_t code) const {
  for (int i = 0; i < SizeCount; ++i)
    if (Sizes[i].Code == code) return Sizes[i].Value;
  return 0;
}

std::string CFabBookApp::GetSizeName(std::int32_t code) const {
  for (int i = 0; i < SizeCount; ++i)
    if (Sizes[i].Code == code) return Sizes[i].Name;
  return {};
}

std::int32_t CFabBookApp::FindSizeCode(int series, int diameter) const {
  static constexpr const char* kLetters[] = {"D", "U", "S"};
  if (series < 0 || series > 2) return 0;
  // Series 0 with diameter 22 looks for "D22", series 1 with 13 for "U13". A name not in the table
  // gives 0, as does a series outside 0 to 2.
  const std::string name = kLetters[series] + std::to_string(diameter);
  for (int i = 0; i < SizeCount; ++i)
    if (Sizes[i].Name == name) return Sizes[i].Code;
  return 0;
}

int CFabBookApp::GetPartIndex(std::int32_t code) const {
  // The result is a position in Parts, valid only until the parts are loaded again; with a
  // repeated code the first entry wins.
  for (std::size_t i = 0; i < Parts.size(); ++i)
    if (Parts[i].Code == code) return static_cast<int>(i);
  return -1;
}

std::string CFabBookApp::GetPartName(std::int32_t code) const {
  const int i = GetPartIndex(code);
  return i < 0 ? std::string() : Parts[static_cast<std::size_t>(i)].PartName;
}

int CFabBookApp::GetMaterialIndex(std::int32_t code) const {
  // Only the loaded entries are scanned, so the cleared slots behind them can never match a code.
  for (int i = 0; i < MaterialCount; ++i)
    if (Materials[i].Code == code) return i;
  return -1;
}

std::string CFabBookApp::GetMaterialName(std::int32_t code) const {
  const int i = GetMaterialIndex(code);
  return i < 0 ? std::string() : Materials[static_cast<std::size_t>(i)].MatrialName;
}

std::string CFabBookApp::FloorName(int index) const {
  // A line may carry an index outside the floor table; it gets an empty name and does not read
  // past the array.
  if (index < 0 || index >= kFabFloors) return {};
  return FloorNames[static_cast<std::size_t>(index)];
}
