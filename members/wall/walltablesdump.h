#pragma once
// A text view of the wall bar engine's work area, for tests that compare whole layouts with
// files reviewed once by hand, and for reviewers who want to see a layout.
#include <string>

#include "members/wall/wallbartables.h"

// Every list with its count and entries, one entry a line: main and top bar groups (position
// number, piece kind, diameter, segment), opening reinforcement (direction, diameter, segment),
// width stops, caps (point, diameter) and the two end zones.
std::string DumpWallBarTables(const CWallBarTables& tables);
