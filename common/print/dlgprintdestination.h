#pragma once
// The first step of a print run: where the print goes. The installed printers and "PDFファイル"
// are listed; Enter or a double click takes the selected one. For a print on the paper as chosen
// the paper of a PDF file is offered below the list ("PDFファイルの用紙"), open only while
// "PDFファイル" is selected: a printer's paper is chosen in its own print dialog.
#include <string>
#include <vector>

#include "common/print/printerchooser.h"
#include "common/ui/suitedialog.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace rbprint {

class CDlgPrintDestination : public rbui::CSuiteDialog {
 public:
  // `current` is selected at first (the first entry when it is not offered); `pdfPaper` the
  // papers of a PDF file (none: no paper is shown).
  CDlgPrintDestination(const std::vector<std::string>& destinations, const std::string& current,
                       const CPdfPaperOffer& pdfPaper = {}, QWidget* parent = nullptr);

  std::vector<std::string> Destinations() const;
  // The selected destination; empty when none is selected.
  std::string Chosen() const;
  void Select(const std::string& destination);
  // The paper chosen for a PDF file (the offer's first until changed; A4 without an offer).
  QPageSize::PageSizeId PdfPaper() const;

  QListWidget* List() const { return m_list; }
  QPushButton* OkButton() const { return m_ok; }
  QComboBox* PaperBox() const { return m_paper; }

 private:
  void ShowPaperState();

  QListWidget* m_list = nullptr;
  QPushButton* m_ok = nullptr;
  QLabel* m_paperLabel = nullptr;
  QComboBox* m_paper = nullptr;
  std::vector<QPageSize::PageSizeId> m_papers;
};

}  // namespace rbprint
