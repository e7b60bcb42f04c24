#pragma once
// The painters of the loading view: each draws one layer of the picture onto
// a QPainter from the view state, so the same code paints the paint box's
// image, any test image and the printer page. A full picture is the far
// edges (dotted), the far slabs, the units far to near, the near slabs and
// the near edges (solid), painted over each other; the unit icon of a box
// pattern goes at the lower right. Colours are the window's TColor values
// (0x00BBGGRR), converted by FromTColor.

#include <QColor>
#include <QPainter>
#include <QPoint>
#include <QSize>

#include <array>
#include <cstdint>
#include <string>

#include "loading/LoadingView.h"

namespace numexa {

// A colour written as 0x00BBGGRR.
QColor FromTColor(std::uint32_t value);

namespace viewcolors {
inline constexpr std::uint32_t AxisWidth = 0xFFFF00;  // aqua
inline constexpr std::uint32_t AxisLength = 0x800080; // purple
inline constexpr std::uint32_t AxisHeight = 0x0000FF; // red
inline constexpr std::uint32_t Slab = 0x800000;       // navy, fill and edges
inline constexpr std::uint32_t Outline = 0xFFFFFF;    // white
inline constexpr std::uint32_t CylinderEnd = 0x800080;  // purple
inline constexpr std::uint32_t CylinderSide = 0x008000; // green
inline constexpr std::uint32_t PaintBox = 0xC0C0C0;   // silver
inline constexpr std::uint32_t Green = 0x008000, Purple = 0x800080, Blue = 0xFF0000, Black = 0, Aqua = 0xFFFF00;
inline constexpr std::uint32_t HighlightText = 0xFFFFFF; // the system's highlight text
} // namespace viewcolors

// The block and icon face colours by index: 0 green, 1 purple, 2 blue.
QColor FaceColor(int index);

// The screen point of view point (x, z).
QPoint ScreenPoint(const LoadingView& view, double x, double z);

// Layer 0: the whole area in the paint box's colour.
void PaintCleared(QPainter& p, QSize area);
// Layer 1: the edges of the faces FaceOrder[0..2], hidden (one pixel, dotted)
// or visible (two pixels, solid); dotted = false prints hidden edges solid.
void PaintContainerEdges(QPainter& p, const LoadingView& view, bool hidden, bool dotted = true);
// Layer 6: the present, shown slabs of FaceOrder[3..5] as navy solids.
void PaintSlabs(QPainter& p, const LoadingView& view);
// Layer 12: the box blocks far to near, their three near faces ruled into units.
void DrawBoxBlocks(QPainter& p, const LoadingView& view);
// Layer 4: the cylinder groups far to near (nothing when all six slabs close the container).
void DrawCylinderGroups(QPainter& p, const LoadingView& view);

// The whole picture in painter's order; leaves FaceOrder on the near sides.
void PaintPicture(QPainter& p, LoadingView& view, bool dottedFarEdges = true);

// The texts of the icon's edge labels (the unit edits as typed).
struct IconLabelTexts {
    std::string width, length, height;
};
// Draws the unit icon: its faces, the ratio "a:b" at (ratioX, ratioY - h) of
// the area's lower right, and the three labels kept inside limitRight.
// onPage: the printer's form (white two-pixel face pen, black texts, blue as aqua).
void PaintUnitIcon(QPainter& p, const UnitIconGeometry& icon, int orientation, const IconLabelTexts& labels,
                   int ratioRight, int ratioBottom, int limitRight, bool onPage);
// The icon of the screen: -pi/6 about Z, +pi/6 about X, at the lower right of the paint box.
UnitIconGeometry ScreenUnitIcon(const LoadingView& view, int orientation, QSize paintBox);

} // namespace numexa
