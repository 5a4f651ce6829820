#pragma once
// The calculation of one wall registration, shared by the registration dialog and the batch:
// the section of its mark for its floor, the bar engine on the program's settings, the bar sets
// and, for a calculation, the fabrication-detail lines with the member kind of the extension
// settings. Plain C++; it loads nothing but the section.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/db/sectiontables.h"
#include "common/db/walltables.h"
#include "members/wall/wallapp.h"
#include "members/wall/wallengine.h"

class CDbConnection;

// The section of a wall: the "[PartWall]" row of the mark for the floor, else the one for every
// floor (-1); of several, the lowest number; as a wall lays it (a single wall's unused fields at
// 0, `ClearSingleWallFields`). Mark and floor are bound values. False (section untouched) when
// there is none.
// Raises CDBException when the table cannot be read.
bool FindWallSection(const std::string& projectFolder, const std::shared_ptr<CDbConnection>& db,
                     const std::string& mark, std::int32_t floor, CPartWallRecord* section);

// The same choice among `sections` read in "[RcdNo]" order (the batch reads the table once, each
// row through `ClearSingleWallFields`): the first of the mark for the floor, else the first for
// every floor; null when there is none.
const CPartWallRecord* ChooseWallSection(const std::vector<CPartWallRecord>& sections,
                                         const std::string& mark, std::int32_t floor);

enum class EWallCalc {
  Calculated,  // laid out (and, for a calculation, its lines generated)
  NoSection,   // no section of the mark for the floor or every floor
  Refused,     // a value out of range, more bars than a list holds or a line that may not be
               // stored: nothing laid out or kept, the reason in CWallCalc::m_Why
};

class CWallCalc {
 public:
  // `app` (masters, settings, extension settings, bar list) is the caller's and outlives this.
  explicit CWallCalc(CWallApp& app);
  CWallCalc(const CWallCalc&) = delete;
  CWallCalc& operator=(const CWallCalc&) = delete;

  // The drawing check: the bars of the wall without its lines and without the added hook. Both
  // runs refuse a wall whose registration or section holds a value out of range
  // (`CheckWallInput`) or that fills a list of the work area (`FullWallList`); the calculation
  // also one of whose lines may not be stored (`CheckFabLines`).
  EWallCalc DrawCheck(const CSingleWallRecord& wall, const std::shared_ptr<CDbConnection>& db);
  // The calculation: the bars and their lines in `lines` (emptied first), with the member kind
  // the extension settings choose for the wall's number.
  EWallCalc CalculateWall(const CSingleWallRecord& wall, const std::shared_ptr<CDbConnection>& db,
                          CProcDataArray& lines);

  // The steps after the lookup, on the section held in m_Section. `hook`: the calculation's
  // added hook (the drawing check runs without). LayOut gives why the layout cannot be used
  // (a full list of the work area; the tables are cleared then), empty when it can.
  std::string LayOut(const CSingleWallRecord& wall, bool hook);
  void Generate(const CSingleWallRecord& wall, CProcDataArray& lines);
  // Why the lines Generate gave may not be stored (`CheckFabLines`), a line left without a size
  // code named with its diameter; empty when they may.
  std::string LinesFault(const CProcDataArray& lines) const;

  // The member kind of the lines of registration `rcdNo`.
  std::int32_t MemberKind(std::int32_t rcdNo) const;

  CPartWallRecord m_Section;
  std::unique_ptr<CWallBarTables> m_Tables;
  std::string m_Why;  // why the last run was refused

 private:
  CWallApp& m_app;
  CWallInput m_wall;
  CWallSectionInput m_sectionInput;
};
