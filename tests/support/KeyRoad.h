#pragma once
// Keys as the user presses them on a control.

#include <QComboBox>
#include <QString>
#include <QTest>

namespace numexa::test {

// Gives the box the focus and steps it down with the arrow key until it
// shows `text` or has no item below.
inline void KeyDownTo(QComboBox* box, const QString& text)
{
    box->setFocus();
    while (box->currentText() != text && box->currentIndex() + 1 < box->count())
        QTest::keyClick(box, Qt::Key_Down);
}

} // namespace numexa::test
