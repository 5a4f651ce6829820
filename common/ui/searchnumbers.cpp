/*
 * Turns the two typed texts of a number range into bounds, with a refusal for each text that does
 * not fit. Both go through the same reader, and their order is compared only once both were
 * accepted.
 */
#include "common/ui/searchnumbers.h"

#include "common/db/searchcondition.h"
#include "common/platform/text.h"

namespace rbtakeoff {
namespace {

// Nothing but blanks (ASCII or the full-width space) is no restriction.
bool IsBlank(std::string_view text) {
  // The three bytes are one character in UTF-8, so they are matched and removed together; the
  // first byte alone also begins other characters.
  static constexpr std::string_view kFullWidthSpace = "\xE3\x80\x80";
  while (!text.empty()) {
    if (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' ||
        text.front() == '\n') {
      text.remove_prefix(1);
    } else if (text.substr(0, kFullWidthSpace.size()) == kFullWidthSpace) {
      text.remove_prefix(kFullWidthSpace.size());
    } else {
      return false;
    }
  }
  return true;
}

rbui::CFieldResult ReadNumber(std::string_view text, std::int32_t blank, std::int32_t* value) {
  if (IsBlank(text)) {
    *value = blank;
    return {};
  }
  // Every refusal names the range, whatever was typed: letters, a number past it, 0.
  if (!rbui::CheckIntField(text, kSearchFirstRcdNo, kSearchLastRcdNo, value).Ok())
    return {rbui::IntRangeMessage(kSearchFirstRcdNo, kSearchLastRcdNo)};
  return {};
}

}  // namespace

CSearchRcdFields ReadSearchRcdFields(std::string_view start, std::string_view end) {
  CSearchRcdFields read;
  // A blank start becomes 1 and a blank end 2147483647, so a blank field cannot fail the order
  // check below: blank and "5" give 1 to 5.
  read.StartResult = ReadNumber(start, kSearchFirstRcdNo, &read.Start);
  read.EndResult = ReadNumber(end, kSearchLastRcdNo, &read.End);
  if (read.Ok() && read.Start > read.End)
    read.StartResult.message = rbtext::Format(kMsgRcdStartAboveEnd, kSearchFirstRcdNo,
                                                kSearchLastRcdNo, read.End);
  return read;
}

}  // namespace rbtakeoff
