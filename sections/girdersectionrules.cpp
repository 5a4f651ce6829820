/*
 * Holds the girder editor's decisions as functions that work on a record and return a value, a
 * message or drawing primitives, with no window involved. The number of cross-sections an end mode
 * uses drives both the clearing of fields and the pictures, so the two agree on which sections
 * count. Stirrup shapes are chosen from bar length or from the material's type. The checks and
 * questions return texts and leave showing them to the caller.
 */
#include "sections/girdersectionrules.h"

#include <cmath>

#include "sections/girdersectiontexts.h"

int GirderSectionsInUse(int mode) {
  switch (mode) {
    case 1:
    case 4:
      return 2;
    case 2:
    case 3:
    case 5:
    case 6:
      return 3;
    default:
      return 1;
  }
}

void ClearUnusedGirderSections(int mode, CPartGirderRecord* record) {
  if (!record) return;
  // Starts at the first section not in use: mode 1 uses two, so index 2 is cleared, and a mode
  // using three clears nothing.
  for (int s = GirderSectionsInUse(mode); s < 3; ++s) {
    CPartGirderRecord& r = *record;
    r.SizeX[s] = r.SizeY[s] = 0;
    r.MainSizeU[s] = r.MainSizeD[s] = 0;
    // These diameters are indexed layer first, then section, while the piece counts below are
    // section first, then layer.
    r.MainSizeUL[0][s] = r.MainSizeDL[0][s] = 0;
    for (int l = 0; l < 3; ++l) r.MainPieceU[s][l] = r.MainPieceD[s][l] = 0;
    r.STPSize[s] = r.STPPitch[s] = 0;
    r.STPSubSize[s] = r.STPSubPitch[s] = r.STPSubPiece[s] = 0;
    r.BerrySize[s] = r.BerryPiece[s] = 0;
  }
}

bool AutoStirrupApplies(int shape) { return (shape >= 0 && shape < 6) || shape == 8 || shape == 9; }

// Tries the shapes from the longest single bar to the shortest and takes the first that fits. For
// width 1000, depth 2500 and diameter 13, e is 2630: 2 * 3630 = 7260 is too long, but 1000 + 2 *
// 2630 = 6260 fits and gives the cap tie II. Without a diameter, fixed allowances of 300 and 820
// replace the multiples of it.
int AutoStirrupShape(int width, int depth, int diameter) {
  constexpr long kLongest = 6500;
  const long b = width, d = depth, dia = diameter;
  if (dia > 0) {
    const long e = d + 10 * dia;
    if (2 * (b + e) <= kLongest) return kStirrupTagaI;
    if (b + 2 * e <= kLongest) return kStirrupCapTieII;
    return b + d + 60 * dia > kLongest ? kStirrupJoint2 : kStirrupJoint1;
  }
  if (2 * (b + d) + 300 <= kLongest) return kStirrupTagaI;
  if (b + 2 * d + 300 <= kLongest) return kStirrupCapTieII;
  return b + d + 820 > kLongest ? kStirrupJoint2 : kStirrupJoint1;
}

bool ApplyStirrupMaterialRule(int material, const CMasterStore& masters, int* shape,
                              int* tieMaterial) {
  if (!shape || !tieMaterial || material <= 0 || material > masters.m_nMaterialCount ||
      material > kMaxMaterials)
    return false;
  // `material` counts from 1, so entry 1 is array element 0; 0 was refused above.
  const int type = masters.m_Materials[static_cast<size_t>(material - 1)].Type;
  if (type != 1 && type != 2) return false;
  if (!((*shape >= 0 && *shape < 6) || *shape == 8)) return false;
  *shape = kStirrupCapTieI;
  *tieMaterial = material;
  return true;
}

// Checks all three sections whatever the end mode. The main bars of every section come before any
// stirrup, so the message depends on this order when several diameters are wrong.
std::string CheckGirderDiameters(const CPartGirderRecord& r, const CSectionRegisterApp& app) {
  const int mainMaterial = GirderMainMaterialIndex(r.CMBMainMatrialIndex, app);
  for (int s = 0; s < 3; ++s) {
    bool ok = app.IsSizeOfMaterial(mainMaterial, r.MainSizeU[s]) &&
              app.IsSizeOfMaterial(mainMaterial, r.MainSizeD[s]);
    // Record positions 3s + j of the nine top and nine bottom diameters ([MainSizeU0] ..
    // [MainSizeU22] in that order): layer s, section j.
    for (int j = 0; ok && j < 3; ++j)
      ok = app.IsSizeOfMaterial(mainMaterial, r.MainSizeUL[s][j]) &&
           app.IsSizeOfMaterial(mainMaterial, r.MainSizeDL[s][j]);
    if (!ok) return "径入力ミス！(主筋)";
  }
  for (int s = 0; s < 3; ++s)
    if (!app.IsSizeOfMaterial(r.STPMtrialIndex, r.STPSize[s])) return "径入力ミス！(スタラップ)";
  for (int s = 0; s < 3; ++s)
    if (!app.IsSizeOfMaterial(r.STPSubMatrialIndex, r.STPSubSize[s]))
      return "径入力ミス！(中子筋)";
  // Web bars and width ties share a loop: a wrong width tie in section 0 is reported before a
  // wrong web bar in section 1.
  for (int s = 0; s < 3; ++s) {
    if (!app.IsSizeOfMaterial(0, r.BerrySize[s])) return "径入力ミス！(腹筋)";
    if (!app.IsSizeOfMaterial(0, r.BerryFSize[s])) return "径入力ミス！(巾止)";
  }
  return {};
}

// A zero counts as not given. The centre is compared with the left first, and a hit ends the
// comparison: 300, 400, 500 asks about the centre alone, while 300, 0, 400 asks about the right.
std::vector<std::string> GirderSizeQuestions(const CPartGirderRecord& r) {
  std::vector<std::string> questions;
  auto ask = [&questions](const std::int32_t v[3], const char* what) {
    const char* where = nullptr;
    if (v[1] != v[0] && v[1] != 0)
      where = "(中央)";
    else if (v[2] != v[0] && v[2] != 0)
      where = "(右)";
    // Left against right only where both are given: 300, 0, 300 (no centre width) asks nothing.
    else if (v[2] != v[1] && v[2] != 0 && v[1] != 0)
      where = "(左右)";
    if (where) questions.push_back(std::string(what) + "不一致！" + where + "\nそのまま登録しますか？");
  };
  ask(r.SizeX, "梁巾");
  ask(r.SizeY, "梁成");
  return questions;
}

void CarryOverToNewSection(const CPartGirderRecord& saved, CPartGirderRecord* fresh) {
  if (!fresh) return;
  fresh->Type = saved.Type;
  fresh->STPTypeListIndex = saved.STPTypeListIndex;
  for (int s = 0; s < 3; ++s) {
    fresh->BerryFSize[s] = saved.BerryFSize[s];
    fresh->BerryFPitch[s] = saved.BerryFPitch[s];
  }
}

std::vector<CGirderPicturePrimitive> GirderSectionPictures(const CPartGirderRecord& r,
                                                           const CFigRect frames[3]) {
  using EKind = CGirderPicturePrimitive::EKind;
  using EColour = CGirderPicturePrimitive::EColour;
  std::vector<CGirderPicturePrimitive> out;
  const int used = GirderSectionsInUse(r.StatusType);
  // All three frames come first, the unused ones grey, so that the details are painted on top.
  for (int s = 0; s < 3; ++s) {
    const CFigRect& f = frames[s];
    const int fl = f.left + 3, ft = f.top + 3, fr = f.right - 3, fb = f.bottom - 3;
    out.push_back({EKind::Frame, s < used ? EColour::White : EColour::Grey, fl, ft, fr, fb, s});
  }
  for (int s = 0; s < used; ++s) {
    const CFigRect& f = frames[s];
    constexpr int kMargin = 4;
    constexpr int kBar = 8;
    const int L = f.left + 3 + kMargin, T = f.top + 3 + kMargin;
    const int R = f.right - 3 - kMargin, B = f.bottom - 3 - kMargin;
    out.push_back({EKind::Outline, EColour::Navy, L, T, R, B, s});
    const int x0 = L + kMargin + kBar / 2;
    const int span = (R - L) - kBar;
    // Spreads n bars evenly from x0 over `span`. A single bar would divide by zero, so the divisor
    // becomes 1 and the bar stands at x0.
    auto barX = [&](int i, int n) {
      return x0 + static_cast<int>(static_cast<long>(i) * span / (n > 1 ? n - 1 : 1));
    };
    auto row = [&](int n, int y) {
      for (int i = 0; i < n; ++i) {
        const int x = barX(i, n);
        out.push_back({EKind::Bar, EColour::DarkRed, x - kBar / 2, y - kBar / 2, x + kBar / 2,
                       y + kBar / 2, s});
      }
    };
    // Layers are 8 pixels apart, the size of a bar, counted inwards from the top and bottom edges.
    for (int l = 0; l < 3; ++l) row(r.MainPieceU[s][l], T + 4 + 8 * l);
    for (int l = 0; l < 3; ++l) row(r.MainPieceD[s][l], B - 4 - 8 * l);

    const int webs = r.BerryPiece[s];
    if (webs > 0) {
      // Web bars go in left and right pairs, and k is the number of gaps. Four bars with B - T =
      // 186 give k = 3 and v = 50, so the pairs stand at T + 70 and T + 120.
      const int k = (webs + 1) / 2 + 1;
      const double v = static_cast<double>((B - T - 32) - 4) / k;
      const bool widthTies = r.BerryFPitch[s] != 0 && r.BerryFSize[s] != 0;
      for (int m = 0; m < webs; ++m) {
        const int x = m % 2 == 0 ? x0 : x0 + span;
        const int y = T + 20 + static_cast<int>(std::trunc((m / 2 + 1) * v));
        out.push_back({EKind::Cross, EColour::Green, x - 2, y - 2, x + 2, y + 2, s});
        // Drawn with the right bar of a pair, so an unpaired last bar gets no tie line.
        if (m % 2 == 1 && widthTies)
          out.push_back({EKind::DottedLine, EColour::Green, x0, y - 2, x, y - 2, s});
      }
    }

    const int n = r.MainPieceU[s][0];
    const int ties = r.STPSubPiece[s];
    // Ties start at the second bar of the first top layer and stop when either the ties or the
    // bars run out: 3 ties with 5 bars use bars 1 to 3.
    for (int i = 1, drawn = 0; drawn < ties && i < n; ++i, ++drawn) {
      const int x = barX(i, n) - 4;
      out.push_back({EKind::Line, EColour::Navy, x, T, x, B, s});
    }
  }
  return out;
}
