/*
 * Carries out the copy and delete of chosen sections and words the closing message, leaving the
 * table work to the ISectionKind passed in. A copy commits section by section, while a delete
 * commits once for the whole choice.
 */
#include "sections/sectionkind.h"

#include "common/db/database.h"
#include "common/db/sectionops.h"
#include "common/platform/text.h"

namespace {

std::shared_ptr<CDbConnection> SectionConnection(const std::string& folder) {
  CCtrlDBPartChain rs;
  rs.m_strFolder = folder;
  return rs.Connection();
}

}  // namespace

CSectionCopyResult CopySections(const ISectionKind& kind, const std::string& projectFolder,
                                const std::vector<std::int32_t>& numbers) {
  CSectionCopyResult result;
  for (std::int32_t n : numbers) {
    CTransaction tx(SectionConnection(projectFolder));
    // Read again on each pass, so a copy counts the one before it: with 12 as the highest number,
    // two copies become 13 and 14.
    const std::int32_t to = kind.LastRcdNo(projectFolder) + 1;
    if (!kind.CopySection(projectFolder, n, to)) {
      // Leaves the pass without Commit; earlier copies stay committed.
      result.Skipped.push_back(n);
      continue;
    }
    tx.Commit();
    result.Created.push_back(to);
  }
  return result;
}

void DeleteSections(const ISectionKind& kind, const std::string& projectFolder,
                    const std::vector<std::int32_t>& numbers) {
  CTransaction tx(SectionConnection(projectFolder));
  for (std::int32_t n : numbers) kind.DeleteSection(projectFolder, n);
  // Reached only when every delete returned; an exception before it leaves the whole choice
  // uncommitted.
  tx.Commit();
}

std::string SectionCopyDoneText(const ISectionKind& kind, const CSectionCopyResult& result) {
  std::string text = kind.CopyDoneText(static_cast<int>(result.Created.size()));
  if (result.Skipped.empty()) return text;
  std::string numbers;
  for (std::int32_t n : result.Skipped)
    numbers += (numbers.empty() ? "" : ", ") + rbtext::Format("%d", static_cast<int>(n));
  return text + "\n読み込めなかった断面 [" + numbers + "] は複写していません。";
}
