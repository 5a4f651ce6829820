#pragma once
// The program object every member program derives from (girders, columns, footings, footing
// columns): it is the program's store of masters (CMasterStore) and runs the start-up that all
// of them share:
//   1. the command line: a plain argument asks for the batch calculation;
//   2. the shared shape block "type_code_area" (without it the program runs standalone after
//      one message);
//   3. the program folder (the current directory) and the project folder ("[WorkFolder]"); an
//      empty project folder shows "Not Found Database!" and ends without loading anything;
//      a control or project database that cannot be used ends the start-up with its reason
//      (rbdb::RequireUsableDatabases, rbapp::CStartFailure), a batch also with a log row; a
//      project that can be read but not saved is told in a window run
//      (rbdb::TellIfProjectCannotBeSaved), whose program goes on;
//   4. the program's own loads behind the start-up popup (LoadContext; a batch LoadBatchContext),
//      then the check of the settings tables it needs (NeededSettings): those without a row are
//      named once in a message (not in a batch, which logs them instead; see settingscheck.h);
//   5. the bending-shape catalogue's exchange with the shared block (a batch, which draws no
//      shape, only fills a block still empty for the programs after it);
//   6. the batch (RunBatch) or the program's window (RunList), whose result is the exit status.
// A batch reads what only the calculation of members needs (LoadMemberContext and the check of
// the settings' values, FindNegativeSetting) once it has chosen a member (ReadMemberContext: from
// its step's IMemberBatchStep::MembersChosen, at the latest when the batch asks UnusableSetting):
// a batch without members never does.
// A settings table without a row is named as above; one that cannot be read (a damaged value, a
// table or column it lacks, another program's lock: CMasterStore::m_UnreadableSetting, also from
// FindNegativeSetting's reads) is told in its own words, naming the setting, the file and why: a
// window tells it at start and refuses its calculations (SettingsRead), and a batch, or the
// window's 一括計算, refuses before it asks anything or writes a row (UnreadableContext), told
// once. Nothing is calculated from the defaults left in its place. A setting read whole but
// below 0 fails every member of a batch naming it (UnusableSetting). A master of the control
// database that cannot be read ends the start-up (CStartFailure).
// A window reads its settings tables again when a calculation starts (ReadSettingsAgain: the
// list's 一括計算, a registration window's 計算), so a setting mended or spoiled since the window
// opened is what that calculation finds, told as at start; the masters and what the window
// chose or took at start stay the session's.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/db/batchreport.h"
#include "common/db/shapecatalog.h"
#include "members/common/batchmarker.h"
#include "members/common/settingscheck.h"
#include "common/platform/uiservices.h"
#include "common/rebar/masterstore.h"
#include "common/rebar/procdatarecord.h"

inline constexpr char kMsgNotFoundDatabase[] = "Not Found Database!";
// The log row of a batch whose start-up could not read its databases.
inline constexpr char kMemberLogStartFailed[] = "一括計算中止：データを読めません";

// Arguments split into switches ("/x", "-x") and plain parameters; the first plain parameter,
// whatever its value, asks for the batch calculation.
struct CMemberCommandLine {
  std::vector<std::string> Switches;
  std::vector<std::string> Parameters;
  bool IsBatch() const { return !Parameters.empty(); }
  // A batch asked only whether it could go on to its members (kBatchCheckSwitch): it opens its
  // files read-only and writes nothing, not even a start failure's log row, which it reports
  // instead (`EWriteStop::NotRead`).
  bool IsCheck() const { return Check().On; }
  CBatchCheck Check() const { return IsBatch() ? BatchCheckOf(Switches) : CBatchCheck{}; }
};
CMemberCommandLine ParseMemberCommandLine(const std::vector<std::string>& args);

// The start-up popup: the program's start-up title and one message per load step. Without a
// popup (the UI could not make one) the steps run silently.
class CStartupProgress {
 public:
  explicit CStartupProgress(const std::string& title);
  void Step(const char* text);
  void Close();

 private:
  std::unique_ptr<rbui::IProgress> m_progress;
};

// The texts of the start-up steps.
inline constexpr char kStepSizes[] = "起動中．．．径情報のロード中";
inline constexpr char kStepMaterials[] = "起動中．．．材質情報のロード中";
inline constexpr char kStepParts[] = "起動中．．．部位情報のロード中";
inline constexpr char kStepFloors[] = "起動中．．．階層名称のロード中";
inline constexpr char kStepSpans[] = "起動中．．．スパン情報のロード中";
inline constexpr char kStepGeneral[] = "起動中．．．一般仕様のロード中";
inline constexpr char kStepStock[] = "起動中．．．在庫データロード中";

// The registration numbers a batch is limited to by the list's extension settings (計算範囲).
struct CBatchRange {
  std::int32_t From = 0, To = 0;
  bool operator==(const CBatchRange&) const = default;
};
// How the list and the batch's question name an active range.
std::string BatchRangeText(const CBatchRange& range);

class CMemberApp : public CMasterStore {
 public:
  // `programName` captions the program's messages ("BeamLayout"); `startupTitle` is the title
  // line of the start-up popup ("梁構造登録機能"); `stockCapacity` the number of standard stock
  // lengths its store keeps.
  CMemberApp(std::string programName, std::string startupTitle,
             int stockCapacity = kMaxStockLengths);
  virtual ~CMemberApp() = default;
  CMemberApp(const CMemberApp&) = delete;
  CMemberApp& operator=(const CMemberApp&) = delete;

  // The whole start-up (above). Returns the process exit status: non-zero when no project is
  // chosen in a batch run, so an unattended run reports the failure instead of a box. Raises
  // rbapp::CStartFailure when a database cannot be used (the guarded main shows it).
  int InitInstance(const std::vector<std::string>& args);

  // Reads "[WorkFolder]" of the program folder into m_strProjectFolder; when it is empty shows
  // "Not Found Database!" and returns false.
  bool FindProjectFolder();
  // Everything start-up reads from the databases; the default is LoadMastersAndSettings.
  virtual void LoadContext() { LoadMastersAndSettings(); }
  // What a batch reads at start-up: the context less what a batch without members never uses,
  // which LoadMemberContext reads once a member is chosen. The default is the whole context.
  virtual void LoadBatchContext() { LoadContext(); }
  // What LoadBatchContext leaves out that the calculation of a member needs; nothing by default.
  virtual void LoadMemberContext() {}
  // In a batch whose start-up read LoadBatchContext: LoadMemberContext and the check of the
  // settings' values (m_NegativeSetting), once; later calls, and calls in any other run (the
  // window's start-up read them), do nothing.
  void ReadMemberContext();
  // The setting that fails every member of a batch (m_NegativeSetting), the member context read
  // first: what a batch asks once it has chosen a member (`CMemberBatchTexts::UnusableSetting`).
  const std::string& UnusableSetting() {
    ReadMemberContext();
    return m_NegativeSetting;
  }
  // What every member of the program needs that could not be read, the member context read
  // first: a settings table (m_UnreadableSetting); empty when all was read. A batch refuses on
  // it before it asks anything (`CMemberBatchTexts::Unreadable`). A program that reads more for
  // every member adds its own.
  virtual std::string UnreadableContext() {
    ReadMemberContext();
    return m_UnreadableSetting;
  }
  // A window's check before it calculates a member: the settings tables read again
  // (ReadSettingsAgain), then true when every one was read; otherwise tells m_UnreadableSetting
  // in an error box and gives false.
  bool SettingsRead();
  // The program's masters and settings behind the start-up popup, in its own order, the
  // settings tables last (ReadSettings).
  virtual void LoadMastersAndSettings() = 0;
  // The settings tables the program calculates from, read into the store and the program's
  // blocks: the project's method settings and, once the run keeps them, the stock lengths and
  // the stock in use. Never a master, the floors or the spans, and never a value the window
  // takes from a setting at start (its start values: those are taken after this read, by the
  // start-up only). `progress`, when given, shows the start-up's steps. Nothing by default.
  virtual void ReadSettingsTables(CStartupProgress* progress) { (void)progress; }
  // When a window's calculation starts: ReadSettingsTables again, then the tables without a row
  // (m_EmptySettings) and the setting that fails every member (m_NegativeSetting) found again
  // from what it read. What it could not read is kept in m_UnreadableSetting as at start, where
  // a fault of a read made only at start (the floors, the spans, the print font) stays first.
  // The masters, the extension settings chosen in the window and its start values stay as they
  // are; nothing is told and nothing written.
  void ReadSettingsAgain();
  // The settings tables every member of the program needs; none by default.
  virtual std::vector<CSettingsTable> NeededSettings() const { return {}; }

  // The range the list's batch is limited to; none when it calculates every registration.
  virtual std::optional<CBatchRange> ActiveBatchRange() const { return std::nullopt; }

  const std::string& ProgramName() const { return m_strProgramName; }
  const std::string& StartupTitle() const { return m_strStartupTitle; }

  std::string m_strProjectFolder;
  std::string m_strProgramFolder;
  CShapeCatalogue m_Catalogue;  // m_nShapeCount, m_ShapeCodes, m_Shapes
  CProcDataArray m_FabLines;    // the lines of the current calculation
  CMemberCommandLine m_CommandLine;
  // The needed settings tables found without a row at start-up: no member is calculated.
  std::vector<CSettingsTable> m_EmptySettings;
  // A settings table that could not be read (m_UnreadableSetting), else a setting of those
  // tables used as a length or multiple and found below 0 (FindNegativeSetting, named), at
  // start-up, in a batch once it has chosen a member (ReadMemberContext): each member of a batch
  // fails with it (`UnusableSetting`).
  std::string m_NegativeSetting;
  // How long a batch without a window waits for another batch of the program on the project.
  std::chrono::milliseconds m_BatchWaitLimit = kBatchMarkerWaitLimit;
  std::string m_strSharedBlockName;  // empty: the block of the program folder

 protected:
  // The two ways the program goes on after start-up; both return the exit status. The batch
  // calculates every registered member without a window; the list is the program's window.
  virtual int RunBatch() { return 0; }
  virtual int RunList() { return 0; }
  // Called when start-up ends, also without a project: what the run no longer needs goes.
  virtual void ExitInstance() {}
  // The start-up's read of the settings tables (ReadSettingsTables), after every other read of
  // the start-up whose fault it may keep: that fault stays for ReadSettingsAgain.
  void ReadSettings(CStartupProgress* progress);
  // For a program that calculates from the stock (the footing's and the girder's): from now on
  // every read of the settings tables reads the stock lengths and grid too (ReadKeptStock), a
  // window's from its start, a batch's once it has chosen a member.
  void KeepStock() { m_bStockKept = true; }
  // ReadSettingsTables' last step in such a program: the stock lengths and grid, once kept.
  void ReadKeptStock(CStartupProgress* progress);

  // The beep after the catalogue exchange; a program that beeps when its popup closes instead
  // turns it off.
  bool m_bBeepAfterCatalogue = true;

 private:
  // A "[LogData]" row for a batch that could not start, when the project can take one.
  void LogStartFailure(const std::string& reason);
  // m_NegativeSetting from the settings read (m_UnreadableSetting, FindNegativeSetting's reads
  // included), else from their values.
  void FindUnusableSetting();

  std::string m_strProgramName;
  std::string m_strStartupTitle;
  // Set by a batch's start-up, which left the member context to ReadMemberContext.
  bool m_bMemberContextDue = false;
  // What the start-up could not read before its settings tables (ReadSettings): kept by every
  // read again.
  std::string m_StartReadsFault;
  bool m_bStockKept = false;  // KeepStock
};
