#pragma once
// The wall and its section as the wall bar engine reads them, made from a registration
// ("[SingleWall]" with its openings) and a wall section ("[PartWall]"). Plain values, copied
// whole; no database and no dialog.
#include <cstdint>
#include <string>

#include "common/db/sectiontables.h"
#include "common/db/walltables.h"

// One main-bar layer: pitch and its two diameters (mm); bar k of the layer takes Size0 when k is
// even and Size1 when it is odd.
struct CWallLayerInput {
  std::int32_t Pitch = 0, Size0 = 0, Size1 = 0;
  bool operator==(const CWallLayerInput&) const = default;
};

// A count of bars and their diameter.
struct CWallForceInput {
  std::int32_t Piece = 0, Size = 0;
  bool operator==(const CWallForceInput&) const = default;
};

// One top-bar entry: diameter, pitch, range type (0 a half, 1 a third, 2 a quarter of the other
// dimension, 3 the range length) and range length.
struct CWallTopInput {
  std::int32_t Size = 0, Pitch = 0, TypeIndex = 0, Length = 0;
  bool operator==(const CWallTopInput&) const = default;
};

struct CWallSectionInput {
  std::int32_t RcdNo = 0;
  std::string Mark;
  std::int32_t FloorIndex = 0;
  std::int32_t Thickness = 0;
  std::int32_t Type = 0;  // 0 general wall, 1 basement or earth-retaining wall
  // Layers 11, 10, 01, 00: horizontal inner, horizontal outer, vertical inner, vertical outer.
  CWallLayerInput HorInner, HorOuter, VerInner, VerOuter;
  // Caps of the openings: horizontal-edge diameters and pitch, vertical-edge diameters and
  // pitch, embedment length.
  std::int32_t RestFSizeH1 = 0, RestFSizeH2 = 0, RestFPitchH = 0;
  std::int32_t RestFSizeV1 = 0, RestFSizeV2 = 0, RestFPitchV = 0;
  std::int32_t RestFLength = 0;
  // Opening-size class: 1, 2, 3 for a threshold of 1000, 1500, 2000 mm; otherwise none.
  std::int32_t ForceTypeIndex = 0;
  // Opening reinforcement 000, 001 (vertical: small, large opening), 010, 011 (horizontal),
  // 020, 021 (diagonal).
  CWallForceInput Force[6];
  // Width stops: diameter, horizontal and vertical pitch.
  std::int32_t RSize = 0, RHPitch = 0, RVPitch = 0;
  CWallTopInput TopHorizon[4];
  CWallTopInput TopVertical[4];

  // The layer of main-bar group g: 0 vertical outer, 1 vertical inner, 2 horizontal outer,
  // 3 horizontal inner.
  const CWallLayerInput& Layer(int g) const;
  CWallLayerInput& Layer(int g);
  bool operator==(const CWallSectionInput&) const = default;
};

// An end detail (left end = 0, right end = 1): count, pitch, side width, material index,
// diameter.
struct CWallDetailInput {
  std::int32_t Piece = 0, Pitch = 0, Thickness = 0, MatrialIndex = 0, Size = 0;
  bool operator==(const CWallDetailInput&) const = default;
};

struct CWallInput {
  std::int32_t RcdNo = 0;
  std::int32_t Floor = 0;
  std::string Group;
  std::string Mark;
  std::int32_t Multiple = 0;
  std::int32_t UpperThickness = 0, UpperLevel = 0;
  std::int32_t LowerThickness = 0, LowerLevel = 0;
  std::int32_t Height = 0;      // storey height
  std::int32_t SpanLength = 0;  // L
  // End types: left/right 0 anchorage, 1 stop, 2 dowels, 3 corner; upper/lower 0 anchorage,
  // 1 lap, 2 stop, 3 dowels, 4 hook.
  std::int32_t LeftEstTypeIndex = 0, RightEstTypeIndex = 0, UpperEstTypeIndex = 0,
               LowerEstTypeIndex = 0;
  std::int32_t OpenCount = 0;
  CWallDetailInput Detail[2];
  // Width, height, x of the left edge, y of the lower edge, mode (0 normal, 1 storey high).
  CWallOpeningEntry Openings[kWallOpenings];

  // The clear height Hc: storey height + upper level - upper thickness - lower level, held at
  // the int32 range.
  std::int32_t ClearHeight() const;
  // OpenCount held to 0 .. kWallOpenings.
  int OpeningCount() const;
  bool operator==(const CWallInput&) const = default;
};

void MakeWallSectionInput(const CPartWallRecord& section, CWallSectionInput* input);
void MakeWallInput(const CSingleWallRecord& wall, CWallInput* input);
