#pragma once

#include "core/workspace/editor/EditingText.h"
#include "core/workspace/editor/TagPartner.h"

#include <QList>
#include <QObject>

#include <optional>

class QsciScintilla;
class QTimer;

namespace vm::app {

// The matching-tag aid of one editor: with the caret in a start or end tag, that tag and its
// partner are outlined, and a tag without one is underlined with a red squiggle. Both are
// Scintilla indicators, so the text's colours stay as they are. The marks follow the caret once
// the events in hand are done, so typing never waits for the search. The partner last found is
// kept until the text changes: the caret moving within that tag, or back into it, finds it at
// once, and marks that stand as they are drawn are left alone.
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

    // How many times the partner was looked for in the text (for the tests of what is kept).
    int searches() const { return m_searches; }

private:
    struct Found {
        quint64 edits = 0;
        workspace::TagPartner partner;
    };

    long send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;
    void clear();
    workspace::TagPartner partnerAt(const workspace::ByteReader &text, qint64 caret);
    void show(const workspace::TagPartner &found);
    QList<workspace::TextRange> marked(int indicator) const;

    QsciScintilla *m_editor;
    QTimer *m_timer;
    bool m_enabled = false;
    // Counts the changes of the text.
    quint64 m_edits = 0;
    // The last partner found of a tag, and the marks drawn.
    std::optional<Found> m_known;
    Found m_shown;
    int m_searches = 0;
};

} // namespace vm::app
