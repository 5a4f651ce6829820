#pragma once
// The five section lists ("ベース断面一覧", "柱断面一覧", "梁断面一覧", "床版断面一覧",
// "壁断面一覧"): the section rows of one member type (`sectionrows.h`), which the user may thin
// out (Delete) and, in the footing list, mark with piles (F1 toggles, F2 sets a depth through
// `CDlgGetThickness`). "構造精査" opens the take-off (`CDlgExtractDetail`) over these rows; when
// it saved its results, the list closes as cancelled. Rows live only while the list is open:
// "断面取得" reads the sections again with the loaded defaults.
//
// Keys: F1, F2, F3 and F10 are swallowed (F1 and F2 beep in the lists other than footings when
// there are rows); within 150 ms of the last accepted key a function key passes unhandled;
// Enter moves the focus; Delete in the list asks and removes the selected rows.
#include <QDialog>
#include <functional>
#include <vector>

#include "common/ui/suitedialog.h"
#include "spacer/sectionrows.h"
#include "spacer/spacerapp.h"

class QPushButton;
class QTableWidget;

class CDlgSectionList : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  CDlgSectionList(CSpacerApp& app, int partType, QWidget* parent = nullptr);

  // Shows a sub-dialog (the take-off, the pile depth) modally; tests answer it with this.
  using ModalRunner = std::function<int(QDialog&)>;
  void SetModalRunner(ModalRunner runner) { m_runModal = std::move(runner); }

  int PartType() const { return m_nPartType; }
  const std::vector<CSectionRow>& Rows() const { return m_rows; }
  // Selected row indexes, ascending.
  std::vector<int> SelectedRows() const;
  void SelectRows(const std::vector<int>& rows);

  void LoadSections();
  void OnClearList();    // 一覧初期化
  void OnGetSections();  // 断面取得
  void OnExamine();      // 構造精査
  void OnCancel();
  void OnF1();
  void OnF2();
  void OnDelete();

  QTableWidget* m_listTable;
  QPushButton* m_btnClearList;
  QPushButton* m_btnGetSections;
  QPushButton* m_btnExamine;
  QPushButton* m_btnCancel;

 protected:
  void reject() override;
  bool HandleKey(QKeyEvent* event) override;

 private:
  void ShowRows(const std::vector<int>& keepSelected = {});
  void TogglePileOfSelection();
  void SetPileDepthOfSelection();

  CSpacerApp& m_app;
  int m_nPartType;
  std::vector<CSectionRow> m_rows;
  ModalRunner m_runModal;
};
