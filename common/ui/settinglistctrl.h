#pragma once
// The report-style list of the settings dialogs (floors, spans, stock lengths, materials in use,
// setup information) and of the project selection: fixed columns with header, width and
// alignment, full-row selection, grid lines, rows refilled completely after every change.
//
// The dialog that holds it keeps its own data; the list only shows texts. The list-focus flag
// (true while the list has the keyboard focus, true before it ever had it) tells the dialog's
// Enter handling whether Enter means "edit the selected row" (see HandleListEnter).
#include <QTableWidget>
#include <functional>
#include <string>
#include <vector>

#include "common/platform/timeofday.h"

class QAbstractButton;
class QKeyEvent;

namespace rbui {

struct CListColumn {
  const char* header;
  int width;  // pixels; widened to the header text, and to each of `words`, when wider
  Qt::Alignment alignment = Qt::AlignLeft;
  std::vector<std::string> words;  // the words the column may show, each shown whole
};

class CSettingListCtrl : public QTableWidget {
  Q_OBJECT

 public:
  explicit CSettingListCtrl(QWidget* parent = nullptr);
  ~CSettingListCtrl() override;

  // Sets up the columns in table order (replacing any before).
  void InsertColumns(const std::vector<CListColumn>& columns);
  // One selectable row (the materials in use, the project list) or several.
  void SetSingleSelection(bool single);

  void DeleteAllItems();
  // Appends rows, column 0 first, under the wait cursor; missing texts stay empty.
  void Fill(const std::vector<std::vector<std::string>>& rows);
  // Inserts one row at `row` with the text of column 0; returns its index.
  int InsertItem(int row, const std::string& text);
  void SetItemText(int row, int column, const std::string& text);
  std::string GetItemText(int row, int column) const;
  int GetItemCount() const { return rowCount(); }
  int GetSelectedCount() const;
  // The selected rows from the top.
  std::vector<int> SelectedRows() const;
  // Widens or narrows a column to its texts and header.
  void FitColumn(int column);

  bool ListFocus() const { return m_listFocus; }

 signals:
  // A double-click anywhere in the list, on a row or on empty space.
  void DoubleClicked();
  void FocusChanged(bool hasFocus);

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  bool m_listFocus = true;
};

// Enter in a list dialog, looked at before the focused control sees it (the dialog's key
// handler calls it first). Returns true when the key was consumed:
// - not Enter, or Enter with modifiers other than Shift: false (not handled here);
// - Enter on one of the `watched` buttons: false, so the button is pressed as usual;
// - within 150 ms of the last accepted Enter (`guard`): consumed and dropped;
// - the list has the focus: `edit` runs (the dialog's edit or choice of the selected row);
// - elsewhere: `moveFocus(true)` for the next control, `moveFocus(false)` with Shift.
// The guard is the dialog's key time stamp, taken when the dialog was built.
bool HandleListEnter(QKeyEvent* event, const CSettingListCtrl& list, rbtime::CKeyGuard& guard,
                     const std::vector<const QAbstractButton*>& watched,
                     const std::function<void()>& edit,
                     const std::function<void(bool next)>& moveFocus);

}  // namespace rbui
