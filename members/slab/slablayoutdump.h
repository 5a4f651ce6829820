#pragma once
// Text and SVG views of a slab bar table, for tests that compare whole layouts with files
// reviewed once by hand, and for reviewers who want to see a layout.
#include <string>

#include "members/slab/slabbartable.h"

// Every group with its segments (bar number, kind, end points, end edges), then the chair or
// width-stop points, one item a line.
std::string DumpSlabBarTable(const CSlabBarTable& table);

// A drawing of the table in plan (y upwards): outline edges thin, bars by kind, points as dots;
// upper groups solid, lower groups dashed.
std::string SlabBarTableSvg(const CSlabBarTable& table);
