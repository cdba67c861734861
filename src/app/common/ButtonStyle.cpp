/*
 * Sets the auto-raise flag of tool buttons from one stored setting. The watcher filters the
 * application's events and restyles a dialog at each show, so a changed setting reaches a dialog
 * when it next opens.
 */
#include "app/common/ButtonStyle.h"

#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QToolButton>

namespace vm::app {

void applyButtonStyle(QWidget *root, bool flat)
{
    if (!root)
        return;
    // The search is recursive, so buttons in nested panels are found too.
    const auto buttons = root->findChildren<QToolButton *>();
    for (QToolButton *button : buttons)
        button->setAutoRaise(flat);
}

bool storedButtonStyleFlat()
{
    return settings::read(keys::Office97Style);
}

void applyStoredButtonStyle(QWidget *window)
{
    applyButtonStyle(window, storedButtonStyleFlat());
}

ButtonStyleWatcher::ButtonStyleWatcher(QObject *parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

ButtonStyleWatcher::~ButtonStyleWatcher()
{
    // qApp is null once the application object is gone.
    if (qApp)
        qApp->removeEventFilter(this);
}

bool ButtonStyleWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        // Dialogs embedded in another widget are passed over.
        if (auto *dialog = qobject_cast<QDialog *>(watched); dialog && dialog->isWindow())
            applyStoredButtonStyle(dialog);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vm::app
