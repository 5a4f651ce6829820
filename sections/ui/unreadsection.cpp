#include "sections/ui/unreadsection.h"

#include "common/db/locations.h"
#include "common/db/takeoffsettings.h"
#include "common/platform/files.h"
#include "common/platform/text.h"
#include "common/platform/uiservices.h"

namespace {

void TellError(const std::string& text) {
  rbui::Ui().MessageBox(text, rbui::kCaptionError, rbui::Buttons::Ok, rbui::Icon::Error);
}

}  // namespace

void CUnreadSection::Tell(const std::string& projectFolder, const char* table,
                          std::int32_t number, const CDBException& e) {
  m_fault = SettingUnreadableMessage(
      rbtext::Format("断面（番号 %d）", static_cast<int>(number)).c_str(),
      rbfs::ResolveCaseInsensitive(projectFolder, kProjectDbFile), e, table);
  TellError(m_fault);
}

bool CUnreadSection::Refused() const {
  if (m_fault.empty()) return false;
  TellError(m_fault);
  return true;
}
