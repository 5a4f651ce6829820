/*
 * Loads the footing program's masters and settings by one shared sequence, which ends in
 * ReadSettingsTables. A window run calls KeepStock before that sequence, while a batch leaves the
 * stock to LoadMemberContext, run after its footings are chosen.
 */
#include "members/footing/footingapp.h"

CFootingApp::CFootingApp() : CMemberApp(kFootingAppTitle, "基礎構造登録機能") {
  // No member kind is chosen until the extension dialog chooses one.
  m_CalcTarget.PartSelection = -1;
  m_bBeepAfterCatalogue = false;
}

void CFootingApp::LoadMastersAndSettings() {
  CStartupProgress progress(StartupTitle());
  KeepStock();
  LoadSettings(progress);
  progress.Close();
  rbui::Ui().Beep();
}

void CFootingApp::LoadBatchContext() {
  CStartupProgress progress(StartupTitle());
  LoadSettings(progress);
  progress.Close();
  rbui::Ui().Beep();
}

void CFootingApp::LoadSettings(CStartupProgress& progress) {
  progress.Step(kStepSizes);
  LoadSizes(m_strProgramFolder);
  progress.Step(kStepMaterials);
  LoadMaterials(m_strProgramFolder);
  progress.Step(kStepParts);
  LoadParts(m_strProgramFolder);
  progress.Step(kStepFloors);
  LoadFloors(m_strProjectFolder);
  progress.Step(kStepGeneral);
  ReadSettings(&progress);
}

void CFootingApp::LoadMemberContext() {
  KeepStock();
  // No progress popup is open at this point, hence the null.
  ReadKeptStock(nullptr);
}

void CFootingApp::ReadSettingsTables(CStartupProgress* progress) {
  LoadMethodGeneral(m_strProjectFolder);
  LoadMethodAll(m_strProjectFolder);
  // The result is kept because an all-zero record does not show that the row is missing; the batch
  // step refuses to calculate without it.
  m_bBaseMethodFound = ReadSetting<CCtrlDBBaseMethod>(
      kSettingFootingMethod, m_strProjectFolder,
      [&](auto& rs, std::string* fault) { return rs.LoadSettings(&m_BaseMethod, fault); });
  ReadKeptStock(progress);
}
