/*
 * Builds the two printed forms as lists of texts, lines, frames and boxes with their coordinates;
 * nothing is drawn here. The cover sheet takes its three texts straight from the source record,
 * while the summary page also uses the small text functions to join structure types, floors and
 * concrete class into one string each. The frame and the upper left table stand at fixed
 * positions, but the estimate rows below them are placed by a running row number, so each optional
 * row shifts what follows.
 */
#include "settings/projectsummary.h"

#include "common/platform/text.h"

namespace rbsettings {

namespace {

constexpr int kLabelX = 70;
constexpr int kValueX = 270;
constexpr int kEstimateX = 350;  // values of the estimate summary
constexpr int kFirstEstimateY = 1270;
constexpr int kEstimateStep = 40;

// General specification columns of the joints.
constexpr int kJointStatus = 1;
constexpr int kJointSize = 2;
// First of five flags in a row, positions 15 to 19, in the order of kParts below.
constexpr int kJointPart0 = 15;
// Overall method columns: anchorage "[EstL200]".."[EstL203]".
constexpr int kEstL200 = 5;

}  // namespace

// Returns the first match in drawing order. The pointer leads into Texts, so adding a text may
// leave it dangling; the text in Boxes is not searched.
const CSummaryText* CSummaryPage::Find(const std::string& text) const {
  for (const CSummaryText& t : Texts)
    if (t.Text == text) return &t;
  return nullptr;
}

std::string StructureText(const CStructTypes& types) {
  static const char* const kNames[4] = {"Ｒ  Ｃ造", "ＳＲＣ造", "ＷＲＣ造", "　Ｓ　造"};
  std::string text;
  for (int i = 0; i < 4; ++i) {
    if (types[static_cast<std::size_t>(i)] == 0) continue;
    if (!text.empty()) text += ",";
    text += kNames[i];
  }
  return text;
}

std::string FloorsText(const CInformationRecord& texts) {
  std::string text;
  if (!texts.StdFloor.empty()) text += "地上 " + texts.StdFloor + "階";
  if (!texts.UnderFloor.empty()) text += " 地下 " + texts.UnderFloor + "階";
  if (!texts.PhFloor.empty()) text += " 塔屋 " + texts.PhFloor + "階";
  return text;
}

// Indexes 0 to 2 choose a class; anything else, such as -1 or 3, prints as unknown instead of
// reading past the array.
std::string ConcreteText(int concreteIndex) {
  static const char* const kClasses[3] = {"普通210未満(kgf/cm2)", "共通210以上(kgf/cm2)",
                                          "普通270以上(kgf/cm2)"};
  return std::string("一般 ") +
         (concreteIndex >= 0 && concreteIndex < 3 ? kClasses[concreteIndex] : "不明");
}

CSummaryPage LayOutCoverSheet(const CSummarySource& source) {
  CSummaryPage page;
  page.Frames.push_back({150, 200, 2720, 1850, 40, 10});
  // 1435 is the middle of the frame, (150 + 2720) / 2.
  page.Texts.push_back({1435, 580, 80, ESummaryAlign::TopCenter, source.Texts.ConstructionName});
  page.Texts.push_back(
      {1435, 780, 80, ESummaryAlign::TopCenter, source.Texts.ConstructionNameSub});
  page.Texts.push_back({1435, 1530, 40, ESummaryAlign::TopCenter, source.Texts.AdditionalName});
  return page;
}

CSummaryPage LayOutSummaryPage(const CSummarySource& source, int drawWidth) {
  CSummaryPage page;
  auto text = [&](int x, int y, std::string s, ESummaryAlign align = ESummaryAlign::TopLeft,
                  int font = 40) { page.Texts.push_back({x, y, font, align, std::move(s)}); };
  auto line = [&](int x1, int y1, int x2, int y2, int pen) {
    page.Lines.push_back({x1, y1, x2, y2, pen});
  };

  text(drawWidth / 2, 230, "工   事   概   要", ESummaryAlign::BottomCenter, 80);
  text(2770, 250, rbtext::Format("%d年%d月%d日", source.Year, source.Month, source.Day),
       ESummaryAlign::BottomRight);

  // The frame.
  line(50, 250, 50, 1900, 4);
  line(250, 250, 250, 1170, 4);
  line(1490, 250, 1490, 1900, 4);
  line(2770, 250, 2770, 1900, 4);
  line(50, 250, 2770, 250, 4);
  line(1490, 330, 2770, 330, 4);
  line(50, 1170, 1490, 1170, 4);
  line(50, 1250, 1490, 1250, 4);
  line(50, 1900, 2770, 1900, 4);

  // The left table: a label, its values and the line below (0 for the last row).
  const CInformationRecord& t = source.Texts;
  struct Row {
    const char* label;
    int y;
    std::vector<std::pair<int, std::string>> values;  // y, text
    int lineY;
  };
  const std::vector<Row> rows = {
      {"工事名称", 270, {{270, t.ConstructionName}, {330, t.ConstructionNameSub}}, 390},
      {"建築場所", 410, {{410, t.ConstructionAddress}, {470, t.ConstructionAddressSub}}, 530},
      {"構造種別", 550, {{550, StructureText(source.Types)}}, 610},
      {"階   数", 630, {{630, FloorsText(t)}}, 690},
      {"工事期間", 710, {{710, t.LimitDate}}, 770},
      {"発 注 者", 790, {{790, t.OwnerName}}, 850},
      {"建設会社", 870, {{870, t.CustomerName}}, 930},
      {"設   計", 950, {{950, t.DesignName}}, 1010},
      {"積   算", 1030, {{1030, t.AdditionalName}}, 1090},
      {"施   工", 1110, {{1110, t.BuildName}}, 0},
  };
  for (const Row& row : rows) {
    text(kLabelX, row.y, row.label);
    for (const auto& [y, value] : row.values) text(kValueX, y, value);
    // The last row has 0 because the thick frame line at 1170 already closes it.
    if (row.lineY != 0) line(50, row.lineY, 1490, row.lineY, 1);
  }

  // The estimate summary, one line every 4 mm.
  text(770, 1190, "積算概要", ESummaryAlign::TopCenter);
  int n = 0;
  // Reads n at each call, so a changed n moves the later texts: n = 2 gives 1270 + 40 * 2 = 1350.
  const auto y = [&] { return kFirstEstimateY + kEstimateStep * n; };
  text(kLabelX, y(), "使用材種");
  const CMethodGeneralBlock& g = source.General;
  const int materialCount = static_cast<int>(source.Materials.size());
  for (int slot = 0; slot < 4; ++slot) {
    const int index = g[static_cast<std::size_t>(kMethodGeneralGradeIndex0 + slot)];
    if (index < 0 || index >= materialCount) continue;  // no line, no gap
    // Each slot owns two neighbouring sizes: slot 2 reads offsets 4 and 5. A size of 0 is left
    // out.
    const int first = g[static_cast<std::size_t>(kMethodGeneralSizeRange0 + 2 * slot)];
    const int second = g[static_cast<std::size_t>(kMethodGeneralSizeRange0 + 2 * slot + 1)];
    text(kEstimateX, y(), source.Materials[static_cast<std::size_t>(index)]);
    if (first != 0) text(550, y(), rbtext::Format("D%d", first));
    if (second != 0) text(670, y(), rbtext::Format(" - D%d", second));
    ++n;
  }
  // With no material the label still fills row 0, so the next heading takes row 1; after two
  // materials n goes from 2 to 3 and row 2 stays blank.
  n = n == 0 ? 1 : n + 1;  // one blank line below the last material line
  text(kLabelX, y(), "継手仕様");
  if (g[kJointStatus] == 0) {
    text(kEstimateX, y(), "全て重ね継手");
  } else {
    text(kEstimateX, y(), rbtext::Format("ガス圧接  D %d 以上", g[kJointSize]));
    // The pressure-welding form needs a second row, which pushes everything below it down by one.
    ++n;
    static const char* const kParts[5] = {"基礎梁 ", "基礎小梁 ", "柱 ", "梁 ", "小梁 "};
    std::string parts = "圧接対象部材 [ ";
    for (int k = 0; k < 5; ++k)
      if (g[static_cast<std::size_t>(kJointPart0 + k)] != 0) parts += kParts[k];
    text(kEstimateX, y(), parts + "]");
  }
  n += 2;
  text(kLabelX, y(), "継手と定着に関する仕様");
  ++n;
  text(kEstimateX, y(), "基準コンクリート強度");
  text(790, y(), ConcreteText(source.ConcreteIndex));
  n += 2;
  const CMethodAllBlock& a = source.All;
  static const char* const kGradeLabels[4] = {"SD345まで", nullptr, "SD390から", nullptr};
  static const char* const kStrength[4] = {"210以上 ", "210未満 ", "210以上 ", "210未満 "};
  // Stepping n along with k leaves it on the row below the four lines, where the reduction note
  // goes. k = 2 pairs a[7] with the third value from kMethodAllS100.
  for (int k = 0; k < 4; ++k, ++n) {
    if (kGradeLabels[k]) text(kEstimateX, y(), kGradeLabels[k]);
    text(590, y(),
         rbtext::Format("%s定着長 : %3d d     継手長 : %3d d ", kStrength[k],
                        a[static_cast<std::size_t>(kEstL200 + k)],
                        a[static_cast<std::size_t>(kMethodAllS100 + k)]));
  }
  if (a[kMethodAllUpper270] != 0) text(590, y(), "（　定着長、継手長：　5d　減　）");

  // The comment.
  text(2130, 270, "注   釈", ESummaryAlign::TopCenter);
  // Keeps 40 units, or 4 mm, free to the lines around it at 1490, 2770, 330 and 1900.
  page.Boxes.push_back({1530, 370, 2730, 1860, source.Comment});
  return page;
}

}  // namespace rbsettings
