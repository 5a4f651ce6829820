#include "drawing/ui/dlgselectsavecadfolder.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/platform/files.h"
#include "common/platform/uiservices.h"
#include "common/ui/qtext.h"
#include "drawing/cadoutput.h"

namespace {

using rbui::Q;

std::string WithPath(const char* format, const std::string& path) {
  std::string text = format;
  text.replace(text.find("%s"), 2, path);
  return text;
}

// Whether the text holds nothing but blanks (ASCII and full-width) and tabs.
bool IsBlank(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == ' ' || text[i] == '\t') {
      ++i;
    } else if (text.compare(i, 3, "　") == 0) {
      i += 3;
    } else {
      return false;
    }
  }
  return true;
}

// A file name names a file in the chosen folder only: not blank, no folder part, and not "." or
// "..".
bool IsPlainFileName(const std::string& name) {
  return !IsBlank(name) && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name != "." && name != "..";
}

}  // namespace

CSelectSaveCadFolder::CSelectSaveCadFolder(const std::string& programFolder, QWidget* parent)
    : rbui::CSuiteDialog(parent) {
  setWindowTitle(QStringLiteral("保存ファイル指定"));
  // Only 参照 chooses the folder: the box shows it read-only, on the window's colour and passed
  // by Tab and Enter, so it does not look as if a folder could be typed there. A click gives it
  // the focus all the same (its text can be selected and copied), so keys typed after the click
  // change nothing instead of landing unseen in the name.
  m_editFolder = MakeEdit(1072, 420, EEdit::Shown);
  m_editFolder->setFocusPolicy(Qt::ClickFocus);
  m_editFolder->setMinimumWidth(360);
  m_editFolder->setText(Q(programFolder));
  m_btnBrowse = MakeButton(1073, "参　　照");
  m_editName = MakeEdit(1074, 260);
  m_editName->setMinimumWidth(200);
  auto* extension = new QLabel(QString::fromUtf8(rbdraw::kCadExtension), this);
  extension->setObjectName(QStringLiteral("static1075"));
  m_checkJoin = new QCheckBox(QStringLiteral("主筋の水平方向を繋げて出力"), this);
  m_checkJoin->setObjectName(QStringLiteral("check1076"));
  RegisterControl(1076, m_checkJoin);
  m_checkJoin->setChecked(true);
  m_btnGenerate = MakeButton(1, "CADデータ生成");
  m_btnAbort = MakeButton(2, "中　　断");

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("保存先フォルダ"), this), 0, 0, 1, 3);
  grid->addWidget(m_editFolder, 1, 0, 1, 2);
  grid->addWidget(m_btnBrowse, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("ファイル名(拡張子は自動的に付加されます)"), this), 2,
                  0, 1, 3);
  grid->addWidget(m_editName, 3, 0);
  grid->addWidget(extension, 3, 1);
  grid->addWidget(m_checkJoin, 4, 0, 1, 3);
  auto* keys = new QGridLayout;
  keys->addWidget(m_btnGenerate, 0, 0);
  keys->addWidget(new QLabel(QStringLiteral("F12"), this), 1, 0, Qt::AlignHCenter);
  keys->addWidget(m_btnAbort, 0, 1);
  keys->addWidget(new QLabel(QStringLiteral("ESC"), this), 1, 1, Qt::AlignHCenter);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(keys);

  m_browseFolder = [this](const std::string& start) {
    return QFileDialog::getExistingDirectory(this, QStringLiteral("フォルダを選択してください。"),
                                             Q(start))
        .toStdString();
  };
  connect(m_btnBrowse, &QPushButton::clicked, this, [this] { OnBrowse(); });
  connect(m_btnGenerate, &QPushButton::clicked, this, [this] { OnGenerate(); });
  connect(m_btnAbort, &QPushButton::clicked, this, [this] { OnAbort(); });
  // F12 and Enter share the 150 ms guard; the last accepted key starts at none, so an F12 at
  // once acts.
  SetFunctionKeyGuard(EKeyGuard::EveryKey);
  MapKey(Qt::Key_F12, [this] { OnGenerate(); });
  ConsumeKeys({Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_F6,
               Qt::Key_F7, Qt::Key_F8, Qt::Key_F9, Qt::Key_F10, Qt::Key_F11});
  SetEnterMovesFocus(true);
  // The name is what the user types first.
  m_editName->setFocus();
}

std::string CSelectSaveCadFolder::Folder() const { return m_editFolder->text().toStdString(); }
std::string CSelectSaveCadFolder::FileName() const { return m_editName->text().toStdString(); }
bool CSelectSaveCadFolder::JoinMainBars() const { return m_checkJoin->isChecked(); }

void CSelectSaveCadFolder::OnBrowse() {
  rbui::Ui().Beep();
  const std::string chosen = m_browseFolder ? m_browseFolder(Folder()) : std::string();
  // A choice without a folder of the file system behind it leaves the folder as it was.
  if (chosen.empty() || !rbfs::IsDirectory(chosen)) return;
  m_editFolder->setText(Q(chosen));
  rbui::Ui().Beep();
}

void CSelectSaveCadFolder::OnGenerate() {
  const std::string name = FileName();
  if (!IsPlainFileName(name)) {
    rbui::Ui().MessageBox(kMsgBadCadFileName, rbui::kCaptionError, rbui::Buttons::Ok,
                          rbui::Icon::Error);
    return;
  }
  const std::string folder = Folder();
  if (!rbdraw::IsWritableFolder(folder)) {
    rbui::Ui().MessageBox(WithPath(kMsgBadCadFolder, folder), rbui::kCaptionError,
                          rbui::Buttons::Ok, rbui::Icon::Error);
    return;
  }
  if (rbui::Ui().MessageBox(kMsgConfirmCadOutput, rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  const std::string path = folder + "/" + rbdraw::CadFileName(name);
  if (rbfs::Exists(path) &&
      rbui::Ui().MessageBox(WithPath(kMsgCadOverwrite, path), kBarSheetsTitle,
                            rbui::Buttons::YesNo, rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  rbui::Ui().Beep();
  accept();
}

void CSelectSaveCadFolder::OnAbort() {
  if (rbui::Ui().MessageBox("中断しますか？", rbui::kCaptionConfirm, rbui::Buttons::YesNo,
                            rbui::Icon::Question) != rbui::Answer::Yes)
    return;
  rbui::Ui().Beep();
  QDialog::reject();
}

void RunCadOutput(const CBarSheetsApp& app, CBarSheetsDoc& doc,
                  const std::function<int(QDialog&)>& run, QWidget* parent) {
  // Before a member is chosen the sheet is an empty frame, and the plans have no CAD data: the
  // user is told what the command needs. A girder that cannot be drawn is refused with its
  // reason, as at its choice.
  if (doc.m_PageCount < 1) {
    rbui::Ui().Beep();
    if (!doc.Refusal().empty()) return doc.TellRefusal();
    rbui::Ui().MessageBox(kMsgCadNeedsMember, rbui::kCaptionConfirm, rbui::Buttons::Ok,
                          rbui::Icon::Warning);
    return;
  }
  if (doc.m_ViewMode >= 0) {
    rbui::Ui().MessageBox(kMsgCadNeedsElevation, rbui::kCaptionConfirm, rbui::Buttons::Ok,
                          rbui::Icon::Warning);
    return;
  }
  rbui::Ui().Beep();
  CSelectSaveCadFolder dialog(app.m_strProgramFolder, parent);
  if (run(dialog) != QDialog::Accepted) return;
  const std::string folder = dialog.Folder();
  const std::string fileName = rbdraw::CadFileName(dialog.FileName());
  rbdraw::CDxfWriter writer;
  const std::string path = folder + "/" + fileName;
  if (!rbdraw::WriteSheetDxf(doc, folder, fileName, dialog.JoinMainBars(), writer)) {
    rbui::Ui().MessageBox(WithPath(kMsgCadWriteFailed, path), rbui::kCaptionError,
                          rbui::Buttons::Ok, rbui::Icon::Error);
    return;
  }
  rbui::Ui().MessageBox(WithPath(kMsgCadWritten, path), rbui::kCaptionConfirm, rbui::Buttons::Ok,
                        rbui::Icon::Information);
}
