#pragma once

// Room app/glossary: the glossary window TGlossaryForm and the main window's command that opens
// it. It may include app/workspace/documents, app/common and the engine (the table:
// cmake/Rooms.txt).

#include "core/glossary/GlossaryStore.h"

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <memory>

class QAction;
class QComboBox;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QToolBar;

namespace vm::app {

class ButtonPageHost;
class CommandRegistry;
class DocumentSlots;
class TDocumentEditor;

// The glossary: named pieces of text kept in the index "glossary.ini" and an item file each.
// The window lives for the whole run and is shown modally; each showing reads the index afresh,
// and only the position of the title chosen at the last OK or Exit is kept between showings.
class TGlossaryForm : public QDialog {
    Q_OBJECT
public:
    explicit TGlossaryForm(QWidget *parent = nullptr);
    ~TGlossaryForm() override;

    // What each opening sets: the index's path, the editor "Paste to &Document" pastes into
    // (none without a document), the folder new item files go into, the tab width in points.
    void prepare(const QString &indexPath, TDocumentEditor *targetEditor,
                 const QString &templateFolder, int tabWidth);

    QComboBox *GlossaryCombo = nullptr;
    QPlainTextEdit *GlossaryMemo = nullptr;
    QPushButton *OKButton = nullptr;
    QMenuBar *MainMenu = nullptr;
    QToolBar *ToolBar = nullptr;
    QAction *New1 = nullptr;
    QAction *Save1 = nullptr;
    QAction *Exit1 = nullptr;
    QAction *Cut1 = nullptr;
    QAction *Copy1 = nullptr;
    QAction *Paste1 = nullptr;
    QAction *PasteSpecial1 = nullptr;
    QAction *Delete1 = nullptr;

    // The position in the title box at the last OK or Exit (-1: none chosen).
    int lastIndex() const { return m_lastIndex; }

    // Handlers.
    void FormShow();
    // The title box's text changed by typing.
    void GlossaryComboChange(const QString &text);
    // A title chosen from the title box's list.
    void GlossaryComboSelect(int index);
    void New1Click();
    // False when nothing was saved (the text and its modified flag stay as they were).
    bool Save1Click();
    void Delete1Click();
    void Cut1Click();
    void Copy1Click();
    void Paste1Click();
    void PasteSpecial1Click();
    void OKButtonClick();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildControls();
    // The index read again into the title box; the item editor emptied.
    void loadList();
    // The item of `title` in the item editor, its title selected in the title box.
    void showItem(const QString &title);
    void clearMemo();
    void loadMemo(const QString &text);
    bool memoModified() const;
    void setTitleIndex(int index);
    // Shows a message once for the run.
    void reportOnce(const QString &text);

    std::unique_ptr<glossary::GlossaryStore> m_store;
    QString m_indexPath;
    QString m_templateFolder;
    QPointer<TDocumentEditor> m_target;
    int m_tabWidth = 12;
    int m_lastIndex = 0;
    QSet<QString> m_reported;
};

// The main window's "Insert Phrase" button and command: the glossary window, made once for the
// run, shown modally.
class GlossaryCommands : public QObject {
    Q_OBJECT
public:
    GlossaryCommands(ButtonPageHost &window, CommandRegistry &commands,
                     DocumentSlots &documentSlots);
    ~GlossaryCommands() override;

    // Puts the "Insert Phrase" button on the "Common" page.
    void placeButtons();

    void GlossaryButtonClick();

    TGlossaryForm &glossary() const { return *m_form; }

private:
    ButtonPageHost &m_window;
    CommandRegistry &m_commands;
    DocumentSlots &m_slots;
    TGlossaryForm *m_form = nullptr;
};

} // namespace vm::app
