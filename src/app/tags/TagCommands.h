#pragma once

#include "core/tags/InsertTag.h"

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

class QListWidget;
class QSpinBox;
class QTableWidget;
class QToolButton;

namespace vm::app {

class ColouringCommands;
class CommandRegistry;
class DocumentCommands;
class DocumentSlots;
class ButtonPageHost;
class TableCommands;
class TagDialogCommands;
class TDocumentEditor;

// The tag commands: InsertTag, through which nearly every piece of markup reaches a document,
// and the buttons, shortcuts and drop-down lists of the button pages that call it: the fixed
// tag pairs, the character entities, paragraphs and their alignment, headings, other styles,
// document types, scripts, server-side includes, special characters and the character grid,
// colour values, Fieldset, Repeat Last Tag and the sixteen user-defined buttons.
class TagCommands : public QObject {
    Q_OBJECT
public:
    // The buttons go on the pages of `window`.
    TagCommands(ButtonPageHost &window, CommandRegistry &commands, DocumentCommands &documents,
                ColouringCommands &colouring);

    // Puts `startText` before the active document's selection and `endText` after it (CR LF
    // line breaks), then `lineBreaks` line breaks unless the selection starts at a line end; one
    // undo step. The caret ends before the end text. Alt or Ctrl recorded by the last mouse
    // event leave out the start or the end text.
    void InsertTag(const QString &startText, const QString &endText, int lineBreaks);
    // Puts `text` in place of the active document's selection as one undo step, whatever
    // modifiers were recorded, the caret after it; remembered for Repeat Last Tag as InsertTag's
    // start text.
    void ReplaceSelection(const QString &text);

    // The pair of the last InsertTag, for Repeat Last Tag.
    QString LastStartTag;
    QString LastEndTag;
    int LastLineBreaks = 0;
    // The modifier keys of the last mouse event that records them.
    tags::ClickModifiers LastClickShift;
    // Records the keys held at a mouse press elsewhere whose result reaches a document through
    // InsertTag (a drop from the file panel).
    void recordClickModifiers(Qt::KeyboardModifiers modifiers);
    // The start-tag stem that the alignment list completes.
    QString AlignStem = QStringLiteral("<P");
    bool DoubleParaTags = false;

    // Places the buttons on the pages.
    void placeButtons();
    // A button on page `page` that runs the command `commandId`; a press on it copies the keys
    // held (`recordsModifiers`) or clears them. Nullptr when the page or the command is missing.
    QToolButton *addButton(int page, const QString &commandId, const QString &caption,
                           bool recordsModifiers);
    // The alignment list toggled under `under`, completing `stem` ("<TH", "<TR", "<TD").
    void ShowAlignList(QToolButton *under, const QString &stem);
    // The table commands of the "Tables" page.
    TableCommands &tables() const { return *m_tables; }
    // The one-element dialogs, the meta dialog and the frames wizard.
    TagDialogCommands &dialogs() const { return *m_dialogs; }

    // Handlers.
    void ParaButtonClick(bool fromButton);
    void ParaPrefsClick();
    void AlignListBoxClick(const QString &item);
    void HeadingsButtonClick();
    void OtherFontButtonClick();
    void DoctypeButtonClick();
    void ScriptButtonClick();
    void SSIButtonClick();
    void OtherCharButtonClick();
    void CharMapButtonClick();
    void CharGridDblClick(int row, int column);
    void ColourButtonClick();
    void FieldsetButtonClick();
    // The date and time dialog on its "Date", "Time" or "User Definitions" page.
    void DateButtonClick();
    void TimeButtonClick();
    void MiscButtonClick();
    void RepeatLastTag1Click();
    void User1ButtonClick(int number);
    void nbspButtonClick();
    void Attributes1Click(TDocumentEditor *editor);

    // The lists and boxes of the pages, for the window and tests.
    QSpinBox *HeadingLevel = nullptr;
    QListWidget *AlignListBox = nullptr;
    QListWidget *OtherStyleDropList = nullptr;
    QListWidget *DoctypeList = nullptr;
    QListWidget *ScriptTypeList = nullptr;
    QListWidget *SSIList = nullptr;
    QListWidget *SSIEchoList = nullptr;
    QListWidget *CharListBox = nullptr;
    QTableWidget *CharGrid = nullptr;
    QToolButton *button(const QString &commandId) const { return m_buttons.value(commandId); }
    QToolButton *userButton(int number) const;
    // Reads the user buttons' definitions and gives the buttons their captions, glyphs, hints.
    void readUserButtons();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The tags' part of an editor's event route: where the mouse went down, the keys held at
    // a click.
    bool editorEvent(QEvent *event);

private:
    void buildCommands();
    void buildLists();
    void toggleList(QWidget *list, QToolButton *under);
    void hideLists();
    void insertFromList(QListWidget *list, const QString &item);
    void applyUserButton(int number);
    void insertFromDateForm(int page);

    ButtonPageHost &m_window;
    CommandRegistry &m_commands;
    DocumentCommands &m_documents;
    DocumentSlots &m_slots;
    ColouringCommands &m_colouring;
    TableCommands *m_tables = nullptr;
    TagDialogCommands *m_dialogs = nullptr;
    QHash<QString, QToolButton *> m_buttons;
    QHash<QObject *, bool> m_recordsModifiers; // button -> copies (true) or clears (false)
    QList<QToolButton *> m_userButtons;
    QPoint m_lastPress; // where the mouse last went down in a document, viewport co-ordinates
    bool m_pressed = false;
};

} // namespace vm::app
