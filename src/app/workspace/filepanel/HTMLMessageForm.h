#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;

namespace vm::app {

// A small message window with one "OK" button. It is exactly as wide as its text needs (plus
// the margins), but never narrower than the row of its OK button.
class TMessageForm : public QDialog {
    Q_OBJECT
public:
    explicit TMessageForm(const QString &text, QWidget *parent = nullptr);

    // Puts the window's top at the top of `fileList` and centres it horizontally over it (kept
    // on the screen's work area). The placement is applied again when the window is shown, once
    // its frame is known. Without a widget the window is centred on the work area.
    void placeOver(const QWidget *fileList);

    // Shows `text` modally over `fileList` (centred on the work area when it is null).
    static void show(QWidget *parent, const QString &text, const QWidget *fileList);
    using QDialog::show;

    QLabel *MessageLabel = nullptr;
    QPushButton *OKButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void place();

    QPointer<const QWidget> placedOver;
};

} // namespace vm::app
