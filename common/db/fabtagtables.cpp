#include "common/db/fabtagtables.h"

#include <memory>

#include "common/db/tablecheck.h"
#include "common/db/takeoffsettings.h"

namespace {

// Overwrites the first row with what `store` puts into the members, adding the row to an empty
// table. The row is read and written under one write transaction, so another program's save in
// between cannot add a second row.
template <class TRecordset, class Fn>
bool SaveFirstRow(TRecordset& rs, Fn store) {
  try {
    CTransaction tx(rs.Connection());
    {
      CRecordsetOpen<TRecordset> open(rs);
      if (!open || !rs.CanUpdate()) return false;
      if (rs.IsEOF())
        rs.AddNew();
      else
        rs.Edit();
      store();
      if (!rs.Update()) return false;
    }
    tx.Commit();
    return true;
  } catch (const CDBException&) {
    rs.Close();
    return false;
  }
}

}  // namespace

// ---- "[ChargeName]" ----

std::string CCtrlDBChargeName::GetChargeName(std::string* fault) {
  std::string name;
  ReadSettingOf(*this, kSettingChargeName, fault, [&] {
    CRecordsetOpen<CCtrlDBChargeName> open(*this);
    if (open && !IsEOF()) name = m_ChargeName;
  });
  return name;
}

bool CCtrlDBChargeName::SetChargeName(const std::string& name) {
  return SaveFirstRow(*this, [&] { m_ChargeName = name; });
}

// ---- "[PrintMarkDetail]" ----

void CCtrlDBPrintSetting::DoFieldExchange(CFieldExchange& fx) {
  fx.Int("[Type]", m_Setting.Type);
  fx.Int("[Mergin]", m_Setting.Mergin);
  fx.Int("[LMergin]", m_Setting.LMergin);
  fx.Int("[PrintColor]", m_Setting.PrintColor);
}

bool CCtrlDBPrintSetting::LoadSettings(CTagPrintSetting* setting, std::string* fault) {
  if (!setting) return false;
  return ReadSettingOf(*this, kSettingTagPrint, fault, [&] {
    CRecordsetOpen<CCtrlDBPrintSetting> open(*this);
    if (!open || IsEOF()) return false;
    *setting = m_Setting;
    return true;
  });
}

bool CCtrlDBPrintSetting::SaveSettings(const CTagPrintSetting* setting) {
  if (!setting) return false;
  try {
    // A control database made before the table existed gets it now; the project database's
    // recordsets do this on their own.
    EnsureTables(Connection(), {[] { return std::unique_ptr<CRecordset>(new CCtrlDBPrintSetting); }});
  } catch (const CDBException&) {
    return false;
  }
  return SaveFirstRow(*this, [&] { m_Setting = *setting; });
}

// ---- "[PrintMarkRGB]" ----

void CCtrlDBProcPRColor::DoFieldExchange(CFieldExchange& fx) {
  static const char* const kSize[kTagColorSizes] = {
      "[SizeIndex00]", "[SizeIndex01]", "[SizeIndex02]", "[SizeIndex03]",
      "[SizeIndex04]", "[SizeIndex05]", "[SizeIndex06]", "[SizeIndex07]",
      "[SizeIndex08]", "[SizeIndex09]", "[SizeIndex10]", "[SizeIndex11]"};
  static const char* const kGrade[kTagColorGrades] = {
      "[TypeIndex00]", "[TypeIndex01]", "[TypeIndex02]", "[TypeIndex03]", "[TypeIndex04]"};
  for (int i = 0; i < kTagColorSizes; ++i) fx.Int(kSize[i], m_Colors[static_cast<size_t>(i)]);
  for (int i = 0; i < kTagColorGrades; ++i)
    fx.Int(kGrade[i], m_Colors[static_cast<size_t>(kTagColorGradeFirst + i)]);
  fx.Int("[NameIndex]", m_Colors[kTagColorName]);
}

bool CCtrlDBProcPRColor::LoadColors(CTagColorSet* colors, std::string* fault) {
  if (!colors) return false;
  return ReadSettingOf(*this, kSettingTagColors, fault, [&] {
    CRecordsetOpen<CCtrlDBProcPRColor> open(*this);
    if (!open) return false;
    if (IsEOF()) {
      colors->fill(0);
      return true;
    }
    // The spare entries have no column and keep what the caller had.
    for (int i = 0; i < kTagColorEntries; ++i)
      if (i < kTagColorSizes || i >= kTagColorGradeFirst)
        (*colors)[static_cast<size_t>(i)] = m_Colors[static_cast<size_t>(i)];
    return true;
  });
}

bool CCtrlDBProcPRColor::SaveColors(const CTagColorSet* colors) {
  if (!colors) return false;
  return SaveFirstRow(*this, [&] { m_Colors = *colors; });
}
