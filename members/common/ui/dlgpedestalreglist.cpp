#include "members/common/ui/dlgpedestalreglist.h"

#include "members/common/ui/dlgcalctarget.h"

namespace {

CMemberListHooks WithExtension(CMemberListHooks hooks, CMemberApp& app,
                               CCalcTargetSettings& settings) {
  hooks.MakeExtension = [&app, &settings](QWidget* parent) -> std::unique_ptr<QDialog> {
    return std::make_unique<CDlgCalcTarget>(settings, app, ECalcTargetForm::Pedestal, parent);
  };
  return hooks;
}

}  // namespace

CDlgPedestalRegList::CDlgPedestalRegList(CMemberApp& app, CCalcTargetSettings& settings,
                                         CMemberListHooks hooks, QWidget* parent)
    : CDlgMemberRegList(app, EMemberList::Pedestal, WithExtension(std::move(hooks), app, settings),
                        parent) {}
