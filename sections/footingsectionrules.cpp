/*
 * Holds the checks and record updates behind the footing section editor, as functions without
 * state that work on a caller's record. The questions only read the record; the field copy and the
 * outline sync change it. The sync compares the shown shape and sizes with those still in the
 * record, so it has to run before ApplyFootingSectionFields overwrites them; afterwards they would
 * match and an existing outline would be kept.
 */
#include "sections/footingsectionrules.h"

#include <algorithm>

#include "common/rebar/membercheck.h"
#include "members/footing/footinglayouttable.h"

int FootingShapeDimensionCount(int shape) {
  static const int kCount[9] = {2, 2, 4, 5, 6, 5, 7, 1, 1};
  return shape >= 0 && shape <= 8 ? kCount[shape] : 0;
}

int FootingShapeSideCount(int shape) { return FootingSidesLaid(shape); }

namespace {

// A count is odd when given and negative or above `limit`; a pitch when given and below 50.
bool OddCount(std::int32_t v, std::int32_t limit) { return v != 0 && (v < 0 || v > limit); }
// 0 counts as not given and 50 passes; 49 and any negative pitch are odd.
bool OddPitch(std::int32_t v) { return v != 0 && v < 50; }

}  // namespace

std::vector<const char*> FootingSectionQuestions(const CPartBaseRecord& s) {
  std::vector<const char*> questions;
  auto ask = [&](bool odd, const char* question) {
    if (odd) questions.push_back(question);
  };
  ask(OddPitch(s.CenterPitch), "松葉筋のピッチがおかしいです！\n中断しますか？");
  ask(OddCount(s.DiaPiece, 20), "斜筋の本数がおかしいです！\n中断しますか？");
  ask(OddCount(s.SidePiece, 20), "組立筋の本数がおかしいです！\n中断しますか？");
  ask(OddPitch(s.SidePitch), "組立筋のピッチがおかしいです！\n中断しますか？");
  ask(OddPitch(s.SkirtPitch), "袴筋のピッチがおかしいです！\n中断しますか？");
  for (int g = 0; g < 4; ++g) {
    // Groups 0 and 1 hold base bars, 2 and 3 skirt bars.
    const bool base = g < 2;
    const char* count = base ? "ベース筋の本数がおかしいです！\n中断しますか？"
                             : "袴筋の本数がおかしいです！\n中断しますか？";
    const char* pitch = base ? "ベース筋のピッチがおかしいです！\n中断しますか？"
                             : "袴筋のピッチがおかしいです！\n中断しますか？";
    // Each odd value adds its own question, so the same text can occur several times.
    for (const CPartBaseDetailEntry& e : s.Details[g]) {
      ask(OddCount(e.Piece0, 50), count);
      ask(OddCount(e.Piece1, 50), count);
      ask(OddPitch(e.Pitch0), pitch);
      ask(OddPitch(e.Pitch1), pitch);
    }
  }
  return questions;
}

void ApplyFootingSectionFields(const CPartBaseRecord& f, CPartBaseRecord* r) {
  if (!r) return;
  r->RcdNo = f.RcdNo;
  r->Mark = f.Mark;
  r->FloorIndex = f.FloorIndex;
  r->TypeIndex = f.TypeIndex;
  std::copy(std::begin(f.Size), std::end(f.Size), r->Size);
  r->Height = f.Height;
  r->SubHeight = f.SubHeight;
  r->CenterSize = f.CenterSize;
  r->CenterPitch = f.CenterPitch;
  r->DiaSize = f.DiaSize;
  r->DiaPiece = f.DiaPiece;
  r->SideSize = f.SideSize;
  r->SidePiece = f.SidePiece;
  r->SidePitch = f.SidePitch;
  r->SkirtType = f.SkirtType;
  r->SkirtSize = f.SkirtSize;
  r->SkirtPitch = f.SkirtPitch;
  // Only the flags are copied, which keeps the bar values already in the record.
  for (int g = 0; g < 2; ++g)
    for (int e = 0; e < 8; ++e) r->Details[g][e].Used = f.Details[g][e].Used;
}

bool SyncFootingSectionOutline(int shape, const std::int32_t* sizes, CPartBaseRecord* record) {
  if (!record || !sizes) return false;
  // A first point flag of 0 means the record has no outline, which forces a rebuild even when
  // shape and sizes agree.
  const bool same = shape == record->TypeIndex && std::equal(sizes, sizes + 8, record->Size) &&
                    record->PointFlags[0] != 0;
  if (same) return false;
  // The strip footing's outline comes from its registration's length, not from here.
  if (shape == 8) return false;
  CFootingOutline outline;
  BuildFootingOutline(shape, sizes, &outline);
  outline.ToRecord(record);
  return true;
}
