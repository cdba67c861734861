#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace vm::common {

// Where a dialog of the given frame size stands when centred on a screen's work area: left =
// work-area left + (work-area width - dialog width) / 2 with integer division, likewise the
// top, but never left of or above the work area's edges.
QPoint centredDialogPosition(const QRect &workArea, const QSize &dialog);

} // namespace vm::common
