#pragma once
// The output main menu "集計結果出力メニュー", the only window of the quantity-output program:
// the weight kind in which the weight screens count, and the buttons that open each screen.
// Screens still to come keep their buttons disabled.
#include <functional>
#include <map>
#include <set>

#include "common/ui/suitedialog.h"
#include "output/outputapp.h"

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;

// The cut list, the size details and the raw and processed material list count stock bars:
// they can only be opened with a stock-length weight kind.
bool StockKindScreensEnabled(int weightKind);
// What the notes beside those three buttons (and their tool tips) say while another weight
// kind has them disabled.
inline constexpr char kMsgStockKindOnly[] = "重量種別が定尺・定尺歩掛のときに開けます";

class CDlgOutputMenu : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  explicit CDlgOutputMenu(COutputApp& app, QWidget* parent = nullptr);

  int WeightKind() const;
  void SetWeightKind(int kind);  // as if its radio were clicked

  void OnWeightDistribution();
  void OnWeightBySize();   // button 2040
  void OnJointCounts();    // button 2046
  void OnSpiralSpecial();  // button 2048
  void OnOptions();        // button 3
  void OnFabSummary();     // button 2042
  void OnDetailOutput();   // button 2043
  void OnCutList();        // button 2039
  void OnSizeDetails();    // button 2041: the cut list in target mode
  void OnRawProcessed();   // button 2050
  void OnLabourRates();    // button 1000
  void OnMatrialName();    // F1

  // How a screen is opened: by default it is run modally; tests replace it to see what was
  // passed.
  std::function<void(int weightKind)> m_openWeightDistribution;
  std::function<void(int weightKind)> m_openWeightBySize;
  std::function<void(int weightKind)> m_openJointCounts;
  std::function<void(int weightKind)> m_openSpiralSpecial;
  std::function<void()> m_openOptions;
  std::function<void()> m_openFabSummary;
  std::function<void()> m_openDetailOutput;
  std::function<void(int weightKind, bool targetMode)> m_openCutList;
  std::function<void(int weightKind)> m_openRawProcessed;
  std::function<void()> m_openLabourRates;
  std::function<void()> m_openMatrialName;

  QRadioButton* m_radioKind[4];  // 実寸 (2044), 定尺 (2045), 実寸歩掛 (1987), 定尺歩掛 (1986)
  QPushButton* m_btnWeightDistribution;  // 2038
  QPushButton* m_btnCutList;             // 2039
  QPushButton* m_btnWeightBySize;        // 2040
  QPushButton* m_btnSizeDetails;         // 2041
  QPushButton* m_btnFabSummary;          // 2042
  QPushButton* m_btnDetailOutput;        // 2043
  QPushButton* m_btnJointCounts;         // 2046
  QPushButton* m_btnSpiralSpecial;       // 2048
  QPushButton* m_btnRawProcessed;        // 2050
  QPushButton* m_btnLabourRates;         // 1000
  QPushButton* m_btnOptions;             // 3
  QPushButton* m_btnCancel;              // 2
  QLabel* Note(QPushButton* button) const;  // the note beside the button

 protected:
  void reject() override;

 private:
  void OnKindChanged();
  COutputApp& m_app;
  QButtonGroup* m_kindGroup;
  std::set<QPushButton*> m_available;  // screens this program has
  struct CNote {
    QLabel* Label;  // beside the button
    QString Text;   // what the screen's button says of it
  };
  std::map<QPushButton*, CNote> m_notes;
};
