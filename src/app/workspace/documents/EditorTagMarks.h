#pragma once

#include "core/workspace/editor/EditingText.h"

#include <QList>
#include <QObject>

class QsciScintilla;
class QTimer;

namespace vm::app {

// The matching-tag aid of one editor: with the caret in a start or end tag, that tag and its
// partner are outlined, and a tag without one is underlined with a red squiggle. Both are
// Scintilla indicators, so the text's colours stay as they are. The marks follow the caret once
// the events in hand are done, so typing never waits for the search.
class EditorTagMarks : public QObject {
    Q_OBJECT
public:
    explicit EditorTagMarks(QsciScintilla *editor);

    // Off, no tag is marked.
    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }

    // The caret or the text moved: the marks follow.
    void caretMoved();
    // Moves the caret to the '<' of the partner of the tag at the caret; false when it has none.
    bool goToPartner();

    // The marked tags as they stand, in the editor's design positions (for the window tests and
    // the status of the aid).
    QList<workspace::TextRange> outlinedTags() const;
    QList<workspace::TextRange> unmatchedTags() const;
    // Marks the tags for the caret now instead of once the events in hand are done.
    void update();

private:
    long send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;
    void clear();
    QList<workspace::TextRange> marked(int indicator) const;

    QsciScintilla *m_editor;
    QTimer *m_timer;
    bool m_enabled = false;
};

} // namespace vm::app
