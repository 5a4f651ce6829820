#pragma once
// ProjectShift's windows: the main dialog "登録データの転送" (source and destination projects,
// the sixteen groups, the start checks and the closing messages) and the progress dialog
// "データの転送中", which drives the transfer's step machine on a timer.
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

  // One tick: steps for about m_sliceMs (at least one step), shows the texts and re-arms the
  // timer, 10 ms while rows are read and 50 ms between other steps. While the stop question is
  // open a tick only re-arms.
  void OnTimer();
  // Escape and "中  断": asks "転送作業を中断しますか？"; Yes stops the run and ends with 2.
  void reject() override;

  const CShiftRun& Run() const { return m_run; }

  int m_firstDelayMs = 500, m_rowDelayMs = 10, m_otherDelayMs = 50;
  int m_sliceMs = 20;  // 0: one step per tick (tests)
  QLineEdit *m_sourceEdit, *m_destEdit, *m_message;
  QProgressBar* m_progress;
  QPushButton* m_stop;
  QTimer m_timer;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowState();

  CShiftRun m_run;
  bool m_startPending = true;
  bool m_questionOpen = false;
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
  std::vector<CShiftProject> m_projects;
};

}  // namespace rbshift
