/*
 * Lets the user change the stored print font and opens the setup information. The stored record is
 * turned into a QFont for the chooser, and the chosen font is merged back into that same record,
 * so the fields the chooser does not supply survive. A record that cannot be read, or a cancelled
 * choice, ends the operation before anything is written.
 */
#include "launcher/dlgsystemsetting.h"

#include <QFontDialog>
#include <QFontInfo>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "common/platform/uiservices.h"
#include "common/ui/suitefonts.h"
#include "launcher/dlgsetupinfo.h"
#include "launcher/projectsettings.h"

namespace rblaunch {
namespace {

// The stored heights are pixels of a 96 dpi screen.
constexpr double kPointsPerPixel = 72.0 / 96.0;
// The pitch values of a Windows LOGFONT, which sit in the low bits of lfPitchAndFamily below the
// font family.
constexpr std::uint8_t kFixedPitch = 1;
constexpr std::uint8_t kVariablePitch = 2;

}  // namespace

QFont FontFromLogFont(const CLogFont& font) {
  // Done first, so that the stored face name is looked up with the substitutions in place.
  rbui::InstallFontSubstitutions();
  QFont result(QString::fromStdString(font.lfFaceName));
  // The sign is dropped, so -16 and 16 both give 16 pixels, which is 12 points. A height of 0
  // leaves Qt's default size.
  const int pixels = std::abs(font.lfHeight);
  if (pixels > 0) result.setPointSizeF(pixels * kPointsPerPixel);
  // The number is taken over unconverted, here and in LogFontFromFont, so both sides must use the
  // same weight scale. A weight of 0 leaves the default.
  if (font.lfWeight > 0) result.setWeight(static_cast<QFont::Weight>(font.lfWeight));
  result.setItalic(font.lfItalic != 0);
  result.setUnderline(font.lfUnderline != 0);
  result.setStrikeOut(font.lfStrikeOut != 0);
  return result;
}

CLogFont LogFontFromFont(const QFont& chosen, const CLogFont& base) {
  CLogFont font = base;
  font.lfFaceName = chosen.family().toStdString();
  // Qt reports a point size of -1 for a font that was sized in pixels, so the pixel size is
  // converted instead: 24 pixels become 18 points.
  const double points = chosen.pointSizeF() > 0 ? chosen.pointSizeF()
                                                : chosen.pixelSize() * kPointsPerPixel;
  // Rounded to whole pixels: 10.5 points give -14 exactly, but 10 points give -13, which reads
  // back as 9.75 points.
  font.lfHeight = -static_cast<std::int32_t>(std::lround(points / kPointsPerPixel));
  font.lfWeight = chosen.weight();
  font.lfItalic = chosen.italic() ? 1 : 0;
  font.lfUnderline = chosen.underline() ? 1 : 0;
  font.lfStrikeOut = chosen.strikeOut() ? 1 : 0;
  const std::uint8_t pitch = QFontInfo(chosen).fixedPitch() ? kFixedPitch : kVariablePitch;
  // Keeps the family in the upper four bits and replaces the lower four: 0x31 with a proportional
  // font becomes 0x32. QFontInfo describes the font really matched, not the one requested.
  font.lfPitchAndFamily = static_cast<std::uint8_t>((base.lfPitchAndFamily & 0xF0) | pitch);
  return font;
}

CDlgSystemSetting::CDlgSystemSetting(CLauncherApp& app, QWidget* parent)
    : CSettingsDialog(parent), m_app(app) {
  setWindowTitle(QStringLiteral(" シ ス テ ム 設 定"));
  auto* layout = new QVBoxLayout(this);
  auto add = [&](int id, const char* text) {
    auto* button = new QPushButton(QString::fromUtf8(text), this);
    button->setObjectName(QStringLiteral("button%1").arg(id));
    button->setMinimumSize(300, 34);
    layout->addWidget(button);
    return button;
  };
  m_btnFont = add(3, "印刷フォント設定     (F 3)");
  m_btnStock = add(4, "標準使用材料長の設定  (F 5)");
  m_btnStock->setEnabled(false);  // the stock lengths in use are chosen per project
  m_btnSetup = add(5, "セットアップ情報確認  (F12)");
  m_btnCancel = add(2, "  中     断         (ESC)");
  connect(m_btnFont, &QPushButton::clicked, this, &CDlgSystemSetting::OnPrintFont);
  connect(m_btnSetup, &QPushButton::clicked, this, &CDlgSystemSetting::OnSetupInfo);
  connect(m_btnCancel, &QPushButton::clicked, this, &CDlgSystemSetting::reject);

  ConsumeKeys({Qt::Key_F1, Qt::Key_F2});
  MapKey(Qt::Key_F3, [this] { OnPrintFont(); });
  MapKey(Qt::Key_F12, [this] { OnSetupInfo(); });
}

QPushButton* CDlgSystemSetting::Button(int id) const {
  switch (id) {
    case 2: return m_btnCancel;
    case 3: return m_btnFont;
    case 4: return m_btnStock;
    case 5: return m_btnSetup;
  }
  return nullptr;
}

void CDlgSystemSetting::OnPrintFont() {
  CLogFont font;
  std::string loadFault;
  {
    // The inner block ends the wait cursor before a message or the font dialog appears.
    rbui::CWaitCursor wait;
    font = LoadPrintFont(m_app.m_strProgramFolder, &loadFault);
  }
  rbui::Ui().Beep();
  // A stored font that cannot be read is told; the font chooser, which would store its choice
  // over it, is not opened.
  if (!loadFault.empty()) {
    TellLoadFault(loadFault);
    return;
  }
  const QFont initial = FontFromLogFont(font);
  std::optional<QFont> chosen;
  if (m_chooseFont) {
    chosen = m_chooseFont(initial);
  } else {
    bool ok = false;
    QFont picked = QFontDialog::getFont(&ok, initial, this, QString());
    if (ok) chosen = picked;
  }
  if (!chosen) return;
  rbui::Ui().Beep();
  try {
    rbui::CWaitCursor wait;
    // The record loaded above serves as the base, not a fresh one, which would lose the character
    // set and the other untouched fields.
    SavePrintFont(m_app.m_strProgramFolder, LogFontFromFont(*chosen, font));
  } catch (const CDBException&) {
    ReportRegisterFailed();
  }
}

void CDlgSystemSetting::OnSetupInfo() {
  rbui::Ui().Beep();
  CDlgSetupInfo dialog(m_app, this);
  RunModal(dialog);
}

void CDlgSystemSetting::reject() {
  rbui::Ui().Beep();
  CSettingsDialog::reject();
}

}  // namespace rblaunch
