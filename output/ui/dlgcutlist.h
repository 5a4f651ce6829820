#pragma once
// The cut list "丸 鋼 明 細 書" (with the target selection of "寸法別詳細") and the raw and
// processed material list "生材・加工材リスト": both show the CCutList grid, keep the four print
// options for as long as they are open and print the round-bar detail sheet on the session
// printer (A4 landscape, document "丸鋼明細書"): eight (grade, size) columns a page, a row per
// stock length, the totals row and a bottom box with the page total and the overall total.
// A grid taller than the paper is scaled down to fit its page.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/print/sessionprint.h"
#include "common/ui/suitedialog.h"
#include "output/cutlist.h"
#include "output/outputapp.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

class CDlgCutListBase : public rbui::CSuiteDialog, public COutputPrintJob {
 public:
  CDlgCutListBase(COutputApp& app, int weightKind, QWidget* parent);
  ~CDlgCutListBase() override;

  virtual void FillList() = 0;
  void OnPrint();         // button 1, F11
  void OnPrintSetting();  // button 3, F10

  const CCutList& Grid() const { return m_list; }
  const CCutPrintOptions& PrintOptions() const { return m_options; }
  void SetPrintOptions(const CCutPrintOptions& options) { m_options = options; }
  const std::vector<CCutPage>& Pages() const { return m_pages; }

  void BeginPrinting(QPainter& dc, CPrintInfo& info) override;
  void PrintPage(QPainter& dc, CPrintInfo& info) override;
  void EndPrinting(QPainter& dc, CPrintInfo& info) override;

  // How sub-dialogs are run: by default modally; tests answer them.
  std::function<int(QDialog&)> m_runModal;

  QLineEdit* m_editConstruction;  // 1003
  QLineEdit* m_editTotal;         // 1002
  QLineEdit* m_editKind;          // 1004
  QTableWidget* m_listTable;      // 1001
  QPushButton* m_btnPrint;        // 1
  QPushButton* m_btnCancel;       // 2
  QPushButton* m_btnPrintSetting; // 3

 protected:
  void reject() override;
  void ShowList();
  virtual std::string PageTitle() const = 0;
  // The cut list shrinks its rows above 18 rows and prints the two additional texts.
  virtual bool CompactRows() const = 0;
  virtual bool PrintsInfoTexts() const = 0;

  COutputApp& m_app;
  int m_nWeightKind;
  std::string m_strConstruction;
  CCutList m_list;
  CCutPrintOptions m_options;
  std::vector<CCutPage> m_pages;
  std::unique_ptr<CPrintFont> m_fontA, m_fontB, m_fontC, m_fontD;
};

class CDlgCutList : public CDlgCutListBase {
 public:
  // `targetMode`: opened by "寸法別詳細"; the rows can be restricted to member kinds and floors.
  CDlgCutList(COutputApp& app, int weightKind, bool targetMode = false,
              QWidget* parent = nullptr);

  void FillList() override;
  void OnPrintInfo();      // 1053
  void OnTargetSetting();  // 1052
  void OnExcel();          // 1028
  bool TargetMode() const { return m_bTargetMode; }
  const CPartFloorTable& Targets() const { return m_targets; }

  QPushButton* m_btnInfo;    // 1053 付加情報登録
  QPushButton* m_btnTarget;  // 1052 対象設定
  QPushButton* m_btnExcel;   // 1028 ｴｸｾﾙﾃﾞｰﾀ生成

 protected:
  std::string PageTitle() const override;
  bool CompactRows() const override;
  bool PrintsInfoTexts() const override { return true; }

 private:
  bool m_bTargetMode;
  CPartFloorTable m_targets;
};

class CDlgRawProcessedList : public CDlgCutListBase {
 public:
  CDlgRawProcessedList(COutputApp& app, int weightKind, QWidget* parent = nullptr);

  void FillList() override;
  void OnMaterialChanged();
  bool Raw() const;

  QComboBox* m_comboClass;  // 1049 "生　材", "加工材"

 protected:
  std::string PageTitle() const override;
  bool CompactRows() const override { return false; }
  bool PrintsInfoTexts() const override { return false; }
};
