/*
 * Opens the registration list in its Footing form and puts the calculation-target dialog behind
 * its extension button; app and settings must outlive the list.
 */
#include "members/common/ui/dlgfootingreglist.h"

#include "members/common/ui/dlgcalctarget.h"

CDlgFootingRegList::CDlgFootingRegList(CMemberApp& app, CCalcTargetSettings& settings,
                                       CMemberListHooks hooks, QWidget* parent)
    : CDlgMemberRegList(app, EMemberList::Footing, WithCalcTargetExtension(std::move(hooks), app, settings,
                                                ECalcTargetForm::Footing),
                        parent) {}
