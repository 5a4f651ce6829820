#pragma once
// The program object of the section registers (FootingSections, ColumnSections, BeamSections,
// PanelSections, DeckSections): the program and project folders, the masters the editors read
// (floors; sizes and grades except for footings; "[MethodChain]" for columns) through the
// master store, and the size check of the editors. A register takes no argument, has no batch
// and does not use the shared shape block.
#include <string>

#include "common/db/membermethods.h"
#include "common/rebar/masterstore.h"

enum class ESectionKind { Footing, Column, Girder, Wall, Slab };

class CSectionRegisterApp : public CMasterStore {
 public:
  explicit CSectionRegisterApp(ESectionKind kind) : m_kind(kind) {}

  // The start-up before the window: the program folder is the current directory; without a
  // project ("[WorkFolder]" empty) "Not Found Database!" is shown and the result is false, and
  // the program ends without a window. A control or project database that cannot be used
  // raises rbapp::CStartFailure; one that can be read but not saved is told first
  // (rbdb::TellIfProjectCannotBeSaved). Otherwise the kind's masters are read: a settings table
  // that cannot be read leaves its part empty and is told before the window opens
  // (m_UnreadableSetting).
  bool InitInstance();
  // "[MethodChain]" into m_ChainMethod (ColumnSections, at start and after ColumnSpecs ran); a
  // table that cannot be read leaves the block as it was and its fault in m_ChainMethodFault.
  void ReadChainMethodSettings();

  // Whether the size master offers diameter `diameter` (mm) for material `materialIndex`
  // (counting from 1; 0 = the general specification): a diameter of 0 always; Type 1 grades the
  // codes 2000..2999, Type 2 grades 3000..3999; Type 0 and index 0 the codes below 2000, and
  // for columns and girders also those above 4000. An index past the loaded grades is false.
  bool IsSizeOfMaterial(int materialIndex, int diameter) const;

  ESectionKind Kind() const { return m_kind; }

  std::string m_strProgramFolder;
  std::string m_strProjectFolder;
  CMethodChainBlock m_ChainMethod{};  // ColumnSections only
  // Why "[MethodChain]" could not be read at its last read (kMsgSettingUnreadable); empty when it
  // was: nothing is then derived from the block.
  std::string m_ChainMethodFault;

 private:
  ESectionKind m_kind;
};
