// Where a window goes that opens beside another, and where plain windows cascade.
#include "platform/qt/placement.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace tornavik::qt {
namespace {

// Checks besidePosition() for owners at different places on one fixed screen, and cascadeArea()
// before and after a real frame is shown. The rectangles are plain numbers, so the beside cases
// need no window. For each, the whole working must be on the screen and off the rectangle to keep
// clear.
const QRect kScreen(0, 0, 1280, 1000);
const QSize kWorking(600, 300);

struct Beside {
    const char* what;
    QRect owner;
    QRect keepClear;
    QPoint expected;
};

class BesideTest : public ::testing::TestWithParam<Beside> {};

TEST_P(BesideTest, StandsBesideTheOwnerOnTheScreen) {
    const Beside& c = GetParam();
    const QPoint at = besidePosition(c.owner, kWorking, kScreen, c.keepClear);
    EXPECT_EQ(at, c.expected) << c.what;
    EXPECT_TRUE(kScreen.contains(QRect(at, kWorking))) << c.what;
    EXPECT_FALSE(QRect(at, kWorking).intersects(c.keepClear)) << c.what;
}

// The gap to the owner is 4 pixels: 10 + 600 + 4 = 614 on the right, 670 - 4 - 600 = 66 on the
// left, 40 + 340 + 4 = 384 below. Without room the right edge of the screen is used, 1280 - 600 =
// 680, unless that covers the task; then it is 0.
INSTANTIATE_TEST_SUITE_P(
    Places, BesideTest,
    ::testing::Values(
        Beside{"room on the right", QRect(10, 40, 600, 340), QRect(310, 140, 80, 24),
               QPoint(614, 40)},
        Beside{"room only on the left", QRect(670, 40, 600, 340), QRect(970, 140, 80, 24),
               QPoint(66, 40)},
        Beside{"room only below", QRect(300, 40, 700, 340), QRect(600, 140, 80, 24),
               QPoint(300, 384)},
        // No room anywhere: on the screen still, and off the task the working explains.
        Beside{"no room beside it", QRect(100, 300, 900, 600), QRect(400, 400, 80, 24),
               QPoint(680, 300)},
        Beside{"no room, the task on the right", QRect(100, 300, 900, 600), QRect(900, 400, 80, 24),
               QPoint(0, 300)}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Cascade, PlainWindowsCascadeInTheFramesArea) {
    QWidget frame;
    frame.setGeometry(0, 0, 800, 600);
    // The frame owns the area and deletes it.
    auto* area = new QWidget(&frame);
    area->setGeometry(0, 44, 800, 556);
    EXPECT_EQ(cascadeArea(area, kScreen), kScreen);  // not shown: the screen
    frame.show();
    const QRect expected(area->mapToGlobal(QPoint(0, 0)), area->size());
    EXPECT_EQ(cascadeArea(area, kScreen), expected);
    EXPECT_GE(cascadeArea(area, kScreen).top(), frame.geometry().top() + 44);
    EXPECT_EQ(cascadeArea(nullptr, kScreen), kScreen);
}

}  // namespace
}  // namespace tornavik::qt
