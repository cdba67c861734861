/*
 * Moves a button page's controls and, in the same pass, hides those outside the free room and
 * tracks the outermost positions that decide which arrows are enabled.
 */
#include "core/workspace/mainwindow/ButtonShift.h"

#include <algorithm>
#include <limits>

namespace vm::workspace {

ShiftArrows shiftControls(QList<ShiftedControl> &controls, int pageWidth, int step)
{
    ShiftArrows arrows;
    arrows.leftArrowLeft = 0;
    arrows.rightArrowLeft = pageWidth - ShiftArrowWidth;
    const int firstFree = arrows.leftArrowLeft + ShiftArrowWidth;
    // On a page 200 wide the right arrow stands at 188 and the last free position is 164, so a
    // control tagged below 1000 at 180 shows again once a step of -24 brings it to 156.
    const int lastFree = arrows.rightArrowLeft - ButtonShiftStep;

    int smallest = std::numeric_limits<int>::max();
    int largest = std::numeric_limits<int>::min();
    for (ShiftedControl &control : controls) {
        control.left += step;
        const bool shiftable = control.tag < ShiftNeverShowsTag;
        // Hidden controls count here too, so an arrow stays enabled while one lies beyond its
        // edge.
        if (shiftable) {
            smallest = std::min(smallest, control.left);
            largest = std::max(largest, control.left);
        }
        if (control.left < firstFree || control.left > lastFree)
            control.visible = false;
        else if (shiftable)
            control.visible = true;
    }
    arrows.leftEnabled = smallest != std::numeric_limits<int>::max() && smallest < firstFree;
    arrows.rightEnabled = largest != std::numeric_limits<int>::min() && largest > lastFree;
    return arrows;
}

} // namespace vm::workspace
