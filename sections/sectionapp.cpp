/*
 * Runs the start-up of a section register and answers whether the size master offers a diameter
 * for a grade. InitInstance settles the program folder and then the project folder, because the
 * checks and loads after it take one or the other, and fills the inherited master tables according
 * to the kind. IsSizeOfMaterial searches only those loaded tables, so sizes and grades must be
 * loaded before its answer means anything.
 */
#include "sections/sectionapp.h"

#include "common/db/ctrltables.h"
#include "common/platform/guardedmain.h"
#include "common/db/startcheck.h"
#include "common/platform/files.h"
#include "common/platform/uiservices.h"

namespace {

constexpr char kMsgNotFoundDatabase[] = "Not Found Database!";

}  // namespace

bool CSectionRegisterApp::InitInstance() {
  m_strProgramFolder = rbfs::CurrentDirectory();
  rbdb::RequireUsableControlDatabase(m_strProgramFolder);
  CCtrlDBWorkFolder workFolder;
  workFolder.m_strFolder = m_strProgramFolder;
  std::string fault;
  m_strProjectFolder = workFolder.GetFolder(&fault);
  if (!fault.empty()) throw rbapp::CStartFailure(fault);
  if (m_strProjectFolder.empty()) {
    rbui::Ui().MessageBox(kMsgNotFoundDatabase, "");
    return false;
  }
  rbdb::RequireUsableProjectDatabase(m_strProjectFolder);
  rbdb::TellIfProjectCannotBeSaved(m_strProjectFolder);
  LoadFloors(m_strProjectFolder);
  if (m_kind != ESectionKind::Footing) {
    LoadSizes(m_strProgramFolder);
    LoadMaterials(m_strProgramFolder);
  }
  if (m_kind == ESectionKind::Column) ReadChainMethodSettings();
  // A setting the editors show or follow that cannot be read is told once before the window.
  if (!m_UnreadableSetting.empty())
    rbui::Ui().MessageBox(m_UnreadableSetting, rbui::kCaptionError, rbui::Buttons::Ok,
                          rbui::Icon::Error);
  return true;
}

void CSectionRegisterApp::ReadChainMethodSettings() {
  // Cleared before the read, so the fault of an earlier attempt cannot remain after a good one.
  m_ChainMethodFault.clear();
  CCtrlDBChainMethod method;
  method.m_strFolder = m_strProjectFolder;
  method.LoadSettings(&m_ChainMethod, &m_ChainMethodFault);
  KeepUnreadableSetting(m_ChainMethodFault);
}

bool CSectionRegisterApp::IsSizeOfMaterial(int materialIndex, int diameter) const {
  // 0 stands for no bar and passes before the grade is looked at, even with an index past the
  // grades.
  if (diameter == 0) return true;
  // An index past the loaded grades answers false: nothing is read past the table.
  if (materialIndex < 0 || materialIndex > m_nMaterialCount) return false;
  const bool aboveFourThousand = m_kind == ESectionKind::Column || m_kind == ESectionKind::Girder;
  for (int i = 0; i < m_nSizeCount && i < kMaxSizes; ++i) {
    const CSizeEntry& size = m_Sizes[i];
    // A value may occur under several codes, so an entry of the wrong series does not end the
    // search.
    if (size.Value != diameter) continue;
    const int type = materialIndex != 0 ? m_Materials[materialIndex - 1].Type : 0;
    switch (type) {
      case 0:
        // Code 4000 itself belongs to no series: Type 2 ends at 3999 and this branch starts above
        // 4000.
        if (size.Code < 2000 || (aboveFourThousand && size.Code > 4000)) return true;
        break;
      case 1:
        if (size.Code >= 2000 && size.Code <= 2999) return true;
        break;
      case 2:
        if (size.Code >= 3000 && size.Code <= 3999) return true;
        break;
      default:
        break;
    }
  }
  return false;
}
