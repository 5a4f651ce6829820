#pragma once
// Spiral processing limits of a project, "[MethodSPR]": one row per bar size that carries the
// spiral flag, in order of size Code (row k belongs to the k-th such size).
#include <cstdint>
#include <string>

#include "common/db/projectrecordset.h"

struct CSpiralLimit {
  std::int32_t Index = 0;
  std::int32_t Weight = 35;             // weight limit of one piece, kg
  std::int32_t Roll = 30;               // limit on the turns of one piece
  std::int32_t JointD = 50;             // minimum lap, in bar diameters
  double AddRollcoefficient = 0.5;      // turns added for a lap
  bool operator==(const CSpiralLimit&) const = default;
};

class CCtrlDBMethodSPR : public CProjectRecordset {
 public:
  CCtrlDBMethodSPR() { ClearFieldMembers(); }
  std::string GetDefaultSQL() const override { return "[MethodSPR]"; }
  void DoFieldExchange(CFieldExchange& fx) override {
    fx.Long("[Index]", m_Limit.Index);
    fx.Long("[Weight]", m_Limit.Weight);
    fx.Long("[Roll]", m_Limit.Roll);
    fx.Long("[JointD]", m_Limit.JointD);
    fx.Double("[AddRollcoefficient]", m_Limit.AddRollcoefficient);
  }
  // Copies at most n rows in table order into entries 0, 1, ...; returns the number copied, 0
  // when the table is empty or cannot be read. `fault` gets kMsgSettingUnreadable
  // (kSettingSpiralLimits) when the rows cannot be read (entries left as they were): the caller
  // must not go on with the defaults, nor store over the rows, in silence.
  int LoadRows(CSpiralLimit* entries, int n, std::string* fault);
  // Stores entries 0..n-1 so that the table then holds exactly these n rows in this order: the
  // rows there are rewritten in table order, missing ones added, further ones deleted, all in
  // one transaction. False, with the table as it was, when it cannot be opened or written.
  bool SaveRows(const CSpiralLimit* entries, int n);

  CSpiralLimit m_Limit;
};
