#pragma once
// The first step of a print run: where the print goes. The installed printers and "PDFファイル"
// are listed; Enter or a double click takes the selected one.
#include <string>
#include <vector>

#include "common/ui/suitedialog.h"

class QListWidget;
class QPushButton;

namespace rbprint {

class CDlgPrintDestination : public rbui::CSuiteDialog {
 public:
  // `current` is selected at first (the first entry when it is not offered).
  CDlgPrintDestination(const std::vector<std::string>& destinations, const std::string& current,
                       QWidget* parent = nullptr);

  std::vector<std::string> Destinations() const;
  // The selected destination; empty when none is selected.
  std::string Chosen() const;
  void Select(const std::string& destination);

  QListWidget* List() const { return m_list; }
  QPushButton* OkButton() const { return m_ok; }

 private:
  QListWidget* m_list = nullptr;
  QPushButton* m_ok = nullptr;
};

}  // namespace rbprint
