/*
 * Checks how shiftControls moves a row of controls sideways between two arrows and decides which
 * of them show. The call edits the list it is given and returns the arrows' places and enabled
 * states, so a test that calls it again goes on from the positions the last call left. The helper
 * row builds evenly spaced controls, all visible and with tag 0, and shown counts those still
 * visible.
 */
#include "core/workspace/mainwindow/ButtonShift.h"

#include <gtest/gtest.h>

using vm::workspace::shiftControls;
using vm::workspace::ShiftedControl;

namespace {

// Buttons 24 pixels wide, 2 apart, from the left arrow on.
QList<ShiftedControl> row(int count, int firstLeft = 12)
{
    QList<ShiftedControl> controls;
    for (int i = 0; i < count; ++i)
        controls.append({firstLeft + 26 * i, 0, true});
    return controls;
}

int shown(const QList<ShiftedControl> &controls)
{
    int n = 0;
    for (const ShiftedControl &c : controls)
        n += c.visible ? 1 : 0;
    return n;
}

} // namespace

TEST(ButtonShift, aPageThatFits_showsEverythingAndDisablesBothArrows)
{
    QList<ShiftedControl> controls = row(5);
    const auto arrows = shiftControls(controls, 300, 0);
    EXPECT_EQ(arrows.leftArrowLeft, 0);
    EXPECT_EQ(arrows.rightArrowLeft, 288);
    EXPECT_FALSE(arrows.leftEnabled);
    EXPECT_FALSE(arrows.rightEnabled);
    EXPECT_EQ(shown(controls), 5);
    // Compares whole controls, so a shift of 0 must leave places and tags alone too. The last one
    // starts at 116, well below the limit of 300 - 12 - 24 = 264.
    EXPECT_EQ(controls, row(5));
}

TEST(ButtonShift, aNarrowPage_hidesWhatCrossesTheRightArrowAndShiftingBringsItIn)
{
    // Page 200 wide: the right arrow at 188, so a control may start at 164 at most.
    QList<ShiftedControl> controls = row(10); // lefts 12 .. 246
    auto arrows = shiftControls(controls, 200, 0);
    EXPECT_TRUE(arrows.rightEnabled);
    EXPECT_FALSE(arrows.leftEnabled);
    EXPECT_EQ(shown(controls), 6); // 12, 38, 64, 90, 116, 142
    EXPECT_FALSE(controls.at(6).visible);

    arrows = shiftControls(controls, 200, -24);
    EXPECT_EQ(controls.first().left, -12);
    EXPECT_FALSE(controls.first().visible);
    EXPECT_TRUE(arrows.leftEnabled);
    EXPECT_TRUE(controls.at(6).visible); // 168 - 24 = 144

    // Shifts add up in the list: with the one above, four calls make -96. The last control then
    // starts at 150, within the limit of 164, so nothing is left for the right arrow to bring in.
    for (int i = 0; i < 3; ++i)
        arrows = shiftControls(controls, 200, -24);
    EXPECT_EQ(controls.last().left, 246 - 96);
    EXPECT_TRUE(controls.last().visible);
    EXPECT_FALSE(arrows.rightEnabled);
    EXPECT_TRUE(arrows.leftEnabled);

    for (int i = 0; i < 4; ++i)
        arrows = shiftControls(controls, 200, +24);
    // Four steps back cancel the -96, so the places match a new row. Controls 6 to 9 start at 168
    // or more and are hidden again.
    EXPECT_EQ(controls, [] {
        auto back = row(10);
        for (int i = 6; i < 10; ++i)
            back[i].visible = false;
        return back;
    }());
    EXPECT_FALSE(arrows.leftEnabled);
}

TEST(ButtonShift, controlsTaggedFromThousand_areHiddenButNeverShown)
{
    QList<ShiftedControl> controls = {
        {12, 0, true}, {38, 1000, false}, {64, 1500, true}, {400, 1000, true}};
    const auto arrows = shiftControls(controls, 200, 0);
    EXPECT_FALSE(controls.at(1).visible); // fits, but only its owner shows it
    EXPECT_TRUE(controls.at(2).visible);  // shown by its owner, fits: stays
    EXPECT_FALSE(controls.at(3).visible); // beyond the right arrow: hidden
    // Tagged controls do not count for the arrows.
    EXPECT_FALSE(arrows.rightEnabled);
    EXPECT_FALSE(arrows.leftEnabled);
}

TEST(ButtonShift, theEdgesOfTheFreeRoom_areInclusive)
{
    // Free room on a 100 wide page: 12 to 100 - 12 - 24 = 64.
    QList<ShiftedControl> controls = {{12, 0, true}, {64, 0, true}, {11, 0, true}, {65, 0, true}};
    // 11 and 65 each miss the room by one pixel: the first enables the left arrow, the second the
    // right one.
    const auto arrows = shiftControls(controls, 100, 0);
    EXPECT_TRUE(controls.at(0).visible);
    EXPECT_TRUE(controls.at(1).visible);
    EXPECT_FALSE(controls.at(2).visible);
    EXPECT_FALSE(controls.at(3).visible);
    EXPECT_TRUE(arrows.leftEnabled);
    EXPECT_TRUE(arrows.rightEnabled);
}

TEST(ButtonShift, aPageWithoutControls_hasNoArrows)
{
    QList<ShiftedControl> none;
    // With an empty list, even a non-zero shift must enable neither arrow.
    const auto arrows = shiftControls(none, 50, -24);
    EXPECT_FALSE(arrows.leftEnabled);
    EXPECT_FALSE(arrows.rightEnabled);
}
