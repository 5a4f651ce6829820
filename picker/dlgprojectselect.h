#pragma once
// The main dialog of ProjectPicker: the registered projects with their headers, the buttons of
// registration, copy, deletion, filter and sort, and the choice of the current project. The
// work is done by CProjectSelector; this dialog reads the list's selection and shows its rows.
#include <functional>
#include <string>

#include "common/platform/timeofday.h"
#include "common/ui/suitedialog.h"
#include "picker/projectselector.h"

class QPushButton;

namespace rbui {
class CSettingListCtrl;
}

// ProjectPicker's whole run, captioned kPickerName: first the check of the control database
// every program makes (missing, 0 bytes, damaged, a master without rows), which names the file
// and the reason and ends with rbapp::kExitStartFailed, nothing opened or written (the list and
// the pre-installation would read a damaged file as one without registrations); a control
// database that can be read but not saved is told (the file and the reason) and the dialog
// opens for viewing; then the dialog, shown by `show` (empty: exec()). Returns the exit status.
class CDlgProjectSelect;
inline constexpr char kPickerName[] = "ProjectPicker";
int RunProjectPicker(const std::string& programFolder,
                     const std::function<int(CDlgProjectSelect&)>& show = {});

class CDlgProjectSelect : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  explicit CDlgProjectSelect(const std::string& programFolder, QWidget* parent = nullptr);
  ~CDlgProjectSelect() override;

  // Shows a sub-dialog modally and returns its result; tests answer the sub-dialogs with it.
  using ModalRunner = std::function<int(QDialog&)>;
  void SetModalRunner(ModalRunner runner) { m_runModal = std::move(runner); }

  // Fills the list and, when no folder is registered at all, offers the pre-installation. Runs
  // before the dialog is shown (exec() calls it once; tests may call it themselves).
  void Initialize();
  int exec() override;

  void FillList();
  rbui::CSettingListCtrl* List() const { return m_list; }
  CProjectSelector& Selector() { return m_selector; }

  void OnSelect();
  void OnNew();
  void OnCopy();
  void OnDelete();
  void OnDeleteAll();
  void OnFilter();
  void OnSort();
  // "中断" and Escape: closes after the user confirms; "[WorkFolder]" stays as it was.
  void reject() override;

 protected:
  bool HandleKey(QKeyEvent* event) override;

 private:
  int RunModal(QDialog& dialog);
  void ShowRows();

  CProjectSelector m_selector;
  rbui::CSettingListCtrl* m_list = nullptr;
  QPushButton* m_btnNew = nullptr;
  QPushButton* m_btnCopy = nullptr;
  QPushButton* m_btnDelete = nullptr;
  QPushButton* m_btnSort = nullptr;
  QPushButton* m_btnFilter = nullptr;
  QPushButton* m_btnDeleteAll = nullptr;
  QPushButton* m_btnSelect = nullptr;
  QPushButton* m_btnCancel = nullptr;
  rbtime::CKeyGuard m_keyGuard;  // stamped when the dialog is built
  ModalRunner m_runModal;
  bool m_initialized = false;
};
