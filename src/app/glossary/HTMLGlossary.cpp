/*
 * Runs a modal window for editing named texts and pasting them into a document, plus the command
 * and button that open it. GlossaryButtonClick hands over the paths, target editor and tab width
 * through prepare() before exec(); the show event then runs FormShow, which loads the store into
 * the title box and picks the item to show. The store supplies titles and file paths, the memo
 * holds one item's text, and the modified flag of the memo's document tells whether that text is
 * unsaved. Saving and deleting go through the store and then rebuild the title list from it, which
 * also empties the memo.
 */
#include "app/glossary/HTMLGlossary.h"

#include "app/common/ButtonPageHost.h"
#include "app/common/ButtonStyle.h"
#include "app/common/CommandRegistry.h"
#include "app/common/DialogButtons.h"
#include "app/common/DocumentSave.h"
#include "app/common/UserInteraction.h"
#include "app/common/WindowPlacement.h"
#include "app/glossary/GlossaryCommandIds.h"
#include "app/workspace/documents/DocumentEditor.h"
#include "app/workspace/documents/DocumentSlots.h"
#include "app/workspace/documents/EditorAdapter.h"
#include "core/common/AppPaths.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"
#include "core/workspace/documents/DocumentSettings.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace vm::app {

namespace {

constexpr int ClientWidth = 608;
constexpr int ClientHeight = 406;

QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

// What a failed save shows: the file and the reason (a name that could not be made is told in
// its own words, which name the reason).
QString saveFailureText(const Error &error)
{
    // Compares only the fixed part of the message, up to its first '%', because what follows that
    // sign differs from one failure to the next.
    if (error.message.startsWith(QString::fromLatin1(glossary::NewFileMessage).section(u'%', 0, 0)))
        return error.message;
    // The error keeps the path with its own separators while messages show native ones, so the
    // path is converted before the search. A message that already names the file, or an error
    // without a file, is shown as it stands, which avoids naming the file twice.
    const QString file = QDir::toNativeSeparators(error.file);
    if (file.isEmpty() || error.message.contains(file))
        return error.message;
    return errorText(error);
}

// The reason of an item file's error, without its path in front.
QString reasonOf(const Error &error)
{
    // With the file "a/b.txt" and the message "a/b.txt: not found" this leaves "not found"; a
    // message that starts in another way is returned whole.
    const QString prefix = QDir::toNativeSeparators(error.file) + u": "_s;
    return error.message.startsWith(prefix) ? error.message.mid(prefix.size()) : error.message;
}

} // namespace

TGlossaryForm::TGlossaryForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"GlossaryForm"_s);
    setWindowTitle(messageCaption());
    // A fixed dialog border with only the system menu box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    buildControls();
    setFixedSize(ClientWidth, ClientHeight);
}

TGlossaryForm::~TGlossaryForm() = default;

void TGlossaryForm::buildControls()
{
    // Makes an action owned by the form, so it lives as long as the window. The object name gets
    // the prefix "Glossary", as in "GlossarySave1"; without a hint the tool tip is left to Qt,
    // which derives it from the text.
    auto action = [this](const char *name, const char *text, const char *hint, auto handler) {
        auto *a = new QAction(QString::fromLatin1(text), this);
        a->setObjectName(u"Glossary"_s + QString::fromLatin1(name));
        if (hint)
            a->setToolTip(QString::fromLatin1(hint));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    New1 = action("New1", "&New", "Type new item", [this] { New1Click(); });
    Save1 = action("Save1", "&Save", "Save current item", [this] { Save1Click(); });
    Exit1 = action("Exit1", "E&xit", nullptr, [this] { OKButtonClick(); });
    Cut1 = action("Cut1", "Cu&t", "Cut text to Clipboard", [this] { Cut1Click(); });
    Copy1 = action("Copy1", "&Copy", "Copy text to Clipboard", [this] { Copy1Click(); });
    Paste1 = action("Paste1", "&Paste", "Paste text from Clipboard", [this] { Paste1Click(); });
    PasteSpecial1 = action("PasteSpecial1", "Paste to &Document", "Paste text to document",
                           [this] { PasteSpecial1Click(); });
    Delete1 = action("Delete1", "&Delete", "Delete current item", [this] { Delete1Click(); });
    Cut1->setShortcut(QKeySequence(u"Ctrl+X"_s));
    Copy1->setShortcut(QKeySequence(u"Ctrl+C"_s));
    Paste1->setShortcut(QKeySequence(u"Ctrl+V"_s));
    for (QAction *a : {Cut1, Copy1, Paste1})
        a->setShortcutContext(Qt::WindowShortcut);

    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName(u"GlossaryMainMenu"_s);
    QMenu *file = MainMenu->addMenu(u"&File"_s);
    file->setObjectName(u"GlossaryFile1"_s);
    file->addAction(New1);
    file->addAction(Save1);
    file->addSeparator();
    file->addAction(Exit1);
    QMenu *edit = MainMenu->addMenu(u"&Edit"_s);
    edit->setObjectName(u"GlossaryEdit1"_s);
    for (QAction *a : {Cut1, Copy1, Paste1, PasteSpecial1})
        edit->addAction(a);
    edit->addSeparator();
    edit->addAction(Delete1);

    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(u"GlossaryToolBar"_s);
    ToolBar->setMovable(false);
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolBar->addAction(New1);
    ToolBar->addAction(Save1);
    ToolBar->addSeparator();
    ToolBar->addAction(Cut1);
    ToolBar->addAction(Copy1);
    ToolBar->addAction(Paste1);
    ToolBar->addSeparator();
    ToolBar->addAction(PasteSpecial1);
    ToolBar->addSeparator();
    ToolBar->addAction(Delete1);
    // The buttons show the commands without their "&".
    const auto face = [this](QAction *a, const char *text) {
        if (auto *b = qobject_cast<QToolButton *>(ToolBar->widgetForAction(a)))
            b->setText(QString::fromLatin1(text));
    };
    face(New1, "New");
    face(Save1, "Save");
    face(Cut1, "Cut");
    face(Copy1, "Copy");
    face(Paste1, "Paste");
    face(PasteSpecial1, "To Document");
    face(Delete1, "Delete");

    GlossaryCombo = new QComboBox(this);
    GlossaryCombo->setObjectName(u"GlossaryCombo"_s);
    GlossaryCombo->setEditable(true);
    // Enter in the title box adds no entry, so the list holds nothing but the titles loadList put
    // there.
    GlossaryCombo->setInsertPolicy(QComboBox::NoInsert);
    // Without a completer a half-typed title is not filled up to a stored one, and
    // GlossaryComboChange gets exactly what was typed.
    GlossaryCombo->setCompleter(nullptr);
    GlossaryCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *titleLabel = new QLabel(u"Title"_s, this);
    titleLabel->setObjectName(u"GlossaryTitleLabel"_s);
    titleLabel->setBuddy(GlossaryCombo);
    // textEdited comes from the user's typing alone. The setEditText calls in loadList and
    // New1Click therefore do not run GlossaryComboChange, which could otherwise load or clear the
    // memo in the middle of their work.
    connect(GlossaryCombo->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString &text) { GlossaryComboChange(text); });
    // activated is sent for a choice by the user, not for setCurrentIndex, so setTitleIndex can
    // select a title without loading its item a second time.
    connect(GlossaryCombo, &QComboBox::activated, this,
            [this](int index) { GlossaryComboSelect(index); });

    // Plain text, both scroll bars, Tab typed into the text.
    GlossaryMemo = new QPlainTextEdit(this);
    GlossaryMemo->setObjectName(u"GlossaryMemo"_s);
    GlossaryMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    GlossaryMemo->setTabChangesFocus(false);
    GlossaryMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    GlossaryMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    QDialogButtonBox *buttons = dialogButtons(this);
    // A button with ActionRole makes the button box send neither accepted nor rejected. Whether
    // the window closes is left to OKButtonClick, which must be able to keep it open after a
    // failed save.
    OKButton =
        addDialogButton(buttons, u"OK"_s, u"GlossaryOKButton"_s, QDialogButtonBox::ActionRole);
    OKButton->setDefault(true);
    OKButton->setAutoDefault(true);
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });

    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(titleLabel);
    titleRow->addWidget(GlossaryCombo, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(MainMenu);
    layout->setContentsMargins(6, 0, 6, 6);
    layout->addWidget(ToolBar);
    layout->addLayout(titleRow);
    layout->addWidget(GlossaryMemo, 1);
    layout->addWidget(buttons);
}

// Must run before the window is shown, as FormShow takes the store, target and tab width from
// here. The store is made anew, so no titles from an earlier showing are carried over; its index
// is read later, in loadList. The target is held by a QPointer, which turns null if the editor is
// destroyed.
void TGlossaryForm::prepare(const QString &indexPath, TDocumentEditor *targetEditor,
                            const QString &templateFolder, int tabWidth)
{
    m_indexPath = indexPath;
    m_target = targetEditor;
    m_templateFolder = templateFolder;
    m_tabWidth = tabWidth;
    m_store = std::make_unique<glossary::GlossaryStore>(m_indexPath, m_templateFolder);
}

void TGlossaryForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show event comes from the window system, for instance when a minimized window
    // is restored. Running FormShow then would reload the list and wipe the text being edited.
    if (!event->spontaneous())
        FormShow();
}

void TGlossaryForm::keyPressEvent(QKeyEvent *event)
{
    // Escape does not close the window (the item's text could be lost unasked).
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Accepting the key and returning keeps it from QDialog, whose own handling of Escape
        // rejects the dialog.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Prepares the window at each showing: position, paste command, title list, then the item last
// chosen. The list must be loaded before m_lastIndex is checked, as the check is against the new
// count.
void TGlossaryForm::FormShow()
{
    // Only a window shown without prepare() gets here without a store; it then works on the user's
    // own index with no document to paste into.
    if (!m_store)
        prepare(common::userDataFile(QString::fromLatin1(glossary::IndexFileName)), nullptr,
                workspace::templateFolder(), settings::read(keys::TabWidth));
    // Inside the screen: a right edge beyond it moves the window 8 pixels inside.
    if (const QScreen *s = screen()) {
        const QRect area = s->geometry();
        QRect frame = frameGeometry();
        if (frame.right() > area.right()) {
            // On a screen whose right edge is 1919, a frame 620 wide that ends at 2000 is moved to
            // end at 1911, so its left edge lands at 1292.
            frame.moveRight(area.right() - 8);
            // A frame wider than the screen would now start left of it; the left edge of the
            // screen wins, so the start of the window stays in view.
            move(std::max(area.left(), frame.left()), frame.top());
        }
    }
    PasteSpecial1->setEnabled(!m_target.isNull());
    loadList();
    // m_lastIndex is a position and not a title, so after a change to the index it may point at
    // another title. It starts at 0, which makes the first showing open the first title. With -1,
    // or a position past the end, the title box and memo stay empty as loadList left them.
    if (m_lastIndex >= 0 && m_lastIndex < GlossaryCombo->count()) {
        setTitleIndex(m_lastIndex);
        showItem(GlossaryCombo->itemText(m_lastIndex));
    }
}

void TGlossaryForm::reportOnce(const QString &text)
{
    // loadList runs at each showing and after each save or delete, so a lasting problem with the
    // index would otherwise be told again and again. The text itself is the key: a different
    // problem is still shown.
    if (m_reported.contains(text))
        return;
    m_reported.insert(text);
    showMessage(text, MessageIcon::Warning);
}

// Empties the memo along with the list, so a caller that still needs the title or the text must
// take it beforehand, as Save1Click and Delete1Click do with the title.
void TGlossaryForm::loadList()
{
    GlossaryCombo->clear();
    clearMemo();
    // A problem is reported but does not end the method; the box is filled with whatever titles
    // the store offers.
    if (const std::optional<QString> problem = m_store->load())
        reportOnce(*problem);
    // This is a copy, so sorting it leaves the store's own order alone, which Delete1Click relies
    // on. The stable sort keeps titles that differ only in letter case in the order they came:
    // "b", "A", "a" becomes "A", "a", "b".
    QStringList offered = m_store->offeredTitles();
    // The title box keeps itself sorted, letter case aside.
    std::stable_sort(offered.begin(), offered.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    GlossaryCombo->addItems(offered);
    // Adding items to an empty combo box makes the first one current. That is undone here, or a
    // title would seem chosen while the memo is empty.
    GlossaryCombo->setCurrentIndex(-1);
    GlossaryCombo->setEditText(QString());
}

void TGlossaryForm::setTitleIndex(int index)
{
    GlossaryCombo->setCurrentIndex(index);
}

// The flag is reset so that changes made by the program do not count as the user's. memoModified()
// decides whether typing a title may replace the text and whether OK asks to save, so a flag left
// set would cause a needless question.
void TGlossaryForm::clearMemo()
{
    GlossaryMemo->clear();
    GlossaryMemo->document()->setModified(false);
}

void TGlossaryForm::loadMemo(const QString &text)
{
    GlossaryMemo->setPlainText(text);
    GlossaryMemo->document()->setModified(false);
}

bool TGlossaryForm::memoModified() const
{
    return GlossaryMemo->document()->isModified();
}

void TGlossaryForm::showItem(const QString &title)
{
    const QString path = m_store->pathOf(title);
    // The match ignores letter case. A title that is not in the list gives -1, which leaves the
    // title box without a selection while its item is still read below.
    const int index = GlossaryCombo->findText(title, Qt::MatchFixedString);
    clearMemo();
    // The tab width is in points of 1/72 inch and the editor wants pixels: 12 points at 96 dots
    // per inch are 12 * 96 / 72 = 16 pixels. The lower bound of 1 keeps a zero or negative setting
    // from giving a useless tab stop.
    const qreal pixelsPerPoint = GlossaryMemo->logicalDpiX() / 72.0;
    GlossaryMemo->setTabStopDistance(std::max<qreal>(1, m_tabWidth * pixelsPerPoint));
    setTitleIndex(index);
    const Result<glossary::ItemText> item = glossary::GlossaryStore::readItem(path);
    if (item) {
        loadMemo(item->text);
    } else {
        // After a failed read the title stays selected and the memo stays empty and unmodified, so
        // closing the window asks nothing.
        showMessage(QString::fromLatin1(glossary::MissingFileMessage) +
                    quoted(QDir::toNativeSeparators(path)) + u"\r\n("_s + reasonOf(item.error()) +
                    u')');
    }
    GlossaryMemo->document()->setModified(false);
}

// Follows the typing in the title box: a stored title brings up its item, and any other text
// empties the memo. Both happen only while the memo holds no unsaved changes.
void TGlossaryForm::GlossaryComboChange(const QString &rawText)
{
    const QString text = rawText.trimmed();
    // Typing never takes away a text that is not saved: it may have been written before its
    // title.
    if (text.isEmpty()) {
        if (!memoModified())
            clearMemo();
        return;
    }
    // With "Foo" and "Footer" stored, typing on from "Foo", whose item is then shown, to "Foot"
    // finds no title and empties the memo; reaching "Footer" loads that item.
    const std::optional<QString> stored = m_store->storedTitle(text);
    if (!stored) {
        if (!memoModified())
            clearMemo();
        return;
    }
    const QString path = m_store->pathOf(*stored);
    const Result<glossary::ItemText> item = glossary::GlossaryStore::readItem(path);
    // Tested before the modified flag, so a listed title whose item cannot be read is reported
    // even when the memo would not have been replaced. The memo is left as it is.
    if (path.isEmpty() || !item) {
        showMessage(QString::fromLatin1(glossary::MissingItemMessage) + quoted(*stored));
        return;
    }
    if (memoModified())
        return;
    loadMemo(item->text);
}

void TGlossaryForm::GlossaryComboSelect(int index)
{
    if (index < 0)
        return;
    const QString title = GlossaryCombo->itemText(index);
    const Result<glossary::ItemText> item =
        glossary::GlossaryStore::readItem(m_store->pathOf(title));
    // The item is read before the memo is touched, so a failed read leaves the former text in
    // place.
    if (!item) {
        showMessage(QString::fromLatin1(glossary::MissingItemMessage) + quoted(title));
        return;
    }
    loadMemo(item->text);
}

void TGlossaryForm::New1Click()
{
    // Drops the list's selection as well as the text, so that OK does not remember the former
    // title's position if nothing is saved.
    GlossaryCombo->setCurrentIndex(-1);
    GlossaryCombo->setEditText(QString());
    clearMemo();
    GlossaryCombo->setFocus();
}

// Checks the title, writes the item, then shows it again as read back from its file. OKButtonClick
// uses the result to decide whether the window may close.
bool TGlossaryForm::Save1Click()
{
    // Spaces around the title are dropped, as GlossaryComboChange does when it looks a title up.
    // The title is copied here because loadList empties the box later on.
    const QString title = GlossaryCombo->currentText().trimmed();
    if (title.isEmpty()) {
        showMessage(QString::fromLatin1(glossary::NoTitleMessage), MessageIcon::Error);
        return false;
    }
    if (!glossary::isValidTitle(title)) {
        showMessage(QString::fromLatin1(glossary::BadTitleMessage), MessageIcon::Error);
        return false;
    }
    const Status saved = m_store->save(title, editorText(*GlossaryMemo->document()));
    if (!saved) {
        // Nothing more is written; the text and its modified flag stay for another try.
        showMessage(saveFailureText(saved.error()), MessageIcon::Error);
        return false;
    }
    loadList();
    // The reloaded index may spell the title in its own way, so that spelling is preferred; the
    // typed one serves when the title is not found.
    showItem(m_store->storedTitle(title).value_or(title));
    GlossaryMemo->document()->setModified(false);
    return true;
}

void TGlossaryForm::Delete1Click()
{
    const QString title = GlossaryCombo->currentText().trimmed();
    // A title without a path has no stored item, so there is nothing to remove, but the memo is
    // still cleared and the list reloaded. If the removal fails, the method ends before either and
    // the window keeps its contents.
    if (!m_store->pathOf(title).isEmpty()) {
        if (const Status removed = m_store->remove(title); !removed) {
            showMessage(saveFailureText(removed.error()), MessageIcon::Error);
            return;
        }
    }
    clearMemo();
    loadList();
    // The box was just filled from offeredTitles(), so a count above zero also means that first()
    // below has an element to return.
    if (GlossaryCombo->count() > 0) {
        // This selection is replaced by the one showItem makes. With the store's order "Zeta",
        // "Alpha" the sorted box has "Alpha" at 0, but showItem("Zeta") ends at position 1.
        setTitleIndex(0);
        // The first title in file order that is offered.
        showItem(m_store->offeredTitles().first());
    }
    GlossaryMemo->document()->setModified(false);
}

void TGlossaryForm::Cut1Click()
{
    // The whole text, whatever was selected.
    QApplication::clipboard()->setText(editorText(*GlossaryMemo->document()));
    // Removing the text through a cursor is an ordinary edit: undo can bring it back and the memo
    // counts as modified. clear() would drop the undo history.
    GlossaryMemo->selectAll();
    GlossaryMemo->textCursor().removeSelectedText();
}

void TGlossaryForm::Copy1Click()
{
    // The whole text; the selection stays.
    QApplication::clipboard()->setText(editorText(*GlossaryMemo->document()));
}

void TGlossaryForm::Paste1Click()
{
    // After the selection, which stays in the text.
    QTextCursor cursor = GlossaryMemo->textCursor();
    // Moving the position without KeepAnchor ends the selection, which paste() would otherwise
    // replace. With nothing selected this is the caret's own place.
    cursor.setPosition(cursor.selectionEnd());
    GlossaryMemo->setTextCursor(cursor);
    GlossaryMemo->paste();
}

// Puts the whole memo text on the clipboard and into the document, then closes the window.
void TGlossaryForm::PasteSpecial1Click()
{
    // The QPointer is null when there was no document or its editor is gone by now; then nothing
    // is copied and the window stays open.
    TDocumentEditor *editor = m_target.data();
    if (!editor)
        return;
    Copy1Click();
    // In place of the document's selection as one edit, no further than the typing limit lets
    // a paste go; the caret after it, in view.
    QString text = toDesignForm(editorText(*GlossaryMemo->document()));
    const DesignSelection selection = editor->selection();
    if (const std::optional<int> limit = editor->typingLimit()) {
        // The selection is about to be replaced, so its length counts as free. With a limit of
        // 100, a length of 90 and 20 selected, 30 characters fit. A document already over its
        // limit would give a negative number, hence the bound of 0.
        const qsizetype room =
            std::max<qsizetype>(0, qsizetype(*limit) - (editor->length() - selection.length));
        if (text.size() > room) {
            // If the last character that fits is '\r', it is left out too, so that a "\r\n" pair
            // is not cut in half: a room of 30 then takes 29 characters.
            qsizetype keep = room;
            if (keep > 0 && text.at(keep - 1) == u'\r')
                --keep;
            text.truncate(keep);
            Q_EMIT editor->limitReached();
        }
    }
    workspace::DocumentEdit edit;
    edit.replacements = {{selection.start, selection.length, text}};
    // The caret goes behind the new text: a start of 5 and 12 inserted characters give 17. The
    // length used is the one after truncation.
    edit.selectionStart = selection.start + int(text.size());
    edit.selectionLength = 0;
    editor->applyEdit(edit);
    editor->revealCaret();
    // Closes without going through OKButtonClick, so there is no question about unsaved text and
    // m_lastIndex keeps its value.
    accept();
}

void TGlossaryForm::OKButtonClick()
{
    if (memoModified()) {
        const MessageButton answer = ask(QString::fromLatin1(glossary::ModifiedQuestion),
                                         MessageButton::Yes | MessageButton::No);
        // A save that fails keeps the window open, with the text.
        if (answer == MessageButton::Yes && !Save1Click())
            return;
    }
    // Read after the save, because Save1Click rebuilds the list and the title may have moved. With
    // no title selected this stores -1, and the next showing starts empty.
    m_lastIndex = GlossaryCombo->currentIndex();
    accept();
}

// ---- The main window's command ----------------------------------------------------------------

GlossaryCommands::GlossaryCommands(ButtonPageHost &window, CommandRegistry &commands,
                                   DocumentSlots &documentSlots)
    : QObject(window.hostWindow()), m_window(window), m_commands(commands), m_slots(documentSlots)
{
    // The host window owns the form; m_form is a plain pointer, so nothing is deleted in the
    // destructor.
    m_form = new TGlossaryForm(window.hostWindow());
    m_commands.add({.id = ids::GlossaryInsertPhrase,
                    .text = u"Insert &Phrase..."_s,
                    .handler = [this] { GlossaryButtonClick(); }});
}

GlossaryCommands::~GlossaryCommands() = default;

void GlossaryCommands::placeButtons()
{
    constexpr int commonPage = 0;
    QAction *action = m_commands.action(ids::GlossaryInsertPhrase);
    auto *b = new QToolButton;
    b->setObjectName(u"GlossaryButton"_s);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setText(u"Phrase"_s);
    b->setToolTip(u"Insert Phrase"_s);
    b->setFocusPolicy(Qt::NoFocus);
    // The click triggers the shared action instead of calling the handler, so button and command
    // behave alike, also when the action is disabled.
    connect(b, &QToolButton::clicked, action, &QAction::trigger);
    // The button was made without a parent. When the page does not take it, it has no owner and
    // must be deleted here.
    if (!m_window.addToButtonPage(commonPage, b))
        delete b;
}

void GlossaryCommands::GlossaryButtonClick()
{
    applyStoredButtonStyle(m_form);
    // Has to come before exec(), which shows the window and so runs FormShow with these values.
    // Without an editor the paste command is disabled there.
    m_form->prepare(common::userDataFile(QString::fromLatin1(glossary::IndexFileName)),
                    m_slots.GetEditor(-1), workspace::templateFolder(),
                    settings::read(keys::TabWidth));
    centreOnWorkArea(m_form, m_window.hostWindow());
    m_form->exec();
}

} // namespace vm::app
