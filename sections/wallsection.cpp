#include "sections/wallsection.h"

#include <algorithm>
#include <limits>

#include "common/db/sectionops.h"
#include "common/rebar/membercheck.h"
#include "common/rebar/singlelayer.h"
#include "common/platform/text.h"
#include "sections/sectionpitch.h"

namespace {

int I(std::int32_t v) { return static_cast<int>(v); }

std::string FloorName(int floor, const CFloorTable& floors) {
  if (floor < 0 || floor >= kMaxFloors) return "不明";
  return floors.FloorName[static_cast<size_t>(floor)];
}

}  // namespace

std::string WallSplitWord(int index) {
  static const char* const kWords[] = {"全範囲", "1000mm", "1500mm", "2000mm"};
  return index >= 0 && index < kWallSplitCount ? kWords[index] : "不明";
}

std::string WallAnchorWord(int index) {
  static const char* const kWords[] = {"1/2", "1/3", "1/4", "固定"};
  return index >= 0 && index < kWallAnchorCount ? kWords[index] : "不明";
}

std::string WallBarText(int size0, int size1, int pitch) {
  std::string text;
  if (size0 > 0) {
    text = rbtext::Format("D%d", size0);
    if (size1 > 0) text += rbtext::Format(",%d", size1);
  }
  if (pitch > 0) text += rbtext::Format("@%d", pitch);
  return text;
}

std::vector<std::string> WallSectionCells(const CPartWallRecord& stored,
                                          const CFloorTable& floors) {
  // A single wall shows what the calculation lays: its inner face blank, whatever is stored.
  CPartWallRecord s = stored;
  ClearSingleWallFields(s);
  auto bars = [&s](int direction, int face) {
    if (face == 1 && !LaysSecondLayer(s.SW)) return std::string();
    const auto& g = s.VerHorType[direction][face];
    return WallBarText(g[0], g[1], g[2]);
  };
  return {rbtext::Format("%06d", I(s.RcdNo)),
          s.Mark,
          s.FloorIndex == -1 ? std::string("各階共通") : FloorName(s.FloorIndex, floors),
          s.Type == 0 ? "一般" : s.Type == 1 ? "土圧壁" : "不明",
          s.SW == 0 ? "ﾀﾞﾌﾞﾙ" : s.SW == 1 ? "ｼﾝｸﾞﾙ" : "不明",
          bars(0, 0),
          bars(0, 1),
          bars(1, 0),
          bars(1, 1)};
}

std::vector<CSectionPrintText> WallSectionPrintTexts(const CPartWallRecord& stored,
                                                     const CFloorTable& floors) {
  using rbtext::Format;
  // A single wall prints what the calculation lays: its inner face with its top bars, width ties
  // and covering bars with their embedment are left blank, whatever is stored.
  CPartWallRecord s = stored;
  ClearSingleWallFields(s);
  const bool second = LaysSecondLayer(s.SW);
  std::vector<CSectionPrintText> t;
  auto add = [&t](int x, int y, std::string text, int font = 40) {
    t.push_back({x, y, font, std::move(text)});
  };

  if (s.FloorIndex == -1)
    add(0, 100, Format("%05d ( *)", I(s.RcdNo)) + "各階共通");
  else
    add(0, 100,
        Format("%05d (%2d)", I(s.RcdNo), I(s.FloorIndex)) + FloorName(s.FloorIndex, floors));
  add(0, 140, s.Mark, 80);

  add(460, 40, std::string("属性:") + (s.Type == 0 ? "一般" : s.Type == 1 ? "地下・土圧壁" : "不明"));
  add(460, 120, std::string("種別:") + (s.SW == 0 ? "ダブル" : s.SW == 1 ? "シングル" : "不明"));
  add(460, 200, Format("壁厚: %4d", I(s.Thickness)));
  if (s.Chidori != 0) add(460, 260, "千鳥");

  add(820, 0, "巾");
  add(820, 40, "止");
  add(820, 120, "縦");
  add(820, 240, "横");
  if (second) add(880, 20, Format("D%2d @%4d×%4d", I(s.RSize), I(s.RHPitch), I(s.RVPitch)));
  const struct {
    int y, direction, face;
    const char* label;
  } groups[] = {{100, 0, 0, "外"}, {140, 0, 1, "内"}, {220, 1, 0, "外"}, {260, 1, 1, "内"}};
  for (const auto& g : groups) {
    if (g.face == 1 && !second) continue;
    const auto& v = s.VerHorType[g.direction][g.face];
    add(880, g.y, Format("%s:D%2d-%2d @%4d", g.label, I(v[0]), I(v[1]), I(v[2])));
  }

  add(1200, 60, "縦");
  add(1200, 220, "横");
  const struct {
    const char* face;
    const char* place;
    const std::int32_t* bar;
  } tops[] = {{"外", "上", s.TopVertical[0]}, {"外", "下", s.TopVertical[1]},
              {"内", "上", s.TopVertical[2]}, {"内", "下", s.TopVertical[3]},
              {"外", "端", s.TopHorizon[0]},  {"外", "中", s.TopHorizon[1]},
              {"内", "端", s.TopHorizon[2]},  {"内", "中", s.TopHorizon[3]}};
  for (int i = 0; i < 8; ++i) {
    const auto& top = tops[i];
    if (IsInnerWallTopGroup(i % 4) && !second) continue;  // TopVertical 0-3, TopHorizon 0-3
    add(1260, 40 * i,
        Format("%s%s: D%2d @%4d %s%5d", top.face, top.place, I(top.bar[0]), I(top.bar[1]),
               WallAnchorWord(top.bar[2]).c_str(), I(top.bar[3])));
  }

  add(1780, 40, "標");
  add(1780, 80, "準");
  add(1780, 200, "追");
  add(1780, 240, "加");
  const char* const kinds[] = {"縦", "横", "斜"};
  for (int range = 0; range < 2; ++range) {
    const int x = range == 0 ? 1840 : 2120;
    const std::string limit = WallSplitWord(s.ForceTypeIndex) + (range == 0 ? "未満" : "以上");
    for (int set = 0; set < 2; ++set) {
      const int top = 160 * set;
      add(x, top, limit);
      for (int kind = 0; kind < 3; ++kind) {
        const auto& f = s.Force[WallForceItem(set, kind, range)];
        add(x, top + 40 * (kind + 1), Format("%s: D%2d %2d本", kinds[kind], I(f[0]), I(f[1])));
      }
    }
  }

  if (!second) return t;
  add(2400, 60, Format("縦: D%2d-%2d @%4d", I(s.RestFSizeV1), I(s.RestFSizeV2), I(s.RestFPitchV)));
  add(2400, 140, Format("横: D%2d-%2d @%4d", I(s.RestFSizeH1), I(s.RestFSizeH2), I(s.RestFPitchH)));
  add(2400, 220, Format("呑込: %4d", I(s.RestFLength)));
  return t;
}

// ---- editor rules ----

std::optional<std::int32_t> WallThicknessFromMark(std::string_view mark) {
  size_t i = 0;
  while (i < mark.size() && (mark[i] < '0' || mark[i] > '9')) ++i;
  if (i == mark.size()) return std::nullopt;
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  std::int64_t value = 0;
  for (; i < mark.size() && mark[i] >= '0' && mark[i] <= '9'; ++i)
    value = std::min(kMax, value * 10 + (mark[i] - '0'));
  if (value < 100) value *= 10;
  return static_cast<std::int32_t>(value);
}

std::array<std::int32_t, 3> WallTiesFor(int sw, const std::array<std::int32_t, 3>& ties) {
  if (sw == 1) return {0, 0, 0};
  if (ties[0] == 0 && ties[1] == 0 && ties[2] == 0) return {10, 1000, 1000};
  return ties;
}

void ApplyWallTies(CPartWallRecord& r) {
  const auto ties = WallTiesFor(r.SW, {r.RSize, r.RHPitch, r.RVPitch});
  r.RSize = ties[0];
  r.RHPitch = ties[1];
  r.RVPitch = ties[2];
}

std::optional<CWallBarGroup> FirstRefusedWallPitch(const CPartWallRecord& r) {
  static const CWallBarGroup kOrder[] = {{1, 1}, {1, 0}, {0, 1}, {0, 0}};
  for (const CWallBarGroup& g : kOrder)
    if (!IsPitchAccepted(r.VerHorType[g.direction][g.face][2])) return g;
  return std::nullopt;
}

std::string WallDiameterError(const CPartWallRecord& r, const std::function<bool(int)>& isSize) {
  for (int direction = 0; direction < 2; ++direction)
    for (int face = 0; face < 2; ++face)
      for (int k = 0; k < 2; ++k)
        if (!isSize(r.VerHorType[direction][face][k])) return kMsgWallSizeBars;
  for (int i = 0; i < 4; ++i)
    if (!isSize(r.TopHorizon[i][0]) || !isSize(r.TopVertical[i][0])) return kMsgWallSizeTop;
  // The bars from the split on are read only with a split (not with 全範囲).
  for (int i = 0; i < 12; ++i)
    if ((i % 2 == 0 || WallForceSplitUsed(r.ForceTypeIndex)) && !isSize(r.Force[i][0]))
      return kMsgWallSizeForce;
  for (std::int32_t size : {r.RestFSizeH1, r.RestFSizeH2, r.RestFSizeV1, r.RestFSizeV2})
    if (!isSize(size)) return kMsgWallSizeCover;
  if (!isSize(r.RSize)) return kMsgWallSizeTie;
  return {};
}

CPartWallRecord WallSectionAfterSave(const CPartWallRecord& saved, const CPartWallRecord& next,
                                     bool loaded) {
  if (loaded) return next;
  CPartWallRecord fresh;
  InitRecord(&fresh);
  fresh.RcdNo = saved.RcdNo < std::numeric_limits<std::int32_t>::max() ? saved.RcdNo + 1
                                                                      : saved.RcdNo;
  fresh.RSize = saved.RSize;
  fresh.RHPitch = saved.RHPitch;
  fresh.RVPitch = saved.RVPitch;
  return fresh;
}
