#pragma once
// The report lists of the spacer program: read-only, grid lines, whole-row selection,
// left-aligned columns of fixed widths (list pixels).
#include <vector>

#include "common/print/excellistwriter.h"

class QTableWidget;

QTableWidget* NewSpacerListView();
// Replaces the view's columns and rows by `list`; `widths` parallel to its headings.
void ShowSpacerList(QTableWidget* view, const CListTable& list, const std::vector<int>& widths);
