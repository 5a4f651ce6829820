#pragma once
// "基 礎 ベ ー ス 寸 法 確 認" (IDD 304): the plan outline of a footing section to scale, its
// vertex coordinates to adjust by hand, and on request the base and skirt bars as the footing
// program lays them out. OK hands the outline back, unless it is one the layout cannot lay
// bars in (crossing itself, an edge of zero length, running clockwise), which is refused with a
// message. The rules and the figure's primitives are in sections/basedimcheck.h.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/db/footingtables.h"
#include "members/footing/footinglayouttable.h"
#include "members/footing/footingplan.h"
#include "common/ui/planview.h"
#include "sections/ui/dlgbasesubdialog.h"

class QCheckBox;

class CDlgBaseDimCheck : public CDlgBaseSubDialog {
  Q_OBJECT

 public:
  // `section` is the section as the editor holds it (the overlay is laid out from it),
  // `outline` the working outline shown and edited.
  CDlgBaseDimCheck(const CPartBaseRecord& section, int typeIndex, const std::string& mark,
                   const CFootingOutline& outline, QWidget* parent = nullptr);
  ~CDlgBaseDimCheck() override;

  // A coordinate field was edited: the outline follows and the overlay is cleared.
  void OnCoordinateChanged();
  // 1009 "ベース筋" or 1010 "袴筋" clicked: the overlay laid out again and drawn.
  void OnShowBars();

  // The working outline: as handed in, as edited, and after OK what the editor takes back.
  const CFootingOutline& Outline() const { return m_outline; }
  int CoordinateCount() const { return m_n; }
  QLineEdit* XField(int row) const;
  QLineEdit* YField(int row) const;
  QCheckBox* BaseBox() const { return m_boxBase; }
  QCheckBox* SkirtBox() const { return m_boxSkirt; }
  const CFootingLayoutTable& Layout() const { return *m_layout; }
  // The figure's primitives for a frame of the given rectangle.
  CFootingPlan Figure(int left, int top, int right, int bottom) const;

 protected:
  bool StoreFields() override;
  bool CheckFields() override;
  void Commit() override;

 private:
  CPartBaseRecord m_section;
  int m_n;
  CFootingOutline m_outline;  // the working block
  std::int32_t m_rows[8][2] = {};
  bool m_bInChange = false;
  std::unique_ptr<CFootingLayoutTable> m_layout;
  QCheckBox* m_boxBase;
  QCheckBox* m_boxSkirt;
  CPlanView* m_view;
};

// Behind the editor's 形状確認 (1005, F3), once it has read its fields into `section`: the
// dimension check on the section's shape and mark with `outline` (the section's, in the layout
// of its PointFlags and Points) to adjust; on OK (true) `outline` holds what it hands back.
bool RunBaseDimCheck(const CPartBaseRecord& section, CFootingOutline& outline,
                     const BaseModalRunner& run, QWidget* parent);
