#pragma once
// Gives the spacer summary its take-off windows: "諸　設　定" opens the condition dialog, the
// five member buttons open their section lists (each of which opens the take-off). Every window
// is shown through `runModal`, which tests replace to answer them.
#include <QDialog>
#include <functional>

#include "spacer/spacerapp.h"

class CDlgExtract;

void WireTakeoffWindows(CDlgExtract& summary, CSpacerApp& app,
                        std::function<int(QDialog&)> runModal);
