/*
 * Loads the slab program's masters and settings in a fixed order and gathers them into one value
 * for the line generation. The shared stock flags are rebuilt at the end of each load.
 */
#include "members/slab/slabapp.h"

CSlabApp::CSlabApp() : CMemberApp(kSlabAppTitle, "床版構造登録機能") {}

void CSlabApp::LoadMastersAndSettings() {
  CStartupProgress progress(StartupTitle());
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
  // Must stay after LoadSizes: the flags are worked out from the loaded sizes.
  MakeSlabStockFlags(*this, m_StockFlags);
  progress.Close();
}

void CSlabApp::ReadSettingsTables(CStartupProgress*) {
  LoadMethodGeneral(m_strProjectFolder);
  LoadMethodAll(m_strProjectFolder);
  m_bSlabMethodRead = ReadSetting<CCtrlDBSlabMethod>(
      kSettingSlabMethod, m_strProjectFolder,
      [&](auto& rs, std::string* fault) { return rs.LoadSettings(&m_SlabMethod, fault); });
  m_bCalcMethodSlabRead = ReadSetting<CCtrlDBCalcMethodSlab>(
      kSettingCalculation, m_strProjectFolder,
      [&](auto& rs) { return rs.LoadSettings(m_CalcMethodSlab); });
}

CSlabLineSettings CSlabApp::LineSettings() const {
  CSlabLineSettings s;
  // Points back at this object, so the returned settings must not be used once the app is gone.
  s.Masters = this;
  s.Method = m_SlabMethod;
  s.Calc = m_CalcMethodSlab;
  s.StockFlags = m_StockFlags;
  // The calculation range is not passed on: it selects registrations through ActiveBatchRange and
  // does not shape a slab's lines.
  s.NoTopJoin = m_Ext.NoTopJoin != 0;
  s.SplitUpperLower = m_Ext.SplitUpperLower != 0;
  s.ClassifyOn = m_Ext.ClassifyOn != 0;
  s.ClassFrom = m_Ext.ClassFrom;
  s.ClassTo = m_Ext.ClassTo;
  s.ClassKind = m_Ext.ClassKind;
  return s;
}
