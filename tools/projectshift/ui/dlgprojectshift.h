#pragma once
// ProjectShift's windows: the main dialog "登録データの転送" (source and destination projects,
// the sixteen groups, the start checks and the closing messages) and the progress dialog
// "データの転送中", which drives the transfer's step machine on the step pacer.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/platform/uiservices.h"
#include "common/ui/steppacer.h"
#include "common/ui/suitedialog.h"
#include "tools/projectshift/projectlist.h"
#include "tools/projectshift/shiftrun.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace rbshift {

// Results of the progress dialog.
enum EShiftResult : int { kShiftFinished = 1, kShiftStopped = 2, kShiftFailed = 3 };

inline constexpr char kMsgNoSource[] = "転送元データを選択してください！";
inline constexpr char kMsgNoDest[] = "転送先データを選択してください！";
inline constexpr char kMsgSameProject[] = "転送元と転送先に同じデータが選択されています！";
inline constexpr char kMsgNoGroup[] = "転送するデータを必ず１つは選択してください！";
inline constexpr char kMsgAskStart[] = "転送作業を開始しますか？";
inline constexpr char kMsgFinished[] = "転送は終了しました！";
inline constexpr char kCaptionSelection[] = "選択エラー";

class CDlgShiftProgress : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  CDlgShiftProgress(const std::string& sourceFolder, const std::string& destFolder,
                    const CShiftFlags& flags, QWidget* parent = nullptr);
  ~CDlgShiftProgress() override;

  // Escape and "中  断": asks "転送作業を中断しますか？" with the steps held and the
  // destination's write lock let go; Yes stops the run and ends with 2.
  void reject() override;

  const CShiftRun& Run() const { return m_run; }
  // The steps run on it from the moment the window shows, at the machine's speed.
  rbui::CStepPacer& Pacer() { return *m_pacer; }

  QLineEdit *m_sourceEdit, *m_destEdit, *m_message;
  QProgressBar* m_progress;
  QPushButton* m_stop;
  // The run starts when the window is first shown; false shows the window only (a layout check).
  bool m_startPending = true;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowState();

  CShiftRun m_run;
  std::unique_ptr<rbui::CStepPacer> m_pacer;
  std::unique_ptr<rbui::CWaitCursor> m_wait;  // while a slice of steps runs
  bool m_asking = false;
};

class CDlgProjectShift : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  explicit CDlgProjectShift(const std::string& programFolder, QWidget* parent = nullptr);

  // "転　送　開　始": the checks, the question, the transfer and its closing message.
  void OnStart();
  // "終　了", Escape and the close box: asks "中断しますか？" first.
  void reject() override;

  // The group flags of the ticked boxes (entries 16..19 false).
  CShiftFlags Flags() const;

  // Runs the progress dialog and gives its result (tests replace it).
  std::function<int(CDlgShiftProgress&)> m_runProgress = [](CDlgShiftProgress& d) {
    return d.exec();
  };

  QComboBox *m_source, *m_dest, *m_sourceFolder, *m_destFolder;
  std::array<QCheckBox*, kShiftGroups> m_groups{};
  QCheckBox* m_fixed;  // "積算明細(掛-固定)": nothing enables it
  QPushButton *m_start, *m_end;

 private:
  std::string m_loadFault;  // why a list or project header could not be read
  std::vector<CShiftProject> m_projects;
};

}  // namespace rbshift
