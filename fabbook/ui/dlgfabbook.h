#pragma once
// "加工帳入力": the main dialog of the fabrication book. The upper half lists the lines of the
// current query ("明細一覧"); the lower half holds the line in hand, a new line or one taken from
// the list by a double click. 登録 (F12) checks the line, saves it (a new line under the next
// free number, a listed line into its own row) and prepares the next line with the same header.
// The rules live in fabbook/fabbooklines.h; this class moves values between them and the fields.
//
// The line in hand carries its record number ("新　規" = 0) and the line as it was listed: a
// listed line is written only into the row that still holds it as listed, so neither a query in
// between nor another program's writes let it write into another line. A line (or a line chosen
// for 明細削除) that another program changed or deleted since it was listed is refused with a
// message, and the list is read afresh.
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/db/shapetables.h"
#include "common/platform/childstarter.h"
#include "common/ui/notelabel.h"
#include "common/ui/suitedialog.h"
#include "fabbook/detailsheet.h"
#include "fabbook/fabbookapp.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace rbui {
class CShapePreview;
}

namespace rbfab {

class CFabLineModel;
class CDlgShapeSelect;

// What a message names when the part names offered ("[PartNameList]") cannot be read.
inline constexpr char kPartNameSuggestions[] = "部材名称の候補（[PartNameList]）";

class CDlgFabBook : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  explicit CDlgFabBook(CFabBookApp& app, QWidget* parent = nullptr);
  ~CDlgFabBook() override;

  // The opening: the choice lists, the part names of "[PartNameList]", the query and the list
  // (behind the progress popup), then a beep. Part names that cannot be read are told (after
  // the list), and the box offers none: they are only suggestions. Called by the constructor.
  void Open();

  // Query and list; a database error is reported and leaves the list as it was, the note
  // beside it saying the lines could not be read; F11 then prints nothing and says why.
  bool QueryLines();
  void RefreshList();

  void OnOK();      // 登録 (button 1, F12)
  void OnCancel();  // 中断 (button 2, Escape, closing the window)
  void OnNewLine();             // 新規登録
  void OnListDoubleClicked();   // takes the selected line into the entry fields
  // Reactions of the entry fields (public so that tests drive them as the user would).
  void OnGradeChanged();
  void OnDiameterLeft();
  void OnCountLeft();
  void OnDateLeft(int id);  // 1005, 1006, 1007: the focus goes on to the next date field
  void OnShapeLeft();
  // 形状選択: the line in hand goes to the shape selection; its values come back with 登録.
  void OnShapeSelect();
  // How the shape selection is run (tests answer it without a modal loop).
  using ShapeSelectRunner = std::function<int(CDlgShapeSelect&)>;
  void SetShapeSelectRunner(ShapeSelectRunner runner) { m_runShapeSelect = std::move(runner); }

  // The commands (buttons and keys).
  void OnCopyLines();      // 明細複写 (button 3, F6)
  void OnDeleteLines();    // 明細削除 (button 4, F8)
  void OnSearch();         // 検索 (button 5, F3)
  void OnAnyCodeUpdate();  // 任意設定 (button 7, F10)
  void OnDetailInput();    // 詳細入力 (button 1025)
  void OnDataTransfer();   // ﾃﾞｰﾀ転送 (button 8): starts the exchange program
  void OnPrint();          // 印刷 (button 6, F11): Shift held chooses the adjustment mode
  // The print of the detail sheets in `mode` (OnPrint after reading Shift).
  void PrintDetailSheets(ESheetMode mode);
  // How the small dialogs and the search dialog are run (tests answer them without a modal
  // loop).
  using ModalRunner = std::function<int(QDialog&)>;
  void SetModalRunner(ModalRunner runner) { m_runModal = std::move(runner); }

  // The exchange program: while `running` says it runs, keys get no special handling; on the
  // first key or mouse press after it has ended the header, floors, search condition and list
  // are reloaded.
  void WatchExchangeProgram(std::function<bool()> running);
  // The test made at every key and mouse press; public for tests.
  void CheckExchangeEnded();
  // How often the data were reloaded after the exchange program (tests).
  int ReloadCount() const { return m_reloads; }

  // Reads the entry fields into a line; false (a message shown, field focused) when a field is
  // refused.
  bool ControlsToLine(CFabBookLine& line);
  void LineToControls(const CFabBookLine& line);

  const CFabBookLine& LineInHand() const { return m_line; }
  std::int32_t RecordBase() const { return m_base; }
  QWidget* Control(int id) const;
  QTableView* List() const { return m_list; }
  // The note beside "明細一覧" that tells how many lines the condition left out, or that the
  // lines could not be read and why (FabListNote).
  rbui::CNoteLabel* LeftOutNote() const { return m_leftOutNote; }
  CFabLineModel* Model() const { return m_model; }
  rbui::CShapePreview* Preview() const { return m_preview; }

  void reject() override;  // Escape and the window's close: OnCancel

 protected:
  bool HandleKey(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* Edit(int id) const;
  void FillChoiceLists();
  void FillFloorList();
  void ScrollToEnd();
  // Widens the "番号" column to the number of the last line given (m_base): every listed line,
  // and every line the book adds, is numbered at most that.
  void FitNumberColumn();
  // A save or delete met a line another program changed or deleted since it was listed: says
  // so, then queries and lists afresh.
  void ListAfresh();
  void DrawShapePreview();
  // The rows selected in the list, in list order.
  std::vector<int> SelectedRows() const;

  CFabBookApp& m_app;
  CFabLineModel* m_model;
  std::int32_t m_base = 0;  // the largest number given, as of the last query or save
  CFabBookLine m_line;      // the line in hand
  CFabBookLine m_listed;    // the line in hand as the list held it (when its number is not 0)
  CShapeRecord m_shape;     // the shape last drawn
  std::array<std::string, kShapeFieldCount> m_noLabels{};
  std::function<bool()> m_exchangeRunning;
  ShapeSelectRunner m_runShapeSelect;
  ModalRunner m_runModal;
  int m_reloadMode = -1;  // 1: reload when the exchange program has ended
  int m_reloads = 0;
  rblaunch::CChildSlot m_exchange;  // the exchange program started from here

  QTableView* m_list;
  rbui::CNoteLabel* m_leftOutNote;
  rbui::CShapePreview* m_preview;
  QComboBox* m_comboFloor;     // 1010
  QComboBox* m_comboPart;      // 1015
  QComboBox* m_comboGrade;     // 1011
  QComboBox* m_comboPartName;  // 1017, editable
  std::map<int, QLineEdit*> m_edits;      // by dialog id
  std::map<int, QPushButton*> m_buttons;  // by dialog id
};

}  // namespace rbfab
