#pragma once
// The order, numbering and page slots of a fabrication tag run, worked out before anything is
// drawn so the printing only walks the plan and the sequence is tested without a printer.
// Records are taken in order (every record, or those of the screen's selection), numbered 1, 2,
// 3 ...; a record with a second stock length gives two tags in a row with one serial number. A
// serial range skips the records before it and stops at the first record after it. The tags fill
// the slots of the pages of the form in order.
#include <cstdint>
#include <string>
#include <vector>

#include "common/db/fabtagtables.h"
#include "output/fabtagrows.h"
#include "output/outputapp.h"

// The form of a Type (ETagForm of the tag settings): units digit 0 continuous form A (3 tags a
// page, one print document a page), 1 continuous form B (3 x 3 tags a page, one document a page),
// any other the single sheet (8 tags a page, one document for the run).
ETagForm TagFormOfType(std::int32_t type);

// Tags a page of the form holds.
int TagSlotsPerPage(ETagForm form);

// Whether the frames and captions are printed (Type 10 or more). Form A never prints them.
bool TagFramesPrinted(std::int32_t type);

// The serial range of a run. 0 at either end leaves that end open.
struct CTagRange {
  long From = 0;
  long To = 0;
  bool operator==(const CTagRange&) const = default;
};

// The range the confirmation's choice gives: all (rangeMode false) is 0..0; with a range each
// text is read as a decimal number after leading blanks, with an optional sign, up to the first
// other character. A text that is not a number reads as 0 (an open end).
CTagRange TagRangeOf(bool rangeMode, const std::string& fromText, const std::string& toText);

// One tag of the run.
struct CTagPlace {
  int Row = 0;      // index into the application's take-off rows
  int Serial = 0;   // the record's serial number (1 for the first record taken)
  bool First = true;  // false for the second tag (stock B) of a record with two stock lengths
  int Page = 0;     // 1 for the first page of the run
  int Slot = 0;     // 0 .. TagSlotsPerPage - 1
  bool operator==(const CTagPlace&) const = default;
};

struct CTagRunPlan {
  ETagForm Form = kTagFormSingleSheet;
  std::vector<CTagPlace> Tags;
  int Pages = 0;  // 0: nothing prints (no document is started)
  // The serial number of the first tag of a page (1-based page number).
  int FirstSerialOfPage(int page) const;
  // The slots of the last page no tag uses (their frames are still printed on the sheet).
  int EmptySlotsOnLastPage() const;
};

// Plans the tags of every record (`all`) or of the selection's records, within the range.
CTagRunPlan PlanTagRun(const COutputApp& app, bool all, CFabTagSelection selection,
                       CTagRange range, ETagForm form);

// The name of a continuous form's print document: its page number and the serial number of its
// first tag.
std::string TagDocumentName(int page, int firstSerial);

// The name of the single sheet's print document.
inline constexpr const char* kTagSheetDocumentName = "加工絵符出力";
