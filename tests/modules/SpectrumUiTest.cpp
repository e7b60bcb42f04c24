// The spectrum analysis on the real main window: the module road with "Load
// test data" and Analysis, the net view's labels, typed and pasted points with
// their notices, two clicks on the background curve, and spectrum sheets
// saved, read back, deleted and their texts rewritten.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <cmath>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "formula/NumberText.h"
#include "platform/Chart.h"
#include "platform/MessageBox.h"
#include "platform/Widgets.h"
#include "sheets/WorkingSheet.h"
#include "sheets/SheetId.h"
#include "sheets/SheetStore.h"
#include "sheets/DBlistForm.h"
#include "support/MainWindowTest.h"
#include "table/GridModel.h"

namespace numexa::test {
namespace {

class SpectrumWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        previous = SetMessageResponder([this](const MessageRequest& r) {
            notices.push_back(r.text.toStdString());
            return MessageAnswer::Ok;
        });
        MainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        form->SpectrumBtnClick();
        ASSERT_EQ(form->CalcMode, 10);
        ASSERT_EQ(form->SubMode, 1);
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        SetMessageResponder(previous);
    }

    GridModel& Grid() { return form->Grid(); }
    std::string Cell(int col, int row) { return Grid().cell(col, row); }
    std::string Id() const { return form->FileIDEdit->text().toStdString(); }
    std::string Memo() const { return form->ErrorMemo->toPlainText().toStdString(); }
    ChartSeries* Series(int i) const { return form->XYChart->series(i); }

    void LoadAndAnalyse()
    {
        RestartRandomBelow();
        form->LoadSpectrumClick();
        ASSERT_EQ(form->SpectrumPointCount, 512);
        ASSERT_TRUE(form->AnalysisBtn->isEnabled());
        QTest::mouseClick(form->AnalysisBtn, Qt::LeftButton);
    }
    // A small spectrum of two peaks, pasted and analysed (quicker than the test data).
    void PasteSmallAndAnalyse()
    {
        QString text;
        for (int i = 0; i < 120; ++i) {
            const double x = 0.5 * i;
            const double y = 5 + 40 * std::exp(-(x - 15) * (x - 15) / 4) + 20 * std::exp(-(x - 40) * (x - 40) / 4) + (i % 3) * 0.1;
            text += QString::fromStdString(FormatFixed(x, 1) + "\t" + FormatFixed(y, 2) + "\n");
        }
        Paste(text, 1, 2);
        ASSERT_TRUE(form->AnalysisBtn->isEnabled());
        QTest::mouseClick(form->AnalysisBtn, Qt::LeftButton);
        ASSERT_EQ(form->SpectrumPointCount, 120);
    }
    int PeakRows()
    {
        int k = 0;
        while (Cell(6, k + 2) == "P" + std::to_string(k + 1))
            ++k;
        return k;
    }
    void Paste(const QString& text, int col, int row)
    {
        QApplication::clipboard()->setText(text);
        form->SetGridCurrentCell(col, row, true);
        form->PasteClick();
    }
    static QString Rows(int count, int firstY = 1, bool negativeEvery7th = false)
    {
        QString text;
        for (int i = 0; i < count; ++i)
            text += QStringLiteral("%1\t%2\n").arg(i).arg(negativeEvery7th && i % 7 == 3 ? -1 : firstY + i % 9);
        return text;
    }
    // The pixel of a point of the background curve.
    QPoint BackgroundPixel(int i) const
    {
        const SpectrumAnalysis& a = form->Spectrum.analysis;
        return QPoint(static_cast<int>(std::lround(form->XYChart->bottomAxis().valueToPixel(a.x[i]))),
                      static_cast<int>(std::lround(form->XYChart->leftAxis().valueToPixel(a.background[i]))));
    }

    MessageResponder previous;
    std::vector<std::string> notices;
};

TEST_F(SpectrumWindowTest, LoadTestDataAndAnalyse)
{
    EXPECT_EQ(form->windowTitle().toStdString(), "Advanced spectrum analysis");
    EXPECT_EQ(Cell(0, 1), "Data N\xB0");
    EXPECT_EQ(Cell(5, 1), "Net spectrum");
    EXPECT_EQ(Cell(10, 1), "Area");
    EXPECT_FALSE(form->AnalysisBtn->isEnabled());
    const std::string firstId = Id();
    EXPECT_TRUE(IsValidSheetID(SpectrumPrefix, firstId, 0));

    LoadAndAnalyse();
    EXPECT_EQ(Cell(1, 2), "12.000");
    EXPECT_EQ(Cell(1, 513), "99.828");
    EXPECT_EQ(Cell(0, 513), "512");
    EXPECT_EQ(Series(0)->count(), 512);
    EXPECT_NE(Id(), firstId); // the points read give a new sheet
    // Background and net in every row with one decimal more than Y.
    EXPECT_EQ(Cell(4, 2).size(), Cell(2, 2).size() + 1);
    EXPECT_FALSE(Cell(5, 513).empty());
    EXPECT_EQ(Series(2)->count(), 512);
    EXPECT_EQ(Series(11)->count(), 512);

    const int peaks = PeakRows();
    ASSERT_GE(peaks, 6);
    EXPECT_TRUE(Cell(6, peaks + 2).empty());
    EXPECT_EQ(Cell(6, peaks + 3), "Net");
    EXPECT_EQ(Cell(6, peaks + 4), "Background");
    EXPECT_EQ(Cell(6, peaks + 5), "Total");
    double sum = 0;
    for (int k = 0; k < peaks; ++k)
        sum += TextToNumber(Cell(10, k + 2));
    EXPECT_NEAR(TextToNumber(Cell(10, peaks + 3)), sum, 0.01 * peaks);
    EXPECT_NE(Cell(9, 2).find("%)"), std::string::npos);
    EXPECT_EQ(form->PeakCount, peaks);
    // The measured points carry the peak labels.
    EXPECT_EQ(Series(0)->points()[static_cast<std::size_t>(form->Spectrum.peakIndices[0])].label.toStdString(), "P1");
    EXPECT_TRUE(form->AllSpectrumRadio->isEnabled());
    EXPECT_TRUE(notices.empty());

    // The net view: net points labelled at the peaks, the measured ones hidden.
    form->NetSpectrumRadio->setChecked(true);
    form->NetSpectrumRadioClick();
    EXPECT_FALSE(Series(0)->active());
    ASSERT_TRUE(Series(1)->active());
    ASSERT_EQ(Series(1)->count(), 512);
    for (int k = 0; k < peaks; ++k) {
        const int i = form->Spectrum.peakIndices[static_cast<std::size_t>(k)];
        EXPECT_EQ(Series(1)->points()[static_cast<std::size_t>(i)].label.toStdString(), "P" + std::to_string(k + 1));
    }
    int labelled = 0;
    for (const auto& p : Series(1)->points())
        labelled += p.label.isEmpty() ? 0 : 1;
    EXPECT_EQ(labelled, peaks);
    for (int k = 0; k < form->Spectrum.peakSeriesShown; ++k)
        EXPECT_TRUE(form->Spectrum.peakSeries[static_cast<std::size_t>(k)]->active());

    // A second Analysis searches the peaks again on the stored background.
    const std::string background = Cell(4, 100);
    form->AllSpectrumRadio->setChecked(true);
    form->AllSpectrumRadioClick();
    QTest::mouseClick(form->AnalysisBtn, Qt::LeftButton);
    EXPECT_EQ(Cell(4, 100), background);
    EXPECT_EQ(PeakRows(), peaks);
}

TEST_F(SpectrumWindowTest, TooFewPointsAreRefused)
{
    struct Case {
        const char* name;
        int rows;
        bool negatives;
        bool refused;
    } cases[] = {
        {"49 rows", 49, false, true},
        {"50 rows", 50, false, false},
        // 56 rows, 8 of them negative: 48 points remain after reading.
        {"fewer than 50 points after reading", 56, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notices.clear();
        form->ClearModuleResults();
        for (int i = 0; i < c.rows; ++i) {
            Grid().setCell(1, i + 2, std::to_string(i));
            const double y = 5 + 40 * std::exp(-(i - 25.0) * (i - 25.0) / 8) + (i % 3) * 0.1;
            Grid().setCell(2, i + 2, c.negatives && i % 7 == 3 ? "-1" : FormatFixed(y, 2));
        }
        form->AnalysisBtnClick();
        if (c.refused) {
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_EQ(notices[0], "At least 50 data points are needed to do the analysis!");
            EXPECT_TRUE(Cell(4, 2).empty());
        } else {
            EXPECT_TRUE(notices.empty());
            EXPECT_FALSE(Cell(4, 2).empty());
        }
        EXPECT_EQ(form->Spectrum.analysisRunning, 0);
    }
}

// A refused analysis gives the view radios back as it found them: disabled
// before any result, enabled over an analysed spectrum.
TEST_F(SpectrumWindowTest, ARefusedAnalysisLeavesTheViewRadiosAsTheyWere)
{
    struct Case {
        const char* name;
        bool analysedBefore;
    } cases[] = {{"nothing analysed yet", false}, {"over an analysed spectrum", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notices.clear();
        form->ClearModuleResults();
        if (c.analysedBefore) {
            PasteSmallAndAnalyse();
            ASSERT_TRUE(form->NetSpectrumRadio->isEnabled());
            // The net view, then the points down to 49.
            QTest::mouseClick(form->NetSpectrumRadio, Qt::LeftButton);
            ASSERT_TRUE(form->NetSpectrumRadio->isChecked());
            for (int row = 51; row <= 121; ++row) {
                Grid().clearCell(1, row);
                Grid().clearCell(2, row);
            }
        } else {
            Paste(Rows(40), 1, 2); // enough for the button, too few for the analysis
        }
        ASSERT_TRUE(form->AnalysisBtn->isEnabled());
        QTest::mouseClick(form->AnalysisBtn, Qt::LeftButton);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0], "At least 50 data points are needed to do the analysis!");
        EXPECT_EQ(form->AllSpectrumRadio->isEnabled(), c.analysedBefore);
        EXPECT_EQ(form->NetSpectrumRadio->isEnabled(), c.analysedBefore);
        EXPECT_EQ(form->Spectrum.analysisRunning, 0);
    }
}

TEST_F(SpectrumWindowTest, TypedPointsWithTheirNotices)
{
    TypeGridCell(1, 2, QStringLiteral("1"));
    TypeGridCell(2, 2, QStringLiteral("-3"));
    EXPECT_EQ(Cell(2, 2), "3");
    EXPECT_NE(Memo().find("Negative value is not allowed here!"), std::string::npos);
    TypeGridCell(1, 3, QStringLiteral("2,5"));
    EXPECT_EQ(Cell(1, 3), "2,5"); // a decimal comma stays
    TypeGridCell(2, 3, QStringLiteral("4.5."));
    EXPECT_EQ(Cell(2, 3), "4.5"); // the second separator goes
    // Two points: the notice of too few points, with the order hint from the X column.
    form->MessControlPanelClick();
    TypeGridCell(1, 3, QStringLiteral("2"));
    EXPECT_NE(Memo().find("At least 50 data points!"), std::string::npos);
    EXPECT_NE(Memo().find("Xi values must be increasing."), std::string::npos);
    EXPECT_EQ(Series(0)->count(), 2);
    EXPECT_EQ(Cell(0, 3), "2");
    EXPECT_FALSE(form->AnalysisBtn->isEnabled());

    Paste(Rows(60), 1, 2);
    TypeGridCell(2, 10, QStringLiteral("7"));
    EXPECT_TRUE(form->AnalysisBtn->isEnabled());
    EXPECT_TRUE(form->MessControlPanel->isHidden());
}

TEST_F(SpectrumWindowTest, PastedPointsArePlottedAndNumbered)
{
    Paste(Rows(40, 1, true), 1, 2);
    EXPECT_EQ(Cell(0, 2), "001");
    EXPECT_EQ(Cell(0, 3), "002");
    EXPECT_EQ(Cell(2, 5), "-1"); // kept in the table, not plotted
    EXPECT_EQ(Series(0)->count(), 40 - 6);
    EXPECT_TRUE(form->AnalysisBtn->isEnabled());
    EXPECT_TRUE(form->MessControlPanel->isHidden());
    EXPECT_DOUBLE_EQ(form->XYChart->leftAxis().maximum(), 1.1 * 9);

    // Earlier results go with a paste.
    Grid().setCell(4, 2, "5.0");
    Paste(Rows(20), 1, 2);
    EXPECT_TRUE(Cell(4, 2).empty());
    EXPECT_EQ(Series(0)->count(), 37); // rows 22 to 41 still hold their points, 3 of them negative
    Grid().setCell(1, 22, "");
    Grid().setCell(2, 22, "");
    form->ClearModuleResults();
    Paste(Rows(20), 1, 2);
    EXPECT_EQ(Series(0)->count(), 20);
    EXPECT_NE(Memo().find("At least 32 data points!"), std::string::npos);
}

TEST_F(SpectrumWindowTest, TwoClicksOnTheBackgroundCurve)
{
    LoadAndAnalyse();
    const SpectrumAnalysis& a = form->Spectrum.analysis;
    // A quiet background stretch of the test spectrum.
    int a0 = -1;
    for (int i = 10; i + 34 < form->SpectrumPointCount && a0 < 0; ++i) {
        bool quiet = true;
        for (int k = i; k <= i + 24; ++k)
            quiet = quiet && a.mask[k] == 1;
        if (quiet)
            a0 = i;
    }
    ASSERT_GE(a0, 0);
    form->resize(1400, form->height());
    QApplication::processEvents();

    // While an analysis runs a click is ignored.
    form->Spectrum.analysisRunning = 1;
    QTest::mouseClick(form->XYChart, Qt::LeftButton, {}, BackgroundPixel(a0));
    EXPECT_EQ(Series(12)->count(), 0);
    form->Spectrum.analysisRunning = 0;

    // A click beside the curve hits nothing.
    QTest::mouseClick(form->XYChart, Qt::LeftButton, {}, BackgroundPixel(a0) + QPoint(0, -40));
    EXPECT_EQ(form->Spectrum.backgroundClicks[0], 0);

    const QPoint first = BackgroundPixel(a0), second = BackgroundPixel(a0 + 24);
    QTest::mouseClick(form->XYChart, Qt::LeftButton, {}, first);
    ASSERT_EQ(form->Spectrum.backgroundClicks[0], 1);
    ASSERT_EQ(Series(12)->count(), 1);
    const int hitA = form->Spectrum.backgroundClicks[1];
    EXPECT_LE(std::abs(form->XYChart->bottomAxis().valueToPixel(a.x[hitA]) - first.x()), 3.0);
    // A right click then drops the mark and changes nothing.
    QTest::mouseClick(form->XYChart, Qt::RightButton, {}, second);
    EXPECT_EQ(Series(12)->count(), 0);
    EXPECT_EQ(form->Spectrum.backgroundClicks, (std::array<int, 3>{0, -1, -1}));
    EXPECT_EQ(a.mask[a0 + 12], 1);

    // The point the second click hits, noted and dropped again.
    QTest::mouseClick(form->XYChart, Qt::LeftButton, {}, second);
    const int hitB = form->Spectrum.backgroundClicks[1];
    QTest::mouseClick(form->XYChart, Qt::RightButton, {}, second);
    ASSERT_GT(hitB, hitA + 2);

    QTest::mouseClick(form->XYChart, Qt::LeftButton, {}, first);
    QTest::mouseClick(form->XYChart, Qt::LeftButton, {}, second);
    EXPECT_EQ(form->Spectrum.backgroundClicks, (std::array<int, 3>{0, -1, -1}));
    EXPECT_TRUE(form->EnlargeChartRadio->isChecked());
    // The stretch between the two hits became peak points under a straight
    // background; the two clicked points keep theirs.
    const double g = (a.y[hitB] - a.y[hitA]) / (a.x[hitB] - a.x[hitA]);
    for (int k = hitA + 1; k < hitB; ++k)
        EXPECT_NEAR(a.background[k], std::min(a.y[hitA] + g * (a.x[k] - a.x[hitA]), a.y[k]), 1e-9 * (1 + a.y[k])) << k;
    EXPECT_DOUBLE_EQ(a.background[hitA], a.y[hitA]);
    EXPECT_DOUBLE_EQ(a.background[hitB], a.y[hitB]);
    EXPECT_EQ(Cell(4, hitA + 3), FormatFixed(a.background[hitA + 1], form->Spectrum.yDecimals + 1));
    EXPECT_EQ(form->Spectrum.analysisRunning, 0);
    EXPECT_EQ(Cell(6, 2), "P1"); // analysed again on the edited background
}

// ---- spectrum sheets ------------------------------------------------------

TEST_F(SpectrumWindowTest, SheetsSavedReadBackAndDeleted)
{
    // Four points are not saved, five are.
    for (int i = 0; i < 4; ++i) {
        Grid().setCell(1, i + 2, std::to_string(i));
        Grid().setCell(2, i + 2, "1");
    }
    form->SpectrumPointCount = 4;
    EXPECT_EQ(form->SaveSpectrumSheet(), 0);
    form->ClearModuleResults();

    PasteSmallAndAnalyse();
    const int peaks = PeakRows();
    ASSERT_EQ(peaks, 2);
    ASSERT_EQ(form->SaveSpectrumSheet(), 1);
    const std::string first = Id();
    // A spectrum never read from a sheet gets a new sheet at every save.
    ASSERT_EQ(form->SaveSpectrumSheet(), 1);
    const std::string second = Id();
    EXPECT_NE(first, second);

    const StoredSpectrumSheet stored = ReadSpectrumSheetRecords(second);
    ASSERT_TRUE(stored.status.ok());
    EXPECT_EQ(stored.header.SpectrumPointCount, 120);
    EXPECT_EQ(stored.header.PeakCount, form->PeakCount);
    EXPECT_EQ(stored.rows[0].XCell.text(), "0.0");
    EXPECT_EQ(stored.rows[0].BackgroundCell.text(), Cell(4, 2));

    // Read back: the table, the chart, and a fresh analysis.
    form->ClearModuleResults();
    form->ReadSpectrumSheet(first);
    EXPECT_EQ(Id(), first);
    EXPECT_EQ(form->SpectrumPointCount, 120);
    EXPECT_EQ(Cell(1, 121), "59.5");
    EXPECT_EQ(Series(0)->count(), 120);
    EXPECT_EQ(Series(2)->count(), 120);
    EXPECT_EQ(PeakRows(), peaks);
    // Unchanged: saved under its own ID.
    ASSERT_EQ(form->SaveSpectrumSheet(), 1);
    EXPECT_EQ(Id(), first);
    // One Y text changed, even to the same value: a new sheet.
    Grid().setCell(2, 2, Cell(2, 2) + "0");
    ASSERT_EQ(form->SaveSpectrumSheet(), 1);
    EXPECT_NE(Id(), first);

    // Delete empties the boxes only; the sheet is gone from its month file.
    form->ReadSpectrumSheet(first);
    EXPECT_EQ(form->DeleteSpectrumSheet(first), 1);
    EXPECT_TRUE(form->FileIDEdit->text().isEmpty());
    EXPECT_EQ(form->SpectrumPointCount, 120);
    EXPECT_EQ(Series(0)->count(), 120);
    EXPECT_FALSE(ReadSpectrumSheetRecords(first).status.ok());
    EXPECT_EQ(form->SaveSpectrumSheet(), 0); // same points, but the box was emptied
    form->ReadSpectrumSheet(first);
    EXPECT_EQ(form->SpectrumPointCount, 0);
    EXPECT_TRUE(notices.empty());
}

TEST_F(SpectrumWindowTest, TheReadButtonListsTheSpectraInTheSheetPanel)
{
    PasteSmallAndAnalyse();
    // Read keeps the work as a sheet first, then lists the month's spectra.
    QTest::mouseClick(form->AccessDBBtn, Qt::LeftButton);
    EXPECT_FALSE(form->AccessDBPanel->isHidden());
    const std::string id = Id();
    ASSERT_TRUE(ReadSpectrumSheetRecords(id).status.ok());
    ASSERT_GE(form->dbGridModel->rowCount(), 1);
    EXPECT_EQ(form->PanelCell(form->PanelCurrentRow(), form->SheetListColumns[0]).toStdString(), id);
    // A listed row reads its spectrum back.
    form->ClearModuleResults();
    form->ReadPanelRow(form->PanelCurrentRow());
    EXPECT_EQ(form->SpectrumPointCount, 120);
    EXPECT_EQ(Id(), id);
}

TEST_F(SpectrumWindowTest, ASheetOfOnePointIsShownWithoutAnalysis)
{
    TSpectrumHeaderRec h;
    const std::string id = NewSheetID(SpectrumPrefix);
    h.SheetID.setText(id);
    h.SpectrumPointCount = 1;
    TSpectrumRowRec r;
    r.XCell.setText("3");
    r.YCell.setText("4");
    r.X = 3;
    r.Y = 4;
    ASSERT_TRUE(WriteSpectrumSheet(h, {r}).ok());
    form->ReadSpectrumSheet(id);
    EXPECT_EQ(form->SpectrumPointCount, 1);
    EXPECT_EQ(Cell(1, 2), "3");
    EXPECT_TRUE(notices.empty()); // no analysis, so no refusal either
    EXPECT_EQ(Series(0)->count(), 0);
}

TEST_F(SpectrumWindowTest, TypedNoteRewritesTheListedSheet)
{
    PasteSmallAndAnalyse();
    form->ReadSpectrumSheet(std::string()); // an empty ID only clears
    EXPECT_EQ(form->SpectrumPointCount, 0);
    EXPECT_TRUE(Cell(1, 2).empty());
    PasteSmallAndAnalyse();
    ASSERT_EQ(form->SaveSpectrumSheet(), 1);
    const std::string id = Id();
    form->ReadSpectrumSheet(id);
    // The sheet panel's list, one row: ID, entry, operator, note.
    QStandardItemModel list(1, 4);
    list.setData(list.index(0, 0), QString::fromStdString(id));
    form->dbGrid->setModel(&list);
    form->dbGrid->setCurrentIndex(list.index(0, 0));
    form->NoteEdit->setFocus();
    QTest::keyClicks(form->NoteEdit, QStringLiteral("ab"));
    EXPECT_EQ(ReadSpectrumSheetRecords(id).header.Note.text(), "ab");
    EXPECT_EQ(list.index(0, 3).data().toString().toStdString(), "ab");
    EXPECT_EQ(Id(), id);
    // A row of another sheet: nothing is written.
    list.setData(list.index(0, 0), QStringLiteral("SP2001/01/01-000000"));
    QTest::keyClicks(form->NoteEdit, QStringLiteral("c"));
    EXPECT_EQ(ReadSpectrumSheetRecords(id).header.Note.text(), "ab");
    form->dbGrid->setModel(nullptr);
}

TEST_F(CalculatorWindowTest, DemonstrationTestData)
{
    // Demonstration 7: 256 points into the columns of fields A and B.
    form->CalcMode = 7;
    RestartRandomBelow();
    form->LoadSpectrumClick();
    EXPECT_EQ(form->Grid().cell(0, 2), "12.000");
    EXPECT_EQ(form->Grid().cell(0, 257), "99.656");
    EXPECT_TRUE(form->Grid().cell(0, 258).empty());

    // Demonstration 4: "Click me" fills column C once it is an input column.
    form->CalcMode = 4;
    CalcSheetHeader.ColumnKinds[2] = 0;
    emit form->ClickMe->clicked();
    EXPECT_EQ(form->ErrorMemo->toPlainText().toStdString(), "Please activate column C");
    EXPECT_TRUE(form->Grid().cell(2, 2).empty());
    CalcSheetHeader.ColumnKinds[2] = 1;
    emit form->ClickMe->clicked();
    EXPECT_EQ(form->Grid().cell(2, 2), "62");
    EXPECT_EQ(form->Grid().cell(2, 13), "78");
    CalcSheetHeader.ColumnKinds[5] = 1;
    emit form->Sub_ClickMe->clicked();
    EXPECT_EQ(form->Grid().cell(5, 13), "377.42");
    form->LoadSpectrumClick(); // from the pop-up item nothing happens here
    EXPECT_TRUE(form->Grid().cell(0, 258).empty());
}

} // namespace
} // namespace numexa::test
