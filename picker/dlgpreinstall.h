#pragma once
// The offer, at start with no folder registered at all, to register the five standard project
// folders "Data/Folder001" .. "Folder005" of the program folder.
#include "common/ui/suitedialog.h"

class CProjectSelector;
class QPushButton;

class CDlgPreinstall : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  CDlgPreinstall(CProjectSelector& selector, QWidget* parent = nullptr);
  QPushButton* RunButton() const { return m_btnRun; }

  void accept() override;
  void reject() override;

 private:
  CProjectSelector& m_selector;
  QPushButton* m_btnRun = nullptr;
};
