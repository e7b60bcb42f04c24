#pragma once
// The pictures of the main menu, drawn at start-up.
#include <QPixmap>

namespace numexa {

QPixmap DrawCalculationPicture(int width, int height);  // the Calculation picture
QPixmap DrawSpecialCalPicture(int width, int height);   // the Special calculus picture
QPixmap DrawLogoPicture(int width, int height);         // the title logo
QPixmap DrawAppIcon(int size);

} // namespace numexa
