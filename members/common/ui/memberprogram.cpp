#include "members/common/ui/memberprogram.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>
#include <string>
#include <vector>

#include "common/platform/guardedmain.h"
#include "common/platform/uiservices.h"
#include "common/ui/qtui.h"
#include "common/ui/suiteapplication.h"
#include "common/ui/suitedialog.h"

int RunMemberProgram(int argc, char** argv, CMemberApp& app) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (ParseMemberCommandLine(args).IsBatch()) {
    // No window ever opens in a batch run.
    rbui::CBatchUi ui;
    rbui::CScopedUi installed(ui);
    return rbapp::GuardedMain(app.ProgramName(), [&] { return app.InitInstance(args); });
  }
  rbui::CSuiteApplication qt(argc, argv);
  qt.setApplicationName(QString::fromStdString(app.ProgramName()));
  rbui::CQtUi ui;
  rbui::CScopedUi installed(ui);
  return rbapp::GuardedMain(app.ProgramName(), [&] { return app.InitInstance(args); });
}

QWidget* MakeMemberPlaceholder(const CMemberApp& app, QWidget* parent) {
  auto* dialog = new rbui::CSuiteDialog(parent);
  dialog->setObjectName("memberPlaceholder");
  dialog->setWindowTitle(QString::fromStdString(app.StartupTitle()));
  auto* layout = new QVBoxLayout(dialog);
  auto* text = new QLabel(QString::fromStdString(app.StartupTitle() + "\n" +
                                                 app.m_strProjectFolder),
                          dialog);
  layout->addWidget(text);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* close = new QPushButton(QStringLiteral("終　了"), dialog);
  close->setObjectName("close");
  buttons->addWidget(close);
  layout->addLayout(buttons);
  QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
  dialog->SetEnterButton(close);
  return dialog;
}

int RunMemberPlaceholder(const CMemberApp& app) {
  std::unique_ptr<QWidget> dialog(MakeMemberPlaceholder(app));
  static_cast<QDialog*>(dialog.get())->exec();
  return 0;
}
