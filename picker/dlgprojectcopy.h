#pragma once
// Copy between projects: a source and a target chosen among the listed project folders, each
// shown with its site name.
#include <string>
#include <vector>

#include "common/ui/suitedialog.h"

class QComboBox;
class QLineEdit;

class CDlgProjectCopy : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  // `folders`: the main list's folders in list order, so an index here is a row there.
  CDlgProjectCopy(std::vector<std::string> folders, QWidget* parent = nullptr);

  int SourceIndex() const { return m_nSourceIndex; }
  int TargetIndex() const { return m_nTargetIndex; }
  QComboBox* SourceList() const { return m_source; }
  QComboBox* TargetList() const { return m_target; }
  // The site-name lines shown for the source (0, 1) and the target (2, 3).
  QString NameText(int i) const;

  void accept() override;
  void reject() override;

 private:
  void OnChoice(QComboBox* list, QLineEdit* name, QLineEdit* nameSub, int& index);

  std::vector<std::string> m_folders;
  QComboBox* m_source = nullptr;
  QComboBox* m_target = nullptr;
  QLineEdit* m_names[4] = {};
  int m_nSourceIndex = -1;
  int m_nTargetIndex = -1;
};
