#pragma once
// Shape catalogues built in memory for the shape list and the shape selection: shape i has
// CustomCode `firstCode` + i, MainCode 1000 + CustomCode, and one labelled line.
#include <cstdint>

#include "common/db/shapecatalog.h"

namespace fabtest {

inline CShapeRecord LineShape(std::int32_t customCode) {
  CShapeRecord s;
  s.CustomCode = customCode;
  s.MainCode = 1000 + customCode;
  s.AvailablePoint = 1;
  s.Fields[0].Status = 1;
  s.Fields[0].Detail = "10-50-90-50";
  s.Fields[0].DisplayPositionX = 50;
  s.Fields[0].DisplayPositionY = 40;
  s.Fields[0].TextStandardPosition = 3;
  s.Fields[0].TextSize = 3;
  return s;
}

// Puts `shape` at index `i` of the catalogue (codes and record) and counts it.
inline void PutShape(CShapeCatalogue& shapes, int i, const CShapeRecord& shape) {
  if (shapes.m_Shapes.size() <= static_cast<std::size_t>(i))
    shapes.m_Shapes.resize(static_cast<std::size_t>(i) + 1);
  shapes.m_Shapes[static_cast<std::size_t>(i)] = shape;
  shapes.m_ShapeCodes[static_cast<std::size_t>(i)] = {shape.MainCode, shape.CustomCode,
                                                      shape.SameCode};
  if (shapes.m_nShapeCount < i + 1) shapes.m_nShapeCount = i + 1;
}

inline void FillCatalogue(CShapeCatalogue& shapes, int count, std::int32_t firstCode = 1) {
  shapes.m_nShapeCount = 0;
  for (int i = 0; i < count; ++i) PutShape(shapes, i, LineShape(firstCode + i));
}

}  // namespace fabtest
