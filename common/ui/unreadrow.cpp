/*
 * Keeps the fault of what a window shows as one text, which is both the message repeated at
 * registration and the flag that refuses it: an empty text lets registration through.
 */
#include "common/ui/unreadrow.h"

#include "common/db/locations.h"
#include "common/db/takeoffsettings.h"
#include "common/platform/files.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"

namespace rbui {

namespace {

void TellError(const std::string& text) {
  Ui().MessageBox(text, kCaptionError, Buttons::Ok, Icon::Error);
}

}  // namespace

void CUnreadRow::Tell(const char* what, std::int32_t number, const std::string& projectFolder,
                      const char* table, const CDBException& e) {
  // Overwrites a fault already held, unlike Keep, so Refused repeats the one told last.
  m_fault = SettingUnreadableInProject(rbtext::Format(what, static_cast<int>(number)).c_str(),
                                       projectFolder, e, table);
  TellError(m_fault);
}

void CUnreadRow::Keep(const std::string& fault) { KeepFirstFault(m_fault, fault); }

bool CUnreadRow::Refused() const {
  if (m_fault.empty()) return false;
  TellError(m_fault);
  return true;
}

}  // namespace rbui
