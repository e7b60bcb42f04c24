#pragma once
// The pictures of the main menu's guide pages, drawn by our chart widget off
// the screen from the generated data of GuidePictureData.h. Each is drawn at
// the given size; the page stretches it to the box it gives it.

#include <QImage>
#include <QSize>

namespace numexa {

QImage DrawFitCurvePicture(QSize size);
QImage DrawPolynomialEquationPicture(QSize size);
QImage DrawGeneralEquationPicture(QSize size);
// Three charts one above another: measured, with its background, analysed.
QImage DrawSpectrumPicture(QSize size);

} // namespace numexa
