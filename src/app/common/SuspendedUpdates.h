#pragma once

#include <QWidget>

namespace vm::app {

// Holds back the drawing of a widget while it changes and lets it draw again afterwards. A
// widget whose drawing a window above it already holds back is left to that window: it draws
// again when the window does, instead of staying held back on its own.
class SuspendedUpdates {
public:
    explicit SuspendedUpdates(QWidget *widget)
        : m_widget(widget), m_held(widget && widget->updatesEnabled())
    {
        if (m_held)
            m_widget->setUpdatesEnabled(false);
    }
    ~SuspendedUpdates()
    {
        if (m_held)
            m_widget->setUpdatesEnabled(true);
    }
    SuspendedUpdates(const SuspendedUpdates &) = delete;
    SuspendedUpdates &operator=(const SuspendedUpdates &) = delete;

private:
    QWidget *m_widget;
    bool m_held;
};

} // namespace vm::app
