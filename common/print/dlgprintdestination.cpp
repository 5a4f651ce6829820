/*
 * Builds the dialog that picks a print destination and, where papers are offered, the paper of a
 * PDF file. The selected list row drives the rest: a row change enables OK and opens or greys the
 * paper box. The caller reads the result through Chosen and PdfPaper, which look at the widgets
 * directly, so the dialog object must still exist then.
 */
#include "common/print/dlgprintdestination.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace rbprint {

CDlgPrintDestination::CDlgPrintDestination(const std::vector<std::string>& destinations,
                                           const std::string& current,
                                           const CPdfPaperOffer& pdfPaper, QWidget* parent)
    : rbui::CSuiteDialog(parent), m_papers(pdfPaper.m_papers) {
  setObjectName("printDestination");
  setWindowTitle(QStringLiteral("印刷先"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("印刷先を選択してください。"), this));
  m_list = new QListWidget(this);
  m_list->setObjectName("destinations");
  for (const std::string& d : destinations) m_list->addItem(QString::fromStdString(d));
  layout->addWidget(m_list);

  auto* paperRow = new QHBoxLayout;
  m_paperLabel = new QLabel(QStringLiteral("PDFファイルの用紙"), this);
  m_paper = new QComboBox(this);
  m_paper->setObjectName("pdfPaper");
  m_paperLabel->setBuddy(m_paper);
  // Items are added in the order of m_papers, so a combo box index is also an index into m_papers.
  // PdfPaper relies on this; sorting or adding entries on one side only would return the wrong
  // paper.
  for (QPageSize::PageSizeId paper : m_papers)
    m_paper->addItem(QString::fromStdString(PdfPaperName(paper)));
  const auto first = std::find(m_papers.begin(), m_papers.end(), pdfPaper.m_first);
  // When the offer's first paper is not among its papers, the box keeps the entry it already
  // shows.
  if (first != m_papers.end()) m_paper->setCurrentIndex(static_cast<int>(first - m_papers.begin()));
  paperRow->addWidget(m_paperLabel);
  paperRow->addWidget(m_paper, 1);
  layout->addLayout(paperRow);
  // A job that sets its own paper prints on it wherever it goes: nothing to choose.
  m_paperLabel->setVisible(!m_papers.empty());
  m_paper->setVisible(!m_papers.empty());

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  m_ok = new QPushButton(QStringLiteral("OK"), this);
  m_ok->setObjectName("ok");
  auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
  cancel->setObjectName("cancel");
  buttons->addWidget(m_ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  // Connected before the first selection below, so that Select and setCurrentRow already pass
  // through this handler. Row -1 means no selection and disables OK.
  connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
    m_ok->setEnabled(row >= 0);
    ShowPaperState();
  });
  SetEnterButton(m_ok);
  Select(current);
  // Select leaves the row alone when nothing matches, so an unknown current destination falls back
  // to the first entry.
  if (m_list->currentRow() < 0 && m_list->count() > 0) m_list->setCurrentRow(0);
  // Set once by hand as well, because an empty list never changes its row and so sends no signal;
  // OK would otherwise stay enabled with nothing to choose.
  m_ok->setEnabled(m_list->currentRow() >= 0);
  ShowPaperState();
  m_list->setFocus();
  resize(360, m_papers.empty() ? 240 : 270);
}

void CDlgPrintDestination::ShowPaperState() {
  // The destination is recognised by its text, so the list entry must equal kPdfFileDestination
  // exactly.
  const bool pdf = Chosen() == kPdfFileDestination;
  m_paperLabel->setEnabled(pdf);
  m_paper->setEnabled(pdf);
}

std::vector<std::string> CDlgPrintDestination::Destinations() const {
  std::vector<std::string> texts;
  for (int i = 0; i < m_list->count(); ++i) texts.push_back(m_list->item(i)->text().toStdString());
  return texts;
}

std::string CDlgPrintDestination::Chosen() const {
  const QListWidgetItem* item = m_list->currentItem();
  return item ? item->text().toStdString() : std::string();
}

// Compares whole texts and does not stop at a match, so of two equal entries the later one ends up
// selected. Without a match the selection stays as it was.
void CDlgPrintDestination::Select(const std::string& destination) {
  for (int i = 0; i < m_list->count(); ++i)
    if (m_list->item(i)->text().toStdString() == destination) m_list->setCurrentRow(i);
}

QPageSize::PageSizeId CDlgPrintDestination::PdfPaper() const {
  const int index = m_paper->currentIndex();
  // An empty box has index -1, which leads to A4; the upper bound keeps the access inside
  // m_papers.
  if (index < 0 || index >= static_cast<int>(m_papers.size())) return QPageSize::A4;
  return m_papers[static_cast<std::size_t>(index)];
}

}  // namespace rbprint
