#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vm::app {

// The area dialog of the image map editor: one area's coordinates (read only), URL, target and
// alternative text, or the default URL alone.
class TIMURLForm : public QDialog {
    Q_OBJECT
public:
    explicit TIMURLForm(QWidget *parent = nullptr);

    // An area: "Coords" shows `coords` after a blank; an empty URL shows as "http://".
    void showArea(const QString &coords, const QString &url, const QString &target,
                  const QString &alt);
    // The default URL: a single blank in "Coords", the URL as it is, "Alt. Text" disabled.
    void showDefault(const QString &url);

    QLabel *CoordsPanel;
    QLineEdit *URLEdit;
    QLineEdit *TargetEdit;
    QLineEdit *AltEdit;
    QPushButton *OKButton;
    QPushButton *CancelButton;
};

} // namespace vm::app
