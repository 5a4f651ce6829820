#pragma once
// The export program's settings "[Envelopemant]" in its own database "TALLYEXPORT.MDB" in the
// program folder. Only the first row is used: the folder of the suite's control database, the
// path of the control file naming the project to export, and the automatic save mode.
#include <cstdint>
#include <string>

#include "common/db/locations.h"
#include "common/db/recordset.h"

class CCtrlDBEnvelopemant : public CRecordset {
 public:
  CCtrlDBEnvelopemant() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[Envelopemant]"; }
  std::string GetDatabaseFile() const override { return kExportDbFile; }
  void DoFieldExchange(CFieldExchange& fx) override {
    fx.Text("[ZorvaFolder]", m_ZorvaFolder);
    fx.Text("[SaveSelectFileName]", m_SaveSelectFileName);
    fx.Int("[AutoSaveMode]", m_AutoSaveMode);
  }

  std::string m_ZorvaFolder;         // folder holding "CTRLMAIN.mdb" (the suite's program folder)
  std::string m_SaveSelectFileName;  // full path of the control file
  std::int32_t m_AutoSaveMode;       // non-zero: export without asking and end
};
