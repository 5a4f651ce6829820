#pragma once
// New registration: the folder to register (typed, or chosen and if need be created with the
// folder browser) and whether the template database is copied into it.
#include <string>

#include "common/ui/suitedialog.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

class CDlgNewFolder : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  explicit CDlgNewFolder(const std::string& programFolder, QWidget* parent = nullptr);

  const std::string& Folder() const { return m_strFolder; }
  int CopyOption() const { return m_nCopyOption; }

  void OnBrowse();
  void OnOption();
  void accept() override;

  QLineEdit* FolderEdit() const { return m_edit; }
  QPushButton* OkButton() const { return m_btnOk; }
  QPushButton* BrowseButton() const { return m_btnBrowse; }

 private:
  std::string m_programFolder;
  std::string m_strFolder;
  int m_nCopyOption = 1;
  QLineEdit* m_edit = nullptr;
  QPushButton* m_btnBrowse = nullptr;
  QPushButton* m_btnOk = nullptr;
  QPushButton* m_btnCancel = nullptr;
  QPushButton* m_btnOption = nullptr;
};

// The option of the new registration: copy the template database into the new folder.
class CDlgNewFolderOption : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  CDlgNewFolderOption(int copyOption, QWidget* parent = nullptr);
  int CopyOption() const;
  QCheckBox* CopyBox() const { return m_check; }

 private:
  QCheckBox* m_check = nullptr;
};
