#pragma once

#include "core/tags/TextTransforms.h"

#include <QObject>

#include <functional>
#include <optional>

class QMenu;
class QToolButton;

namespace vm::app {

class ButtonPageHost;
class ColouringCommands;
class CommandRegistry;
class DocumentSlots;
class TDocumentEditor;
class TReportPanel;

// The commands that rewrite the active document's text in one step: Change Case, Tag Case,
// Remove Linespaces, Remove Comments, Remove Indents, the Perl marks of the "Scripts" page and
// the Text Only view. Each is one undo step (none when nothing changes, which also keeps the
// modified flag), keeps the selection on the text it covered and, for the line commands, the
// view where it was. All wait for a document.
class TextTransformCommands : public QObject {
    Q_OBJECT
public:
    TextTransformCommands(ButtonPageHost &window, CommandRegistry &commands,
                          DocumentSlots &documentSlots, ColouringCommands &colouring,
                          TReportPanel &report);

    // Puts the two "#" buttons on the "Scripts" page.
    void placeButtons();

    // Whether Shift is held at this moment (Change Case then takes UPPER CASE unasked); tests
    // put their own in its place.
    std::function<bool()> shiftHeld;

    // Handlers.
    void ChangeCase1Click(TDocumentEditor *editor);
    void SetTagCase(TDocumentEditor *editor, bool upper);
    void RemoveLinespaces1Click(TDocumentEditor *editor);
    void RemoveComments1Click(TDocumentEditor *editor);
    void RemoveIndents1Click(TDocumentEditor *editor);
    void PerlCommentButtonClick(TDocumentEditor *editor);
    void PerlNoCommentButtonClick(TDocumentEditor *editor);
    void TextOnly1Click(TDocumentEditor *editor);

    QMenu *TagCaseMenu = nullptr;
    QToolButton *PerlCommentButton = nullptr;
    QToolButton *PerlNoCommentButton = nullptr;

private:
    using Transform =
        std::function<std::optional<workspace::TextEdit>(QStringView text, int start, int length)>;
    // Runs `transform` over the document and applies its edit; false when nothing changed.
    // `keepView`: the first line shown stays where it was.
    bool apply(TDocumentEditor *editor, const Transform &transform, bool keepView);
    QToolButton *pageButton(const char *id, const char *caption, const char *hint);

    ButtonPageHost &m_window;
    CommandRegistry &m_commands;
    DocumentSlots &m_slots;
    ColouringCommands &m_colouring;
    TReportPanel &m_report;
};

} // namespace vm::app
