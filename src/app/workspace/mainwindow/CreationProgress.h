#pragma once

#include <QString>

class QWidget;

namespace vm::app {

// What the main window's creation needs of the window that shows its progress (the splash,
// which start-up makes): the status text of each step, and the window itself, which the main
// window shows when the splash settings ask for it and removes at its first show.
class CreationProgress {
public:
    virtual ~CreationProgress() = default;
    // Sets the status text and paints it at once.
    virtual void setStatus(const QString &text) = 0;
    virtual QWidget *progressWindow() = 0;
};

} // namespace vm::app
