#pragma once

#include "core/scripts/ScriptTexts.h"
#include "core/workspace/editor/EditingText.h"

#include <QSet>
#include <QString>
#include <QStringView>

#include <optional>

// Where the script generators put their markup in a page: the markup where the selection
// starts (the selected text stays after it, still selected), a script block once per page
// before the end of the head. A plan is one edit computed from positions in the text as it
// is; the page is never searched for a marker and blocks already in it are never rewritten.
namespace vm::scripts {

struct ScriptPlan {
    // The change to make; none when the command stops.
    std::optional<workspace::DocumentEdit> edit;
    // A message to show: a warning when the edit goes on, the reason when it stops.
    QString message;
    // The inserted markup in the changed text.
    int markupStart = 0;
    int markupLength = 0;
};

inline constexpr char NoHeadEndWarning[] = "WARNING: Cannot find closing </HEAD> tag!";
inline constexpr char NoHeadEndStop[] = "Cannot find </HEAD> tag.";
inline constexpr char NoScriptPosition[] =
    "Cannot insert the new code. Can't find position in script";

// The start of the first closing head tag ("</head>" in any case, blanks allowed before ">")
// outside comments and script elements; -1 when there is none.
qsizetype findHeadEnd(QStringView text);
// Just after a document type declaration at the start of the text (blanks before it allowed)
// and the line break that follows it; 0 when the text does not begin with one.
qsizetype afterLeadingDoctype(QStringView text);

// The NAME values of the start tags called `tagName` (any case, any quotes) outside comments
// and scripts, in lower case.
QSet<QString> namesInUse(QStringView text, QStringView tagName);

// The defaults of the drop-down menu dialog: the menu number (one more than the menus in the
// page, raised past names in use), its menu and form names.
struct DropLinkNames {
    int number = 1;
    QString menuName;
    QString formName;
    // The SELECT and FORM names in use, in lower case.
    QSet<QString> selectsInUse;
    QSet<QString> formsInUse;
};
// One pass over the page for its names.
DropLinkNames dropLinkNames(QStringView text);
// The form name for a new menu: "FormList" + the first number from `number` on that no form
// of the page uses.
QString freeFormName(QStringView text, int number);
// The message refusing a menu name (empty when it will do).
QString menuNameProblem(QStringView text, QStringView menuName);
// The same with the page's names already gathered.
QString menuNameProblem(const DropLinkNames &names, QStringView menuName);

ScriptPlan planDropLinkMenu(QStringView text, int selectionStart, int selectionLength,
                            const DropLinkOptions &options);
ScriptPlan planTimeLimitedImage(QStringView text, int selectionStart, int selectionLength,
                                const TimeLimitedOptions &options);
ScriptPlan planLastModifiedDate(QStringView text, int selectionStart, int selectionLength,
                                QStringView textBefore);
// The same from the page's length alone: the date's script looks at nothing else.
ScriptPlan planLastModifiedDate(qsizetype textLength, int selectionStart, int selectionLength,
                                QStringView textBefore);
ScriptPlan planMouseOverButton(QStringView text, int selectionStart, int selectionLength,
                               const MouseOverOptions &options);

} // namespace vm::scripts
