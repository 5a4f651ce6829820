#pragma once
// The three small dialogs the slab registration opens, each on a copy that the caller takes
// back only when the dialog ends with "登録":
// - CDlgSlabAnchor (" 定 着 設 定"): per edge Ａ..Ｈ the supporting girder or wall (a mark, or
//   digits giving the width), the width, and the anchorage kinds of the top and bottom bars
//   with their fixed values; 登録 and 中断 ask first, Ctrl+Alt+F4 closes at once. A mark of
//   digits spelling a width out of the plausible range is refused as the mark is left.
// - CDlgSlabOutline ("形状変更"): the eight corner points and how many are valid; 登録 and
//   中断 end at once. A point out of the plausible range and an outline that is no slab
//   (`CheckSlabOutline`) are refused on 登録 with the reason.
// - CDlgSlabDrawMode ("描画モードの設定"): which bar groups the picture shows.
// The rules are the plain functions of members/slab/slabregister.h.
#include <cstdint>

#include "common/db/walltables.h"
#include "common/ui/suitedialog.h"
#include "members/slab/slabregister.h"

class QCheckBox;
class QComboBox;

class CDlgSlabAnchor : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  // `girderWidth` looks a girder mark up for `floor`; `edgeCount` rows are in force.
  CDlgSlabAnchor(std::int32_t floor, int edgeCount, const CSlabEdgeEntry (&edges)[kSlabEdges],
                 SlabGirderWidthFn girderWidth, QWidget* parent = nullptr);

  void OnRegister();        // 1 "登録", F12: asks, then keeps the edges and ends accepted
  void reject() override;   // 2 "中断", ESC: asks "中断しますか？"
  void accept() override { OnRegister(); }
  void OnMarkLeft(int k);   // the mark of edge k lost the focus
  void OnTopKind(int k);    // a top kind chosen: the bottom kind follows
  void OnBottomKind(int k);

  // The edges as taken on 登録 (as handed in until then).
  const CSlabEdgeEntry& Edge(int k) const { return m_result[k]; }
  QComboBox* TopKind(int k) const { return m_top[k]; }
  QComboBox* BottomKind(int k) const { return m_bottom[k]; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ReadTexts();
  void ShowEdge(int k);

  std::int32_t m_floor;
  int m_count;
  SlabGirderWidthFn m_girderWidth;
  CSlabEdgeEntry m_opened[kSlabEdges];  // as handed in: an unchanged mark is not looked up
  CSlabEdgeEntry m_edges[kSlabEdges];   // the fields
  CSlabEdgeEntry m_result[kSlabEdges];
  QLineEdit* m_mark[kSlabEdges];
  QLineEdit* m_width[kSlabEdges];
  QComboBox* m_top[kSlabEdges];
  QLineEdit* m_topValue[kSlabEdges];
  QComboBox* m_bottom[kSlabEdges];
  QLineEdit* m_bottomValue[kSlabEdges];
};

class CDlgSlabOutline : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  explicit CDlgSlabOutline(const CStructSlabRecord& reg, QWidget* parent = nullptr);

  void OnRegister();                  // 1 "登録", F12: the valid points, the rest (0, 0)
  void accept() override { OnRegister(); }
  void OnPointBox(int k);             // box 1039 + k clicked

  // The copy with the points and the count as taken on 登録.
  const CStructSlabRecord& Record() const { return m_reg; }
  QCheckBox* PointBox(int k) const { return m_box[k]; }

 private:
  bool ReadPoints(std::int32_t points[16]);
  void ShowPoints(const std::int32_t points[16]);

  CStructSlabRecord m_reg;
  int m_count;
  QLineEdit* m_x[8];
  QLineEdit* m_y[8];
  QCheckBox* m_box[8];
};

class CDlgSlabDrawMode : public rbui::CSuiteDialog {
  Q_OBJECT

 public:
  // Flags: short side top, short side bottom, long side top, long side bottom.
  CDlgSlabDrawMode(const bool (&flags)[4], QWidget* parent = nullptr);

  void OnRegister();  // 1 "登録", F12
  void accept() override { OnRegister(); }
  void reject() override;

  bool Flag(int g) const { return m_flags[g]; }
  QCheckBox* Box(int g) const { return m_box[g]; }

 private:
  bool m_flags[4];
  QCheckBox* m_box[4];
};
