/*
 * Moves a side's bar setting and a section's anchorage values between dialog structures and
 * records, and builds the texts that name a side. The used flag is derived from the numbers rather
 * than read from the dialog. The two anchorage functions mirror each other, so a field added to
 * one must be added to the other.
 */
#include "sections/basebarentry.h"

#include "common/db/girderaddrules.h"

bool IsBaseEntryInUse(const CPartBaseDetailEntry& e) {
  // A diameter alone is not enough: size 13 with count 0 and pitch 0 is not in use.
  return (e.Size0 != 0 && (e.Piece0 != 0 || e.Pitch0 != 0)) ||
         (e.Size1 != 0 && (e.Piece1 != 0 || e.Pitch1 != 0));
}

CPartBaseDetailEntry DialogToEntry(const CBaseBarFields& f) {
  CPartBaseDetailEntry e;
  e.StartPos0 = LeadingInteger(f.StartPos0);
  e.EndPos0 = LeadingInteger(f.EndPos0);
  e.Size0 = f.Size0;
  e.Piece0 = f.Piece0;
  e.Pitch0 = f.Pitch0;
  e.StartPos1 = LeadingInteger(f.StartPos1);
  e.EndPos1 = LeadingInteger(f.EndPos1);
  e.Size1 = f.Size1;
  e.Piece1 = f.Piece1;
  e.Pitch1 = f.Pitch1;
  // Has to come last, since it reads the sizes, counts and pitches copied above.
  e.Used = IsBaseEntryInUse(e) ? 1 : 0;
  return e;
}

std::string BaseSideText(int group, int side) {
  static constexpr const char* kLetters[] = {"Ａ", "Ｂ", "Ｃ", "Ｄ", "Ｅ", "Ｆ", "Ｇ", "Ｈ"};
  if (side < 0 || side > 7) return {};
  std::string text = std::string(kLetters[side]) + "部";
  if (group % 2 == 1) text += "直交";
  return text;
}

CBaseAnchorValues CBaseAnchorValues::FromRecord(const CPartBaseRecord& r) {
  CBaseAnchorValues v;
  v.StdType0 = r.AnchStdType0;
  v.StdType1 = r.AnchStdType1;
  v.PartialType0 = r.AnchPartialType0;
  v.PartialType1 = r.AnchPartialType1;
  v.EdgeLength0 = r.SkirtEdgeLength0;
  v.EdgeLength1 = r.SkirtEdgeLength1;
  v.HookIndex = r.AnchTypeIndex;
  return v;
}

void CBaseAnchorValues::ToRecord(CPartBaseRecord* r) const {
  if (!r) return;
  r->AnchStdType0 = StdType0;
  r->AnchStdType1 = StdType1;
  r->AnchPartialType0 = PartialType0;
  r->AnchPartialType1 = PartialType1;
  r->SkirtEdgeLength0 = EdgeLength0;
  r->SkirtEdgeLength1 = EdgeLength1;
  r->AnchTypeIndex = HookIndex;
}
