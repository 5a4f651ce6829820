#include "takeoff/takeoffapp.h"

#include <memory>

#include "common/db/startcheck.h"
#include "common/db/ctrltables.h"
#include "common/platform/guardedmain.h"
#include "common/platform/uiservices.h"

bool CTakeoffApp::StartUp(const std::string& programFolder) {
  ProgramFolder = programFolder;
  ProjectFolder = rbdb::FindUsableProject(programFolder);
  if (ProjectFolder.empty()) return false;

  std::unique_ptr<rbui::IProgress> progress = rbui::Ui().CreateProgress();
  auto show = [&](const char* text) {
    if (progress) progress->SetMessage(text);
  };
  if (progress) progress->SetTitle("集計機能");

  show("起動中．．．階層データロード中");
  std::string mastersFault;
  LoadFloorMasters(&Floors, ProjectFolder, &mastersFault);

  LoadTakeoffMasters(&Masters, ProgramFolder, ProjectFolder, [&](EMasterPart part) {
    switch (part) {
      case EMasterPart::Sizes: show("起動中．．．径データロード中"); break;
      case EMasterPart::Materials: show("起動中．．．材質データロード中"); break;
      case EMasterPart::Parts: show("起動中．．．部位データロード中"); break;
      case EMasterPart::Stock: show("起動中．．．在庫データロード中"); break;
    }
  }, &mastersFault);
  Masters.FloorCount = Floors.Count;

  // After the member kinds, in which the stored condition's kinds count.
  show("起動中．．．検索条件のロード中");
  InitSearchCondition(&Condition, Floors.Count);
  std::string fault;
  LoadProjectCondition(ProjectFolder, Masters.Parts, &Condition, &fault);

  if (progress) progress->Close();
  // Floors, masters, stock lengths or a stored condition that cannot be read end the start:
  // taking off with the defaults would count the lines on the wrong floors, cut them from no
  // stock lengths, or take off every line.
  if (!mastersFault.empty()) throw rbapp::CStartFailure(mastersFault);
  if (!fault.empty()) throw rbapp::CStartFailure(fault);
  rbui::Ui().Beep();
  return true;
}
