#pragma once
// The pitch window shared by the wall and slab section editors: a bar pitch of 0 or less means
// "not given" and passes; a given pitch must lie between 51 and 500 mm. A pitch outside that
// window stops registration (forced registration skips the check).

inline constexpr char kMsgPitchRefused[] = "ピッチ入力が不正です。\n登録できません。";
inline constexpr char kCaptionPitchRefused[] = "確認";

constexpr bool IsPitchAccepted(int pitch) { return pitch <= 0 || (pitch > 50 && pitch <= 500); }
