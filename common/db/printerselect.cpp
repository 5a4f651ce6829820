#include "common/db/printerselect.h"

#include "common/db/database.h"
#include "common/db/dbexception.h"
#include "common/platform/files.h"

bool PrinterSelectExists(const std::string& programFolder) {
  return rbfs::Exists(rbfs::ResolveCaseInsensitive(programFolder, kPrinterSelectDbFile));
}

std::optional<CPrinterSelection> LoadPrinterSelect(const std::string& programFolder) {
  if (!PrinterSelectExists(programFolder)) return std::nullopt;
  try {
    CDBPrinterSelect rs;
    rs.m_strFolder = programFolder;
    CRecordsetOpen<CDBPrinterSelect> open(rs);
    if (!open || rs.IsEOF()) return std::nullopt;
    return CPrinterSelection{rs.m_Index, rs.m_DriverName, rs.m_DeviceName, rs.m_PortName};
  } catch (const CDBException&) {
    return std::nullopt;
  }
}

bool SavePrinterSelect(const std::string& programFolder, const CPrinterSelection& selection) {
  if (!PrinterSelectExists(programFolder)) return false;
  try {
    CDBPrinterSelect rs;
    rs.m_strFolder = programFolder;
    CRecordsetOpen<CDBPrinterSelect> open(rs);
    if (!open) return false;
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
    if (!rs.IsEOF()) rs.Delete();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
