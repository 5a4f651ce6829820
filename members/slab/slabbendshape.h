#pragma once
// Bending shapes and end extensions of one slab bar piece: which catalogue shape a piece of the
// slab bar table gets from the anchorage registered at the outline edges it ends on, how much is
// added at each end (anchorage into the support, a hook, a straight extension or nothing), and
// the segment lengths A, B, C of a piece that stays one bar and of the pieces of a bar split at
// joints. Lengths in mm; plain functions of the piece's data.
#include <cstdint>

#include "members/slab/slabbartable.h"

struct CProcDataRecord;

// Anchorage types of an outline edge, per layer.
enum ESlabAnchorType {
  kSlabAnchorUpper = 0,  // 上部定着
  kSlabAnchorLower = 1,  // 下部定着
  kSlabAnchorHook = 2,   // フック
  kSlabAnchorNone = 3,   // 定着無し
  kSlabAnchorDowel = 4,  // さし筋加工
  kSlabAnchorFixed = 5,  // 固定値
};

// The data of one piece's two ends.
struct CSlabPieceEnds {
  std::int32_t Kind = 0;   // kind in the slab bar table (0 full, 1 end, 2 centre, 3 strip)
  std::int32_t Group = 0;  // bar group; even groups are the upper layer
  // Anchorage types at the start and the end, and at the outline end of an end bar; an end not
  // on the outline has type 0.
  std::int32_t T1 = 0, T2 = 0, T3 = 0;
  // The part of the bar inside the support at each end (0 where there is none).
  std::int32_t A1 = 0, A2 = 0, A3 = 0;
  std::int32_t D = 0;                      // bar diameter
  std::int32_t Anchor1 = 0, Anchor2 = 0;   // anchorage candidates at the two ends
  std::int32_t UpperAnchor = 0;            // the upper layer's anchorage length Lu
  std::int32_t LayerAnchor = 0;            // the anchorage length of the piece's layer
  std::int32_t Limit = 0;                  // anchorage limit
};

// The extensions at the start (E1) and end (E2), and the support parts that remain (an end that
// is not anchored has none).
struct CSlabExtensions {
  std::int32_t E1 = 0, E2 = 0;
  std::int32_t A1 = 0, A2 = 0, A3 = 0;
};

// The bending-shape code of a piece; 0 for a kind without a rule (above 3 or negative).
int SlabBendShapeCode(int kind, int g, int t1, int t2, int t3, int a1, int a2, int a3);
// Writes the code into the line's TypeCode; a kind without a rule leaves the line as it is.
void ChooseBendShape(int kind, int g, int t1, int t2, int t3, int a1, int a2, int a3,
                     CProcDataRecord* line);

// Extensions of a piece with bending shape `code`, by its kind: full, strip and closing bars by
// the code, end bars from the outline end and the cut end, centre bars at both ends; `method`
// is the set of the section's type.
CSlabExtensions SlabPieceExtensions(int code, const CSlabPieceEnds& piece,
                                    const CSlabMethodSet& method);

// Segment lengths A, B, C of a piece of plan length `s` that stays one bar.
void SlabBarSegments(int code, int kind, std::int32_t s, const CSlabExtensions& ext,
                     std::int32_t limit, std::int32_t out[3]);

// Piece `index` of `count` pieces of a split bar of shape `barCode`: the first takes the start's
// shape, the last the end's, the others are straight; a single piece takes the first-piece rule.
// `length` is the piece's straight length. Writes A, B, C and returns the piece's code.
int SlabSplitPieceSegments(int barCode, int index, int count, std::int32_t length,
                           const CSlabExtensions& ext, std::int32_t out[3]);
