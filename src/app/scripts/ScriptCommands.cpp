/*
 * Registers the commands that insert ready-made scripts into a page, and carries them out. The
 * commands share one path: ask the user for the settings, turn them into options, have a planning
 * function work out a message or an edit from the page and its selection, and hand that plan to
 * apply(). Chosen pictures are kept as file paths while their size is measured, and become page
 * references through imageReference(). The mouse-over command also copies preset pictures next to
 * the page and may keep its dialog between calls.
 */
#include "app/scripts/ScriptCommands.h"

#include "app/common/CommandMenu.h"
#include "app/common/CommandRegistry.h"
#include "app/common/UserInteraction.h"
#include "app/imagemap/GetImageSize.h"
#include "app/scripts/HTMLDropLink.h"
#include "app/scripts/HTMLMouseOverForm.h"
#include "app/scripts/HTMLNewButtonScript.h"
#include "app/scripts/ScriptCommandIds.h"
#include "app/workspace/documents/DocumentCommands.h"
#include "app/workspace/documents/DocumentEditor.h"
#include "app/workspace/documents/DocumentSlots.h"
#include "app/workspace/documents/EditorAdapter.h"
#include "app/workspace/filepanel/FilePanel.h"
#include "core/common/AppPaths.h"
#include "core/common/FileOperations.h"
#include "core/imagemap/ImageSize.h"
#include "core/shell/RelativeReference.h"
#include "core/workspace/documents/DocumentRules.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace vm::app {

namespace {

constexpr int ScriptsHelpContext = 2600;

// Gives the width for selector 'W' and the height for 'H'. An empty path, a path whose format is
// not recognised, or a result that is not a number gives 0. The path must name the file on disk,
// not the reference written into the page.
qint64 imageSize(const QString &path, QChar selector)
{
    const auto format = imagemap::formatForPath(path);
    if (!format || path.isEmpty())
        return 0;
    return GetImageSize(path, selector, *format).toLongLong();
}

} // namespace

// The handlers capture `this`, so the object must exist for as long as the registry can run them.
// The commands are added before the menu is filled, since the menu refers to them by id.
ScriptCommands::ScriptCommands(QWidget *window, CommandRegistry &commands,
                               DocumentCommands &documents, FilePanelCommands &filePanel)
    : QObject(window), m_window(window), m_commands(commands), m_documents(documents),
      m_filePanel(filePanel)
{
    auto &c = m_commands;
    c.addEditorCommand({.id = ids::ScriptsDropLinks,
                        .text = u"DropDown Links Menu"_s,
                        .needsDocument = true,
                        .helpContext = ScriptsHelpContext},
                       [this](TDocumentEditor *editor) { DropLinkButtonClick(editor); });
    c.addEditorCommand({.id = ids::ScriptsTimeLimitedImage,
                        .text = u"Time-limited Image"_s,
                        .needsDocument = true,
                        .helpContext = ScriptsHelpContext},
                       [this](TDocumentEditor *editor) { Newimage1Click(editor); });
    c.addEditorCommand({.id = ids::ScriptsMouseOverButton,
                        .text = u"\"MouseOver\" Button"_s,
                        .needsDocument = true,
                        .helpContext = ScriptsHelpContext},
                       [this](TDocumentEditor *editor) { MouseOverButton1Click(editor); });
    c.addEditorCommand({.id = ids::ScriptsLastModifiedDate,
                        .text = u"\"Last Modified\" Date"_s,
                        .needsDocument = true,
                        .helpContext = ScriptsHelpContext},
                       [this](TDocumentEditor *editor) { LastModifiedDate1Click(editor); });
    // Help goes through plain add() and does not ask for a document, as its handler works without
    // an editor.
    c.add({.id = ids::ScriptsHelp,
           .text = u"&Help on Scripts"_s,
           .handler = [this] { m_commands.openHelp(ScriptsHelpContext); },
           .helpContext = ScriptsHelpContext});

    ScriptsMenu = new QMenu(window);
    ScriptsMenu->setObjectName(u"ScriptsMenu"_s);
    c.place(ScriptsMenu,
            {ids::ScriptsDropLinks, ids::ScriptsTimeLimitedImage, ids::ScriptsMouseOverButton,
             ids::ScriptsLastModifiedDate, MenuSeparator, ids::ScriptsHelp});
    // This command has no handler: its action carries the menu instead. placeButton() later
    // fetches the same action by its id, so the Tools menu and the toolbar show one shared menu.
    QAction *tools = c.add({.id = ids::ToolsScripts, .text = u"S&cripts"_s});
    tools->setMenu(ScriptsMenu);
    c.menu(SharedMenu::Tools).add(MenuGroup::ToolsScripts, {ids::ToolsScripts});
}

// Defined here, where TMouseOverForm is a complete type, which the smart pointer needs to delete
// the form.
ScriptCommands::~ScriptCommands() = default;

void ScriptCommands::placeButton(QToolBar *toolbar)
{
    QAction *action = m_commands.action(ids::ToolsScripts);
    action->setToolTip(u"Menu of JavaScripts"_s);
    toolbar->addSeparator();
    toolbar->addAction(action);
    // The toolbar creates the widget for an action itself, so it can be fetched only after
    // addAction. The cast gives null if that widget is not a tool button, and the settings below
    // are then skipped.
    ScriptsButton = qobject_cast<QToolButton *>(toolbar->widgetForAction(action));
    if (ScriptsButton) {
        ScriptsButton->setObjectName(u"ScriptsButton"_s);
        // With InstantPopup a press anywhere on the button opens the menu, which suits an action
        // that does nothing of its own.
        ScriptsButton->setPopupMode(QToolButton::InstantPopup);
        ScriptsButton->setToolTip(u"Menu of JavaScripts"_s);
    }
}

// Worked out anew at each call from the current document and the file panel, so the result can
// change when either does.
QString ScriptCommands::documentFolder() const
{
    return shell::documentFolder(m_documents.documentSlots().filePath(),
                                 m_filePanel.currentFolder());
}

// A document without a file can have an empty path or an untitled caption in the path's place, so
// both are tested.
bool ScriptCommands::untitled() const
{
    const QString path = m_documents.documentSlots().filePath();
    return path.isEmpty() || workspace::isUntitledCaption(path);
}

// An untitled page has no place of its own to be relative to, so only the file name is used:
// "/pics/a.gif" becomes "a.gif". An empty path stays empty, which lets optional pictures pass
// through.
QString ScriptCommands::imageReference(const QString &path) const
{
    if (path.isEmpty())
        return {};
    if (untitled())
        return QFileInfo(path).fileName();
    return shell::relativeReference(path, documentFolder());
}

// The message and the edit are independent: a plan may bring either, both or neither. A message
// alone leaves the page untouched, and the caret is revealed only after an edit.
void ScriptCommands::apply(TDocumentEditor *editor, const scripts::ScriptPlan &plan)
{
    if (!plan.message.isEmpty())
        showMessage(plan.message, MessageIcon::Warning);
    if (!plan.edit)
        return;
    editor->applyEdit(*plan.edit);
    editor->revealCaret();
}

void ScriptCommands::DropLinkButtonClick(TDocumentEditor *editor)
{
    // The same copy of the text serves the form, which takes the names in use from it, and the
    // plan, so the names are checked against the text that is then edited.
    const QString text = editor->text();
    TDropLinkForm form(text, m_filePanel.currentFolder(), m_window);
    form.referenceOf = [this](const QString &path) {
        return shell::relativeReference(path, documentFolder());
    };
    if (form.exec() != QDialog::Accepted)
        return;
    scripts::DropLinkOptions o = form.options();
    // The dialog's options leave out the form name; it comes from the names the form worked out
    // from the page when it was opened.
    o.formName = form.names().formName;
    // With the image trigger the click text field holds a picture path, not a caption. The tag
    // gets the page reference, while the sizes are read from the path itself.
    if (o.trigger == scripts::DropTrigger::Image) {
        const QString image = form.ClickTextEdit->text();
        o.imageTag = scripts::makeImageTag(imageReference(image), u"", imageSize(image, u'W'),
                                           imageSize(image, u'H'));
    }
    const DesignSelection selection = editor->selection();
    apply(editor, scripts::planDropLinkMenu(text, selection.start, selection.length, o));
}

// The form is local to the call, so each use starts with empty fields and today's date, and
// nothing is remembered after a cancel.
void ScriptCommands::Newimage1Click(TDocumentEditor *editor)
{
    TNewButtonScriptForm form(m_filePanel.currentFolder(), m_window);
    if (form.exec() != QDialog::Accepted)
        return;
    scripts::TimeLimitedOptions o;
    o.from = form.DateEdit->date();
    o.period = form.PeriodEdit->value();
    // The untouched path is kept apart from the reference, because the size can be read only from
    // the file. If no picture was given, the reference is empty and both sizes are 0.
    const QString image = form.ImageEdit->text();
    o.source = imageReference(image);
    o.width = imageSize(image, u'W');
    o.height = imageSize(image, u'H');
    o.altText = form.AltTextEdit->text();
    o.additionalText = form.AdditionalTextEdit->text();
    const DesignSelection selection = editor->selection();
    apply(editor,
          scripts::planTimeLimitedImage(editor->text(), selection.start, selection.length, o));
}

void ScriptCommands::LastModifiedDate1Click(TDocumentEditor *editor)
{
    InputRequest request;
    request.caption = messageCaption();
    request.heading = u"Text to appear before date:"_s;
    request.initial = u"Page last modified on"_s;
    const std::optional<QString> text = userInteraction().inputLine(request);
    // Only a missing answer stops the command. An answer that is an empty string goes on to the
    // plan.
    if (!text)
        return;
    const DesignSelection selection = editor->selection();
    apply(editor, scripts::planLastModifiedDate(qsizetype(editor->length()), selection.start,
                                                selection.length, *text));
}

// Makes sure the pictures of preset `k` lie in `folder`, and returns false if the user declines or
// a copy fails. For `k` = 2 the names are psbtn2up.gif, psbtn2dn.gif and psbtn2on.gif. `kinds` and
// `errors` are read with the same index, so their order must match.
bool ScriptCommands::makePresetsAvailable(int k, const QString &folder)
{
    static const char *const kinds[] = {"up", "dn", "on"};
    static const char *const errors[] = {
        "Error copying first image file - aborting JavaScript insertion",
        "Error copying second image file - aborting JavaScript insertion",
        "Error copying third file - aborting JavaScript insertion",
    };
    // Holds indexes and not names, so that a failure picks the message of the file concerned: if
    // only "on" is missing, index 2 gives the third message.
    QList<int> missing;
    auto nameOf = [k](int i) {
        return u"psbtn"_s + QString::number(k) + QString::fromLatin1(kinds[i]) + u".gif"_s;
    };
    for (int i = 0; i < 3; ++i) {
        if (!common::entryExists(QDir(folder).filePath(nameOf(i))))
            missing.append(i);
    }
    if (missing.isEmpty())
        return true;
    const QString question =
        u"You will need to have the preset images in the same folder\r\nas the HTML file. If "
        u"you decide not to copy the files you will\r\nnot be able to install the JavaScript. "
        u"Do you want to copy the\r\npreset image files?"_s;
    if (ask(question, MessageButton::Yes | MessageButton::No) != MessageButton::Yes)
        return false;
    QStringList copied;
    for (const int i : missing) {
        const QString destination = QDir::toNativeSeparators(QDir(folder).filePath(nameOf(i)));
        const Status status = common::copyFile(common::findDataFile(nameOf(i)), destination);
        if (!status) {
            // Takes back only what this call has copied. If "up" was already there, "dn" was
            // copied and "on" fails, "dn" is removed and "up" stays. The results are dropped on
            // purpose, as the copy error is the one to report.
            for (const QString &path : copied)
                (void)common::removeFile(path);
            showMessage(QString::fromLatin1(errors[i]) + u"\r\n"_s + destination + u": "_s +
                            status.error().message,
                        MessageIcon::Error);
            return false;
        }
        copied.append(destination);
    }
    return true;
}

void ScriptCommands::MouseOverButton1Click(TDocumentEditor *editor)
{
    // A form kept from an earlier call is shown again with its entries. It also keeps the start
    // folder it was made with, since the current folder is passed only at construction.
    if (!m_mouseOverForm)
        m_mouseOverForm = std::make_unique<TMouseOverForm>(m_filePanel.currentFolder(), m_window);
    TMouseOverForm &form = *m_mouseOverForm;
    form.referenceOf = [this](const QString &path) {
        return shell::relativeReference(path, documentFolder());
    };
    if (form.exec() != QDialog::Accepted) {
        // Cancelling discards the entries, so the next call starts afresh. `form` refers to the
        // deleted object from here on and must not be used again.
        m_mouseOverForm.reset();
        return;
    }
    const QString folder = documentFolder();
    QString normal, over, on;
    if (const int k = form.preset(); k > 0) {
        if (!makePresetsAvailable(k, folder))
            return; // the dialog is kept with its entries
        // For preset 3 the base ends in "psbtn3", and the endings make psbtn3up.gif, psbtn3dn.gif
        // and psbtn3on.gif, the names makePresetsAvailable has just ensured. The two places must
        // build names the same way.
        const QString base = QDir(folder).filePath(u"psbtn"_s + QString::number(k));
        normal = QDir::toNativeSeparators(base + u"up.gif"_s);
        over = QDir::toNativeSeparators(base + u"dn.gif"_s);
        on = QDir::toNativeSeparators(base + u"on.gif"_s);
    } else {
        normal = form.NormalImageEdit->text();
        over = form.OverImageEdit->text();
        // The clicked picture is optional in the dialog; without one the mouse-over picture stands
        // in, so `on` has a value in both branches.
        on = form.OnImageEdit->text().isEmpty() ? over : form.OnImageEdit->text();
    }
    scripts::MouseOverOptions o;
    o.up = imageReference(normal);
    o.down = imageReference(over);
    o.on = imageReference(on);
    // The tag shows the normal picture, so its size is the one measured, from the path and not
    // from the reference in `o.up`.
    o.imageTag = scripts::makeImageTag(o.up, form.AltTextEdit->text(), imageSize(normal, u'W'),
                                       imageSize(normal, u'H'));
    o.url = form.URLEdit->text();
    o.linkText = form.LinkTextEdit->text();
    // The box stays ticked while it is disabled for want of link text, so the tick counts only if
    // the box is enabled too.
    o.textInLink = form.TextIsLinkCheck->isChecked() && form.TextIsLinkCheck->isEnabled();
    o.changeOn = form.changeOn();
    const DesignSelection selection = editor->selection();
    const scripts::ScriptPlan plan =
        scripts::planMouseOverButton(editor->text(), selection.start, selection.length, o);
    apply(editor, plan);
    // The form is dropped only once its entries have reached the page. When the plan brings no
    // edit, it stays, and the user can correct the entries at the next call.
    if (plan.edit)
        m_mouseOverForm.reset();
}

} // namespace vm::app
