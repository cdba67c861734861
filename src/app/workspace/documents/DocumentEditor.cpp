#include "app/workspace/documents/DocumentEditor.h"

#include "app/workspace/documents/EditorAccessible.h"
#include "app/workspace/documents/EditorAdapter.h"
#include "app/workspace/documents/EditorCompletion.h"
#include "app/workspace/documents/EditorStyles.h"
#include "app/workspace/documents/EditorTagMarks.h"
#include "core/common/LineBreaks.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"

#include <QAction>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>

#include <limits>

namespace vm::app {

namespace {

using Sci = QsciScintillaBase;

QColor colourFromStored(quint32 value)
{
    // Stored colours are 0x00BBGGRR.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// The bookmark's marker: kept on its line, never drawn.
constexpr int bookmarkMarker = 1;
// The margins: 0 the line numbers; the others are not shown.
constexpr int lineNumberMargin = 0;

// Scintilla's own keys that would edit the text where the program has a command of its own or
// none: cutting, copying, duplicating and transposing lines and changing case.
constexpr std::array<std::pair<int, int>, 9> foreignKeys{{
    {'L', Sci::SCMOD_CTRL},
    {'L', Sci::SCMOD_CTRL | Sci::SCMOD_SHIFT},
    {'T', Sci::SCMOD_CTRL},
    {'T', Sci::SCMOD_CTRL | Sci::SCMOD_SHIFT},
    {'D', Sci::SCMOD_CTRL},
    {'U', Sci::SCMOD_CTRL},
    {'U', Sci::SCMOD_CTRL | Sci::SCMOD_SHIFT},
    {'Y', Sci::SCMOD_CTRL},
    {'Z', Sci::SCMOD_CTRL | Sci::SCMOD_SHIFT},
}};

} // namespace

TDocumentEditor::TDocumentEditor(QWidget *parent)
    : QsciScintilla(parent), m_events(new EditorEvents(this)), m_styles(nullptr)
{
    // The text form: UTF-8, every line break CR LF, pasted breaks converted to it.
    send(SCI_SETCODEPAGE, SC_CP_UTF8);
    send(SCI_SETEOLMODE, SC_EOL_CRLF);
    send(SCI_SETPASTECONVERTENDINGS, 1);
    // Positions are converted through the UTF-16 line index.
    send(SCI_ALLOCATELINECHARACTERINDEX, SC_LINECHARACTERINDEX_UTF16);
    // Styles come from the tag colours alone; Scintilla never styles by itself.
    send(SCI_SETLEXER, SCLEX_CONTAINER);
    // Only the notifications a handler needs: the colours and the accessible object follow
    // inserted and deleted text, told before each change. Never those after it: the Scintilla
    // widget answers them by counting the characters from the document's start.
    send(SCI_SETMODEVENTMASK, SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE);
    // Annotations visible would make word wrap lay out the whole document inside a load.
    send(SCI_ANNOTATIONSETVISIBLE, ANNOTATION_HIDDEN);
    send(SCI_SETLAYOUTCACHE, SC_CACHE_PAGE);
    // Word wrap lays out every line once, mostly measuring the same short runs of text (tag
    // names, attributes, common words) again and again: a larger cache of measured runs
    // saves about a quarter of that work on big pages.
    send(SCI_SETPOSITIONCACHE, 16384);
    send(SCI_SETSCROLLWIDTHTRACKING, 1);
    send(SCI_SETSCROLLWIDTH, 1);
    send(SCI_SETUSETABS, 1);
    for (const auto &[key, modifiers] : foreignKeys)
        send(SCI_CLEARCMDKEY, key | (modifiers << 16));
    // The bookmark's marker and the margins: only the line numbers, when they are on.
    send(SCI_MARKERDEFINE, bookmarkMarker, SC_MARK_EMPTY);
    for (int margin = 0; margin < 5; ++margin)
        send(SCI_SETMARGINWIDTHN, margin, 0);
    send(SCI_SETMARGINTYPEN, lineNumberMargin, SC_MARGIN_NUMBER);
    // Jumps bring their target to the middle of the view when it is off screen.
    send(SCI_SETVISIBLEPOLICY, VISIBLE_SLOP | VISIBLE_STRICT, 0);
    m_styles = new EditorStyles(this);
    // Assistive tools read the editor through an accessible object of ours.
    EditorAccessible::install();
    m_accessibleEvents = new EditorAccessibleEvents(this);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, m_accessibleEvents,
            [this](int position, int type, const char *, int length, int, int, int, int, int, int) {
                if (type & SC_MOD_BEFOREINSERT)
                    m_accessibleEvents->beforeInsert(position, length);
                else if (type & SC_MOD_BEFOREDELETE)
                    m_accessibleEvents->beforeDelete(position, length);
            });
    connect(this, &TDocumentEditor::caretMoved, m_accessibleEvents,
            &EditorAccessibleEvents::caretMoved);
    // Told before each change; what follows the change waits until it is done.
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this, [this] {
        if (m_afterChangePending)
            return;
        m_afterChangePending = true;
        QMetaObject::invokeMethod(this, &TDocumentEditor::afterChange, Qt::QueuedConnection);
    });
    // The one watcher of the editor's widgets: keys arrive at the editor, mouse presses, drags
    // and right clicks at its viewport.
    installEventFilter(m_events);
    viewport()->installEventFilter(m_events);
    connect(this, &QsciScintilla::cursorPositionChanged, this, &TDocumentEditor::caretMoved);
    connect(this, &QsciScintilla::selectionChanged, this, &TDocumentEditor::caretMoved);
    // The matching-tag aid follows the caret and the text.
    m_tagMarks = new EditorTagMarks(this);
    for (const auto signal : {&TDocumentEditor::caretMoved, &TDocumentEditor::historyChanged,
                              &TDocumentEditor::documentReplaced})
        connect(this, signal, m_tagMarks, &EditorTagMarks::caretMoved);
    m_tagMarks->setEnabled(settings::read(keys::MatchingTagAid));
    auto *toPartner = new QAction(this);
    toPartner->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
    toPartner->setShortcutContext(Qt::WidgetShortcut);
    connect(toPartner, &QAction::triggered, m_tagMarks, [this] {
        if (m_tagMarks->isEnabled())
            m_tagMarks->goToPartner();
    });
    addAction(toPartner);
    m_completion = new EditorCompletion(this);
    m_completion->setEnabled(settings::read(keys::TagCompletionAid));
    m_completion->setClosingElements(settings::read(keys::CloseElementAid));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The selection stays visible while another window has the focus, in the same colours.
    const QPalette p = palette();
    setSelectionBackgroundColor(p.color(QPalette::Active, QPalette::Highlight));
    setSelectionForegroundColor(p.color(QPalette::Active, QPalette::HighlightedText));
    applySettings(m_settings);
}

TDocumentEditor::~TDocumentEditor()
{
    // The events stop before the widgets they watch go.
    removeEventFilter(m_events);
    viewport()->removeEventFilter(m_events);
}

void TDocumentEditor::loadText(const QString &text)
{
    loadBytes(common::withCrLfBreaks(text).toUtf8());
}

void TDocumentEditor::loadBytes(QByteArrayView bytes)
{
    // The text goes in without undo history and in one piece; the view lays out what it shows.
    const bool wasReadOnly = isReadOnly();
    if (!m_bookmarkBeyond)
        m_bookmarkPosition = bookmark();
    send(SCI_SETREADONLY, 0);
    send(SCI_SETUNDOCOLLECTION, 0);
    send(SCI_CLEARALL);
    send(SCI_MARKERDELETEALL, -1);
    m_bookmarkHandle = -1;
    if (!bytes.isEmpty())
        SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(bytes.size()), bytes.data());
    send(SCI_EMPTYUNDOBUFFER);
    send(SCI_SETUNDOCOLLECTION, 1);
    send(SCI_SETSAVEPOINT);
    send(SCI_SETREADONLY, wasReadOnly ? 1 : 0);
    m_forcedModified = false;
    send(SCI_GOTOPOS, 0);
    m_styles->documentReplaced();
    // A slot keeps its bookmark for the next document it holds.
    setBookmark(m_bookmarkPosition);
    fitLineNumbers();
    Q_EMIT historyChanged();
    Q_EMIT documentReplaced();
    Q_EMIT modificationChanged(false);
}

QString TDocumentEditor::text() const
{
    const long size = send(SCI_GETLENGTH);
    if (size == 0)
        return {};
    const auto *bytes = static_cast<const char *>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    return QString::fromUtf8(bytes, size);
}

QString TDocumentEditor::lineFeedText() const
{
    return common::withLfBreaks(text());
}

QString TDocumentEditor::textRange(int start, int length) const
{
    const EditorPositions p = positions();
    const qsizetype from = p.bytePosition(start);
    const qsizetype to = p.bytePosition(start + std::max(0, length));
    return p.text(from, to - from);
}

int TDocumentEditor::length() const
{
    return positions().designLength();
}

std::optional<QChar> TDocumentEditor::characterAt(int position) const
{
    const EditorPositions p = positions();
    const qsizetype at = p.bytePosition(position);
    if (at >= p.byteLength())
        return std::nullopt;
    const QString c = p.text(at, std::min<qsizetype>(4, p.byteLength() - at));
    return c.isEmpty() ? std::nullopt : std::optional<QChar>(c.at(0));
}

DesignSelection TDocumentEditor::selection() const
{
    const EditorPositions p = positions();
    const int start = p.designPosition(send(SCI_GETSELECTIONSTART));
    const int end = p.designPosition(send(SCI_GETSELECTIONEND));
    return {start, end - start};
}

QString TDocumentEditor::selectedText() const
{
    const long start = send(SCI_GETSELECTIONSTART);
    return positions().text(start, send(SCI_GETSELECTIONEND) - start);
}

int TDocumentEditor::caretPosition() const
{
    return positions().designPosition(send(SCI_GETCURRENTPOS));
}

TDocumentEditor::Place TDocumentEditor::selectionEndPlace() const
{
    const long end = send(SCI_GETSELECTIONEND);
    const long line = send(SCI_LINEFROMPOSITION, end);
    const long column = send(SCI_COUNTCODEUNITS, send(SCI_POSITIONFROMLINE, line), end);
    return {int(line) + 1, int(column) + 1};
}

int TDocumentEditor::caretFilePosition() const
{
    return positions().fileCharacterPosition(send(SCI_GETCURRENTPOS), fileFormat.lineEnding);
}

int TDocumentEditor::lineCount() const
{
    return int(send(SCI_GETLINECOUNT));
}

int TDocumentEditor::lineOf(int position) const
{
    return positions().lineOfDesign(position);
}

int TDocumentEditor::lineStart(int line) const
{
    if (line >= lineCount())
        return length();
    return positions().designLineStart(line);
}

QString TDocumentEditor::lineText(int line) const
{
    if (line < 0 || line >= lineCount())
        return {};
    const long start = send(SCI_POSITIONFROMLINE, line);
    return positions().text(start, send(SCI_GETLINEENDPOSITION, line) - start);
}

QFont TDocumentEditor::textFont() const
{
    return font();
}

QColor TDocumentEditor::colourAt(int position) const
{
    const long style = send(SCI_GETSTYLEAT, positions().bytePosition(position));
    const long bgr = send(SCI_STYLEGETFORE, style);
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

void TDocumentEditor::applyEdit(const workspace::DocumentEdit &edit)
{
    const EditorPositions p = positions();
    // The widget asks for the whole view to be painted again at every line whose markers or
    // scan state change: one request once the edit and its colours are done.
    const bool updates = viewport()->updatesEnabled();
    viewport()->setUpdatesEnabled(false);
    if (!edit.replacements.isEmpty()) {
        // Where each replacement starts and ends in the widget's bytes, all found before the
        // first change.
        QList<int> design;
        design.reserve(edit.replacements.size() * 2);
        for (const workspace::DocumentEdit::Replacement &r : edit.replacements) {
            design.append(r.start);
            design.append(r.start + r.removed);
        }
        const QList<qsizetype> bytes = p.bytePositions(design);
        send(SCI_BEGINUNDOACTION);
        // Last first, so that the earlier positions still hold.
        for (qsizetype i = edit.replacements.size() - 1; i >= 0; --i) {
            const QByteArray inserted = toEditorBytes(edit.replacements.at(i).inserted);
            send(SCI_SETTARGETRANGE, bytes.at(2 * i), long(bytes.at(2 * i + 1)));
            SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(inserted.size()),
                          inserted.constData());
        }
        send(SCI_ENDUNDOACTION);
    }
    const qsizetype from = p.bytePosition(edit.selectionStart);
    const qsizetype to = p.bytePosition(edit.selectionStart + std::max(0, edit.selectionLength));
    if (edit.caretAtStart)
        send(SCI_SETSEL, to, long(from));
    else
        send(SCI_SETSEL, from, long(to));
    editDone();
    viewport()->setUpdatesEnabled(updates);
}

void TDocumentEditor::select(int start, int length)
{
    const EditorPositions p = positions();
    send(SCI_SETSEL, p.bytePosition(start), long(p.bytePosition(start + std::max(0, length))));
}

void TDocumentEditor::moveCaret(int position, bool extend)
{
    const qsizetype at = positions().bytePosition(position);
    if (extend)
        send(SCI_SETSEL, send(SCI_GETANCHOR), long(at));
    else
        send(SCI_SETSEL, at, long(at));
}

void TDocumentEditor::jumpTo(int start, int end, bool caretAtStart)
{
    const EditorPositions p = positions();
    const qsizetype from = p.bytePosition(start);
    const qsizetype to = p.bytePosition(end);
    const qsizetype caret = caretAtStart ? from : to;
    // Shown already: the view stays; else the caret's line comes to the middle of the view.
    const long line = send(SCI_LINEFROMPOSITION, caret);
    const long shown = send(SCI_VISIBLEFROMDOCLINE, line);
    const long first = send(SCI_GETFIRSTVISIBLELINE);
    const long rows = std::max<long>(1, send(SCI_LINESONSCREEN));
    send(SCI_SETEMPTYSELECTION, caret);
    if (caretAtStart)
        send(SCI_SETSEL, to, long(from));
    else
        send(SCI_SETSEL, from, long(to));
    if (shown < first || shown >= first + rows)
        send(SCI_SETFIRSTVISIBLELINE, std::max<long>(0, shown - rows / 2));
    send(SCI_SCROLLCARET);
}

void TDocumentEditor::setBookmark(int position)
{
    if (m_bookmarkHandle >= 0)
        send(SCI_MARKERDELETEHANDLE, m_bookmarkHandle);
    // A place beyond the text (a document smaller than the one it was set in) is kept for the
    // next document the slot holds.
    m_bookmarkPosition = std::max(0, position);
    m_bookmarkBeyond = m_bookmarkPosition > length();
    const int at = std::min(m_bookmarkPosition, length());
    const int line = lineOf(at);
    m_bookmarkColumn = at - lineStart(line);
    m_bookmarkHandle = int(send(SCI_MARKERADD, line, bookmarkMarker));
}

int TDocumentEditor::bookmark() const
{
    const long line = m_bookmarkHandle >= 0 ? send(SCI_MARKERLINEFROMHANDLE, m_bookmarkHandle) : -1;
    if (line < 0 || m_bookmarkBeyond)
        return std::clamp(m_bookmarkPosition, 0, length());
    const int start = lineStart(int(line));
    const int end = start + int(lineText(int(line)).size());
    return std::min(start + m_bookmarkColumn, end);
}

TDocumentEditor::ViewPlace TDocumentEditor::viewPlace() const
{
    return {int(send(SCI_GETFIRSTVISIBLELINE)), int(send(SCI_GETXOFFSET))};
}

void TDocumentEditor::restoreViewPlace(const ViewPlace &place)
{
    send(SCI_SETFIRSTVISIBLELINE, place.vertical);
    send(SCI_SETXOFFSET, place.horizontal);
}

void TDocumentEditor::revealCaret()
{
    send(SCI_SCROLLCARET);
}

int TDocumentEditor::firstVisibleLine() const
{
    return int(send(SCI_DOCLINEFROMVISIBLE, send(SCI_GETFIRSTVISIBLELINE)));
}

int TDocumentEditor::visibleLines() const
{
    return int(send(SCI_LINESONSCREEN));
}

void TDocumentEditor::repaintText()
{
    viewport()->update();
}

QPoint TDocumentEditor::caretPoint() const
{
    layOutView();
    const long pos = send(SCI_GETCURRENTPOS);
    const int x = int(send(SCI_POINTXFROMPOSITION, 0, pos));
    const int y = int(send(SCI_POINTYFROMPOSITION, 0, pos));
    const int height = int(send(SCI_TEXTHEIGHT, send(SCI_LINEFROMPOSITION, pos)));
    return {x, y + height - 1};
}

void TDocumentEditor::layOutView() const
{
    // Word wrap follows the width when the view paints: points are taken from the view as it
    // is painted now.
    if (isVisible() && wordWrap())
        viewport()->repaint();
}

QPoint TDocumentEditor::pointAt(int position) const
{
    layOutView();
    const qsizetype at = positions().bytePosition(position);
    const int x = int(send(SCI_POINTXFROMPOSITION, 0, long(at)));
    const int y = int(send(SCI_POINTYFROMPOSITION, 0, long(at)));
    return {x + 1, y + int(send(SCI_TEXTHEIGHT, send(SCI_LINEFROMPOSITION, at))) / 2};
}

void TDocumentEditor::placeCaretAt(const QPoint &point)
{
    layOutView();
    send(SCI_GOTOPOS, send(SCI_POSITIONFROMPOINT, point.x(), point.y()));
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
    loadBytes({});
    originalBytes.clear();
    fileFormat = {};
}

bool TDocumentEditor::isModified() const
{
    return m_forcedModified || send(SCI_GETMODIFY) != 0;
}

void TDocumentEditor::setModified(bool modified)
{
    const bool was = isModified();
    if (modified) {
        m_forcedModified = !send(SCI_GETMODIFY);
    } else {
        m_forcedModified = false;
        send(SCI_SETSAVEPOINT);
    }
    if (was != isModified())
        Q_EMIT modificationChanged(isModified());
}

bool TDocumentEditor::canUndo() const
{
    return send(SCI_CANUNDO) != 0;
}

bool TDocumentEditor::canRedo() const
{
    return send(SCI_CANREDO) != 0;
}

void TDocumentEditor::afterChange()
{
    m_afterChangePending = false;
    fitLineNumbers();
    Q_EMIT historyChanged();
}

void TDocumentEditor::applySettings(const workspace::EditorSettings &settings)
{
    m_settings = settings;
    setFontSettings(settings);
    m_typingLimit = settings.typingLimit;
    applyParagraphFormat();
    setWordWrap(settings.wordWrap);
    send(SCI_GOTOPOS, 0);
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
    applyFontStyles();
    // The tab stops are in points: their width in characters follows the font.
    applyParagraphFormat();
}

void TDocumentEditor::applyFontStyles()
{
    // Plain text is the default style with the editor's font and colour; the classes' styles
    // start from it.
    const QFont f = font();
    const QByteArray family = f.family().toUtf8();
    SendScintilla(SCI_STYLESETFONT, STYLE_DEFAULT, family.constData());
    send(SCI_STYLESETSIZEFRACTIONAL, STYLE_DEFAULT, long(qRound(f.pointSizeF() * 100)));
    send(SCI_STYLESETBOLD, STYLE_DEFAULT, f.bold() ? 1 : 0);
    send(SCI_STYLESETITALIC, STYLE_DEFAULT, f.italic() ? 1 : 0);
    send(SCI_STYLESETUNDERLINE, STYLE_DEFAULT, f.underline() ? 1 : 0);
    SendScintilla(SCI_STYLESETFORE, STYLE_DEFAULT, colourFromStored(m_settings.colour));
    SendScintilla(SCI_STYLESETBACK, STYLE_DEFAULT, palette().color(QPalette::Base));
    send(SCI_STYLECLEARALL);
    SendScintilla(SCI_SETCARETFORE, colourFromStored(m_settings.colour));
    if (m_styles)
        m_styles->applyLooks();
    // The line numbers are painted in the new font.
    fitLineNumbers();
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

QMargins TDocumentEditor::textMargins() const
{
    return {int(send(SCI_GETMARGINLEFT)), 0, int(send(SCI_GETMARGINRIGHT)), 0};
}

int TDocumentEditor::tabStopPixels() const
{
    return int(send(SCI_GETTABWIDTH) * SendScintilla(SCI_TEXTWIDTH, STYLE_DEFAULT, " "));
}

void TDocumentEditor::applyParagraphFormat()
{
    // The margins are the view's: every line starts the left margin in from the edge and ends
    // the right margin before the other one. Tab stops are a number of spaces: the nearest to
    // the width in points.
    const qreal perPoint = pixelsPerPoint();
    send(SCI_SETMARGINLEFT, 0, long(qRound(m_settings.leftMargin * perPoint)));
    send(SCI_SETMARGINRIGHT, 0, long(qRound(m_settings.rightMargin * perPoint)));
    const long space = std::max<long>(1, SendScintilla(SCI_TEXTWIDTH, STYLE_DEFAULT, " "));
    const long columns = std::max<long>(1, qRound(m_settings.tabWidth * perPoint / space));
    send(SCI_SETTABWIDTH, columns);
}

void TDocumentEditor::setWordWrap(bool on)
{
    send(SCI_SETWRAPMODE, on ? SC_WRAP_WORD : SC_WRAP_NONE);
    send(SCI_SETHSCROLLBAR, on ? 0 : 1);
    setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

bool TDocumentEditor::wordWrap() const
{
    return send(SCI_GETWRAPMODE) != SC_WRAP_NONE;
}

void TDocumentEditor::setLineNumbers(bool on)
{
    m_lineNumbers = on;
    fitLineNumbers();
}

int TDocumentEditor::lineNumberWidth() const
{
    return int(send(SCI_GETMARGINWIDTHN, lineNumberMargin));
}

void TDocumentEditor::fitLineNumbers()
{
    long width = 0;
    if (m_lineNumbers) {
        // As wide as the line count's digits, and a character's room beside them.
        int digits = 1;
        for (int count = lineCount(); count >= 10; count /= 10)
            ++digits;
        const QByteArray sample = '_' + QByteArray(digits, '9');
        width = SendScintilla(SCI_TEXTWIDTH, STYLE_LINENUMBER, sample.constData());
    }
    if (send(SCI_GETMARGINWIDTHN, lineNumberMargin) != width)
        send(SCI_SETMARGINWIDTHN, lineNumberMargin, width);
}

qsizetype TDocumentEditor::room() const
{
    if (!m_typingLimit)
        return std::numeric_limits<qsizetype>::max();
    const DesignSelection sel = selection();
    return qsizetype(*m_typingLimit) - (length() - sel.length);
}

bool TDocumentEditor::event(QEvent *event)
{
    // A key that a command of the window owns reaches that command, not the text widget's own
    // key handling.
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
    return QsciScintilla::event(event);
}

void TDocumentEditor::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
        setOverwriteMode(!overwriteMode());
        Q_EMIT overwriteModeToggled(overwriteMode());
        event->accept();
        return;
    }
    if (m_completion->beforeKey(event)) {
        editDone();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool plainKey = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (m_typingLimit && !isReadOnly()) {
        const QString text = event->text();
        const bool typing =
            enter || (!text.isEmpty() && text.at(0).isPrint()) || event->key() == Qt::Key_Tab;
        if (typing && plainKey) {
            const qsizetype adds = enter ? 2 : text.size();
            if (room() < adds) {
                Q_EMIT limitReached();
                event->accept();
                return;
            }
        }
    }
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::NoModifier && !isReadOnly()) {
        // The Tab key types a Tab in place of the selection, whatever lines it spans.
        SendScintilla(SCI_REPLACESEL, "\t");
        editDone();
        event->accept();
        return;
    }
    QsciScintilla::keyPressEvent(event);
    m_completion->afterKey(event);
    editDone();
}

void TDocumentEditor::paintEvent(QPaintEvent *event)
{
    // Colours left for later are put in before the text they belong to is painted.
    m_styles->aboutToPaint();
    QsciScintilla::paintEvent(event);
}

void TDocumentEditor::editDone()
{
    m_styles->flush();
    m_accessibleEvents->flush();
}

void TDocumentEditor::inputMethodEvent(QInputMethodEvent *event)
{
    QsciScintilla::inputMethodEvent(event);
    editDone();
}

QVariant TDocumentEditor::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // An input method sees the caret's line, not the paragraph around it (a page without empty
    // lines is one paragraph), with offsets in UTF-16 units into the line.
    const long caret = send(SCI_GETCURRENTPOS);
    const long line = send(SCI_LINEFROMPOSITION, caret);
    const long start = send(SCI_POSITIONFROMLINE, line);
    const long end = send(SCI_GETLINEENDPOSITION, line);
    const auto column = [&](long position) {
        return int(send(SCI_COUNTCODEUNITS, start, std::clamp(position, start, end)));
    };
    switch (query) {
    case Qt::ImSurroundingText:
        return positions().text(start, end - start);
    case Qt::ImCursorPosition:
        return column(caret);
    case Qt::ImAnchorPosition:
        return column(send(SCI_GETANCHOR));
    case Qt::ImTextBeforeCursor:
        return positions().text(start, caret - start);
    case Qt::ImTextAfterCursor:
        return positions().text(caret, end - caret);
    case Qt::ImAbsolutePosition:
        return caretPosition();
    default:
        return QsciScintilla::inputMethodQuery(query);
    }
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

QByteArray TDocumentEditor::fromMimeData(const QMimeData *source, bool &rectangular) const
{
    rectangular = false;
    if (!canInsertFromMimeData(source))
        return {};
    // Plain text only, with the document's own line breaks.
    QString text = common::withCrLfBreaksFromAny(source->text());
    const qsizetype free = room();
    if (free != std::numeric_limits<qsizetype>::max() && text.size() > free) {
        // Cut the pasted text where the limit is reached, never inside a line break.
        qsizetype keep = std::max<qsizetype>(0, free);
        if (keep > 0 && text.at(keep - 1) == u'\r')
            --keep;
        text.truncate(keep);
        Q_EMIT const_cast<TDocumentEditor *>(this)->limitReached();
    }
    return text.toUtf8();
}

} // namespace vm::app
