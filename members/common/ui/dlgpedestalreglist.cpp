/*
 * Adds the calculation-target dialog to the caller's hooks before the base constructor takes them,
 * since the base keeps them private from then on.
 */
#include "members/common/ui/dlgpedestalreglist.h"

#include "members/common/ui/dlgcalctarget.h"

CDlgPedestalRegList::CDlgPedestalRegList(CMemberApp& app, CCalcTargetSettings& settings,
                                         CMemberListHooks hooks, QWidget* parent)
    : CDlgMemberRegList(app, EMemberList::Pedestal, WithCalcTargetExtension(std::move(hooks), app, settings,
                                                ECalcTargetForm::Pedestal),
                        parent) {}
