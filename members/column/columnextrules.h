#pragma once
// The rules of the column program's extension dialog ("拡張機能", CColumnExtSettings): which
// inputs are in force for the current choices, and the values a choice puts out of force. Plain
// C++, so the dialog holds no rule of its own.
#include "common/db/memberkinds.h"
#include "common/rebar/masterstore.h"
#include "members/column/columnextsettings.h"

inline constexpr int kColumnPartCode = kColumnKind;  // the column program's member kind

struct CColumnExtStates {
  bool Numbers = false;     // start and end numbers (edits 1039, 1040): a scope other than 0
  bool LowerLimit = false;  // joint lower limit (1043): joint method 1
  bool Classify = false;    // classification range and kind (1047, 1050, combo 1051)
  bool ScrewSize = false;   // screw-bar diameter threshold (1189)
  bool operator==(const CColumnExtStates&) const = default;
};

CColumnExtStates ColumnExtStates(const CColumnExtSettings& s);

// The groups of choices whose change clears the values it puts out of force.
enum class EColumnExtChoice { Scope, Joint, Classify, Screw };

// After a choice of `group`: scope 0 sets both numbers to 0; classification off sets the kind
// to -1 and its range to 0; "ネジ筋として計算" off sets its threshold to 0. The joint method
// clears nothing (the lower limit keeps its value).
void ClearColumnExtOutOfForce(CColumnExtSettings& s, EColumnExtChoice group);

// The batch's range of registration numbers: only when both numbers are not 0.
bool ColumnBatchRangeOn(const CColumnExtSettings& s);
bool ColumnBatchChooses(const CColumnExtSettings& s, int rcdNo);

// The member kind of registration `rcdNo`'s lines and batch log row: the "[Code]" of the chosen
// kind when the classification is on ("仕訳有効"), the choice is a loaded kind and the number
// lies within [ClassifyFrom, ClassifyTo]; else 1004.
int ColumnPartCode(const CColumnExtSettings& s, const CMasterStore& masters, int rcdNo);
