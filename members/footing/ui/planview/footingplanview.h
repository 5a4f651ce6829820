#pragma once
// A drawing control that paints a footing plan (footingplan.h): it asks its owner for the
// primitives at its current size and paints them, clipped to the plan's drawing area. The
// footing registration and the footing section's dimension check both show their plans in it.
#include <QSize>
#include <QWidget>
#include <functional>

#include "members/footing/footingplan.h"

class CFootingPlanView : public QWidget {
  Q_OBJECT

 public:
  // The primitives for a control rectangle: left, top, right, bottom (right and bottom
  // exclusive).
  using PlanFn = std::function<CFootingPlan(int, int, int, int)>;

  // The control is named "static<id>" and is at least `minimum` large.
  CFootingPlanView(int id, QSize minimum, PlanFn plan, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PlanFn m_plan;
};
