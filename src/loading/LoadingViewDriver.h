#pragma once
// The loading window's 3-D view on its paint box: it paints one layer of the
// picture into the paint box's image per call (PaintMode), turns the view
// (TurnView: Z, then X, then Y) and redraws it in painter's order, draws the
// unit icon of a box pattern, runs the press-and-hold loops of the X, Y, Z
// and Zoom buttons, and prints the pattern on one portrait page. The loops
// pace on the run-time clock, let every pending event run once a frame and
// end on their button's release, on any lost release and when the window is
// hidden. Nothing is drawn inside a paint event: the paint box only shows
// its image.

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>

#include <array>
#include <cstdint>
#include <string>

#include "loading/LoadingPainter.h"
#include "loading/LoadingView.h"

class QPrinter;
class QWidget;

namespace numexa {

class PaintBox;

// The texts the printed page shows, read from the window's controls: each
// label is the caption of the window's label beside that value.
struct LoadingPrintTexts {
    std::string caption, task, user, id;
    std::string chargeLimitLabel, chargeLimit;
    std::string widthLabel, width, lengthLabel, length, heightLabel, height;
    std::string unitTypeLabel, unitType;
    std::string orientLabel, orient;
    std::string unitWeightLabel, unitWeight;
    std::string diameterLabel, diameter, unitLengthLabel, unitLength;
    std::string boxHeightLabel, boxHeight;
    std::array<std::string, 6> sides; // Bottom, Top, Back, Front, Left, Right
    std::string fillNum, efficiency;
    std::string date;                 // "%d/%02d/%02d" of the print day
};

class LoadingViewDriver {
public:
    explicit LoadingViewDriver(PaintBox* box);

    LoadingView view;
    int PaintMode = 0;
    std::uint8_t ViewDrawn = 0;
    std::uint8_t HiddenEdgeMode = 0;
    int UnitOrientation = 0;
    bool ShowInProgress = false;
    IconLabelTexts iconLabels; // the unit edits' texts
    UnitIconGeometry icon;
    std::array<double, 3> HoldAngle{};        // X, Y, Z
    std::array<std::uint8_t, 3> RotateHeld{}; // X, Y, Z
    std::uint8_t ZoomHeld = 0;
    int LastHoldSteps = 0; // steps taken by the last hold (one per frame before the last)

    // Paints the layer of PaintMode into the paint box's image and shows it.
    void MainPaintBoxPaint();
    // Clears the picture (layer 0).
    void Clear();
    // After a calculation: the new point sets, the first picture and, for boxes, the icon.
    void ShowResult(const MaxLoadingResult& result, int unitKind);
    void TurnView(double zAngle, double xAngle, double yAngle, bool fit);
    void RedrawInFaceOrder();
    void DrawUnitIcon();
    // The window's repaint: the whole picture again into the image.
    void FormPaint();

    // The hold loops; axis 0 X, 1 Y, 2 Z. The press runs until the release.
    void RotatePress(int axis, Qt::MouseButton button, QWidget* holder);
    void RotateRelease(int axis) { RotateHeld[std::size_t(axis)] = 0; }
    void ZoomPress(Qt::MouseButton button, QWidget* holder);
    void ZoomRelease() { ZoomHeld = 0; }

    // One page; false (with the reason) when the printer cannot start. The
    // view state is the same afterwards.
    bool PrintPattern(QPrinter& printer, const LoadingPrintTexts& texts, QString* error = nullptr);
    // The page's content on any painter of the given page size; gives the drawing area.
    QRect PaintPrintPage(QPainter& p, QSize page, const LoadingPrintTexts& texts);
    QPoint printedIconOrigin() const { return iconOnPage_; }

    QSize boxSize() const;

private:
    QPointer<PaintBox> box_;
    QRect drawingArea_;
    QPoint iconOnPage_;
};

} // namespace numexa
