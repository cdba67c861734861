#include "core/common/DialogPlacement.h"

#include <gtest/gtest.h>

using vm::common::centredDialogPosition;

TEST(DialogPlacement, centresWithIntegerDivision_neverBeyondTheTopLeftEdges)
{
    // Odd leftovers round down; a work area that does not start at 0 shifts the result.
    EXPECT_EQ(centredDialogPosition(QRect(0, 0, 1024, 738), QSize(301, 201)), QPoint(361, 268));
    EXPECT_EQ(centredDialogPosition(QRect(100, 30, 800, 600), QSize(400, 300)), QPoint(300, 180));
    // A dialog larger than the work area stands at its top-left corner.
    EXPECT_EQ(centredDialogPosition(QRect(50, 40, 300, 200), QSize(500, 400)), QPoint(50, 40));
}
