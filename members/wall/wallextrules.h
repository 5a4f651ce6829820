#pragma once
// The rules of the wall list's extension dialog (" 機 能 拡 張"): the values it edits as one
// record of whole numbers (the list's batch range and the program's extension settings), which
// inputs are in force, what a choice clears and what 登録 stores. Plain C++, so the dialog holds
// no rule of its own.
#include <cstdint>

#include "members/wall/wallapp.h"

struct CWallExtForm {
  std::int32_t RangeOn = 0;  // "全対象" 0, "指定範囲" 1
  std::int32_t RangeFrom = 0, RangeTo = 0;
  std::int32_t AddHook = 1, HookLength = 10;
  std::int32_t PartOn = 0;  // "仕訳無効" 0, "仕訳有効" 1
  std::int32_t PartFrom = 0, PartTo = 0, PartSelection = -1;
  bool operator==(const CWallExtForm&) const = default;
};

CWallExtForm MakeWallExtForm(const CWallExtSettings& ext, const CWallBatchRange& range);
// 登録: the hook length is stored as 0 when the hook is off.
void TakeWallExtForm(const CWallExtForm& form, CWallExtSettings* ext, CWallBatchRange* range);

struct CWallExtStates {
  bool Range = false;  // start and end numbers (1011, 1012)
  bool Hook = false;   // hook length (1008)
  bool Part = false;   // classification range and member kind (1013, 1016, 1017)
  bool operator==(const CWallExtStates&) const = default;
};
CWallExtStates WallExtStates(const CWallExtForm& form);

// "全対象" sets both numbers to 0; "仕訳無効" the classification to 0, 0, -1.
void ClearWallExtOutOfForce(CWallExtForm& form);
