#include "common/db/batchreport.h"

#include <algorithm>

#include "common/platform/text.h"

std::string BatchEndMessage(const std::vector<std::string>& failedMembers) {
  std::string text = kMsgBatchDone;
  if (failedMembers.empty()) return text;
  text += "\n";
  text += rbtext::Format(kMsgBatchFailedCount, static_cast<int>(failedMembers.size()));
  const std::size_t named = std::min<std::size_t>(failedMembers.size(), kMaxNamedMembers);
  for (std::size_t i = 0; i < named; ++i) text += "\n　" + failedMembers[i];
  if (failedMembers.size() > named)
    text += "\n　" +
            rbtext::Format(kMsgBatchFailedMore, static_cast<int>(failedMembers.size() - named));
  text += "\n";
  text += kMsgBatchSeeLog;
  return text;
}
