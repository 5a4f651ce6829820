#pragma once
// How many bar sizes, steel grades and member kinds a program loads from the masters: the
// member programs' store and the take-off's masters keep the same capacities.
inline constexpr int kMaxSizes = 30;
inline constexpr int kMaxMaterials = 20;
inline constexpr int kMaxParts = 100;
