#pragma once
// "形状一覧": the shape catalogue as figures, 15 a page in five columns and three rows with their
// codes, paged with 前頁 (PgUp), 次頁 (PgDn) and 頁指定 (F3, the page typed in 現在頁). 選択 under
// a figure ends the dialog with that shape's CustomCode (0 for an empty slot); 中断 (Escape) ends
// it without a choice. 一覧印刷 (F11) prints the whole catalogue (CShapeListPrintJob).
// The paging rules live in fabbook/shapechoice.h.
#include <array>
#include <cstdint>

#include "common/db/shapecatalog.h"
#include "common/print/printjob.h"
#include "common/ui/suitedialog.h"
#include "fabbook/shapechoice.h"

class QLineEdit;
class QPushButton;

namespace rbui {
class CShapePreview;
}

namespace rbfab {

// The catalogue printed as a register of figures: landscape A4, 60 figures a page in a 10 x 6
// grid under the title "形状登録一覧（付加情報除く）", each with "Code = %4d" of its MainCode. An
// empty catalogue prints nothing (no document is started).
class CShapeListPrintJob : public CPrintJob {
 public:
  explicit CShapeListPrintJob(const CShapeCatalogue& shapes);
  void BeginPrinting(QPainter& dc, CPrintInfo& info) override;
  void PrintPage(QPainter& dc, CPrintInfo& info) override;
  // The run of the command: nothing without shapes, else the print dialog and the print; a
  // failure is told ("印刷できませんでした。"), a cancel is not.
  void Print() override;

 private:
  const CShapeCatalogue& m_shapes;
};

class CDlgShapeList : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  explicit CDlgShapeList(const CShapeCatalogue& shapes, QWidget* parent = nullptr);

  // CustomCode of the chosen shape after an accepted run; 0 for none or an empty slot.
  std::int32_t ChosenCode() const { return m_chosen; }
  int Page() const { return m_page; }
  int PageCount() const { return m_pageCount; }
  std::int32_t SlotCode(int slot) const { return m_codes[static_cast<std::size_t>(slot)]; }
  rbui::CShapePreview* SlotFigure(int slot) const { return m_figures[static_cast<std::size_t>(slot)]; }
  QPushButton* SlotButton(int slot) const { return m_choose[static_cast<std::size_t>(slot)]; }
  QLineEdit* PageEdit() const { return m_editPage; }
  QPushButton* CancelButton() const { return m_cancel; }
  // The outcome of the last catalogue print (Cancelled before any).
  EPrintOutcome LastPrint() const { return m_lastPrint; }

  void OnPreviousPage();  // 前頁, PgUp
  void OnNextPage();      // 次頁, PgDn
  void OnJumpPage();      // 頁指定, F3
  void OnPrint();         // 一覧印刷, F11
  void OnChoose(int slot);

  // Sets the clock of the key guard (tests); the Enter guard of this dialog follows it too.
  void SetKeyClock(rbtime::CKeyGuard::NowFn now);

  void reject() override;  // 中断, Escape: a beep, no choice

 protected:
  bool HandleKey(QKeyEvent* event) override;

 private:
  void ShowPage();

  const CShapeCatalogue& m_shapes;
  std::int32_t m_chosen = 0;
  int m_page = 1;
  int m_pageCount = 0;
  std::array<std::int32_t, kShapeListSlots> m_codes{};
  EPrintOutcome m_lastPrint = EPrintOutcome::Cancelled;
  rbtime::CKeyGuard m_enterGuard;

  std::array<QLineEdit*, kShapeListSlots> m_codeEdits{};
  std::array<QPushButton*, kShapeListSlots> m_choose{};
  std::array<rbui::CShapePreview*, kShapeListSlots> m_figures{};
  QLineEdit* m_editPage;
  QLineEdit* m_editPageCount;
  QPushButton* m_cancel;
};

}  // namespace rbfab
