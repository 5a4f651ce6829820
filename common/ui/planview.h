#pragma once
// A drawing control that paints a picture of plain primitives (common/rebar/planpicture.h): it
// asks its owner for the picture at its current size and paints it, clipped to the picture's
// area. The footing, wall and slab registrations and the footing section's dimension check show
// their pictures in it.
#include <QSize>
#include <QWidget>
#include <functional>

#include "common/rebar/planpicture.h"

class CPlanView : public QWidget {
  Q_OBJECT

 public:
  // The picture for a control rectangle: left, top, right, bottom (right and bottom exclusive).
  using PictureFn = std::function<CPlanPicture(int, int, int, int)>;

  // The control is named "static<id>" and is at least `minimum` large.
  CPlanView(int id, QSize minimum, PictureFn picture, QWidget* parent);
  // The picture for the control's current size, as it is painted.
  CPlanPicture Picture() const { return m_picture(0, 0, width(), height()); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PictureFn m_picture;
};
