/*
 * Picks the recordset classes that belong to a member program, the extension input or a section
 * kind, and hands them back as factories, so no recordset is built until a caller runs one.
 */
#include "common/db/datatables.h"

#include "common/db/columntables.h"
#include "common/db/extensiontables.h"
#include "common/db/footingtables.h"
#include "common/db/girdertables.h"
#include "common/db/sectionops.h"
#include "common/db/sectiontables.h"
#include "common/db/walltables.h"

namespace {

// The pack expands in argument order, which fixes the order of the tables: Make<CCtrlDBPartBase,
// CCtrlDBPartBaseDetail>() gives two factories, CCtrlDBPartBase's first.
template <class... T>
std::vector<RecordsetFactory> Make() {
  // The lambda captures nothing, so a factory stays usable after this call, and each run gives its
  // caller a new recordset to own.
  return {RecordsetFactory([] { return std::unique_ptr<CRecordset>(new T()); })...};
}

}  // namespace

std::vector<RecordsetFactory> ProgramTables(EMemberProgram program) {
  switch (program) {
    case EMemberProgram::Footing: return Make<CCtrlDBSingleBase>();
    case EMemberProgram::Pedestal: return Make<CCtrlDBSingleBaseChain>();
    case EMemberProgram::Column:
      return Make<CCtrlDBSingleChain, CCtrlDBSingleChainChain, CCtrlDBSingleChainGirder>();
    case EMemberProgram::Girder:
      return Make<CCtrlDBSingleGirder, CCtrlDBSingleGirderGirder, CCtrlDBSingleGirderChain,
                  CCtrlDBSingleGirderAdd>();
    case EMemberProgram::Slab: return Make<CCtrlDBStructSlab>();
    case EMemberProgram::Wall: return Make<CCtrlDBSingleWall, CCtrlDBWallOpening>();
  }
  // A program without a case above gets an empty list, not an error.
  return {};
}

std::vector<RecordsetFactory> ExtensionTables() {
  return Make<CCtrlDBMultiHead, CCtrlDBMultiPara, CCtrlDBMultiData>();
}

std::vector<RecordsetFactory> SectionTables(ESectionKind kind) {
  switch (kind) {
    case ESectionKind::Footing: return Make<CCtrlDBPartBase, CCtrlDBPartBaseDetail>();
    case ESectionKind::Column: return Make<CCtrlDBPartChain>();
    case ESectionKind::Girder: return Make<CCtrlDBPartGirder, CCtrlDBPartGirderStr>();
    case ESectionKind::Slab: return Make<CCtrlDBPartSlab, CCtrlDBPartSlabSub>();
    case ESectionKind::Wall: return Make<CCtrlDBPartWall>();
  }
  // All five kinds return above, so only a value cast from outside 0 to 4 ends here, with an empty
  // list.
  return {};
}
