#pragma once
// A stored fit curve for the window tests: a parabola fitted exactly.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "sheets/SheetId.h"
#include "sheets/SheetStore.h"

namespace numexa::test {

// Y = 0.5 X^2 + 2 X + c on X = 1 .. 8, stored fitted in mode 0, order 2,
// under the entry "parabola"; each Y cell holds Y written by `yFormat`.
// `adjust` sets what else a test wants in the header before it is stored.
// Returns the sheet's ID.
inline std::string StoreFitParabola(double c, const char* yFormat,
                                    const std::function<void(TFitCurveHeaderRec&)>& adjust = {})
{
    TFitCurveHeaderRec h;
    const std::string id = NewSheetID(FitCurvePrefix);
    h.SheetID.setText(id);
    h.Entry.setText("parabola");
    h.FitMode = 0;
    h.FitOrder = 2;
    h.LastDataRow = 9;
    h.PairCount = 8;
    h.UsableCount = 8;
    h.YMonotonic = 1;
    h.CurveCoefficients = {c, 2, 0.5, 0, 0, 0};
    std::vector<TFitCurveRowRec> rows;
    for (int k = 0; k < 8; ++k) {
        TFitCurveRowRec r;
        const double x = k + 1, y = 0.5 * x * x + 2 * x + c;
        char text[24];
        std::snprintf(text, sizeof text, "%03d", k + 1);
        r.NumberCell.setText(text);
        std::snprintf(text, sizeof text, "%g", x);
        r.XCell.setText(text);
        std::snprintf(text, sizeof text, yFormat, y);
        r.YCell.setText(text);
        r.X = x;
        r.Y = y;
        rows.push_back(r);
    }
    h.FitXMin = rows.front().X;
    h.FitXMax = rows.back().X;
    h.FitYMin = rows.front().Y;
    h.FitYMax = rows.back().Y;
    if (adjust)
        adjust(h);
    EXPECT_TRUE(WriteFitCurveSheet(h, rows).ok());
    return id;
}

} // namespace numexa::test
