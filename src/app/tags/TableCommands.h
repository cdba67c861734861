#pragma once

#include <QObject>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>

class QToolButton;
class QWidget;

namespace vm::app {

class ButtonPageHost;
class CommandRegistry;
class TagCommands;
class TDocumentEditor;

// The table commands of the "Tables" page: the Table Constructor ("Quick Table"), which also
// reads a selected table back, the header, row and cell buttons (the alignment list, or the
// cell dialog with Ctrl), the column dialog and Table from text. Each table goes in as one
// undo step in place of the selection; a dialog cancelled changes nothing.
class TableCommands : public QObject {
    Q_OBJECT
public:
    TableCommands(TagCommands &tags, ButtonPageHost &window, CommandRegistry &commands);

    // Places the buttons on the "Tables" page.
    void placeButtons();

    void MakeTableButtonClick(TDocumentEditor *editor);
    void THButtonClick();
    void TRButtonClick();
    void TDButtonClick();
    // The cell dialog for "TH", "TR" or "TD".
    void ShowCellTagDialog(const QString &tagName);
    void ColgroupButtonClick();
    void TableFromTextButtonClick(TDocumentEditor *editor);

    // The text the generator puts before rows and cells: one Tab when "AutoInsertTab" is on.
    static QString indentText();

    // Runs before each dialog is made; tests make it throw std::bad_alloc.
    std::function<void()> beforeMakingDialog;

private:
    void cellButton(const QString &tagName, const QString &commandId);
    // InsertTag with the recorded modifiers left out for this one call: a dialog's result goes
    // in whole.
    void insertWhole(const QString &startText, const QString &endText);
    // Makes a dialog, or shows the out-of-memory message and gives nothing.
    template <typename Form, typename... Args> std::unique_ptr<Form> make(Args &&...args);

    TagCommands &m_tags;
    ButtonPageHost &m_window;
    CommandRegistry &m_commands;
};

} // namespace vm::app
