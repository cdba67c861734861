#pragma once

#include <QWidget>

class QLabel;

namespace vm::app {

// The small window shown while a whole document's tags are coloured: borderless, on top of the
// other windows, 223 x 37 pixels in a raised frame, with an information icon and the message.
class TWaitForm : public QWidget {
    Q_OBJECT
public:
    explicit TWaitForm(QWidget *parent = nullptr);

    // Centres the window on the work area of the desktop (the parent's screen, else the
    // primary one), shows it and paints it at once, before the caller goes on working.
    void showCentred();

    QLabel *IconImage = nullptr;
    QLabel *MessageLabel = nullptr;
};

} // namespace vm::app
