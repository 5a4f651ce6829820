#pragma once
// The print preview of a dialog that draws pages, on Qt's print preview. The dialog (the owner)
// supplies the begin, page and end routines of a print run; the preview runs them on landscape
// A4 and shows the pages in a window of its own with buttons to print, page, zoom and close.
//
// One preview per owner: starting it again while it is open only brings the open one to the
// front. Closing the preview clears the owner's preview (IsPreviewRunning() turns false) and
// brings back the window the preview was started from. The preview's print button closes the
// preview and asks the owner to print (PrintFromPreview), so the print run is the owner's own.
#include <QPointer>
#include <QPrinter>
#include <QString>
#include <QWidget>

#include <string>

#include "common/print/printjob.h"

class QPainter;
class QPrintPreviewWidget;

namespace rbprint {

class CViewPrintPreview;

class CPreviewOwner {
 public:
  CPreviewOwner() = default;
  // Closes the owner's open preview.
  virtual ~CPreviewOwner();
  CPreviewOwner(const CPreviewOwner&) = delete;
  CPreviewOwner& operator=(const CPreviewOwner&) = delete;

  // The routines of one print run, as a print job has them: the begin routine sets
  // info.m_nMaxPage to the last page; the page routine draws info.m_nCurPage.
  virtual void BeginPrinting(QPainter& dc, CPrintInfo& info) = 0;
  virtual void PrintPage(QPainter& dc, CPrintInfo& info) = 0;
  virtual void EndPrinting(QPainter& dc, CPrintInfo& info) = 0;
  // The preview's print button, after the preview has closed. Nothing by default.
  virtual void PrintFromPreview() {}
  // A stored setting the routines read that could not be read (the owner's job's
  // CPrintJob::SettingFault); empty by default. While one is held no page is shown: the preview
  // tells it instead (a fault held at the start opens no preview; one raised by the begin
  // routine closes it).
  virtual std::string SettingFault() const { return {}; }

  bool IsPreviewRunning() const { return !m_preview.isNull(); }
  CViewPrintPreview* Preview() const { return m_preview.data(); }

 private:
  friend class CViewPrintPreview;
  QPointer<CViewPrintPreview> m_preview;
};

class CViewPrintPreview : public QWidget {
  Q_OBJECT

 public:
  // Opens the owner's preview, or brings its open preview to the front, and returns it.
  // `returnTo`: the window the preview belongs to and gives the focus back to when it closes
  // (may be null). `caption`: the preview window's title. An owner that holds a SettingFault
  // gets no preview: the fault is told and the result is null.
  static CViewPrintPreview* StartPreview(CPreviewOwner& owner, QWidget* returnTo,
                                         const QString& caption);
  ~CViewPrintPreview() override;

  // The pages of the run, drawn again.
  void UpdatePreview();
  int PageCount() const;
  // The preview's print button.
  void OnPrint();
  QPrinter& Printer() { return m_printer; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  CViewPrintPreview(CPreviewOwner& owner, QWidget* returnTo);
  void PaintPages(QPrinter* printer);
  void Detach();

  CPreviewOwner* m_owner;
  QPointer<QWidget> m_returnTo;
  QPrinter m_printer;
  QPrintPreviewWidget* m_view;
  bool m_bFaultTold = false;  // a fault raised by the begin routine is told once
};

}  // namespace rbprint
