#pragma once

#include <QDialog>

#include <optional>

class QLabel;
class QPushButton;
class QSpinBox;

namespace vm::app {

// Asks for the tab width in points: a number field whose up/down buttons step by 4 from 4
// upward. A value typed by hand is kept as typed, also when it is not a multiple of 4.
class TTabSetForm : public QDialog {
    Q_OBJECT
public:
    explicit TTabSetForm(int currentWidth, QWidget *parent = nullptr);

    int tabWidth() const;

    // Runs the dialog modally: the width on OK, nothing on Cancel. A width below 4 shows as 4.
    static std::optional<int> ask(QWidget *parent, int currentWidth);

    QLabel *TabWidthLabel = nullptr;
    QSpinBox *TabWidthEdit = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;
};

} // namespace vm::app
