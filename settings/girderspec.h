#pragma once
// The girder specification editor: the project it edits (the current project of the control
// database) and the 53 values of "[MethodGirder]" as its dialog shows them, one entry per
// control: its kind, the texts around it and its position in the girder method block. The
// general panel shows the G values, the foundation panel the B values, in the panels' own order,
// which is neither the column order nor the block order.
#include <string>
#include <vector>

#include "common/db/settingstables.h"

namespace rbsettings {

enum class ESpecKind {
  List,    // the 0-based index of the chosen item
  Check,   // 0 or 1
  Radio,   // a pair of buttons: 0 the first, 1 the second
  Number,  // a length (mm) or a multiple of the diameter: 0..kGirderSpecNumberMax
};

// The largest length or multiple the panels take, as the member ranges' longest length (mm); a
// negative one is refused at entry, naming the field.
inline constexpr std::int32_t kGirderSpecNumberMax = 100'000;

struct CGirderSpecControl {
  int id;             // the control (a radio pair: its first button)
  int secondId;       // a radio pair's second button; 0 otherwise
  int position;       // GirderMethodPos of its panel (G in the general panel, B in the other)
  const char* column; // its "[MethodGirder]" column
  ESpecKind kind;
  const char* group;  // its group box; "" without one
  bool sameLine;      // continues the line of the entry before
  const char* before; // text before the control (a check box: its text)
  const char* after;  // text after the control
  std::vector<const char*> items;  // a list's items, a radio pair's two button texts
};

// The general panel ("一般部", G values) and the foundation panel ("基礎部", B values).
const std::vector<CGirderSpecControl>& GirderSpecGeneralControls();
const std::vector<CGirderSpecControl>& GirderSpecFoundationControls();

// The name a number of a panel is refused by ("一般部 かぶり 上部（mm）"): the panel's title
// (`panel`), the control's group box and the text before it (for a number that continues a line
// without one, the text before the line's first control) and its unit.
std::string GirderSpecFieldLabel(const std::vector<CGirderSpecControl>& panelControls,
                                 std::size_t index, const std::string& panel);

// The value of a control in variant `variant` of the block (`foundation`: a B value).
std::int32_t& GirderSpecValue(CGirderMethodBlock& block, int variant, bool foundation,
                              int position);

class CGirderSpecApp {
 public:
  // Reads the current project from the control database of `programFolder`; false when there is
  // none.
  // A control or project database that cannot be used raises rbapp::CStartFailure
  // (rbdb::FindUsableProject); nothing is read or written then.
  bool StartUp(const std::string& programFolder);

  std::string m_strProgramFolder;
  std::string m_strWorkFolder;  // the project folder; empty without a current project
};

}  // namespace rbsettings
