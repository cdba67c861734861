#pragma once

#include <QWidget>

#include <cstdio>

class QLabel;
class QPushButton;

namespace vm::optsweep {

// The one window of Optsweep: asks whether Vellumark's options should be removed as well.
// "Yes" deletes the settings tree and closes the window, "No" just closes it. The title bar has
// no buttons and Escape does nothing, so the user has to answer; Enter answers with the button
// that has the focus ("Yes" at start).
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

    // For runs without a person at the screen: writes the question to `out` as
    // "message: <caption>: <question>" and answers it as Enter at the start does, with the
    // button that has the focus ("Yes"). The window need not be shown.
    void answerUnattended(std::FILE *out);

private:
    void YesButtonClick();
    void NoButtonClick();

    QLabel *Image1 = nullptr;
    QLabel *QuestionLabel = nullptr;
    QPushButton *YesButton = nullptr;
    QPushButton *NoButton = nullptr;
};

} // namespace vm::optsweep
