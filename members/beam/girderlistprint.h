#pragma once
// The printed girder registration list: 35 rows a landscape A4 page under a title, the
// construction name, the date and the page number, laid out as a common list print
// (common/print/listprintlayout.h).
#include <string>

#include "common/db/projectheader.h"
#include "common/print/listprintlayout.h"

inline constexpr char kGirderListPrintTitle[] = "梁構造登録";  // title and document name
inline constexpr int kGirderListRowsPerPage = 35;
inline constexpr int kGirderListPrintColumns = 8;

// The columns, widths, fonts and spacing of the list.
CListPrintSpec GirderListPrintSpec();

// "工事名称: " followed by the construction name, its second line and the two address lines,
// separated by single blanks (also when some are empty).
std::string GirderListConstructionText(const CInformationRecord& info);
