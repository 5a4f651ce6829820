#include "members/wall/ui/dlgwallreglist.h"

#include <iostream>

#include "common/db/dbexception.h"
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
  // Names the target floor and the walls, and says when a copy shares its wall's floor, group
  // and mark. A wall that cannot be read is left out of the question (the copy names it).
  hooks.CopyQuestion = [&app](const std::vector<std::int32_t>& numbers, const CCopyTarget& target) {
    std::vector<CSingleWallRecord> walls;
    for (std::int32_t n : numbers) {
      CSingleWallRecord wall;
      try {
        if (LoadSingleWall(app.m_strProjectFolder, n, &wall)) walls.push_back(std::move(wall));
      } catch (const CDBException& e) {
        std::cerr << "PanelLayout: wall " << n << " not read for the copy question: " << e.what()
                  << '\n';
      }
    }
    return WallCopyQuestion(walls, target, app);
  };
  return hooks;
}

}  // namespace

CDlgWallRegList::CDlgWallRegList(CWallApp& app, CMemberListHooks hooks, QWidget* parent)
    : CDlgMemberRegList(app, EMemberList::Wall, WallHooks(std::move(hooks), app), parent) {}
