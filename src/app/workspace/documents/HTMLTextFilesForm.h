#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vm::app {

// The list of file extensions the program treats as text files. Extensions are kept with their
// leading dot, as the program matches them: "&Add" puts the edit line's text in the list (with a
// dot added when it has none, or selects the entry when the list holds it already in any case),
// "&Delete" removes the selected entry. Enter in the edit line adds rather than closing.
class TTextFilesForm : public QDialog {
    Q_OBJECT
public:
    explicit TTextFilesForm(const QStringList &entries, QWidget *parent = nullptr);

    // The list, in its order.
    QStringList entries() const;

    void AddBtnClick();
    void DeleteBtnClick();

    QLabel *Label1 = nullptr;
    QListWidget *ListBox1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *AddBtn = nullptr;
    QPushButton *DeleteBtn = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateButtons();
    void selectRow(int row);
};

} // namespace vm::app
