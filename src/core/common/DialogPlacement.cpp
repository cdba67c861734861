/*
 * Centres a dialog, then clamps it so that one larger than the work area overflows only right and
 * down.
 */
#include "core/common/DialogPlacement.h"

#include <algorithm>

namespace vm::common {

QPoint centredDialogPosition(const QRect &workArea, const QSize &dialog)
{
    const int left = workArea.left() + (workArea.width() - dialog.width()) / 2;
    const int top = workArea.top() + (workArea.height() - dialog.height()) / 2;
    return {std::max(left, workArea.left()), std::max(top, workArea.top())};
}

} // namespace vm::common
