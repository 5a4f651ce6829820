#pragma once
// " シ ス テ ム 設 定": settings of the installation rather than of a project: the print font of
// every printing program ("[FontInfoA]" of the control database) and the way to the setup
// information. The button of the standard stock lengths stays disabled: those are chosen per
// project in the materials-in-use dialog.
#include <QFont>
#include <functional>
#include <optional>
#include <string>

#include "common/db/ctrltables.h"
#include "launcher/launcherapp.h"
#include "launcher/settingsdialog.h"

class QPushButton;

namespace rblaunch {

// The font the font dialog starts from: face, size (the negative height is pixels at 96 dpi,
// 3/4 of that in points), weight, italic, underline, strike-out.
QFont FontFromLogFont(const CLogFont& font);
// The stored description of a chosen font: `base` with the face, height, weight, italic,
// underline, strike-out and pitch of `chosen`; character set, precisions, quality, family,
// width, escapement and orientation stay as they were.
CLogFont LogFontFromFont(const QFont& chosen, const CLogFont& base);

class CDlgSystemSetting : public rbui::CSettingsDialog {
  Q_OBJECT

 public:
  explicit CDlgSystemSetting(CLauncherApp& app, QWidget* parent = nullptr);

  // The platform's font dialog; nullopt when cancelled. Tests answer it.
  using FontChooser = std::function<std::optional<QFont>(const QFont& initial)>;
  void SetFontChooser(FontChooser chooser) { m_chooseFont = std::move(chooser); }

  void OnPrintFont();  // button 3, F3
  void OnSetupInfo();  // button 5, F12
  void reject() override;  // button 2, Escape

  QPushButton* Button(int id) const;

 private:
  CLauncherApp& m_app;
  FontChooser m_chooseFont;
  QPushButton* m_btnFont;
  QPushButton* m_btnStock;
  QPushButton* m_btnSetup;
  QPushButton* m_btnCancel;
};

}  // namespace rblaunch
