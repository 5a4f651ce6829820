#pragma once
// Text and SVG views of a footing layout table, for tests that compare whole layouts with files
// reviewed once by hand, and for reviewers who want to see a layout.
#include <string>

#include "members/footing/footinglayouttable.h"

// The inner outline, every group in use with its bars (end points, end edges, line numbers),
// the grid points and the diagonal bars, one item a line.
std::string DumpFootingLayout(const CFootingLayoutTable& table);

// A drawing of the table in the footing frame (y upwards): the inner outline, base bars solid,
// skirt bars dashed, grid points as dots and diagonal bars. A round footing's outline entries
// hold its circumference and bounding square; it is drawn as the circle.
std::string FootingLayoutSvg(const CFootingLayoutTable& table);
