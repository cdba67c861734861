#pragma once

#include "core/scripts/ScriptPlacement.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QToolButton;

namespace vm::app {

// The drop-down links dialog: how the menu is worked, its name, a new window, the border and
// the alignment, and the grid of entries (link text and location), which always ends in one
// empty row. OK refuses a name that is taken or no script name; `pageText` is the page the
// menu goes into.
class TDropLinkForm : public QDialog {
    Q_OBJECT
public:
    TDropLinkForm(const QString &pageText, const QString &startFolder, QWidget *parent = nullptr);

    QRadioButton *ButtonChoice = nullptr;
    QRadioButton *TextChoice = nullptr;
    QRadioButton *ImageChoice = nullptr;
    QRadioButton *SelectionChoice = nullptr;
    QLabel *TextLabel = nullptr;
    QLineEdit *ClickTextEdit = nullptr;
    QToolButton *ImageBrowseButton = nullptr;
    QLineEdit *LinkNameEdit = nullptr;
    QCheckBox *NewWindowCheck = nullptr;
    QLineEdit *WindowNameEdit = nullptr;
    QCheckBox *BorderCheck = nullptr;
    QPushButton *ColourPanel = nullptr;
    QSpinBox *BorderSizeEdit = nullptr;
    QRadioButton *AlignLeft = nullptr;
    QRadioButton *AlignCenter = nullptr;
    QRadioButton *AlignRight = nullptr;
    QLineEdit *LinkTextEdit = nullptr;
    QLineEdit *LinkURLEdit = nullptr;
    QToolButton *ToolbarButton971 = nullptr;
    QPushButton *AddButton = nullptr;
    QPushButton *DeleteButton = nullptr;
    QTableWidget *Grid = nullptr;
    QToolButton *UpButton = nullptr;
    QToolButton *DownButton = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

    // The colour of the border, 0x00BBGGRR; Silver at the start.
    quint32 colour = 0xC0C0C0;
    // The location chosen with the browse button as the page refers to it.
    std::function<QString(const QString &path)> referenceOf;

    // The menu's options from the dialog (the form name and the image tag are the command's).
    scripts::DropLinkOptions options() const;
    // The page's names the dialog started from: its default menu and form names, and the names
    // in use.
    const scripts::DropLinkNames &names() const { return m_names; }
    // The entries: the grid's rows above its empty last row.
    QList<scripts::DropLinkEntry> entries() const;

    void ButtonGroupClick();
    void AddButtonClick();
    void DeleteButtonClick();
    void GridDblClick();
    void UpButtonClick();
    void DownButtonClick();
    void ImageBrowseButtonClick();
    void ToolbarButton971Click();
    void BorderCheckClick();
    void ColourPanelClick();
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void swapRows(int a, int b);
    void showColour();
    scripts::DropLinkNames m_names;
    QString m_startFolder;
};

} // namespace vm::app
