#pragma once
// Test support for the registration list windows: showing a list with the test's key clock,
// pressing keys on the focused control, selecting rows by registration number and the texts of
// the messages shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QItemSelectionModel>
#include <QTest>
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/platform/uiservices.h"
#include "common/ui/tests/qtapp.h"

namespace reglisttest {

// Shows the list as its program does and gives its table the focus.
template <class List>
void ShowList(List& list, rbuitest::CFakeClock& clock) {
  list.SetKeyTimeClock(clock.Fn());
  list.show();
  list.activateWindow();
  QApplication::processEvents();
  list.List()->setFocus();
}

// Presses a key on the focused control (the window when none has the focus) well after the
// last accepted key.
inline void PressKey(QWidget* window, rbuitest::CFakeClock& clock, int key,
                     Qt::KeyboardModifiers mods = Qt::NoModifier) {
  clock.Advance(200);
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
  QTest::keyClick(target, static_cast<Qt::Key>(key), mods);
}

// Selects exactly the rows of the given registration numbers.
template <class List>
void SelectNumbers(List& list, std::initializer_list<std::int32_t> numbers) {
  auto* table = list.List();
  table->clearSelection();
  const auto& rows = list.RowNumbers();
  for (std::int32_t n : numbers) {
    auto at = std::find(rows.begin(), rows.end(), n);
    ASSERT_NE(at, rows.end()) << n;
    table->selectionModel()->select(table->model()->index(static_cast<int>(at - rows.begin()), 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
}

inline std::vector<std::string> MessageTexts(const rbui::CRecordingUi& ui) {
  std::vector<std::string> texts;
  for (const auto& m : ui.messages) texts.push_back(m.text);
  return texts;
}

}  // namespace reglisttest
