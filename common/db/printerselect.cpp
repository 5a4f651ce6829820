/*
 * Reads, replaces and deletes the remembered printer through a recordset that each function builds
 * for itself, so no state is shared between calls. The folder must be set on the recordset before
 * the file check or the open. Loading can hand a reason back through `fault`, while saving and
 * forgetting turn exceptions into a plain false.
 */
#include "common/db/printerselect.h"

#include "common/db/database.h"
#include "common/db/dbexception.h"
#include "common/db/takeoffsettings.h"
#include "common/platform/files.h"

bool PrinterSelectExists(const std::string& programFolder) {
  CDBPrinterSelect rs;
  rs.m_strFolder = programFolder;
  return rs.DatabaseFileExists();
}

std::optional<CPrinterSelection> LoadPrinterSelect(const std::string& programFolder,
                                                   std::string* fault) {
  CDBPrinterSelect rs;
  rs.m_strFolder = programFolder;
  std::optional<CPrinterSelection> selection;
  ReadSettingIfPresent(rs, kSettingPrinterSelect, fault, [&] {
    CRecordsetOpen<CDBPrinterSelect> open(rs);
    // Returning here leaves `selection` unset, so an empty table gives the caller no printer.
    if (!open || rs.IsEOF()) return false;
    selection = CPrinterSelection{rs.m_Index, rs.m_DriverName, rs.m_DeviceName, rs.m_PortName};
    return true;
  });
  return selection;
}

bool SavePrinterSelect(const std::string& programFolder, const CPrinterSelection& selection) {
  if (!PrinterSelectExists(programFolder)) return false;
  try {
    CDBPrinterSelect rs;
    rs.m_strFolder = programFolder;
    CRecordsetOpen<CDBPrinterSelect> open(rs);
    if (!open) return false;
    // Begun after the open because it needs the recordset's connection; a failed Update returns
    // before Commit.
    CTransaction tx(rs.Connection());
    if (rs.IsEOF())
      rs.AddNew();
    else
      rs.Edit();
    rs.m_Index = selection.PaperCode;
    rs.m_DriverName = selection.DriverName;
    rs.m_DeviceName = selection.DeviceName;
    rs.m_PortName = selection.PortName;
    if (!rs.Update()) return false;
    tx.Commit();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool ForgetPrinterSelect(const std::string& programFolder) {
  if (!PrinterSelectExists(programFolder)) return false;
  try {
    CDBPrinterSelect rs;
    rs.m_strFolder = programFolder;
    CRecordsetOpen<CDBPrinterSelect> open(rs);
    if (!open) return false;
    // An empty table already remembers nothing, so it counts as success.
    if (!rs.IsEOF()) rs.Delete();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
