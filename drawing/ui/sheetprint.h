#pragma once
// Printing the sheet: every page of the current sheet, one printer page each, on the printer used
// last (remembered in "BSPRSEL.mdb") or on one chosen in the print dialog. The sheet is laid out
// for A3 landscape and scaled by the paper factor on A4 (297/420) and B4 (354/420) paper, unscaled
// on any other; the page is always landscape on the paper as chosen. A PDF file is offered A3
// first (the sheet at full size), A4 and B4 beside it. The job ends with a beep,
// not with "印刷が終了しました。", except a print to PDF, which says it with the file written
// ("FILE : [ <path> ]", as the CAD data command names its file); a failed job says
// "印刷できませんでした。" with its reason.
#include <QPageSize>
#include <functional>
#include <string>

#include "common/db/printerselect.h"
#include "common/print/printjob.h"
#include "drawing/barsheetsdoc.h"
#include "drawing/sheetview.h"

class QPrinter;

inline constexpr char kSheetJobName[] = "施工図";
inline constexpr char kMsgUseLastPrinter[] = "前回使用プリンタをそのまま利用しますか？";
inline constexpr char kMsgSavePrinter[] = "今回使用のプリンタ情報を保存しますか？";

// The paper factor of a paper code: 297/420 for 9 (A4), 354/420 for 12 (B4), else 1.
double PaperFactorForCode(int paperCode);
// 8 for A3, 9 for A4, 12 for B4 (the JIS or the ISO size), 0 for any other paper.
int PaperCodeOf(const QPageSize& size);
// The paper of a code (A3, A4, JIS B4); invalid for any other code.
QPageSize PageSizeOfCode(int paperCode);

// The print job of the sheet's pages: the pages 1 .. PageCount of the document, each drawn
// through the sheet painter with 0.1 mm units, y upwards, the sheet 5 mm left of and above the
// printable area, at the paper factor of the printer's paper: the title frame and notes, and on a
// girder sheet the span band with its section list and the girder view (elevation or the plan
// layer shown). The page on screen and its zoom stay; like every drawing of the girder view, the
// job rebuilds the engine's chain marks and consumes the segment editor's one-shot redraw
// request, so the document is not const here.
class CSheetPrintJob : public CPrintJob {
 public:
  explicit CSheetPrintJob(CBarSheetsDoc& doc);
  // Ends the wait cursor of the job's printing.
  ~CSheetPrintJob() override;
  void BeginPrinting(QPainter& dc, CPrintInfo& info) override;
  void PrintPage(QPainter& dc, CPrintInfo& info) override;
  void EndPrinting(QPainter& dc, CPrintInfo& info) override;

  // The factor and the sheet's print layout of the last run.
  double m_dPaperFactor = 1.0;
  rbdraw::CSheetView m_sheet;
  // The wait cursor is shown from the start of printing (after any dialog) until the job ends;
  // whether it was begun.
  bool m_bWaitCursor = false;

 private:
  CBarSheetsDoc& m_doc;
};

// The paper of a remembered code on `printer` (A3, A4, B4; another code keeps the printer's
// paper), landscape.
void ApplyRememberedPaper(QPrinter& printer, int paperCode);
// Whether a remembered destination is the PDF file ("PDFファイル"): no driver, device or port
// name, as the print command keeps it.
bool IsRememberedFile(const CPrinterSelection& selection);
// Sets a remembered destination on `printer`: for the PDF file, only the file name is asked
// (the print chooser's save dialog) and the file is written on its paper code's paper (A3 for a
// code of no known paper); otherwise the printer of its name, or the default printer when the
// name is empty or names no installed printer, on its paper code's paper (A3, A4, B4; another code keeps
// the printer's paper). Landscape. False when the file name was not given.
bool OpenRememberedPrinter(QPrinter& printer, const CPrinterSelection& selection);

// The print command: before a member is chosen (no page) it says "印刷するページがありません。",
// for a girder that cannot be drawn its refusal (`CBarSheetsDoc::TellRefusal`), and asks nothing. Otherwise the remembered printer is offered first
// ("前回使用プリンタをそのまま利用しますか？"; Yes prints at once, after the file name for the PDF
// file, and asks nothing after), else the print dialog, after which the printer is remembered or
// forgotten as the user answers "今回使用のプリンタ情報を保存しますか？" (only when "BSPRSEL.mdb"
// exists in `programFolder`; the program never creates it). `openRemembered` sets a remembered
// printer up (OpenRememberedPrinter; tests print into a file instead) and gives false when the
// user cancelled. The outcome of the job.
EPrintOutcome PrintSheet(CBarSheetsDoc& doc, const std::string& programFolder,
                         const std::function<bool(QPrinter&, const CPrinterSelection&)>&
                             openRemembered = OpenRememberedPrinter);
