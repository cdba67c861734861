#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vm::app {

// The four stored values of an application button.
struct AppButtonValues {
    QString commandLine;
    QString hint;
    QString text; // at most AppButtonTextMax characters
    QString glyph;
    bool operator==(const AppButtonValues &) const = default;
};
inline constexpr int AppButtonTextMax = 7;

// The set-up of one application button ("Vellumark - Application Command Line"): its command
// line with a browse button, its hint, its text, its icon with a preview, "Delete" and
// "Delete Icon", and the placeholders' help.
class TAppCmdForm : public QDialog {
    Q_OBJECT
public:
    // `slot` 0 to 15 is shown as "Application" 1 to 16.
    TAppCmdForm(int slot, const AppButtonValues &values, QWidget *parent = nullptr);

    enum class Choice { Ok, Delete };
    struct Outcome {
        Choice choice;
        AppButtonValues values;
    };
    // Runs the dialog modally: on "OK" the values, or Delete after "Delete" emptied the
    // boxes (and nothing was typed since); nothing on Cancel.
    static std::optional<Outcome> ask(QWidget *parent, int slot, const AppButtonValues &values);

    AppButtonValues values() const;

    // Chooses a program; a path with blanks goes into the box in double quotes.
    void BrowseButtonClick();
    void IconBrowseButtonClick();
    void DeleteButtonClick();
    void DeleteIconButtonClick();

    QLabel *AppLabel = nullptr;
    QLineEdit *CmdLineEdit = nullptr;
    QPushButton *BrowseButton = nullptr;
    QLineEdit *HintEdit = nullptr;
    QLineEdit *ButtonTextEdit = nullptr;
    QLineEdit *IconEdit = nullptr;
    QPushButton *IconBrowseButton = nullptr;
    QLabel *IconPreview = nullptr;
    QPushButton *DeleteButton = nullptr;
    QPushButton *DeleteIconButton = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

    // The texts of the placeholders' help, one line each.
    static const char *const HelpLines[4];

private:
    void showIcon();
    bool m_delete = false;
};

} // namespace vm::app
