#pragma once
// The three sub-dialogs of the column section editor. Each edits columns of the editor's
// record that the editor does not show, never touches the database, and hands its values back
// only when it ends with OK:
// - CDlgDiamondHoop (IDD 131 "ダイヤ筋設定"): diamond-hoop material, series, type, diameter,
//   pitch, with the picture of the type;
// - CDlgColumnAuxiliary (IDD 133 "補助設定"): B, D, B', D', the main bars of the four faces
//   and the core bars, with their totals;
// - CDlgInFoundationBeam (IDD 134 "基礎梁内設定"): the hoops of the part inside the foundation
//   beam, with the picture of their shape.
// Each refuses, at "登録" and before any question, what the editor's 登録 would refuse of its
// values (CheckColumnSection: a pitch below its hoops' diameter, a value out of range), with
// the same message, the field named as the check names it ("ﾀﾞｲﾔ筋 ピッチ") and given the
// focus; the auxiliary dialog's one main and one core diameter, which set the four faces'
// diameters the check names apart, are named as the dialog shows them ("主筋 径 -1: …").
#include "common/rebar/masterstore.h"
#include "sections/ui/columnsectionwidgets.h"

class CDlgDiamondHoop : public CColumnSectionDialogBase {
  Q_OBJECT

 public:
  // `shapeSlots` are the editor's picture slots (the diamond group is drawn).
  CDlgDiamondHoop(const CMasterStore& masters, const CColumnShapeSlots& shapeSlots,
                  QWidget* parent = nullptr);
  void SetValues(const CPartChainRecord& r);
  // Writes the five values into `r`.
  void GetValues(CPartChainRecord& r) const;

  void accept() override;  // 1 "登録", F12: ask, then close with OK
  void reject() override;  // 2 "中断", Esc

 private:
  bool ReadFields(bool report);
  void ShowFields();
  void OnMaterial(int position);
  void OnSeries(int series);

  const CMasterStore& m_masters;
  const CColumnShapeSlots& m_slots;
  std::int32_t m_nMaterial = 0, m_nSeries = 0, m_nType = 0, m_nSize = 0, m_nPitch = 0;
};

class CDlgColumnAuxiliary : public CColumnSectionDialogBase {
  Q_OBJECT

 public:
  explicit CDlgColumnAuxiliary(QWidget* parent = nullptr);
  void SetValues(const CPartChainRecord& r);
  // B, D, B', D', the four main diameters (the one typed), the main counts, the four core
  // diameters and the core counts.
  void GetValues(CPartChainRecord& r) const;

  void accept() override;  // 1 "登録", F12: no question
  void reject() override;  // 2 "中断", Esc

 private:
  bool ReadFields(bool report);
  void ShowTotals();

  CPartChainRecord m_Values;
};

class CDlgInFoundationBeam : public CColumnSectionDialogBase {
  Q_OBJECT

 public:
  // `shapeSlots` is copied: the dialog draws its own copy of the editor's slots.
  CDlgInFoundationBeam(const CMasterStore& masters, const CColumnShapeSlots& shapeSlots,
                       QWidget* parent = nullptr);
  void SetValues(const CPartChainRecord& r);
  void GetValues(CPartChainRecord& r) const;

  void accept() override;  // 1 "登録", F12: ask, then close with OK
  void reject() override;  // 2 "中断", Esc

 private:
  bool ReadFields(bool report);
  void ShowFields();

  const CMasterStore& m_masters;
  CColumnShapeSlots m_slots;
  CPartChainRecord m_Values;
};
