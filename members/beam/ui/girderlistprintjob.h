#pragma once
// The printed girder registration list: the list rows as shown, 35 a landscape A4 page, each page
// with its frame, the title, the construction name, the date and "page n/m".
#include <string>
#include <vector>

#include "common/db/projectheader.h"
#include "common/platform/timeofday.h"
#include "common/print/listprintjob.h"

class CGirderListPrintJob : public CListPrintJob {
 public:
  // `rows` hold the texts of list columns 0..7; `date` is the day printed in the header.
  CGirderListPrintJob(std::vector<std::vector<std::string>> rows, const CInformationRecord& info,
                      rbtime::LocalDateTime date);
};
