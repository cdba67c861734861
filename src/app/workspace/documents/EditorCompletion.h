#pragma once

#include <QObject>
#include <QStringList>

class QKeyEvent;
class QsciScintilla;

namespace vm::app {

// The completion aid of one editor: as a tag is typed, Scintilla's list offers the element
// names after "<" and a letter, the open elements after "</", the element's attributes after a
// blank in its start tag and the choices of a list attribute at its value. Tab or a click takes
// the chosen word, Escape or typing on puts the list away; Enter takes a word only once the
// arrow keys chose it, else it puts the list away and types its line break.
//
// Closing elements, when on: the ">" typed at the end of a start tag of an element that takes
// an end tag puts that end tag after the caret, as an undo step of its own.
class EditorCompletion : public QObject {
    Q_OBJECT
public:
    explicit EditorCompletion(QsciScintilla *editor);

    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }
    void setClosingElements(bool on) { m_closing = on; }
    bool closesElements() const { return m_closing; }

    // A key before the editor takes it: true when the list took it.
    bool beforeKey(QKeyEvent *event);
    // A key the editor took: a character typed may open the list.
    void afterKey(QKeyEvent *event);

    // The list is shown, and the words it was given.
    bool listShown() const;
    QStringList offered() const { return m_offered; }

private:
    long send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;

    QsciScintilla *m_editor;
    void closeElement();

    bool m_enabled = false;
    bool m_closing = false;
    bool m_arrowed = false;
    QStringList m_offered;
};

} // namespace vm::app
