#pragma once

// Room core/workspace/mainwindow: the arithmetic of the button pages' shift arrows (ButtonShift)
// and where the toolbars stand (ToolbarPositions). It may include every other room of the engine
// (the table: cmake/Rooms.txt).

#include <QList>

// The arithmetic of a button page that is narrower than its buttons: the page's controls move
// left or right by a step under two arrow buttons, and the controls that would lie under an
// arrow are hidden.
namespace vm::workspace {

// The step of one shift, in pixels.
inline constexpr int ButtonShiftStep = 24;
// Controls tagged with this number or more may be hidden by a shift but are never shown again
// by one: their owner decides when they appear.
inline constexpr int ShiftNeverShowsTag = 1000;
// The width of the arrow buttons and the room kept free before the right arrow.
inline constexpr int ShiftArrowWidth = 12;

// One control of a page (the arrow buttons are not among them).
struct ShiftedControl {
    int left = 0;
    int tag = 0;
    bool visible = true;

    bool operator==(const ShiftedControl &) const = default;
};

struct ShiftArrows {
    int leftArrowLeft = 0;
    int rightArrowLeft = 0;
    bool leftEnabled = false;
    bool rightEnabled = false;

    bool operator==(const ShiftArrows &) const = default;
};

// Shifts every control by `step` pixels (negative: to the left; 0 re-evaluates the page) on a
// page `pageWidth` pixels wide. The left arrow stands at 0 and the right arrow at the page's
// width - 12. A control now left of 12 or right of the right arrow - 24 is hidden; every other
// control tagged below 1000 is shown. The left arrow is enabled when a control tagged below
// 1000 lies left of 12 (some are hidden on the left), the right arrow when one lies right of
// the right arrow - 24.
ShiftArrows shiftControls(QList<ShiftedControl> &controls, int pageWidth, int step);

} // namespace vm::workspace
