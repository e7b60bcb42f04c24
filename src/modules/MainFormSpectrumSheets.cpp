// Spectrum sheets on the main window: the save on leaving (same ID while the
// points read from a sheet are unchanged), the reading back with a fresh
// analysis, the delete, and the header texts' rewrite.

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <cmath>

#include "app/MainForm.h"
#include "formula/NumberText.h"
#include "platform/Chart.h"
#include "platform/Colors.h"
#include "platform/Latin1.h"
#include "platform/RunClock.h"
#include "platform/Widgets.h"
#include "sheets/SheetId.h"
#include "sheets/SheetStore.h"
#include "sheets/ShortenedTexts.h"
#include "table/GridModel.h"

using namespace numexa;

namespace {

constexpr int kMeasured = 0, kNet = 1, kBackground = 2, kBackgroundPoints = 11;

} // namespace

namespace {

// Maps NaN and both infinities to 0 and returns every finite value unchanged.
double FiniteOrZero(double v)
{
    return std::isfinite(v) ? v : 0.0;
}

} // namespace

// Writes the points under the loaded ID when their table texts are unchanged, otherwise under a
// new one. The result is 1 only when the save was reported and succeeded; too few points, short
// arrays or an invalid ID give 0 before anything is written.
std::uint8_t TMainForm::SaveSpectrumSheet()
{
    const int n = SpectrumPointCount;
    if (n <= 4)
        return 0;
    // The row loop below indexes x and y without a check, so both must hold n values. background
    // and net may be shorter; their missing points are stored as 0.
    const SpectrumAnalysis& a = Spectrum.analysis;
    if (static_cast<int>(a.x.size()) < n || static_cast<int>(a.y.size()) < n)
        return 0;
    GridModel& grid = Grid();
    const std::array<int, 9>& col = Spectrum.columns;
    // Short-circuit order matters: the size test on storedTexts comes before the loop that indexes
    // it. After ClearWorkingSpectrum that list is empty, so a measured spectrum never passes as
    // the loaded sheet.
    bool same = IsValidSheetID(SpectrumPrefix, LoadedSpectrumHeader.SheetID.text(), 0) &&
                LoadedSpectrumHeader.SpectrumPointCount == n && static_cast<int>(Spectrum.storedTexts.size()) >= n;
    for (int k = 0; same && k < n; ++k) {
        const std::array<std::string, 3>& stored = Spectrum.storedTexts[static_cast<std::size_t>(k)];
        // Point k sits in table row k + 2, so point 0 is in row 2. ReadSpectrumSheet uses the same
        // offset.
        const int row = k + 2;
        // The comparison is on cell texts, not on numbers. A background cell counts only if the
        // sheet was stored with one, so a background filled in after loading does not by itself
        // make this a different sheet.
        same = grid.cell(col[0], row) == stored[0] && grid.cell(col[1], row) == stored[1] &&
               (stored[2].empty() || grid.cell(col[2], row) == stored[2]);
    }
    if (!same)
        FileIDEdit->setText(FromLatin1(NewSheetID()));
    const std::string id = ToLatin1(FileIDEdit->text());
    if (!IsValidSheetID(SpectrumPrefix, id, 0))
        return 0;

    // h refers to the form's own header, so these values stay in SpectrumHeader even when the
    // write fails.
    TSpectrumHeaderRec& h = SpectrumHeader;
    h.SheetID.setText(id);
    ShortenedTexts cut;
    SetSheetTexts(h, ToLatin1(CalDataNEdit->text()), ToLatin1(UserNameEdit->text()), ToLatin1(NoteEdit->text()), cut);
    h.SpectrumPointCount = n;
    h.PeakCount = PeakCount;
    h.PeakWidth = a.peakWidth;
    h.SpectrumXDecimals = Spectrum.xDecimals;
    h.SpectrumYDecimals = Spectrum.yDecimals;
    // No figure that is not finite is stored: such a one is kept as 0.
    h.NoiseLevel = FiniteOrZero(a.noise);
    h.ResultYMax = FiniteOrZero(ResultYMax);

    std::vector<TSpectrumRowRec> rows(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        TSpectrumRowRec& r = rows[static_cast<std::size_t>(k)];
        const int row = k + 2;
        // The inner lambda builds the cell name only if it is called. It captures i by copy
        // because i is gone once the outer call returns; col and row outlive it.
        auto name = [&](int i) { return [&, i] { return CellTextName(static_cast<std::size_t>(col[i]), row); }; };
        r.XCell.setText(grid.cell(col[0], row), cut, name(0));
        r.YCell.setText(grid.cell(col[1], row), cut, name(1));
        r.BackgroundCell.setText(grid.cell(col[2], row), cut, name(2));
        r.X = FiniteOrZero(a.x[k]);
        r.Y = FiniteOrZero(a.y[k]);
        r.Background = k < static_cast<int>(a.background.size()) ? FiniteOrZero(a.background[k]) : 0;
        r.Net = k < static_cast<int>(a.net.size()) ? FiniteOrZero(a.net[k]) : 0;
    }
    // A new sheet takes its ID under the month file's lock (another copy of
    // the program may have stored one in the same second); a failure is told.
    if (RepeatsToldSave(std::move(cut), h.SheetID, [&] { return SheetContentDigest(h, rows); }))
        return ReportSaveResult(StoreResult::Success()) ? 1 : 0;
    StoreResult written = same ? WriteSpectrumSheet(h, rows) : WriteNewSpectrumSheet(h, rows);
    // The write can leave another ID in the header than the one asked for, so the edit field is
    // brought in line with it.
    if (written && h.SheetID.text() != id)
        FileIDEdit->setText(FromLatin1(h.SheetID.text()));
    // ReportSaveResult stands first in the condition so that it also runs for a failed write.
    return ReportSaveResult(written) && written.ok() ? 1 : 0;
}

// Both headers and storedTexts are reset together: the save compares against them, and remains of
// an earlier sheet could let it overwrite that sheet. With the count at 0 SaveSpectrumSheet
// returns at once.
void TMainForm::ClearWorkingSpectrum()
{
    ClearModuleResults();
    SpectrumHeader = TSpectrumHeaderRec();
    LoadedSpectrumHeader = TSpectrumHeaderRec();
    SpectrumPointCount = 0;
    Spectrum.storedTexts.clear();
    ClearPeakCurves(false);
}

// The fields and the working spectrum are emptied before the ID is checked, so an invalid ID or a
// failed read leaves an empty form rather than the previous sheet.
void TMainForm::ReadSpectrumSheet(const std::string& id)
{
    FileIDEdit->clear();
    CalDataNEdit->clear();
    UserNameEdit->clear();
    NoteEdit->clear();
    ClearWorkingSpectrum();
    if (!IsValidSheetID(SpectrumPrefix, id, 0))
        return;
    const StoredSpectrumSheet sheet = ReadSpectrumSheetRecords(id);
    if (!sheet.status.ok())
        return;
    LoadedSpectrumHeader = sheet.header;
    // The smaller count wins, while LoadedSpectrumHeader keeps its own. With 200 in the header and
    // 180 rows, n is 180, and a save of those 180 points no longer matches 200 and takes a new ID.
    const int n = std::min(static_cast<int>(sheet.rows.size()), sheet.header.SpectrumPointCount);
    SpectrumPointCount = n;
    SpectrumHeader = LoadedSpectrumHeader;
    FileMarkPanel->setVisible(MessControlPanel->isHidden());
    FileIDEdit->setText(FromLatin1(id));
    UserNameEdit->setText(FromLatin1(sheet.header.Operator.text()));
    CalDataNEdit->setText(FromLatin1(sheet.header.Entry.text()));
    NoteEdit->setText(FromLatin1(sheet.header.Note.text()));

    SpectrumAnalysis& a = Spectrum.analysis;
    PeakCount = sheet.header.PeakCount;
    a.peakWidth = std::max(sheet.header.PeakWidth, 1);
    Spectrum.xDecimals = sheet.header.SpectrumXDecimals;
    Spectrum.yDecimals = sheet.header.SpectrumYDecimals;
    a.noise = sheet.header.NoiseLevel;
    ResultYMax = sheet.header.ResultYMax;

    std::vector<double> xs(static_cast<std::size_t>(n)), ys(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        xs[k] = sheet.rows[static_cast<std::size_t>(k)].X;
        ys[k] = sheet.rows[static_cast<std::size_t>(k)].Y;
    }
    a.setPoints(xs, ys);
    GridModel& grid = Grid();
    const std::array<int, 9>& col = Spectrum.columns;
    // Stays true only if every row shown has a background text; an empty sheet starts as false.
    bool allBackground = n > 0;
    {
        GridModel::ColumnBatch batch(grid);
        // If the table is too short for all points, storedTexts ends up shorter than n, and the
        // next save treats the sheet as changed.
        for (int k = 0; k < n && k + 2 < grid.rowCount(); ++k) {
            const TSpectrumRowRec& r = sheet.rows[static_cast<std::size_t>(k)];
            a.background[k] = r.Background;
            a.net[k] = r.Net;
            const int row = k + 2;
            const std::string bg = r.BackgroundCell.text();
            grid.setCell(0, row, std::to_string(k + 1));
            grid.setCell(col[0], row, r.XCell.text());
            grid.setCell(col[1], row, r.YCell.text());
            grid.setCell(col[2], row, bg);
            grid.setCell(col[3], row, bg.empty() ? std::string() : FormatFixed(r.Net, Spectrum.yDecimals + 1));
            grid.setValue(col[0], row, r.X);
            grid.setValue(col[1], row, r.Y);
            // Keeps the texts as read; SaveSpectrumSheet compares the table with them to decide
            // whether the ID may stay.
            Spectrum.storedTexts.push_back({r.XCell.text(), r.YCell.text(), bg});
            if (bg.empty())
                allBackground = false;
        }
    }
    // A damaged sheet of fewer than two points has no axis step: it is shown
    // in the table only.
    if (n < 2)
        return;
    XYChart->bottomAxis().setAutomatic(false);
    XYChart->leftAxis().setAutomatic(false);
    // The step is the mean distance between points: 301 points from 400 to 700 give 300 / 300 = 1.
    SetSpectrumAxes(xs.front(), xs.back(), (xs.back() - xs.front()) / (n - 1));
    XYChart->series(kNet)->setActive(false);
    FillSpectrumSeries(kMeasured, ys, colors::Red);
    XYChart->series(kMeasured)->setActive(true);
    if (allBackground) {
        // The net series is filled but left inactive, so only the measured curve and the
        // background are switched on here.
        FillSpectrumSeries(kNet, a.net, colors::Red);
        FillSpectrumSeries(kBackground, a.background, colors::Blue);
        FillSpectrumSeries(kBackgroundPoints, a.background, colors::Blue);
        XYChart->series(kNet)->setActive(false);
        XYChart->series(kBackground)->setActive(true);
        XYChart->series(kBackgroundPoints)->setActive(true);
        // The mask follows the stored background.
        for (int k = 0; k < n; ++k)
            a.mask[k] = a.y[k] == a.background[k] ? 1 : 0;
    }
    ProcessPendingMessages();
    SetSpectrumAxisSteps();
    FreePeakCurves();
    if (n > 31)
        AnalysisBtn->setEnabled(true);
    // Called directly, so it does not depend on the button having been enabled above for more than
    // 31 points.
    AnalysisBtnClick();
}

// An invalid ID leaves the fields untouched. Otherwise they are cleared before the removal, and
// stay cleared when it fails and 0 is returned.
std::uint8_t TMainForm::DeleteSpectrumSheet(const std::string& id)
{
    if (!IsValidSheetID(SpectrumPrefix, id, 0))
        return 0;
    FileIDEdit->clear();
    CalDataNEdit->clear();
    UserNameEdit->clear();
    NoteEdit->clear();
    return RemoveSheetFromMonthFile(SheetKind::Spectrum, id).ok() ? 1 : 0;
}
