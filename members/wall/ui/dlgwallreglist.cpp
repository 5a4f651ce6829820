#include "members/wall/ui/dlgwallreglist.h"

#include "members/wall/ui/dlgwallextension.h"

namespace {

CMemberListHooks WallHooks(CMemberListHooks hooks, CWallApp& app) {
  hooks.MakeExtension = [&app](QWidget* parent) -> std::unique_ptr<QDialog> {
    return std::make_unique<CDlgWallExtension>(app.m_Ext, app.m_BatchRange, app, parent);
  };
  hooks.CopyToFloors = [&app](const std::vector<std::int32_t>& numbers, const CCopyTarget& target,
                              bool keepHeight) {
    return CopyWallRegistrations(app.m_strProjectFolder, numbers, target, keepHeight, app, app);
  };
  return hooks;
}

}  // namespace

CDlgWallRegList::CDlgWallRegList(CWallApp& app, CMemberListHooks hooks, QWidget* parent)
    : CDlgMemberRegList(app, EMemberList::Wall, WallHooks(std::move(hooks), app), parent) {}
