#pragma once
// The spacer summary "スペーサー部位使用個数一覧": the results of "[Extract]" summed per floor and
// member part, one column per spacer kind, under a fixed sub-header row and above a totals row.
// Its buttons delete all results (明細初期化), open the all-rows list (明細一覧) and write the
// summary to a workbook (エクセル出力). The condition dialog and the five section lists belong to
// the take-off: their buttons stay disabled until the take-off's windows are given
// (SetConditionsOpener, SetSectionListOpener; the program does it with WireTakeoffWindows).
#include <QDialog>
#include <functional>
#include <string>

#include "common/print/excellistwriter.h"
#include "common/ui/suitedialog.h"
#include "spacer/extractresults.h"
#include "spacer/spacerapp.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

class CDlgExtract : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  CDlgExtract(CSpacerApp& app, const std::string& siteName, QWidget* parent = nullptr);

  // Shows a sub-dialog (the all-rows list) modally; tests answer it with this.
  using ModalRunner = std::function<int(QDialog&)>;
  void SetModalRunner(ModalRunner runner) { m_runModal = std::move(runner); }
  // The take-off's windows. The section list opener gets the part type 0..4 (footing bases,
  // columns, girders, slabs, walls); setting an opener enables its buttons.
  void SetConditionsOpener(std::function<void()> open);
  void SetSectionListOpener(std::function<void(int partType)> open);

  // Rebuilds the summary from "[Extract]". A table that cannot be read is reported and shows as
  // empty; false then.
  bool LoadSummary();

  void OnConditions();
  void OnSectionList(int partType);
  void OnInitResults();
  void OnShowDetails();
  void OnExcel();
  void OnCancel();

  const CListTable& List() const { return m_list; }

  // Controls, named for tests.
  QLineEdit* m_editSiteName;
  QTableWidget* m_listTable;
  QPushButton* m_btnConditions;     // 諸　設　定
  QPushButton* m_btnSectionList[5];  // 基礎ベース, 柱, 梁, 床版, 壁
  QPushButton* m_btnInitResults;    // 明細初期化
  QPushButton* m_btnShowDetails;    // 明細一覧
  QPushButton* m_btnExcel;          // エクセル出力
  QPushButton* m_btnCancel;         // 中　　断

 protected:
  void reject() override;

 private:
  void ShowList();

  CSpacerApp& m_app;
  std::string m_strSiteName;
  CListTable m_list;
  ModalRunner m_runModal;
  std::function<void()> m_openConditions;
  std::function<void(int)> m_openSectionList;
};
