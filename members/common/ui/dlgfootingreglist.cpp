#include "members/common/ui/dlgfootingreglist.h"

#include "members/common/ui/dlgcalctarget.h"

namespace {

CMemberListHooks WithExtension(CMemberListHooks hooks, CMemberApp& app,
                               CCalcTargetSettings& settings) {
  hooks.MakeExtension = [&app, &settings](QWidget* parent) -> std::unique_ptr<QDialog> {
    return std::make_unique<CDlgCalcTarget>(settings, app, ECalcTargetForm::Footing, parent);
  };
  return hooks;
}

}  // namespace

CDlgFootingRegList::CDlgFootingRegList(CMemberApp& app, CCalcTargetSettings& settings,
                                       CMemberListHooks hooks, QWidget* parent)
    : CDlgMemberRegList(app, EMemberList::Footing, WithExtension(std::move(hooks), app, settings),
                        parent) {}
