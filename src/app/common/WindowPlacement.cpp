/*
 * Moves a dialog to the centred position worked out for the available area of one screen: the main
 * window's, else the dialog's own, else the primary one.
 */
#include "app/common/WindowPlacement.h"

#include "core/common/DialogPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace vm::app {

void centreOnWorkArea(QWidget *dialog, const QWidget *mainWindow)
{
    QScreen *screen = mainWindow ? mainWindow->screen() : dialog->screen();
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    // Takes the larger of frame and widget size in each direction.
    const QSize frame = dialog->frameGeometry().size().expandedTo(dialog->size());
    dialog->move(common::centredDialogPosition(screen->availableGeometry(), frame));
}

} // namespace vm::app
