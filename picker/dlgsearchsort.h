#pragma once
// The filter ("絞込") and sort ("並替") conditions of the project list. Both open with the last
// accepted choice and store the new one into the list settings on OK.
#include "common/ui/suitedialog.h"

struct CListSettings;
class QLineEdit;
class QRadioButton;

class CDlg_Search : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  CDlg_Search(CListSettings& settings, QWidget* parent = nullptr);

  QRadioButton* OffButton() const { return m_off; }
  QRadioButton* OnButton() const { return m_on; }
  QLineEdit* TextEdit() const { return m_text; }

  void accept() override;
  void reject() override;

 private:
  void OnCondition();

  CListSettings& m_settings;
  QRadioButton* m_off = nullptr;
  QRadioButton* m_on = nullptr;
  QLineEdit* m_text = nullptr;
};

class CDlg_Sort : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  CDlg_Sort(CListSettings& settings, QWidget* parent = nullptr);

  QRadioButton* OffButton() const { return m_off; }
  QRadioButton* OnButton() const { return m_on; }
  QRadioButton* AscendingButton() const { return m_ascending; }
  QRadioButton* DescendingButton() const { return m_descending; }

  void accept() override;
  void reject() override;

 private:
  void OnCondition();

  CListSettings& m_settings;
  QRadioButton* m_off = nullptr;
  QRadioButton* m_on = nullptr;
  QRadioButton* m_ascending = nullptr;
  QRadioButton* m_descending = nullptr;
};
