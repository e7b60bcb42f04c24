#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QRadioButton>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "loading/LoadingPainter.h"
#include "loading/LoadingViewDriver.h"
#include "loading/MaxLoadingForm.h"
#include "platform/FileSystem.h"
#include "platform/HoldButton.h"
#include "platform/PaintBox.h"

#ifdef NUMEXA_HAVE_QT_PDF
#include <QPdfDocument>
#include <QPdfSelection>
#endif

namespace numexa {
namespace {

bool HasColour(const QImage& image, const QRect& area, const QColor& c)
{
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixelColor(x, y) == c)
                return true;
    return false;
}

// The loading window in mode 0 with a container and a unit typed in.
class LoadingViewWindow : public ::testing::Test {
public:
    void Open(bool cylinders)
    {
        // The window opens on the last stored record: each opening starts
        // without any, so it shows what this test typed.
        form.reset();
        std::error_code ec;
        std::filesystem::remove_all(NativePath("C:\\Numexa\\"), ec);
        form = std::make_unique<TMaxLoadingForm>();
        form->LoadingMode = 0;
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        if (cylinders) {
            form->TypeCylinderRadio->setChecked(true);
            form->TypeBoxRadioClick();
        }
        form->WidEdit->setText("6000");
        form->LenEdit->setText("5000");
        form->HeigEdit->setText("3000");
        form->CylinderDiameterEdit->setText(cylinders ? "800" : "600");
        form->CylinderLenEdit->setText(cylinders ? "1000" : "500");
        form->BoxHeightEdit->setText(cylinders ? "" : "250");
        form->TaskEdit->setText(task);
        form->ExecuteBtnClick();
        ASSERT_EQ(form->ViewDrawn, 1);
    }
    QImage Canvas() { return form->MainPaintBox->Canvas(); }
#ifdef NUMEXA_HAVE_QT_PDF
    // Prints the pattern to a PDF file in `dir` and reads the file back.
    void PrintAndRead(const QTemporaryDir& dir, QPdfDocument& pdf)
    {
        const QString file = dir.filePath("page.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        ASSERT_TRUE(form->PrintLoadingPattern(printer));
        ASSERT_EQ(pdf.load(file), QPdfDocument::Error::None);
    }
#endif
    QString task;
    std::unique_ptr<TMaxLoadingForm> form;
};

TEST_F(LoadingViewWindow, CalculatingDrawsThePictureWithTheIconOfBoxes)
{
    for (bool cylinders : {false, true}) {
        SCOPED_TRACE(cylinders ? "cylinders" : "boxes");
        Open(cylinders);
        const QImage image = Canvas();
        for (std::uint32_t c : {viewcolors::AxisWidth, viewcolors::AxisLength, viewcolors::AxisHeight})
            EXPECT_TRUE(HasColour(image, image.rect(), FromTColor(c)));
        // The icon at the lower right: its ratio and faces; none for cylinders.
        const QRect corner(image.width() * 8 / 9 - 40, image.height() * 7 / 8 - 40, 80, 80);
        EXPECT_EQ(HasColour(image, corner, FromTColor(viewcolors::Green)), !cylinders);
        EXPECT_EQ(HasColour(image, corner, FromTColor(viewcolors::Blue)), !cylinders);
    }
}

TEST_F(LoadingViewWindow, HoldingXTurnsByTheStepsOfItsFrames)
{
    Open(false);
    LoadingView& v = form->View->view;
    std::array<double, 8> y0{}, z0{}, x0{};
    for (std::size_t i = 0; i < 8; ++i)
        x0[i] = v.ContainerCorners.ViewX[i], y0[i] = v.ContainerCorners.ViewY[i], z0[i] = v.ContainerCorners.ViewZ[i];
    QTimer::singleShot(250, [&] { QTest::mouseRelease(form->XRotateBtn, Qt::LeftButton); });
    QTest::mousePress(form->XRotateBtn, Qt::LeftButton); // the hold runs inside the press
    const int steps = form->View->LastHoldSteps;
    EXPECT_GE(steps, 2);
    EXPECT_EQ(form->View->RotateHeld[0], 0);
    const double a = TurnHoldAngle(0, v.LoadedUnitCount, steps, true, v.PiValue);
    for (std::size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(v.ContainerCorners.ViewX[i], x0[i], 1e-6);
        EXPECT_NEAR(v.ContainerCorners.ViewY[i], y0[i] * std::cos(a) - z0[i] * std::sin(a), 1e-6);
        EXPECT_NEAR(v.ContainerCorners.ViewZ[i], y0[i] * std::sin(a) + z0[i] * std::cos(a), 1e-6);
    }
    // A right-button hold on Z right after composes with the X turn and turns the other way.
    QTimer::singleShot(0, [&] { QTest::mouseRelease(form->ZRotateBtn, Qt::RightButton); });
    QTest::mousePress(form->ZRotateBtn, Qt::RightButton);
    EXPECT_EQ(form->View->LastHoldSteps, 1); // released at once: the unchanged frame, then one step
    EXPECT_NEAR(form->View->HoldAngle[2], TurnHoldAngle(2, v.LoadedUnitCount, form->View->LastHoldSteps, false, v.PiValue),
                1e-12);
    EXPECT_LT(form->View->HoldAngle[2], 0);
    EXPECT_NEAR(v.ContainerCorners.ViewZ[0], v.ContainerCorners.BaseZ[0], 1e-9); // a turn about Z keeps heights
}

TEST_F(LoadingViewWindow, HoldEndsWhenTheWindowIsHiddenAndZoomStaysPositive)
{
    Open(false);
    QTimer::singleShot(150, [&] { form->hide(); }); // the release never comes
    QTest::mousePress(form->YRotateBtn, Qt::LeftButton);
    EXPECT_EQ(form->View->RotateHeld[1], 0);
    EXPECT_FALSE(static_cast<HoldButton*>(form->YRotateBtn)->held());
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const double fit = form->View->view.FitScale;
    QTimer::singleShot(300, [&] { QTest::mouseRelease(form->ScaleBtn, Qt::RightButton); });
    form->View->view.ViewScale = 2 * ZoomUnit(fit); // a few frames from zero
    QTest::mousePress(form->ScaleBtn, Qt::RightButton);
    EXPECT_GE(form->View->LastHoldSteps, 3);
    EXPECT_DOUBLE_EQ(form->View->view.ViewScale, ZoomUnit(fit));
}

TEST_F(LoadingViewWindow, CoveredWindowShowsTheWholePictureAgain)
{
    Open(false);
    const QImage before = Canvas();
    QWidget cover;
    cover.setGeometry(form->geometry());
    cover.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
    cover.hide();
    form->activateWindow();
    QTest::qWait(20);
    EXPECT_EQ(Canvas(), before);
    EXPECT_EQ(form->MainPaintBox->grab().toImage().convertToFormat(QImage::Format_RGB32), before);
}

// The page's text objects are compressed, so the page is checked by its
// structure in the file and by painting the same page on an image.
TEST_F(LoadingViewWindow, PrintsOnePortraitPageAndKeepsTheView)
{
    task = "17";
    Open(false);
    QTemporaryDir dir;
    const QString file = dir.filePath("page.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    const LoadingView& v = form->View->view;
    const double scale = v.ViewScale;
    const int cx = v.ViewCentreX, cy = v.ViewCentreY;
    const auto faces = v.FaceOrder;
    QString error;
    ASSERT_TRUE(form->PrintLoadingPattern(printer, &error)) << error.toStdString();
    EXPECT_EQ(v.ViewScale, scale);
    EXPECT_EQ(v.ViewCentreX, cx);
    EXPECT_EQ(v.ViewCentreY, cy);
    EXPECT_EQ(v.FaceOrder, faces);
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1);
    const int box = bytes.indexOf("/MediaBox [");
    ASSERT_GE(box, 0);
    const QList<QByteArray> nums = bytes.mid(box + 11, 40).split(']').first().simplified().split(' ');
    ASSERT_EQ(nums.size(), 4);
    EXPECT_LT(nums[2].toDouble(), nums[3].toDouble()); // portrait

    // A printer that cannot start: a clear reason, and the view as it was.
    QPrinter broken(QPrinter::HighResolution);
    broken.setOutputFormat(QPrinter::PdfFormat);
    broken.setOutputFileName(dir.filePath("no such folder/page.pdf"));
    error.clear();
    EXPECT_FALSE(form->PrintLoadingPattern(broken, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(v.ViewScale, scale);
    EXPECT_EQ(form->ViewDrawn, 1);
}

TEST_F(LoadingViewWindow, PageImageHoldsTheDrawingAndTheIconOnlyForBoxes)
{
    for (bool cylinders : {false, true}) {
        SCOPED_TRACE(cylinders ? "cylinders" : "boxes");
        Open(cylinders);
        QImage page(1240, 1754, QImage::Format_RGB32);
        page.fill(Qt::white);
        LoadingPrintTexts t;
        t.id = "ML2026/12/26-101010";
        QRect drawing;
        {
            QPainter p(&page);
            drawing = form->View->PaintPrintPage(p, page.size(), t);
        }
        const PrintPageFrame f = PrintFrame(page.width(), page.height());
        EXPECT_GE(drawing.left(), f.PrintLeft - 1);
        EXPECT_LE(drawing.right(), f.PrintRight);
        EXPECT_LE(drawing.bottom(), f.PrintBottom);
        for (std::uint32_t c : {viewcolors::AxisWidth, viewcolors::AxisLength, viewcolors::AxisHeight})
            EXPECT_TRUE(HasColour(page, drawing, FromTColor(c)));
        // The icon at the drawing's lower right: green and (the printed blue) aqua faces.
        const QRect icon(drawing.left() + drawing.width() * 8 / 9 - 30, drawing.top() + drawing.height() * 7 / 8 - 30,
                         60, 60);
        EXPECT_EQ(HasColour(page, icon, FromTColor(viewcolors::Green)), !cylinders);
        EXPECT_FALSE(HasColour(page, icon, FromTColor(viewcolors::Blue)));
        // The title's row and the footer's row carry black text.
        EXPECT_TRUE(HasColour(page, QRect(0, f.PrintTop - 40, page.width(), 40), Qt::black));
        EXPECT_TRUE(HasColour(page, QRect(0, f.PrintBottom, page.width(), 60), Qt::black));
    }
}

#ifdef NUMEXA_HAVE_QT_PDF
TEST_F(LoadingViewWindow, PrintedPageReadsBackWithItsTextsAndPicture)
{
    struct Case {
        const char* name;
        bool cylinders;
        const char* task;
    } cases[] = {{"boxes with a task", false, "17"}, {"cylinders without a task", true, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        task = c.task;
        Open(c.cylinders);
        form->UserEdit->setText("Anna");
        form->BottomEdit->setText("");
        QTemporaryDir dir;
        QPdfDocument pdf;
        ASSERT_NO_FATAL_FAILURE(PrintAndRead(dir, pdf));
        ASSERT_EQ(pdf.pageCount(), 1);
        const QSizeF size = pdf.pagePointSize(0);
        EXPECT_LT(size.width(), size.height());
        const QString text = pdf.getAllText(0).text();
        const QString id = form->LoadingArgIDEdit->text();
        ASSERT_FALSE(id.isEmpty());
        for (const QString& s : {QString("Loading pattern of the Treatment Unit"), QString("User name"), QString("Anna"),
                                 QString("File Name"), id, QString("Charge limit(kg)"), QString("6000"),
                                 QString("Inner sides (mm):"), QString("Loaded numbe of units"),
                                 form->FillNumEdit->text(), QString("Occupancy (%)"), QString("page: 1/1"),
                                 QString("Data ID:") + id, QString("Printed on ")}) {
            SCOPED_TRACE(s.toStdString());
            EXPECT_TRUE(text.contains(s));
        }
        EXPECT_EQ(text.contains("Task N"), !c.cylinders);
        EXPECT_EQ(text.contains("W-"), !c.cylinders); // the icon's labels
        const QImage page = pdf.render(0, QSize(int(size.width() * 2), int(size.height() * 2)))
                                .convertToFormat(QImage::Format_RGB32);
        // The edges are too thin to keep their colour at this resolution; the
        // filled units do: purple tops or ends and green faces or sides.
        const QRect drawing(0, page.height() / 4, page.width(), page.height() / 2);
        EXPECT_TRUE(HasColour(page, drawing, FromTColor(viewcolors::Purple)));
        EXPECT_TRUE(HasColour(page, drawing, FromTColor(viewcolors::Green)));
    }
}

// The first column of the printed table names each value by the caption of
// the window's label for it, as the window reads.
TEST_F(LoadingViewWindow, ThePrintedLabelsAreTheWindowsCaptions)
{
    for (bool cylinders : {false, true}) {
        SCOPED_TRACE(cylinders ? "cylinders" : "boxes");
        Open(cylinders);
        QTemporaryDir dir;
        QPdfDocument pdf;
        ASSERT_NO_FATAL_FAILURE(PrintAndRead(dir, pdf));
        const QString text = pdf.getAllText(0).text();
        std::vector<const QLabel*> labels = {form->CntrChargeLabel, form->LabelWidth,     form->LabelLength,
                                             form->LabelHeight,     form->Labelcylinder,  form->LabelOrient,
                                             form->BoxWeightLabel,  form->LabelDiameter, form->CynderLenLabel};
        if (!cylinders)
            labels.push_back(form->BoxHeightLabel);
        for (const QLabel* l : labels) {
            SCOPED_TRACE(l->objectName().toStdString());
            ASSERT_FALSE(l->text().isEmpty());
            EXPECT_TRUE(text.contains(l->text())) << l->text().toStdString();
        }
    }
}
#endif


// The icon's ratio text says how much larger or smaller than the drawing the
// icon is drawn, on the page as on the screen.
TEST_F(LoadingViewWindow, ThePrintedIconIsDrawnAtTheScaleItsTextStates)
{
    Open(false);
    const double a = form->View->icon.RatioA, b = form->View->icon.RatioB;
    QImage page(2480, 3508, QImage::Format_RGB32);
    page.fill(Qt::white);
    LoadingPrintTexts t;
    t.id = "ML2026/12/26-101010";
    QRect drawing;
    {
        QPainter p(&page);
        drawing = form->View->PaintPrintPage(p, page.size(), t);
    }
    // The drawing's scale on the page, and the icon's width there: its green
    // front face spans the unit's width W (600) turned by 30 degrees.
    const double pageScale = form->View->view.ViewScale * drawing.width() / form->View->boxSize().width();
    const double expected = 600 * std::cos(std::acos(-1.0) / 6) * pageScale * a / b;
    const QPoint origin(drawing.left() + drawing.width() * 8 / 9, drawing.top() + int(drawing.height() * 7.1 / 8));
    const QColor green = FromTColor(viewcolors::Green);
    int left = page.width(), right = -1;
    const int reach = int(expected) + 10;
    for (int y = std::max(0, origin.y() - reach); y < std::min(page.height(), origin.y() + reach); ++y)
        for (int x = std::max(0, origin.x() - reach); x < std::min(page.width(), origin.x() + reach); ++x)
            if (page.pixelColor(x, y) == green) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, left);
    EXPECT_NEAR(right - left, expected, expected * 0.1 + 3) << a << ":" << b;
#ifdef NUMEXA_HAVE_QT_PDF
    // The printed text reads back as the ratio it was drawn at.
    QTemporaryDir dir;
    QPdfDocument pdf;
    ASSERT_NO_FATAL_FAILURE(PrintAndRead(dir, pdf));
    const QString text = pdf.getAllText(0).text();
    EXPECT_TRUE(text.contains(QString("%1:%2").arg(int(a)).arg(int(b)))) << text.toStdString();
#endif
}

} // namespace
} // namespace numexa
