#pragma once

#include <QObject>

class QWidget;

namespace vm::app {

// Flat ("Office 97") or raised tool buttons. The choice is one stored flag; the main window
// applies it to its own tool buttons and the watcher applies it to every dialog as it opens.

// Draws every tool button inside `root` flat (raised when `flat` is false).
void applyButtonStyle(QWidget *root, bool flat);
// The stored "Office97Style" flag (absent: off).
bool storedButtonStyleFlat();
// Applies the stored flag to `window`'s tool buttons.
void applyStoredButtonStyle(QWidget *window);

// Watches the application for dialogs being shown and gives their tool buttons the stored
// style each time one opens.
class ButtonStyleWatcher : public QObject {
    Q_OBJECT
public:
    explicit ButtonStyleWatcher(QObject *parent = nullptr);
    ~ButtonStyleWatcher() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace vm::app
