/*
 * Fits the member programs' shared registration list to slabs by filling its extension and
 * floor-copy hooks before the base class is built, and gives the form for the fabrication-line
 * dialogs.
 */
#include "members/slab/ui/dlgslabreglist.h"

#include "members/slab/ui/dlgslaboption.h"

namespace {

CMemberListHooks SlabHooks(CMemberListHooks hooks, CSlabApp& app) {
  // Both hooks hold `app` by reference, so the program object must outlive every list that keeps
  // them.
  hooks.MakeExtension = [&app](QWidget* parent) -> std::unique_ptr<QDialog> {
    return std::make_unique<COption>(app.m_Ext, app, parent);
  };
  hooks.CopyToFloors = [&app](const std::vector<std::int32_t>& numbers, const CCopyTarget& target,
                              bool) {
    return CopySlabRegistrations(app.m_strProjectFolder, numbers, target);
  };
  return hooks;
}

}  // namespace

CDlgSlabRegList::CDlgSlabRegList(CSlabApp& app, CMemberListHooks hooks, QWidget* parent)
    : CDlgMemberRegList(app, EMemberList::Slab, SlabHooks(std::move(hooks), app), parent) {}

rbui::CProcDataForm SlabProcDataForm() {
  rbui::CProcDataForm form;
  form.Member = true;
  form.CloseOnCtrlShiftF4 = true;
  return form;
}
