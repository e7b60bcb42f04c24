/*
 * Drives a hold button and a paint box through real events in exposed windows. The button's
 * callbacks append to one list, so the order of press and release can be checked against held()
 * and isDown(). The paint case draws on the canvas, publishes it, and compares a grab of the
 * widget with the canvas.
 */
#include "platform/HoldButton.h"
#include "platform/PaintBox.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>

#include <memory>
#include <vector>

namespace numexa {
namespace {

TEST(HoldButtonTest, ReportsPressAndReleaseOfEveryMouseButton)
{
    HoldButton button("X");
    button.resize(35, 26);
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    std::vector<std::pair<char, Qt::MouseButton>> seen;
    bool heldDuringPress = false;
    // Samples the state inside the callback: the button must already count as held and down when
    // onPress runs.
    button.onPress = [&](Qt::MouseButton b) {
        seen.push_back({'p', b});
        heldDuringPress = button.held() && button.isDown();
    };
    button.onRelease = [&](Qt::MouseButton b) { seen.push_back({'r', b}); };
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(int(b));
        seen.clear();
        QTest::mousePress(&button, b);
        EXPECT_TRUE(heldDuringPress);
        QTest::mouseRelease(&button, b);
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0], std::make_pair('p', b));
        EXPECT_EQ(seen[1], std::make_pair('r', b));
        EXPECT_FALSE(button.held());
        EXPECT_FALSE(button.isDown());
    }
    // A release of another button than the one held is not this hold's release.
    seen.clear();
    QTest::mousePress(&button, Qt::LeftButton);
    QTest::mouseRelease(&button, Qt::RightButton);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_TRUE(button.held());
    QTest::mouseRelease(&button, Qt::LeftButton);
    EXPECT_FALSE(button.held());
}

TEST(PaintBoxTest, PaintOnlyShowsTheImageAndAResizeStartsAnew)
{
    PaintBox box;
    box.resize(60, 40);
    int resized = 0;
    box.onResized = [&] { ++resized; };
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    {
        // The block ends the painter before the canvas is published and grabbed.
        QPainter p(&box.Canvas());
        p.fillRect(10, 10, 5, 5, Qt::red);
    }
    box.Publish();
    // QImage equality also compares formats, so the grab is converted before the comparison.
    const QImage shown = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, box.Canvas());
    EXPECT_EQ(shown.pixelColor(12, 12), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(30, 30), box.boxColor());
    box.resize(80, 50);
    EXPECT_GE(resized, 1);
    EXPECT_EQ(box.Canvas().size(), QSize(80, 50));
    // This pixel was red before the resize, so the box colour here shows the old drawing was
    // dropped.
    EXPECT_EQ(box.Canvas().pixelColor(12, 12), box.boxColor());
}

} // namespace
} // namespace numexa
