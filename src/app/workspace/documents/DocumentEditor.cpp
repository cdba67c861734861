#include "app/workspace/documents/DocumentEditor.h"

#include "app/workspace/documents/EditorAdapter.h"
#include "app/workspace/documents/EditorStyles.h"
#include "core/shell/SettingsKeys.h"

#include <QAction>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <limits>

namespace vm::app {

namespace {

constexpr int tabStopCount = 20;

QColor colourFromStored(quint32 value)
{
    // Stored colours are 0x00BBGGRR.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

} // namespace

TDocumentEditor::TDocumentEditor(QWidget *parent)
    : QPlainTextEdit(parent), m_events(new EditorEvents(this)), m_styles(new EditorStyles(this))
{
    // The one watcher of the editor's widgets: keys arrive at the editor, mouse presses, drags
    // and right clicks at its viewport.
    installEventFilter(m_events);
    viewport()->installEventFilter(m_events);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &TDocumentEditor::caretMoved);
    setTabChangesFocus(false);
    setUndoRedoEnabled(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The selection stays visible while another window has the focus.
    QPalette p = palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight,
               p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);
    connect(document(), &QTextDocument::modificationChanged, this,
            &TDocumentEditor::modificationChanged);
    applySettings(m_settings);
}

void TDocumentEditor::loadText(const QString &text)
{
    // The text goes into a fresh document before the editor shows it: inserting into the
    // document on screen would lay out every line as it arrives, many times slower.
    // The layout comes once the text is in: it then sees the whole text once, not every line.
    auto *doc = new QTextDocument(this);
    doc->setDefaultFont(document()->defaultFont());
    doc->setDefaultTextOption(document()->defaultTextOption());
    doc->setUndoRedoEnabled(false);
    QTextCursor(doc).insertText(text);
    doc->setDocumentLayout(new QPlainTextDocumentLayout(doc));
    doc->setUndoRedoEnabled(true);
    doc->setModified(false);
    // The editor deletes the document it made itself; the ones loaded here are its children
    // and go when the next one takes their place.
    QPointer<QTextDocument> former = document();
    setDocument(doc);
    if (former && former->parent() == this)
        former->deleteLater();
    connect(doc, &QTextDocument::modificationChanged, this, &TDocumentEditor::modificationChanged);
    setTextCursor(QTextCursor(doc));
    m_styles->documentReplaced();
    Q_EMIT documentReplaced();
    Q_EMIT modificationChanged(false);
}

TDocumentEditor::~TDocumentEditor()
{
    // The events stop before the widgets they watch go.
    removeEventFilter(m_events);
    viewport()->removeEventFilter(m_events);
}

QString TDocumentEditor::text() const
{
    return designText(*document());
}

QString TDocumentEditor::lineFeedText() const
{
    return editorText(*document());
}

QString TDocumentEditor::textRange(int start, int length) const
{
    const QTextDocument &doc = *document();
    QTextCursor c(document());
    c.setPosition(editorPosition(doc, start));
    c.setPosition(editorPosition(doc, start + std::max(0, length)), QTextCursor::KeepAnchor);
    return toDesignForm(c.selectedText());
}

int TDocumentEditor::length() const
{
    return designLength(*document());
}

std::optional<QChar> TDocumentEditor::characterAt(int position) const
{
    const QTextDocument &doc = *document();
    const int at = editorPosition(doc, position);
    if (at >= doc.characterCount() - 1)
        return std::nullopt;
    const QChar c = doc.characterAt(at);
    return c == QChar::ParagraphSeparator ? QChar(u'\r') : c;
}

DesignSelection TDocumentEditor::selection() const
{
    return vm::app::selection(*this);
}

QString TDocumentEditor::selectedText() const
{
    return vm::app::selectedText(*this);
}

int TDocumentEditor::caretPosition() const
{
    return designPosition(*document(), textCursor().position());
}

TDocumentEditor::Place TDocumentEditor::selectionEndPlace() const
{
    const int end = textCursor().selectionEnd();
    const QTextBlock block = document()->findBlock(end);
    return {block.blockNumber() + 1, end - block.position() + 1};
}

int TDocumentEditor::caretFilePosition() const
{
    return fileCharacterPosition(*document(), textCursor().position(), fileFormat.lineEnding);
}

int TDocumentEditor::lineCount() const
{
    return document()->blockCount();
}

int TDocumentEditor::lineOf(int position) const
{
    return document()->findBlock(editorPosition(*document(), position)).blockNumber();
}

int TDocumentEditor::lineStart(int line) const
{
    const QTextBlock block = document()->findBlockByNumber(line);
    return block.isValid() ? block.position() + block.blockNumber() : length();
}

QString TDocumentEditor::lineText(int line) const
{
    return document()->findBlockByNumber(line).text();
}

QFont TDocumentEditor::textFont() const
{
    return document()->defaultFont();
}

void TDocumentEditor::applyEdit(const workspace::DocumentEdit &edit)
{
    if (!edit.replacements.isEmpty()) {
        // The places of all replacements in the document as it stands, found in one pass.
        QList<std::pair<int, int>> places;
        places.reserve(edit.replacements.size());
        ForwardPositions positions(*document());
        for (const workspace::DocumentEdit::Replacement &r : edit.replacements)
            places.append(
                {positions.editorPosition(r.start), positions.editorPosition(r.start + r.removed)});
        QTextCursor cursor(document());
        cursor.beginEditBlock();
        // Last first, so that the earlier positions still hold; the rest of the document keeps
        // its lines and their layout.
        for (qsizetype i = edit.replacements.size() - 1; i >= 0; --i) {
            const QString &inserted = edit.replacements.at(i).inserted;
            cursor.setPosition(places.at(i).first);
            cursor.setPosition(places.at(i).second, QTextCursor::KeepAnchor);
            cursor.insertText(inserted.contains(u'\r') ? toEditorForm(inserted) : inserted);
        }
        cursor.endEditBlock();
    }
    const QTextDocument &doc = *document();
    const int from = editorPosition(doc, edit.selectionStart);
    const int to = editorPosition(doc, edit.selectionStart + std::max(0, edit.selectionLength));
    QTextCursor c(document());
    c.setPosition(edit.caretAtStart ? to : from);
    c.setPosition(edit.caretAtStart ? from : to, QTextCursor::KeepAnchor);
    setTextCursor(c);
    ensureCursorVisible();
}

void TDocumentEditor::select(int start, int length)
{
    vm::app::select(*this, start, length);
}

TDocumentEditor::ViewPlace TDocumentEditor::viewPlace() const
{
    return {verticalScrollBar()->value(), horizontalScrollBar()->value()};
}

void TDocumentEditor::restoreViewPlace(const ViewPlace &place)
{
    verticalScrollBar()->setValue(place.vertical);
    horizontalScrollBar()->setValue(place.horizontal);
}

void TDocumentEditor::revealCaret()
{
    ensureCursorVisible();
}

void TDocumentEditor::repaintText()
{
    viewport()->update();
}

QPoint TDocumentEditor::caretPoint() const
{
    return cursorRect().bottomLeft();
}

void TDocumentEditor::placeCaretAt(const QPoint &point)
{
    setTextCursor(cursorForPosition(point));
}

QPoint TDocumentEditor::textAreaToGlobal(const QPoint &point) const
{
    return viewport()->mapToGlobal(point);
}

TextStyles &TDocumentEditor::styles()
{
    return *m_styles;
}

void TDocumentEditor::clearDocument()
{
    loadText(QString());
    originalBytes.clear();
    fileFormat = {};
}

bool TDocumentEditor::isModified() const
{
    return document()->isModified();
}

void TDocumentEditor::setModified(bool modified)
{
    document()->setModified(modified);
}

void TDocumentEditor::applySettings(const workspace::EditorSettings &settings)
{
    m_settings = settings;
    setFontSettings(settings);
    m_typingLimit = settings.typingLimit;
    applyParagraphFormat();
    setWordWrap(settings.wordWrap);
    QTextCursor start(document());
    setTextCursor(start);
}

void TDocumentEditor::setFontSettings(const workspace::EditorSettings &settings)
{
    m_settings.fontName = settings.fontName;
    m_settings.fontSize = settings.fontSize;
    m_settings.bold = settings.bold;
    m_settings.italic = settings.italic;
    m_settings.underline = settings.underline;
    m_settings.colour = settings.colour;
    QFont f(settings.fontName.left(keys::FontNameMaxLength));
    f.setPointSize(std::max(1, settings.fontSize));
    f.setBold(settings.bold);
    f.setItalic(settings.italic);
    f.setUnderline(settings.underline);
    setFont(f);
    document()->setDefaultFont(f);
    QPalette p = palette();
    p.setColor(QPalette::Text, colourFromStored(settings.colour));
    setPalette(p);
}

void TDocumentEditor::setParagraphSettings(const workspace::EditorSettings &settings)
{
    m_settings.tabWidth = settings.tabWidth;
    m_settings.leftMargin = settings.leftMargin;
    m_settings.leftIndent = settings.leftIndent;
    m_settings.rightMargin = settings.rightMargin;
    applyParagraphFormat();
}

qreal TDocumentEditor::pixelsPerPoint() const
{
    return logicalDpiX() / 72.0;
}

void TDocumentEditor::applyParagraphFormat()
{
    // The margins are the view's: every line starts the left margin in from the edge and ends
    // the right margin before the other one. The tab stops count from where the text starts.
    const qreal perPoint = pixelsPerPoint();
    setViewportMargins(qRound(m_settings.leftMargin * perPoint), 0,
                       qRound(m_settings.rightMargin * perPoint), 0);
    QTextOption option = document()->defaultTextOption();
    QList<QTextOption::Tab> tabs;
    for (int i = 0; i < tabStopCount; ++i)
        tabs.append(
            QTextOption::Tab(m_settings.tabWidth * (i + 1) * perPoint, QTextOption::LeftTab));
    option.setTabs(tabs);
    document()->setDefaultTextOption(option);
}

void TDocumentEditor::setWordWrap(bool on)
{
    setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
}

bool TDocumentEditor::wordWrap() const
{
    return lineWrapMode() != QPlainTextEdit::NoWrap;
}

qsizetype TDocumentEditor::room() const
{
    if (!m_typingLimit)
        return std::numeric_limits<qsizetype>::max();
    const DesignSelection sel = selection();
    return qsizetype(*m_typingLimit) - (designLength(*document()) - sel.length);
}

bool TDocumentEditor::event(QEvent *event)
{
    // A key that a command of the window owns reaches that command, not the text edit's own
    // key handling (Ctrl+Y is the text edit's redo, for one).
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QKeySequence typed(key->keyCombination());
        if (QWidget *w = window(); w && w != this) {
            for (const QAction *action : w->actions()) {
                if (action->isEnabled() && action->shortcuts().contains(typed)) {
                    event->ignore();
                    return true;
                }
            }
        }
    }
    return QPlainTextEdit::event(event);
}

void TDocumentEditor::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
        setOverwriteMode(!overwriteMode());
        Q_EMIT overwriteModeToggled(overwriteMode());
        event->accept();
        return;
    }
    if (m_typingLimit && !isReadOnly()) {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        const QString text = event->text();
        const bool typing =
            enter || (!text.isEmpty() && text.at(0).isPrint()) || event->key() == Qt::Key_Tab;
        if (typing && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const qsizetype adds = enter ? 2 : text.size();
            if (room() < adds) {
                Q_EMIT limitReached();
                event->accept();
                return;
            }
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

bool TDocumentEditor::canInsertFromMimeData(const QMimeData *source) const
{
    // Files dragged from the desktop are for the main window to open, not text to insert.
    if (source->hasUrls()) {
        for (const QUrl &url : source->urls()) {
            if (url.isLocalFile())
                return false;
        }
    }
    return source->hasText();
}

void TDocumentEditor::insertFromMimeData(const QMimeData *source)
{
    if (!canInsertFromMimeData(source))
        return;
    // Plain text only, with the document's own line breaks.
    QString text = toEditorForm(source->text());
    const qsizetype free = room();
    if (free != std::numeric_limits<qsizetype>::max()) {
        // Cut the pasted text where the limit is reached (a line break counts two).
        qsizetype used = 0;
        qsizetype keep = 0;
        for (; keep < text.size(); ++keep) {
            used += text.at(keep) == u'\n' ? 2 : 1;
            if (used > free)
                break;
        }
        if (keep < text.size()) {
            text.truncate(keep);
            Q_EMIT limitReached();
        }
    }
    if (text.isEmpty())
        return;
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.insertText(text);
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

} // namespace vm::app
