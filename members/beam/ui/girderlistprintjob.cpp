/*
 * Builds the list's print job from its layout, the given rows and the construction text.
 */
#include "members/beam/ui/girderlistprintjob.h"

#include "members/beam/girderlistprint.h"

CGirderListPrintJob::CGirderListPrintJob(std::vector<std::vector<std::string>> rows,
                                         const CInformationRecord& info,
                                         rbtime::LocalDateTime date)
    : CListPrintJob(GirderListPrintSpec(), std::move(rows), GirderListConstructionText(info),
                    [date](int page, int pages) {
                      // The date is captured by copy because pages may be printed after the
                      // constructor returns.
                      return GirderListDateText(date.year, date.month, date.day, page, pages);
                    }) {}
