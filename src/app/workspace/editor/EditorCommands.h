#pragma once

// Room app/workspace/editor: the editing commands (EditorCommands) and their dialogs TFindDialog,
// TTabSetForm, TEditorMarginsForm and TFontForm. It may include app/workspace/documents,
// app/imagemap, app/common and the engine (the table: cmake/Rooms.txt).

#include "app/workspace/editor/HTMLFindDialog.h"
#include "core/workspace/editor/EditingText.h"

#include <QObject>
#include <QPointer>

class QMenu;

namespace vm::app {

class CommandRegistry;
class DocumentCommands;
class DocumentSlots;
class TDocumentEditor;

// The editing commands of the documents: undo, redo and the clipboard, indent and unindent, smart
// tabs, the tab stops, margins, fonts, word wrap and line numbers of the editors, the status-bar
// position format, bookmarks, go to line, moving between tags, selecting a tag or an element, find
// and replace, and switching between documents. The text work is the engine's (EditingText); the
// handlers gather the document's text and selection, call it and apply the result as one undo
// step.
class EditorCommands : public QObject {
    Q_OBJECT
public:
    EditorCommands(QWidget *window, CommandRegistry &commands, DocumentCommands &documents);
    ~EditorCommands() override;

    // Handlers. Those of the editor commands act on `editor`, the active one, never nullptr.
    void Undo1Click(TDocumentEditor *editor);
    void Redo1Click(TDocumentEditor *editor);
    void Cut1Click(TDocumentEditor *editor);
    void Copy1Click(TDocumentEditor *editor);
    void Paste1Click(TDocumentEditor *editor);
    void SelectAll1Click(TDocumentEditor *editor);
    void ExtendButtonClick(TDocumentEditor *editor);
    void GoTo1Click(TDocumentEditor *editor);
    void IndentButtonClick(TDocumentEditor *editor);
    void UnindentButtonClick(TDocumentEditor *editor);
    void BookmarkButtonClick(TDocumentEditor *editor);
    void GotoButtonClick(TDocumentEditor *editor);
    void SelectTag1Click(TDocumentEditor *editor);
    void TagRightClick(TDocumentEditor *editor, bool extend);
    void TagLeft1Click(TDocumentEditor *editor, bool extend);
    void TabsRight();
    void TabsLeft1Click();
    void Find1Click(TDocumentEditor *editor);
    void Replace1Click(TDocumentEditor *editor);
    void SmartTabsMenuClick();
    void AutoInsertTabsClick();
    void TabSetting1Click();
    void Margins1Click();
    void ChangeFontButtonClick();
    void Printer1Click();
    void WordWrap1Click(TDocumentEditor *editor);
    void On2Click();
    void Off2Click();
    void ShowSize2Click();
    void ShowLineNumber2Click();
    void LineNumbers1Click();

    // The find and replace dialogs' buttons.
    void FindDialogFind();
    void ReplaceDialogFind();
    void ReplaceDialogReplace();
    void ReplaceDialogReplaceAll();

    bool smartTabs() const { return m_smartTabs; }
    // The text put before nested tags in generated markup: one Tab or nothing.
    QString autoIndentText() const;
    // The find and the replace dialog, once opened.
    TFindDialog *findDialog() const { return m_findDialog; }
    TFindDialog *replaceDialog() const { return m_replaceDialog; }
    // True when the caret of the active editor is inside a closed tag (what enables Select Tag).
    bool caretInTag() const;

Q_SIGNALS:
    // Replace or Replace All changed the active document.
    void textReplaced();

private:
    void buildCommands();
    // The editing entries of the Edit and Preferences menus and of the editor's pop-up.
    void addMenuEntries();
    void readPreferences();
    // The editing aids' menu items, checked as their settings say.
    void readAids();
    TDocumentEditor *activeEditor() const;
    // The commands' part of an editor's event route.
    bool editorEvent(TDocumentEditor &editor, QEvent *event);
    // Find Next of the find (or replace) dialog; `replacing` searches down only.
    void searchNext(TFindDialog &dialog, bool replacing);
    void setWordWrapAll(bool on);
    void setShowLineNumbers(bool on);
    // The line-number margin of every editor, and the View menu's check.
    void setLineNumbersAll(bool on);
    void updateRedoItem();
    void smartTabsAfterEnter(TDocumentEditor &editor);
    void updateSelectTagItem();

    QWidget *m_window;
    CommandRegistry &m_commands;
    DocumentCommands &m_documents;
    DocumentSlots &m_slots;
    QPointer<TFindDialog> m_findDialog;
    QPointer<TFindDialog> m_replaceDialog;
    bool m_smartTabs = false;
    bool m_autoInsertTab = false;
    bool m_wrapped = false;
};

} // namespace vm::app
