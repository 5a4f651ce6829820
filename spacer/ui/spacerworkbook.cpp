/*
 * Asks, then has the writer fill the workbook at the path chosen by the shared workbook step, and
 * reports by return value whether a file came out.
 */
#include "spacer/ui/spacerworkbook.h"

#include "common/platform/uiservices.h"
#include "common/print/workbookshell.h"
#include "spacer/spacerexcelwriter.h"

bool ExportSpacerList(const CListTable& list, const std::string& title,
                      const std::string& siteName) {
  if (rbui::Ui().MessageBox("エクセルデータを生成しますか？", rbui::kCaptionConfirm,
                            rbui::Buttons::YesNo, rbui::Icon::Question) != rbui::Answer::Yes)
    return false;
  rbui::Ui().Beep();
  CSpacerExcelWriter writer;
  writer.m_strSiteName = siteName;
  writer.m_strTitle = title;
  const std::string written = rbprint::WriteAndOpenWorkbook(
      title + ".xlsx", [&](const std::string& path) { return writer.WriteList(&list, path); });
  // An empty path means no workbook was written, so only the beep for the answer has sounded.
  if (written.empty()) return false;
  rbui::Ui().Beep();
  return true;
}
