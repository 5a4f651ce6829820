#pragma once
// Sends a list of the spacer program to a workbook: the save dialog, the writer, then the
// desktop's default program. A workbook that cannot be written is reported by the shared
// workbook step and gets no success beep.
#include <string>

#include "common/print/excellistwriter.h"

// Asks "エクセルデータを生成しますか？"; on Yes beeps, writes `list` under `title` and `siteName`
// into "<title>.xlsx" and beeps again once the workbook is written. True when it was written.
bool ExportSpacerList(const CListTable& list, const std::string& title,
                      const std::string& siteName);
