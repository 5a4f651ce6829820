#pragma once
// Test support: the print run's own dialogs answered as a user without a printer would: the
// destination list answered with "PDFファイル" (and the paper offered first, or m_paper when set),
// the file name with `file`. What the dialogs were offered is kept for the test to check.
#include <optional>
#include <string>
#include <vector>

#include "common/print/printerchooser.h"

namespace rbprinttest {

class CPdfDestinationAnswers {
 public:
  explicit CPdfDestinationAnswers(std::string file) : m_file(std::move(file)) {
    m_chooser.m_chooseDestination = [this](const std::vector<std::string>& offered,
                                           const std::string& current,
                                           const rbprint::CPdfPaperOffer& pdfPaper) {
      m_offered = offered;
      m_current = current;
      m_paperOffer = pdfPaper;
      return rbprint::CDestinationChoice{rbprint::kPdfFileDestination,
                                         m_paper.value_or(pdfPaper.m_first)};
    };
    m_chooser.m_chooseFile = [this](const std::string& suggested) {
      m_suggested = suggested;
      return m_file;
    };
    m_chooser.m_printDialog = [this](QPrinter&) {
      ++m_printDialogs;
      return false;
    };
  }

  std::vector<std::string> m_offered;  // the destination list of the last choice
  std::string m_current;               // the destination selected at first
  rbprint::CPdfPaperOffer m_paperOffer;  // the papers offered for the PDF file
  std::optional<QPageSize::PageSizeId> m_paper;  // the paper answered; unset: the first offered
  std::string m_suggested;             // the file name the save dialog started with
  int m_printDialogs = 0;              // print dialogs opened (none for a PDF file)

 private:
  std::string m_file;
  rbprint::CDialogPrinterChooser m_chooser;
  rbprint::CScopedPrinterChooser m_scoped{m_chooser};
};

}  // namespace rbprinttest
