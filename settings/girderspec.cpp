/*
 * Describes the two panels of the girder specification as tables that tie each control to its
 * texts, its column and its slot in the method block, and finds the project to edit. An entry's
 * position, passed to GirderSpecValue with the flag of its panel, leads to the number behind the
 * control. GirderSpecFieldLabel names an entry from the same table, and looks at the entries
 * before it, so table order matters.
 */
#include "settings/girderspec.h"

#include "common/db/startcheck.h"
#include "common/db/ctrltables.h"

namespace rbsettings {

namespace {

using namespace GirderMethodPos;
using K = ESpecKind;

// The item lists here are shared by several controls. A list's value is the 0-based index, so new
// items belong at the end: with one put before "L1", a stored 0 would show a different text.
const std::vector<const char*> kLevels = {"L1", "L2", "L3"};
const std::vector<const char*> kRanges = {"[lo/4]:[lo/2]:[lo/4]", "[lo/3]:[lo/3]:[lo/3]"};
const std::vector<const char*> kEndTop = {"lo / 4", "lo / 3"};
const std::vector<const char*> kNarrowing = {"同径２本", "１段上径"};
const std::vector<const char*> kNarrowingLimit = {"D13", "D16", "D19"};
// Button texts of the radio pairs: 0 is the first and 1 the second, so this must keep exactly two
// items.
const std::vector<const char*> kAnchorOrSplice = {"定着", "ｱﾝｶｰ"};
const std::vector<const char*> kGirderJoints = {"端部",         "中央",         "端部 (750)",
                                                "中央 (750)",   "端部 (梁成減)", "中央 (梁成減)"};
const std::vector<const char*> kFootingJoints = {"上中央:下中央", "上中央:下端部", "上端部:下中央",
                                                 "上端部:下端部"};

}  // namespace

// The first call copies the item lists above into the table, so it must come after this file's
// globals are constructed, not from another global's initialiser. Later calls return the same
// table.
const std::vector<CGirderSpecControl>& GirderSpecGeneralControls() {
  static const std::vector<CGirderSpecControl> controls = {
      {1770, 0, GJUI0, "[GJUI0]", K::List, "継手位置", false, "上筋", "", kGirderJoints},
      {1771, 0, GJLI0, "[GJLI0]", K::List, "継手位置", false, "下筋", "", kGirderJoints},
      {1791, 0, GUAI0, "[GUAI0]", K::List, "定着に関する仕様", false, "最上階上筋（ｱﾝｶｰ）", "",
       kLevels},
      {1905, 0, GSU0, "[GSU0]", K::Check, "定着に関する仕様", false, "二段筋は定着とする。", "",
       {}},
      {1793, 0, GGEUI0, "[GGEUI0]", K::List, "定着に関する仕様", false, "一般階上筋 ．．", "",
       kLevels},
      {1794, 0, GGELI0, "[GGELI0]", K::List, "定着に関する仕様", false, "一般階下筋 ．．", "",
       kLevels},
      {1802, 0, GSALD0, "[GSALD0]", K::Number, "端部最低ｱﾝｶｰ", false, "", "d +", {}},
      {1803, 0, GSALM0, "[GSALM0]", K::Number, "端部最低ｱﾝｶｰ", true, "", "mm", {}},
      {1772, 0, GLTI0, "[GLTI0]", K::List, "", false, "配筋範囲", "", kRanges},
      {1774, 0, GCTTI0, "[GCTTI0]", K::List, "トップ筋", false, "中央", "", {"lo / 2", "2/3 lo"}},
      {1776, 0, GCTRD0, "[GCTRD0]", K::Number, "トップ筋", true, "＋", "dx2", {}},
      {1775, 0, GSTTI0, "[GSTTI0]", K::List, "トップ筋", false, "端部", "", kEndTop},
      {1777, 0, GSTRD0, "[GSTRD0]", K::Number, "トップ筋", true, "＋", "d", {}},
      {1778, 0, GSTL0, "[GSTL0]", K::Number, "", false, "二段筋の減長 ...", "mm", {}},
      {1786, 0, GSRL0, "[GSRL0]", K::Number, "かぶり等に関する仕様", false, "主筋の逃げ巾", "mm",
       {}},
      {2540, 0, GUS0, "[GUS0]", K::Number, "かぶり", false, "上部", "mm", {}},
      {1789, 0, GSS0, "[GSS0]", K::Number, "かぶり", true, "左右", "mm", {}},
      {1788, 0, GLS0, "[GLS0]", K::Number, "かぶり", false, "下部", "mm", {}},
      {1790, 0, GOS0, "[GOS0]", K::Number, "かぶり", true, "面一致", "mm", {}},
      {1807, 0, GMJMTI0, "[GMJMTI0]", K::List, "", false, "主筋連続条件", "",
       {"絞りサイズ 1/6 以内で連続", "レベル差 100mm 以下で連続", "絞りに関係なくすべて連続"}},
      {1804, 0, GFTI0, "[GFTI0]", K::List, "しぼりの補強", false, "基準", "", kNarrowing},
      {1805, 0, GFUI0, "[GFUI0]", K::List, "しぼりの補強", true, "上限", "", kNarrowingLimit},
      {1784, 0, GBLD0, "[GBLD0]", K::Number, "", false, "腹筋の定着長", "d +", {}},
      {1785, 0, GBLM0, "[GBLM0]", K::Number, "", true, "", "mm", {}},
  };
  return controls;
}

// Positions here index the B values and mean nothing in the general table. [BCTTI0] offers three
// items where [GCTTI0] offers two, so index 2 is a valid choice only in this panel.
const std::vector<CGirderSpecControl>& GirderSpecFoundationControls() {
  static const std::vector<CGirderSpecControl> controls = {
      {1779, 0, BJSNo1I0, "[BJSNo1I0]", K::List, "継手位置", false, "独立基礎", "", kFootingJoints},
      {1780, 0, BJSNo2I0, "[BJSNo2I0]", K::List, "継手位置", false, "ベタ基礎", "", kFootingJoints},
      {1835, 0, BSU0, "[BSU0]", K::Check, "", false, "構造ｽﾗﾌﾞを認識する。", "", {}},
      {1816, 0, BGUI0, "[BGUI0]", K::List, "定着に関する仕様", false, "上筋共通", "", kLevels},
      {1900, 1901, BASI0, "[BASI0]", K::Radio, "下筋（独立・杭の場合）", false, "", "",
       kAnchorOrSplice},
      {1817, 0, BUEIT10, "[BUEIT10]", K::List, "下筋（独立・杭の場合）", true, "", "", kLevels},
      {1902, 1903, BABI0, "[BABI0]", K::Radio, "下筋（布・ベタの場合）", false, "", "",
       kAnchorOrSplice},
      {1818, 0, BUEIT20, "[BUEIT20]", K::List, "下筋（布・ベタの場合）", true, "", "", kLevels},
      {1831, 0, BSUAD0, "[BSUAD0]", K::Number, "端部最低ｱﾝｶｰ", false, "上筋", "d +", {}},
      {1832, 0, BSUAM0, "[BSUAM0]", K::Number, "端部最低ｱﾝｶｰ", true, "", "mm", {}},
      {1836, 0, BSLAD0, "[BSLAD0]", K::Number, "端部最低ｱﾝｶｰ", false, "下筋", "d +", {}},
      {1837, 0, BSLAM0, "[BSLAM0]", K::Number, "端部最低ｱﾝｶｰ", true, "", "mm", {}},
      {1904, 0, BST0, "[BST0]", K::Check, "", false, "下筋の二段筋は定着", "", {}},
      {1781, 0, BLTI0, "[BLTI0]", K::List, "", false, "配筋範囲", "", kRanges},
      {1783, 0, BCTTI0, "[BCTTI0]", K::List, "トップ筋", false, "中央", "",
       {"lo / 2", "2/3 lo", "3/4 lo"}},
      {1811, 0, BCTRLD0, "[BCTRLD0]", K::Number, "トップ筋", true, "＋", "dx2", {}},
      {1812, 0, BSTTI0, "[BSTTI0]", K::List, "トップ筋", false, "端部", "", kEndTop},
      {1813, 0, BSTRD0, "[BSTRD0]", K::Number, "トップ筋", true, "＋", "d", {}},
      {1814, 0, BSTLM0, "[BSTLM0]", K::Number, "", false, "二段筋の減長 ...", "mm", {}},
      {1822, 0, BSRL0, "[BSRL0]", K::Number, "かぶり等に関する仕様", false, "主筋の逃げ巾", "mm",
       {}},
      {2541, 0, BUS0, "[BUS0]", K::Number, "かぶり", false, "上部", "mm", {}},
      {1825, 0, BSS0, "[BSS0]", K::Number, "かぶり", true, "左右", "mm", {}},
      {1824, 0, BLS0, "[BLS0]", K::Number, "かぶり", false, "下部", "mm", {}},
      {1826, 0, BOS0, "[BOS0]", K::Number, "かぶり", true, "面一致", "mm", {}},
      {1834, 0, BMJTI0, "[BMJTI0]", K::List, "", false, "主筋連続条件", "",
       {"絞りサイズ1/6以内で連続", "レベル差 100mm 以下で連続", "絞りに関係なくすべて連続"}},
      {1829, 0, BFTI0, "[BFTI0]", K::List, "しぼりの補強", false, "基準", "", kNarrowing},
      {1830, 0, BFUI0, "[BFUI0]", K::List, "しぼりの補強", true, "上限", "", kNarrowingLimit},
      {1820, 0, BBLD0, "[BBLD0]", K::Number, "", false, "腹筋の定着長", "d +", {}},
      {1821, 0, BBLM0, "[BBLM0]", K::Number, "", true, "", "mm", {}},
  };
  return controls;
}

// Joins panel, group and text with single spaces, leaves out empty parts and puts the unit in
// full-width brackets. Foundation entry 9, [BSUAM0], has no text of its own, so entry 8 lends "上筋"
// and panel "基礎部" gives "基礎部 端部最低ｱﾝｶｰ 上筋（mm）".
std::string GirderSpecFieldLabel(const std::vector<CGirderSpecControl>& panelControls,
                                 std::size_t index, const std::string& panel) {
  // A bad index throws std::out_of_range here, which keeps the plain indexing in the loop below
  // within the table.
  const CGirderSpecControl& spec = panelControls.at(index);
  std::string before = spec.before;
  // Steps back only while the text is empty and the current entry continues a line, so it stops at
  // the line's first control and does not borrow from the line above. [GSALM0] reaches [GSALD0],
  // which has no text either, and is named by panel, group and unit alone.
  for (std::size_t i = index; before.empty() && i > 0 && panelControls[i].sameLine; --i)
    before = panelControls[i - 1].before;
  std::string label = panel;
  for (const std::string& part : {std::string(spec.group), before})
    if (!part.empty()) label += " " + part;
  if (*spec.after != '\0') label += std::string("（") + spec.after + "）";
  return label;
}

// The reference points into the caller's block: assigning to it changes the block, and it lasts
// only as long as the block does. `position` must come from the panel that `foundation` selects.
std::int32_t& GirderSpecValue(CGirderMethodBlock& block, int variant, bool foundation,
                              int position) {
  return foundation ? block.B[variant][position] : block.G[variant][position];
}

// The program folder is kept even when no project is found; a non-empty work folder is what means
// success.
bool CGirderSpecApp::StartUp(const std::string& programFolder) {
  m_strProgramFolder = programFolder;
  m_strWorkFolder = rbdb::FindUsableProject(programFolder);
  return !m_strWorkFolder.empty();
}

}  // namespace rbsettings
