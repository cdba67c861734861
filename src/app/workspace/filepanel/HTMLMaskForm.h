#pragma once

#include <QDialog>
#include <QStringList>

#include <optional>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace vm::app {

// Edits the list of file masks offered by the file panel's mask box: a list, an edit box with
// "&Add" and "&Delete", and arrow buttons that move the selected mask up or down. Enter in the
// edit box adds its text instead of closing the dialog, so several masks can be typed in a row.
class TMaskForm : public QDialog {
    Q_OBJECT
public:
    // Fills the list with `masks` in order, each only once (later duplicates are dropped).
    explicit TMaskForm(const QStringList &masks, QWidget *parent = nullptr);

    // The dialog's list, in order.
    QStringList masks() const;

    // Runs the dialog modally, centred on the work area: the list on OK, nothing on Cancel.
    static std::optional<QStringList> ask(QWidget *parent, const QStringList &masks);

    // Appends the edit box text when it is not empty, clears the edit box and focuses it.
    void AddButtonClick();
    // Removes the selected mask, selects the one now at its place (the last when the removed one
    // was last) and focuses the edit box.
    void DeleteButtonClick();
    // Swap the selected mask with its neighbour above / below; the moved mask stays selected.
    // Nothing happens for the first mask (up) or the last (down).
    void UpButtonClick();
    void DownButtonClick();

    QListWidget *MaskList = nullptr;
    QLineEdit *MaskEdit = nullptr;
    QPushButton *AddButton = nullptr;
    QPushButton *DeleteButton = nullptr;
    QPushButton *UpButton = nullptr;
    QPushButton *DownButton = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    int selectedRow() const;
    void moveSelected(int offset);
};

} // namespace vm::app
