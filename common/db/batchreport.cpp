#include "common/db/batchreport.h"

#include <algorithm>

#include "common/platform/text.h"

std::string BatchFailureList(const std::vector<std::string>& failedMembers,
                             const std::string& logInstead) {
  if (failedMembers.empty()) return logInstead;
  std::string text = rbtext::Format(kMsgBatchFailedCount, static_cast<int>(failedMembers.size()));
  const std::size_t named = std::min<std::size_t>(failedMembers.size(), kMaxNamedMembers);
  for (std::size_t i = 0; i < named; ++i) text += "\n　" + failedMembers[i];
  if (failedMembers.size() > named)
    text += "\n　" +
            rbtext::Format(kMsgBatchFailedMore, static_cast<int>(failedMembers.size() - named));
  text += "\n";
  text += logInstead.empty() ? std::string(kMsgBatchSeeLog) : logInstead;
  return text;
}

std::string BatchEndMessage(const std::vector<std::string>& failedMembers,
                            const std::string& logInstead) {
  const std::string list = BatchFailureList(failedMembers, logInstead);
  return list.empty() ? std::string(kMsgBatchDone) : kMsgBatchDone + ("\n" + list);
}
