#pragma once

#include <QWidget>

class QLabel;

namespace vm::app {

// The progress window of a batch publish: caption "Publishing", above the other windows, a
// picture and a centred, wrapping label. It lives as long as the main window and is shown only
// while a batch runs.
class TAnimPub : public QWidget {
    Q_OBJECT
public:
    explicit TAnimPub(QWidget *parent = nullptr);
    // Shows the window centred on the screen.
    void showCentred();

    QLabel *Picture = nullptr;
    QLabel *Label1 = nullptr;
};

} // namespace vm::app
