#include "drawing/ui/sheetprint.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "common/platform/uiservices.h"
#include "common/print/printerchooser.h"
#include "common/ui/settingsdialog.h"
#include "drawing/ui/qtsheetpainter.h"

double PaperFactorForCode(int paperCode) {
  if (paperCode == kPaperCodeA4) return 297.0 / 420.0;
  if (paperCode == kPaperCodeB4) return 354.0 / 420.0;
  return 1.0;
}

int PaperCodeOf(const QPageSize& size) {
  switch (size.id()) {
    case QPageSize::A3: return kPaperCodeA3;
    case QPageSize::A4: return kPaperCodeA4;
    case QPageSize::JisB4:
    case QPageSize::B4: return kPaperCodeB4;
    default: return 0;
  }
}

QPageSize PageSizeOfCode(int paperCode) {
  if (paperCode == kPaperCodeA3) return QPageSize(QPageSize::A3);
  if (paperCode == kPaperCodeA4) return QPageSize(QPageSize::A4);
  if (paperCode == kPaperCodeB4) return QPageSize(QPageSize::JisB4);
  return QPageSize();
}

CSheetPrintJob::CSheetPrintJob(CBarSheetsDoc& doc) : m_doc(doc) {
  m_strJobName = kSheetJobName;
  m_page = CPrintPage::Paper(EPrintPaper::Chosen, QPageLayout::Landscape);
  // A PDF file is offered the sheet's own paper first: printed at full size.
  m_page.m_pdfPaper = EPrintPaper::A3;
  m_bEndNotice = false;
}

CSheetPrintJob::~CSheetPrintJob() {
  if (m_bWaitCursor) rbui::Ui().EndWaitCursor();
}

void CSheetPrintJob::BeginPrinting(QPainter& dc, CPrintInfo& info) {
  CPrintJob::BeginPrinting(dc, info);
  if (!m_bWaitCursor) {
    rbui::Ui().BeginWaitCursor();
    m_bWaitCursor = true;
  }
  info.m_nMaxPage = m_doc.m_PageCount;
  int paperCode = 0;
  if (auto* paged = dynamic_cast<QPagedPaintDevice*>(info.m_pDevice))
    paperCode = PaperCodeOf(paged->pageLayout().pageSize());
  m_dPaperFactor = PaperFactorForCode(paperCode);
  m_sheet.SetPrintSheet(m_dPaperFactor);
}

void CSheetPrintJob::PrintPage(QPainter& dc, CPrintInfo& info) {
  const int page = info.m_nCurPage - 1;
  const QPaintDevice* device = info.m_pDevice ? info.m_pDevice : dc.device();
  const double pixelsPerUnit = device ? device->logicalDpiX() / 254.0 : 1.0;
  // Logical (0, 0) is the top left of the printable area; y grows upwards.
  rbdraw::CQtSheetPainter painter(dc, pixelsPerUnit, QPointF(0, 0));
  m_sheet.DrawTitleFrame(&painter, rbdraw::TitleFrameDataOf(m_doc), m_dPaperFactor, false, page);
  if (m_doc.ShowsGirderBars()) {
    const rbdraw::CGirderViewLayout view = rbdraw::CSheetView::LayOutGirderView(m_doc, page);
    m_sheet.DrawSpanBand(&painter, m_doc, m_dPaperFactor, page, view);
    m_sheet.DrawGirderView(&painter, &m_doc, m_dPaperFactor, view);
  }
}

void CSheetPrintJob::EndPrinting(QPainter& dc, CPrintInfo& info) {
  m_sheet.m_Printing = 0;
  CPrintJob::EndPrinting(dc, info);
}

bool IsRememberedFile(const CPrinterSelection& selection) {
  return selection.DriverName.empty() && selection.DeviceName.empty() &&
         selection.PortName.empty();
}

bool OpenRememberedPrinter(QPrinter& printer, const CPrinterSelection& selection) {
  if (IsRememberedFile(selection)) {
    // The destination was the PDF file: a file of this print is named, no printer is tried. A
    // file has no paper of its own: without a known code it is the sheet's, A3.
    if (!rbprint::PrinterChooser().ChoosePdfFile(printer)) return false;
    ApplyRememberedPaper(printer, PageSizeOfCode(selection.PaperCode).isValid()
                                      ? selection.PaperCode
                                      : kPaperCodeA3);
    return true;
  }
  QString name = QString::fromStdString(selection.DeviceName);
  if (name.isEmpty() || !QPrinterInfo::availablePrinterNames().contains(name))
    name = QPrinterInfo::defaultPrinter().printerName();
  printer.setPrinterName(name);
  ApplyRememberedPaper(printer, selection.PaperCode);
  return true;
}

void ApplyRememberedPaper(QPrinter& printer, int paperCode) {
  const QPageSize paper = PageSizeOfCode(paperCode);
  if (paper.isValid()) printer.setPageSize(paper);
  printer.setPageOrientation(QPageLayout::Landscape);
}

EPrintOutcome PrintSheet(CBarSheetsDoc& doc, const std::string& programFolder,
                         const std::function<bool(QPrinter&, const CPrinterSelection&)>&
                             openRemembered) {
  rbui::Ui().Beep();
  // Before a member is chosen there is nothing to print, and a girder that cannot be drawn is
  // refused with its reason, as at its choice: told, and nothing is asked.
  if (doc.m_PageCount < 1) {
    if (!doc.Refusal().empty())
      doc.TellRefusal();
    else
      ReportPrintOutcome(EPrintOutcome::Empty, true);
    return EPrintOutcome::Empty;
  }
  std::string unreadable;
  const std::optional<CPrinterSelection> remembered =
      LoadPrinterSelect(programFolder, &unreadable);
  // A remembered printer that cannot be read is told; the print dialog chooses instead, and the
  // choice is not stored over the row (nor is the row deleted).
  if (!unreadable.empty())
    rbui::Ui().MessageBox(unreadable, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
  const bool useRemembered =
      remembered && rbui::Ui().MessageBox(kMsgUseLastPrinter, kBarSheetsTitle,
                                          rbui::Buttons::YesNo, rbui::Icon::Question) ==
                        rbui::Answer::Yes;

  CSheetPrintJob job(doc);
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QString::fromUtf8(kSheetJobName));
  if (useRemembered) {
    job.m_lastOutcome = openRemembered(printer, *remembered)
                            ? job.PrintOnPrinter(printer, job.m_page)
                            : EPrintOutcome::Cancelled;
  } else {
    job.m_lastOutcome = job.PrintWithPrintDialog(printer, job.m_page);
  }
  const EPrintOutcome outcome = job.m_lastOutcome;
  if (outcome == EPrintOutcome::Printed || outcome == EPrintOutcome::Empty) rbui::Ui().Beep();
  job.ReportLastOutcome();

  if (!useRemembered && unreadable.empty() && outcome != EPrintOutcome::Cancelled &&
      PrinterSelectExists(programFolder)) {
    if (rbui::Ui().MessageBox(kMsgSavePrinter, kBarSheetsTitle, rbui::Buttons::YesNo,
                              rbui::Icon::Question) == rbui::Answer::Yes) {
      CPrinterSelection chosen;
      chosen.PaperCode = PaperCodeOf(printer.pageLayout().pageSize());
      chosen.DeviceName = printer.outputFormat() == QPrinter::NativeFormat
                              ? printer.printerName().toStdString()
                              : std::string();
      if (!SavePrinterSelect(programFolder, chosen))
        rbui::Ui().MessageBox(rbui::kMsgRegisterFailed, rbui::kCaptionError, rbui::Buttons::Ok,
                              rbui::Icon::Error);
    } else if (!ForgetPrinterSelect(programFolder)) {
      rbui::Ui().MessageBox(rbui::kMsgRegisterFailed, rbui::kCaptionError, rbui::Buttons::Ok,
                            rbui::Icon::Error);
    }
  }
  return outcome;  // the job's wait cursor ends here, after the save question
}
