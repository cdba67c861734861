/*
 * Runs Scintilla's autocompletion list from the keys of one editor. beforeKey sees a key first and
 * may complete from, or cancel, an open list. Once the character is in the text, afterKey reads a
 * limited stretch before the caret, asks for fitting words and opens the list. Closing elements
 * also starts in afterKey but has its own switch, so it works with the list disabled. m_arrowed
 * links the two: opening a list clears it, an arrow or page key sets it, and Enter reads it.
 */
#include "app/workspace/documents/EditorCompletion.h"

#include "core/common/AppPaths.h"
#include "core/tagcheck/TagChecker.h"
#include "core/tags/TagCompletion.h"
#include "core/workspace/editor/TagPartner.h"

#include <Qsci/qsciscintilla.h>

#include <QKeyEvent>

#include <algorithm>

namespace vm::app {

using Sci = QsciScintillaBase;

namespace {

// The words of every editor: the attribute file's elements and those the tag checker knows,
// read once.
const tags::CompletionWords &completionWords()
{
    static const tags::CompletionWords words = [] {
        tags::CompletionWords w;
        w.attributes = tags::AttributeTable::load(
            QStringList{common::findDataFile(QLatin1String(tags::AttributeFileName)),
                        common::findDataFile(QLatin1String(tags::CurrentAttributeFileName))});
        QStringList names = w.attributes.tags();
        names += tagcheck::pairedTags();
        names += tagcheck::optionalEndTags();
        // Names are compared in upper case, so one that several sources give in different case is
        // kept once.
        for (const QString &name : std::as_const(names)) {
            const QString upper = name.toUpper();
            if (!upper.isEmpty() && upper.front().isLetter() && !w.elements.contains(upper))
                w.elements.append(upper);
        }
        w.elements.sort();
        return w;
    }();
    return words;
}

// How much text before the caret a typed character's list may need: the two characters of
// "<" and a letter, the start tag a blank or a value stands in, or the open elements.
qsizetype neededBefore(QChar typed)
{
    if (typed.isLetter())
        return 2;
    // An open element may have begun far back, hence the longer reach; one that began earlier
    // still is not seen.
    if (typed == u'/')
        return 64 * 1024;
    return 8 * 1024;
}

bool startsList(QChar c)
{
    return c.isLetter() || c == u'/' || c == u' ' || c == u'\t' || c == u'=' || c == u'"' ||
           c == u'\'';
}

} // namespace

EditorCompletion::EditorCompletion(QsciScintilla *editor) : QObject(editor), m_editor(editor)
{
    // afterKey must join its words with this same separator.
    send(Sci::SCI_AUTOCSETSEPARATOR, '\n');
    send(Sci::SCI_AUTOCSETIGNORECASE, 1);
    send(Sci::SCI_AUTOCSETAUTOHIDE, 1);
    send(Sci::SCI_AUTOCSETCANCELATSTART, 1);
    send(Sci::SCI_AUTOCSETDROPRESTOFWORD, 0);
    // Scintilla shows the words in the order given instead of expecting them sorted.
    send(Sci::SCI_AUTOCSETORDER, Sci::SC_ORDER_CUSTOM);
    // Typing one of these ends the word and closes the list, so afterKey finds none shown and can
    // open the next: a blank after an element name leads on to its attributes.
    m_editor->SendScintilla(Sci::SCI_AUTOCSTOPS, 0UL, " \t\r\n<>/=\"'");
}

long EditorCompletion::send(unsigned int message, unsigned long wParam, long lParam) const
{
    return m_editor->SendScintilla(message, wParam, lParam);
}

void EditorCompletion::setEnabled(bool on)
{
    m_enabled = on;
    if (!on && listShown())
        send(Sci::SCI_AUTOCCANCEL);
}

bool EditorCompletion::listShown() const
{
    return send(Sci::SCI_AUTOCACTIVE) != 0;
}

bool EditorCompletion::beforeKey(QKeyEvent *event)
{
    if (!listShown())
        return false;
    const bool plain = event->modifiers() == Qt::NoModifier;
    switch (event->key()) {
    case Qt::Key_Tab:
        if (!plain)
            return false;
        send(Sci::SCI_AUTOCCOMPLETE);
        event->accept();
        return true;
    case Qt::Key_Return:
    // Either way the editor still gets the key; with the list left open, Scintilla completes the
    // chosen word instead of breaking the line.
    case Qt::Key_Enter:
        // A line break typed with the list open is a line break.
        if (!m_arrowed)
            send(Sci::SCI_AUTOCCANCEL);
        return false;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        m_arrowed = true;
        return false;
    default:
        return false;
    }
}

void EditorCompletion::closeElement()
{
    const QsciScintilla &editor = *m_editor;
    // The reader returns views into Scintilla's own buffer, valid only until the text changes, so
    // the end tag is worked out before the insertion.
    const workspace::ByteReader bytes{
        send(Sci::SCI_GETLENGTH), [&editor](qint64 from, qint64 to) {
            const long at = editor.SendScintilla(Sci::SCI_GETRANGEPOINTER,
                                                 static_cast<unsigned long>(from), long(to - from));
            return QByteArrayView(reinterpret_cast<const char *>(at), to - from);
        }};
    const long caret = send(Sci::SCI_GETCURRENTPOS);
    const QByteArray endTag = workspace::endTagFor(bytes, caret);
    if (endTag.isEmpty())
        return;
    // An undo step of its own: undo takes back the end tag and leaves the typed '>'.
    send(Sci::SCI_BEGINUNDOACTION);
    m_editor->SendScintilla(Sci::SCI_INSERTTEXT, static_cast<unsigned long>(caret),
                            endTag.constData());
    send(Sci::SCI_ENDUNDOACTION);
}

void EditorCompletion::afterKey(QKeyEvent *event)
{
    if (m_editor->isReadOnly() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return;
    const QString text = event->text();
    if (m_closing && text == u">")
        closeElement();
    if (!m_enabled)
        return;
    if (text.size() != 1 || !startsList(text.front()) || listShown())
        return;
    const long caret = send(Sci::SCI_GETCURRENTPOS);
    // With the caret at 100000, a "/" reads from 34464; at 5000 the reading starts at 0.
    const long from = std::max<long>(0, caret - long(neededBefore(text.front())));
    const long at = send(Sci::SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), caret - from);
    const QString before = QString::fromUtf8(reinterpret_cast<const char *>(at), caret - from);
    // The event tells only what was pressed; no list opens unless that character really stands
    // before the caret.
    if (before.isEmpty() || before.back() != text.front())
        return;
    const std::optional<tags::Completion> offered =
        tags::completionAfter(before, completionWords());
    if (!offered || offered->items.isEmpty())
        return;
    // Kept after the list closes, so offered() gives the latest list even when none is shown.
    m_offered = offered->items;
    m_arrowed = false;
    // The first argument is the length of the word part already entered, which completion
    // replaces.
    m_editor->SendScintilla(Sci::SCI_AUTOCSHOW, static_cast<unsigned long>(offered->typed),
                            offered->items.join(u'\n').toUtf8().constData());
}

} // namespace vm::app
