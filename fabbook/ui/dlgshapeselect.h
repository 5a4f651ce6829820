#pragma once
// "形状選択": the bending shape of the line in hand: the shape code (a box of every code of the
// catalogue, "%04d"), the lengths A..T, the total length and the piece counts. The figure of the
// shape is drawn with the typed lengths as labels; while a length field has the focus its
// element is drawn red with 1 mm lines. Only the fields the shape uses are enabled; 合計長 shows
// the sum of the lengths that count. 形状一覧 picks a shape by its figure (CDlgShapeList).
// 登録 (F12) hands the values back, 中断 (Escape) keeps the line as it was. Reads the catalogue
// only; touches no database. The rules live in fabbook/shapechoice.h.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "common/db/shapecatalog.h"
#include "common/ui/suitedialog.h"
#include "fabbook/shapechoice.h"
#include "fabbook/ui/dlgshapelist.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace rbui {
class CShapePreview;
}

namespace rbfab {

// What the dialog edits: given before the run, read back after 登録.
struct CShapeSelectValues {
  std::string codeText;  // "%04d" of the shape code; after 登録 the confirmed code ("" = none)
  std::array<std::string, kShapeFieldCount> lengths{};  // "%d", empty for 0
  std::int32_t totalLength = 0;
  std::int32_t count = 0;      // 本数
  std::int32_t multiple = 0;   // 倍数
  std::int32_t auxiliary = 0;  // 補助
  std::int32_t totalCount = 0; // 合計本数

  // The shape code handed back: the leading number of the confirmed code, 0 when empty.
  std::int32_t ShapeCode() const { return LeadingNumber(codeText); }
  // Length i handed back: its leading number (0 for an empty or disabled field).
  std::int32_t Length(int i) const { return LeadingNumber(lengths[static_cast<std::size_t>(i)]); }
};

class CDlgShapeSelect : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  CDlgShapeSelect(const CShapeCatalogue& shapes, const CShapeSelectValues& values,
                  QWidget* parent = nullptr);

  // The values after 登録.
  const CShapeSelectValues& Values() const { return m_values; }

  // How the shape list is run (tests answer it without a modal loop).
  using ModalRunner = std::function<int(CDlgShapeList&)>;
  void SetListRunner(ModalRunner runner) { m_runList = std::move(runner); }
  void SetKeyClock(rbtime::CKeyGuard::NowFn now);

  QComboBox* CodeBox() const { return m_code; }
  QLineEdit* LengthEdit(int i) const { return m_lengths[static_cast<std::size_t>(i)]; }
  QLineEdit* Edit(int id) const;  // 1018..1022, 1024
  rbui::CShapePreview* Preview() const { return m_preview; }
  QPushButton* ListButton() const { return m_list; }
  QPushButton* OkButton() const { return m_ok; }
  QPushButton* CancelButton() const { return m_cancel; }
  // The labels the figure is drawn with.
  const std::array<std::string, kShapeFieldCount>& Labels() const { return m_labels; }
  // Index 0..19 of the length field whose element is red; -1 while no length field has focus.
  int Highlight() const;

  void OnCodeLeft();            // the code box lost the focus
  void OnCodeChosen(int item);  // an item chosen in the code box
  void OnShapeList();           // 形状一覧
  void OnCountLeft();           // 本数, 倍数 or 補助 left
  void OnOK();                  // 登録, F12
  void reject() override;       // 中断, Escape

 protected:
  bool HandleKey(QKeyEvent* event) override;

 private:
  void OnFocusChanged(QWidget* old, QWidget* now);
  void DrawPreview();
  void UpdateDimensionFields(bool moveFocus);
  int LengthIndex(const QWidget* w) const;
  void SelectItemForCode();

  const CShapeCatalogue& m_shapes;
  CShapeSelectValues m_values;
  std::vector<std::string> m_items;
  // The shape last found for the code text (none yet: AvailablePoint 0); the preview draws it
  // only while the code text names it.
  CShapeRecord m_current;
  bool m_found = false;
  std::array<std::string, kShapeFieldCount> m_labels{};
  bool m_highlight = false;
  int m_focusedField = -1;
  ModalRunner m_runList;
  rbtime::CKeyGuard m_enterGuard;

  QComboBox* m_code;
  std::array<QLineEdit*, kShapeFieldCount> m_lengths{};
  QLineEdit* m_sum;
  QLineEdit* m_total;
  QLineEdit* m_count;
  QLineEdit* m_multiple;
  QLineEdit* m_auxiliary;
  QLineEdit* m_totalCount;
  rbui::CShapePreview* m_preview;
  QPushButton* m_list;
  QPushButton* m_ok;
  QPushButton* m_cancel;
};

}  // namespace rbfab
