/*
 * Fills the fixed tables of spacer kinds and member parts when the application object is built,
 * then loads the current project's site name and floor names. Construction alone leaves the
 * project values empty, so StartUp has to run before a take-off can find a project folder.
 * PartName and FloorName afterwards turn stored codes and floor indexes into texts.
 */
#include "spacerapp.h"

#include "common/db/startcheck.h"
#include "common/db/ctrltables.h"
#include "common/db/dbexception.h"
#include "common/db/projectheader.h"
#include "common/db/takeoffsettings.h"
#include "common/platform/files.h"
#include "common/platform/guardedmain.h"

namespace {

constexpr const char* kKindNames[kSpacerKindCount] = {
    "馬筋", "ｺﾝ・ﾌﾞﾛｯｸ", "ﾎﾟﾘﾄﾞｰﾅﾂ", "ﾊﾟﾃﾝﾄ(上筋)", "ﾊﾟﾃﾝﾄ(下筋)", "CS元端受け", "梁用W型ｸﾛ",
};

struct CPart {
  std::int32_t code;
  const char* name;
};
// The take-off addresses these entries by position, not by code, so the order must stay: position
// 5 is code 1002, not 1005.
constexpr CPart kParts[kSpacerPartCount] = {
    {1001, "基礎"},   {1004, "柱"},     {1007, "梁"},       {1009, "床版"},
    {1011, "壁"},     {1002, "礎版"},   {1003, "基礎柱"},   {1005, "基礎梁"},
    {1006, "基礎小梁"}, {1008, "小梁"}, {1010, "片持スラブ"},
};

}  // namespace

CSpacerApp::CSpacerApp() : m_strProgramFolder(rbfs::CurrentDirectory()) {
  for (int k = 0; k < kSpacerKindCount; ++k) m_strKindName[k] = kKindNames[k];
  for (int i = 0; i < kSpacerPartCount; ++i) {
    m_nPartCode[i] = kParts[i].code;
    m_strPartName[i] = kParts[i].name;
  }
  m_Floors.Reset(kMaxFloors);
}

void CSpacerApp::StartUp(const std::string& programFolder) {
  m_strProgramFolder = programFolder;
  // Clearing first keeps the values of an earlier start from surviving when no project is found.
  m_strWorkFolder.clear();
  m_strSiteName.clear();
  m_Floors.Reset(kMaxFloors);

  m_strWorkFolder = rbdb::FindUsableProject(programFolder);

  if (!m_strWorkFolder.empty()) {
    // The site name and the floor names the sheets print: one that cannot be read ends the start
    // rather than print them empty.
    std::string fault;
    CCtrlDBInfomation information;
    information.m_strFolder = m_strWorkFolder;
    CInformationRecord texts;
    if (information.LoadTexts(&texts, &fault))
      m_strSiteName = texts.ConstructionName + texts.ConstructionNameSub;
    // LoadTexts may return false without a fault text; that is accepted and the site name stays
    // empty.
    if (!fault.empty()) throw rbapp::CStartFailure(fault);
    CCtrlDBFloorInfo floors;
    floors.m_strFolder = m_strWorkFolder;
    if (!ReadSettingOf(floors, kSettingFloors, &fault,
                       [&] { floors.LoadFloors(&m_Floors, kMaxFloors); }))
      throw rbapp::CStartFailure(fault);
  }
}

std::string CSpacerApp::PartName(std::int32_t code) const {
  for (int i = 0; i < m_nPartCount; ++i)
    if (m_nPartCode[i] == code) return m_strPartName[i];
  return {};
}

std::string CSpacerApp::FloorName(std::int32_t floor) const {
  if (floor < 0 || floor >= kMaxFloors) return {};
  return m_Floors.FloorName[static_cast<size_t>(floor)];
}
