/*
 * Checks or maps the tags of a saved HTML file in a dialog that can also edit, save, copy and
 * print it. TagCheckCommands settles unsaved edits of the active document, opens TTagCheckForm on
 * the file from disk, and reloads the document if the dialog saved it. In the dialog, REFile holds
 * the text and ListReport the result of the last check or map; m_mapMode and m_positions say how a
 * double-clicked row leads back to the text. Placement is kept in the settings, and m_initialised
 * holds back its writing until construction is done.
 */
#include "app/tagcheck/TagCheckMain.h"

#include "app/common/CommandRegistry.h"
#include "app/common/DocumentSave.h"
#include "app/common/UserInteraction.h"
#include "app/common/WaitCursor.h"
#include "app/common/WindowPlacement.h"
#include "app/workspace/documents/DocumentCommands.h"
#include "app/workspace/documents/DocumentSlots.h"
#include "app/workspace/documents/EditorAdapter.h"
#include "core/common/FileFilters.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"
#include "core/tagcheck/TagChecker.h"
#include "core/workspace/documents/DocumentRules.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QResizeEvent>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

namespace vm::app {

using namespace workspace;

namespace {

// The size used when the settings hold no complete, positive width and height.
constexpr int designedWidth = 640;
constexpr int designedHeight = 590;

const QString saveAsFilter = QStringLiteral("HTML Documents|*.*htm*|All files|*.*");

// The default action behind printDocument. Print1Click() and Print2Click() go through that member
// and do nothing when it is empty, so printing can be replaced without touching them.
void printWithDialog(QTextDocument &document, const QString &title, QWidget *parent)
{
    QPrinter printer;
    printer.setDocName(title);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(title);
    if (dialog.exec() == QDialog::Accepted)
        document.print(&printer);
}

QFont printerFont()
{
    QFont font(settings::read(keys::PrinterFontName));
    const int size = settings::read(keys::PrinterFontSize);
    // QFont accepts point sizes above zero only, so a stored 0 or negative size leaves the font's
    // own default.
    if (size > 0)
        font.setPointSize(size);
    font.setBold(settings::read(keys::PrinterFontStyleBold));
    font.setItalic(settings::read(keys::PrinterFontStyleItalic));
    font.setUnderline(settings::read(keys::PrinterFontStyleUnderline));
    return font;
}

// The question before a document with unsaved edits is reloaded from the file the checker
// saved; `caption` names the document as the save prompts do.
QString reloadQuestion(const QString &caption)
{
    return caption + QStringLiteral(" has unsaved changes, and the tag checker saved its file. "
                                    "Reload it and lose your changes?");
}

} // namespace

// ---- The window ----------------------------------------------------------------------------

std::unique_ptr<TTagCheckForm> TTagCheckForm::create(const QString &fileName, QWidget *parent)
{
    // The file is read before a window exists, so a failed read costs no half-built dialog. The
    // user has been told by the time null is returned; the caller just has to stop.
    Result<LoadedText> loaded = readDocumentFile(fileName);
    if (!loaded) {
        showMessage(QStringLiteral("Vellumark could not open this file:\n") +
                        errorText(loaded.error()),
                    MessageIcon::Error);
        return nullptr;
    }
    return std::unique_ptr<TTagCheckForm>(
        new TTagCheckForm(fileName, std::move(loaded.value()), parent));
}

// The order of the steps matters: the controls must exist before the placement and the text are
// applied to them, and the first check needs the text in REFile.
TTagCheckForm::TTagCheckForm(const QString &fileName, LoadedText loaded, QWidget *parent)
    : QDialog(parent), m_fileName(fileName), m_format(loaded.format)
{
    WaitCursor wait;
    setObjectName(QStringLiteral("TagCheckForm"));
    setWindowTitle(QStringLiteral("Vellumark - Tag Check"));
    setSizeGripEnabled(true);
    printDocument = [this](QTextDocument &document, const QString &title) {
        printWithDialog(document, title, this);
    };
    buildControls();
    restorePlacement();

    // The whole file, however long: the text is never cut to a page-size limit, so saving it
    // back cannot lose the end of the file.
    REFile->setPlainText(loaded.text);
    REFile->document()->setModified(false);
    // modificationChanged fires on a change of state only, so the button's first state has to be
    // set by hand.
    SaveButton->setEnabled(false);
    // The path is written once here; refreshStatusBar() updates the other three panels.
    StatusPanels[3]->setText(QDir::toNativeSeparators(m_fileName));
    refreshStatusBar();
    // Until this is set the methods that store placement return at once, so sizes passed through
    // while building cannot overwrite the stored ones.
    m_initialised = true;
    CheckButtonClick();
}

TTagCheckForm::~TTagCheckForm() = default;

QString TTagCheckForm::printTitle()
{
    return QStringLiteral("Vellumark Tag Check");
}

void TTagCheckForm::buildControls()
{
    REFile = new QPlainTextEdit(this);
    REFile->setObjectName(QStringLiteral("REFile"));
    REFile->setLineWrapMode(QPlainTextEdit::NoWrap);
    REFile->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    REFile->setContextMenuPolicy(Qt::CustomContextMenu);
    // Keys are delivered to the editor itself but mouse presses to its viewport, so eventFilter()
    // has to watch both.
    REFile->installEventFilter(this);
    REFile->viewport()->installEventFilter(this);

    ListReport = new QListWidget(this);
    ListReport->setObjectName(QStringLiteral("ListReport"));
    ListReport->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    ListReport->setContextMenuPolicy(Qt::CustomContextMenu);

    Splitter = new QSplitter(Qt::Vertical, this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    // Neither pane can be dragged down to nothing, so the text and the report both stay reachable.
    Splitter->setChildrenCollapsible(false);
    Splitter->addWidget(REFile);
    Splitter->addWidget(ListReport);
    // The report pane takes what the window gains or loses; the text pane keeps its height.
    Splitter->setStretchFactor(0, 0);
    Splitter->setStretchFactor(1, 1);

    auto button = [this](const char *name, const char *text) {
        auto *b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a QDialog are auto-default, so without this Enter in LevelEdit would
        // press one of them.
        b->setAutoDefault(false);
        return b;
    };
    SaveButton = button("SaveButton", "&Save");
    Button1 = button("Button1", "Save &As");
    CheckButton = button("CheckButton", "&Check Tags");
    MapButton = button("MapButton", "&Map Tags");
    ExitButton = button("ExitButton", "E&xit");
    // MapButtonClick() reads the level when it runs; changing the number alone does not rebuild
    // the map.
    LevelEdit = new QSpinBox(this);
    LevelEdit->setObjectName(QStringLiteral("LevelEdit"));
    LevelEdit->setMinimum(0);
    LevelEdit->setMaximum(100);
    LevelEdit->setValue(0);
    auto *levelLabel = new QLabel(QStringLiteral("Level"), this);
    levelLabel->setObjectName(QStringLiteral("LevelLabel"));
    levelLabel->setBuddy(LevelEdit);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(SaveButton);
    buttons->addWidget(Button1);
    buttons->addStretch(1);
    buttons->addWidget(CheckButton);
    buttons->addWidget(MapButton);
    buttons->addWidget(levelLabel);
    buttons->addWidget(LevelEdit);
    buttons->addStretch(1);
    buttons->addWidget(ExitButton);

    FileStatusBar = new QStatusBar(this);
    FileStatusBar->setObjectName(QStringLiteral("FileStatusBar"));
    FileStatusBar->setSizeGripEnabled(false);
    // Minimum widths of the first three panels. The fourth, for the file path, has no entry and
    // takes the remaining width, which is why the loop tests i before indexing.
    const int panelWidths[] = {24, 90, 90};
    for (int i = 0; i < 4; ++i) {
        auto *panel = new QLabel(FileStatusBar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        if (i < 3) {
            panel->setMinimumWidth(panelWidths[i]);
            FileStatusBar->addWidget(panel);
        } else {
            FileStatusBar->addWidget(panel, 1);
        }
        // The order of appending fixes the indexes used elsewhere: 0 the modified mark, 1 the
        // line, 2 the character, 3 the path.
        StatusPanels.append(panel);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addWidget(Splitter, 1);
    layout->addLayout(buttons);
    layout->addWidget(FileStatusBar);

    // Builds a two-entry menu and hands the new actions back through the reference parameters, so
    // the text and report menus share one layout but keep their own actions and handlers.
    auto popup = [this](const char *name, QAction *&copy, QAction *&print,
                        std::function<void()> onCopy, std::function<void()> onPrint) {
        auto *menu = new QMenu(this);
        menu->setObjectName(QString::fromLatin1(name));
        copy = menu->addAction(QStringLiteral("&Copy"));
        print = menu->addAction(QStringLiteral("&Print"));
        connect(copy, &QAction::triggered, this, std::move(onCopy));
        connect(print, &QAction::triggered, this, std::move(onPrint));
        return menu;
    };
    TextPopup = popup(
        "TextPopup", Copy1, Print1, [this] { Copy1Click(); }, [this] { Print1Click(); });
    ReportPopup = popup(
        "ReportPopup", Copy2, Print2, [this] { Copy2Click(); }, [this] { Print2Click(); });
    // For scroll areas Qt gives this position in viewport coordinates, so the viewport has to do
    // the mapping; mapping from the widget would shift the menu by the frame.
    connect(REFile, &QWidget::customContextMenuRequested, this,
            [this](QPoint at) { TextPopup->popup(REFile->viewport()->mapToGlobal(at)); });
    connect(ListReport, &QWidget::customContextMenuRequested, this,
            [this](QPoint at) { ReportPopup->popup(ListReport->viewport()->mapToGlobal(at)); });

    connect(SaveButton, &QPushButton::clicked, this, [this] { SaveButtonClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(CheckButton, &QPushButton::clicked, this, [this] { CheckButtonClick(); });
    connect(MapButton, &QPushButton::clicked, this, [this] { MapButtonClick(); });
    connect(ExitButton, &QPushButton::clicked, this, [this] { ExitButtonClick(); });
    connect(ListReport, &QListWidget::itemDoubleClicked, this, [this] { ListReportDblClick(); });
    // Save follows the document's modified state, so undoing back to the saved text disables it
    // again.
    connect(REFile->document(), &QTextDocument::modificationChanged, this, [this](bool modified) {
        SaveButton->setEnabled(modified);
        refreshStatusBar();
    });
    connect(REFile, &QPlainTextEdit::cursorPositionChanged, this, [this] { refreshStatusBar(); });
    // A drag of the splitter does not resize the window, so resizeEvent() would not record it.
    connect(Splitter, &QSplitter::splitterMoved, this, [this] { storePaneSizes(); });
}

// ---- Placement -----------------------------------------------------------------------------

void TTagCheckForm::restorePlacement()
{
    // Width and height count only as a pair. A stored width of 800 without a height gives 640 x
    // 590, not 800 x 590.
    const bool hasSize =
        settings::exists(keys::TagCheckWidth) && settings::exists(keys::TagCheckHeight) &&
        settings::read(keys::TagCheckWidth) > 0 && settings::read(keys::TagCheckHeight) > 0;
    if (hasSize)
        resize(settings::read(keys::TagCheckWidth), settings::read(keys::TagCheckHeight));
    else
        resize(designedWidth, designedHeight);
    // The stored position is taken, but the caller centres the window on the work area.
    if (settings::exists(keys::TagCheckLeft) && settings::exists(keys::TagCheckTop))
        move(settings::read(keys::TagCheckLeft), settings::read(keys::TagCheckTop));
    // QSplitter takes a size of 0 as a request to hide the pane, so stored values below 1 are
    // raised to 1.
    Splitter->setSizes({qMax(1, settings::read(keys::TagCheckPane1Size)),
                        qMax(1, settings::read(keys::TagCheckPane2Size))});
    // Maximized comes after the normal size and position, so restoring the window down has a
    // geometry to return to.
    if (settings::read(keys::TagCheckMaximized))
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TTagCheckForm::storePaneSizes()
{
    if (!m_initialised)
        return;
    const QList<int> sizes = Splitter->sizes();
    settings::write(keys::TagCheckPane1Size, sizes.value(0));
    settings::write(keys::TagCheckPane2Size, sizes.value(1));
}

// Called on each resize. The maximized flag is stored first; the geometry follows in the normal
// state only, so a maximized, minimized or full-screen size never replaces the one to restore to.
void TTagCheckForm::storeSize()
{
    if (!m_initialised)
        return;
    const bool maximized = isMaximized();
    settings::write(keys::TagCheckMaximized, maximized);
    if (maximized || isMinimized() || isFullScreen())
        return;
    settings::write(keys::TagCheckHeight, height());
    settings::write(keys::TagCheckWidth, width());
    settings::write(keys::TagCheckTop, pos().y());
    settings::write(keys::TagCheckLeft, pos().x());
    storePaneSizes();
}

// Moving the window causes no resize event, so the position may have changed since storeSize()
// last ran. The size needs no storing here because each resize has already done it.
void TTagCheckForm::storePlacementOnClose()
{
    if (!m_initialised)
        return;
    const bool maximized = isMaximized();
    settings::write(keys::TagCheckMaximized, maximized);
    if (maximized)
        return;
    settings::write(keys::TagCheckTop, pos().y());
    settings::write(keys::TagCheckLeft, pos().x());
}

void TTagCheckForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    storeSize();
}

// ---- Check, map and navigation -------------------------------------------------------------

void TTagCheckForm::CheckButtonClick()
{
    WaitCursor wait;
    // The mode, the positions and the rows must change together, since ListReportDblClick() uses
    // the mode to decide how to read a row.
    m_mapMode = false;
    m_positions.clear();
    ListReport->clear();
    // The check takes the text in the editor, unsaved edits included, not the file on disk.
    ListReport->addItems(tagcheck::checkTags(designText(*REFile->document())).lines);
}

void TTagCheckForm::MapButtonClick()
{
    WaitCursor wait;
    ListReport->clear();
    m_positions.clear();
    m_mapMode = true;
    const QList<tagcheck::MapLine> map =
        tagcheck::mapTags(designText(*REFile->document()), LevelEdit->value());
    QStringList lines;
    lines.reserve(map.size());
    m_positions.reserve(map.size());
    for (const tagcheck::MapLine &line : map) {
        lines.append(line.text);
        // One position is added for each line, so row i of ListReport belongs to m_positions[i].
        // Skipping or sorting lines in one list alone would send double clicks to the wrong tag.
        m_positions.append(line.position);
    }
    ListReport->addItems(lines);
}

void TTagCheckForm::ListReportDblClick()
{
    const int row = ListReport->currentRow();
    if (ListReport->count() == 0 || row < 0)
        return;
    // This must be the same form of the text that checkTags() and mapTags() were given, or the
    // offsets would not match. Saving and copying use editorText() instead.
    const QString text = designText(*REFile->document());
    std::optional<TextRange> target;
    if (m_mapMode) {
        if (row < m_positions.size())
            target = tagcheck::mapLineTarget(text, m_positions.at(row));
    } else {
        // Report rows carry no stored position, so the place is worked out from the wording of the
        // row. A change to the checker's line format has to keep reportLineTarget() in step.
        target = tagcheck::reportLineTarget(text, ListReport->item(row)->text());
    }
    // A row that leads to no place in the text leaves the caret and the focus alone.
    if (!target)
        return;
    select(*REFile, target->start, target->length);
    REFile->ensureCursorVisible();
    REFile->setFocus();
    refreshStatusBar();
}

// ---- Save, Save As, Exit -------------------------------------------------------------------

bool TTagCheckForm::writeTo(const QString &path)
{
    // Encodes the text in the format the file was read with, then writes it. Nothing is written
    // when the encoding gives no result. Neither the modified state nor m_saved changes here; that
    // is left to SaveButtonClick().
    const std::optional<SaveBytes> encoded =
        encodeForSaving(editorText(*REFile->document()), path, m_format);
    if (!encoded || !writeSavedFile(path, encoded->bytes))
        return false;
    // The encoding step may return another format. It is adopted when the checked file itself was
    // written; a copy under another name must not change how later saves of this file are encoded.
    if (samePath(path, m_fileName))
        m_format = encoded->format;
    return true;
}

// Returns false with the modified state untouched when the write fails. ExitButtonClick() depends
// on this to keep the window open rather than lose the edits.
bool TTagCheckForm::SaveButtonClick()
{
    if (!writeTo(m_fileName))
        return false;
    REFile->document()->setModified(false);
    // Never cleared again: one successful save is enough for Validate1Click() to bring the open
    // document up to date after the dialog closes.
    m_saved = true;
    refreshStatusBar();
    return true;
}

// Writes a copy. m_fileName stays as it was, so Save continues to go to the file that was opened.
void TTagCheckForm::Button1Click()
{
    FileDialogRequest request;
    request.caption = QStringLiteral("Save As");
    request.folder = QFileInfo(m_fileName).absolutePath();
    request.fileName = QFileInfo(m_fileName).fileName();
    request.filters = common::qtFileFilters(saveAsFilter);
    request.defaultSuffix = QStringLiteral("html");
    const auto answer = userInteraction().saveFileDialog(request);
    if (!answer || answer->paths.isEmpty())
        return;
    QString path = answer->paths.first();
    // A bare name is taken from the checked file's folder, not the process's current one:
    // "copy.html" typed for /site/index.html becomes /site/copy.html.
    if (QFileInfo(path).isRelative())
        path = QDir(request.folder).filePath(path);
    writeTo(path);
}

// The common way out of the dialog. Cancel, or Yes followed by a failed save, leaves the window
// open; No drops the edits made since the last save.
void TTagCheckForm::ExitButtonClick()
{
    if (REFile->document()->isModified()) {
        const MessageButton answer = ask(
            QStringLiteral("The file has been changed. Save it?"),
            MessageButton::Yes | MessageButton::No | MessageButton::Cancel, MessageIcon::Question);
        if (answer == MessageButton::Cancel)
            return;
        if (answer == MessageButton::Yes && !SaveButtonClick())
            return;
    }
    storePlacementOnClose();
    // The base class is named on purpose: the overridden reject() calls this method, so a plain
    // call would recurse without end.
    QDialog::reject();
}

// QDialog calls this for Escape and for the window's close button, so both ask about unsaved
// changes just as Exit does.
void TTagCheckForm::reject()
{
    ExitButtonClick();
}

// ---- Copy and print ------------------------------------------------------------------------

std::unique_ptr<QTextDocument> TTagCheckForm::reportDocument() const
{
    // Rebuilds the report as plain text, one row to a line, for copying and printing alike. The
    // printer font has no effect on the copied text.
    QStringList lines;
    lines.reserve(ListReport->count());
    for (int i = 0; i < ListReport->count(); ++i)
        lines.append(ListReport->item(i)->text());
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(printerFont());
    document->setPlainText(lines.join(u'\n'));
    return document;
}

void TTagCheckForm::Copy2Click()
{
    QApplication::clipboard()->setText(reportDocument()->toPlainText());
    showMessage(QStringLiteral("Report copied to clipboard"));
}

void TTagCheckForm::Print2Click()
{
    const std::unique_ptr<QTextDocument> document = reportDocument();
    if (printDocument)
        printDocument(*document, printTitle());
}

void TTagCheckForm::Copy1Click()
{
    QApplication::clipboard()->setText(editorText(*REFile->document()));
    showMessage(QStringLiteral("HTML code copied to clipboard"));
}

void TTagCheckForm::Print1Click()
{
    // The printer gets a clone, so its layout work does not touch the document being edited.
    // clone() without a parent leaves ownership to the unique_ptr.
    const std::unique_ptr<QTextDocument> document(REFile->document()->clone());
    if (printDocument)
        printDocument(*document, printTitle());
}

// ---- Status bar ----------------------------------------------------------------------------

void TTagCheckForm::refreshStatusBar()
{
    // Qt counts blocks and positions from 0 and the panels from 1, so a caret at the start of the
    // text shows "Line: 1" and "Char: 1". A tab counts as one character.
    const QTextCursor cursor = REFile->textCursor();
    StatusPanels[0]->setText(REFile->document()->isModified() ? QStringLiteral("#") : QString());
    StatusPanels[1]->setText(QStringLiteral("Line: %1").arg(cursor.blockNumber() + 1));
    StatusPanels[2]->setText(QStringLiteral("Char: %1").arg(cursor.positionInBlock() + 1));
}

bool TTagCheckForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == REFile || watched == REFile->viewport()) {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
            // After the editor has handled the event, the caret stands where it goes.
            QMetaObject::invokeMethod(
                this, [this] { refreshStatusBar(); }, Qt::QueuedConnection);
            break;
        default:
            break;
        }
    }
    // Events are watched, not consumed: the editor still receives the keys and clicks.
    return QDialog::eventFilter(watched, event);
}

// ---- The entry -----------------------------------------------------------------------------

TagCheckCommands::TagCheckCommands(QWidget *window, CommandRegistry &commands,
                                   DocumentCommands &documents)
    : QObject(window), m_window(window), m_commands(commands), m_documents(documents)
{
    // Both ids run the same handler; they are separate commands so that each menu can have its own
    // text.
    auto add = [this](const char *id, const char *text) {
        m_commands.add({QString::fromLatin1(id),
                        QString::fromLatin1(text),
                        {},
                        0,
                        [this] { Validate1Click(); },
                        false,
                        true});
    };
    add("Tools.CheckTags", "Chec&k Tags (current file)");
    // The editor's pop-up menu names it differently.
    add("Popup.CheckTags", "Chec&k Tags...");
    // Comes after both registrations so that the new commands are included in the update.
    m_documents.updateCommandStates();
}

void TagCheckCommands::placeToolsCommands(QMenu *tools)
{
    m_commands.place(tools, {QStringLiteral("Tools.CheckTags")});
}

// Works on the active slot from start to finish. Each early return before the dialog leaves
// nothing opened, and the document is reloaded only if the dialog saved the file.
void TagCheckCommands::Validate1Click()
{
    const DocumentSlots &documentSlots = m_documents.documentSlots();
    const int slot = documentSlots.activeSlot();
    if (documentSlots.GetEditor(slot) == nullptr)
        return;
    const QString path = documentSlots.filePath(slot);
    // The check reads from disk, so an empty path, one beginning with a bracket, or one that names
    // no existing regular file ends here with a message.
    if (path.isEmpty() || path.startsWith(u'[') || !QFileInfo(path).isFile()) {
        showMessage(QStringLiteral("You must save the file before checking the tags."));
        return;
    }
    // The checker reads the file: unsaved edits are saved first, or knowingly left out.
    if (documentSlots.isModified(slot)) {
        const MessageButton answer =
            ask(savePrompt(documentSlots.caption(slot)),
                MessageButton::Yes | MessageButton::No | MessageButton::Cancel);
        // A save that fails stops the command like Cancel, because the file would not hold the
        // edits the user wanted checked. With No, the file is checked as it stands on disk.
        if (answer == MessageButton::Cancel ||
            (answer == MessageButton::Yes && !m_documents.SaveDocument(slot, false, false)))
            return;
    }
    const std::unique_ptr<TTagCheckForm> form = TTagCheckForm::create(path, m_window);
    if (!form)
        return;
    // Polishing applies the style and fonts first, so the window is centred by the size it will
    // really have.
    form->ensurePolished();
    centreOnWorkArea(form.get(), m_window);
    form->exec();
    // Without a save in the dialog there is nothing new on disk for the document to follow.
    if (!form->saved())
        return;
    // The document follows the saved file; unsaved edits of its own (checked without being
    // saved) are only given up when the user says so.
    if (documentSlots.isModified(slot) &&
        ask(reloadQuestion(documentSlots.caption(slot)), MessageButton::Yes | MessageButton::No,
            MessageIcon::Question, MessageButton::No) != MessageButton::Yes)
        return;
    m_documents.reloadDocument(slot);
}

} // namespace vm::app
