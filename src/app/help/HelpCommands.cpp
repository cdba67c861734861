/*
 * Provides the help commands, the pointer mode in which a click asks for a topic, and access to
 * two outside reference files. Commands and clicked window parts are turned into a context number
 * or a page name through ini files and a small table; showContext and showPage then open a pop-up
 * or the help window. Pointer mode starts in PointerHelp1Click, where the enabled states are
 * recorded, and ends in leaveHelpMode, which puts them back. While it lasts, the command hook
 * catches commands and the event filter catches Escape and clicks elsewhere in the main window.
 */
#include "app/help/HelpCommands.h"

#include "app/common/CommandMenu.h"
#include "app/common/CommandRegistry.h"
#include "app/common/ErrorReporting.h"
#include "app/common/UserInteraction.h"
#include "app/help/HTMLHelpForm.h"
#include "app/help/HelpCommandIds.h"
#include "app/workspace/documents/DocumentEditor.h"
#include "app/workspace/documents/DocumentSlots.h"
#include "core/common/AppPaths.h"
#include "core/common/IniFile.h"
#include "core/help/HelpTopics.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QUrl>
#include <QWhatsThis>

namespace vm::app {

using namespace Qt::StringLiterals;

namespace {

// The help topics of the help commands; the pointer's own is a pop-up.
enum HelpContext : int {
    HelpContextContents = 200,
    HelpContextUsingHelp = 202,
    HelpContextOnTag = 203,
    HelpContextHtml40 = 204,
    HelpContextRefLibrary = 205,
    HelpContextBrowserHtml = 206,
    HelpContextHelpFiles = 207,
    HelpContextPointer = help::FirstPopupContext,
};

// The topics of the parts of the main window that are no command, by the name of the part.
struct PartTopic {
    const char *objectName;
    const char *page;
};
// The names must equal the object names of the widgets. Clicks on a part whose name is not found
// here, nor on one of its parents, lead to the contents page.
constexpr PartTopic partTopics[] = {
    {"LeftPanel", "windows.html#filepanel"},
    {"ButtonsPage", "windows.html#buttons"},
    {"PageControl1", "windows.html#tabs"},
};

common::IniFile helpIni(const QString &relative)
{
    return common::IniFile(common::findDataFile(relative));
}

} // namespace

HelpCommands::HelpCommands(QWidget *window, CommandRegistry &commands, DocumentSlots &documents,
                           QWidget *buttonPages)
    : QObject(window), m_window(window), m_commands(commands), m_documents(documents),
      m_buttonPages(buttonPages)
{
    buildCommands();
    m_window->installEventFilter(this); // the help window closes with the main window
    // Returning false lets the command run as usual; true tells that the hook has dealt with it
    // and only its topic was wanted.
    m_commands.setCommandHook([this](QAction &action) {
        if (!m_helpMode)
            return false;
        // A checkable action has already toggled when it triggers, so it is toggled back. For the
        // Help Pointer itself, checked during the mode, the choice unchecks it, this checks it
        // again, and leaveHelpMode finally unchecks it.
        if (action.isCheckable()) // the choice only asked for its topic
            action.setChecked(!action.isChecked());
        leaveHelpMode();
        showCommandTopic(action);
        return true;
    });
    m_commands.setHelpOpener([this](int context) { showContext(context); });
}

HelpCommands::~HelpCommands()
{
    // The override cursor belongs to the application and would outlast this object if the mode
    // were still on.
    if (m_helpMode)
        QApplication::restoreOverrideCursor();
}

void HelpCommands::buildCommands()
{
    const auto add = [this](const char *id, const char *text, int context, auto handler,
                            QList<QKeySequence> keys = {}) {
        return m_commands.add({.id = QString::fromLatin1(id),
                               .text = QString::fromUtf8(text),
                               .shortcuts = keys,
                               .handler = [this, handler] { (this->*handler)(); },
                               .helpContext = context});
    };
    add(ids::HelpContents, "&Contents", HelpContextContents, &HelpCommands::Contents1Click,
        {QKeySequence(Qt::Key_F1)});
    QAction *pointer =
        add(ids::HelpPointer, "Help &Pointer", HelpContextPointer, &HelpCommands::PointerHelp1Click,
            {QKeySequence(Qt::SHIFT | Qt::Key_F1)});
    pointer->setCheckable(true);
    add(ids::HelpUsingHelp, "&Using Help", HelpContextUsingHelp, &HelpCommands::UsingHelp1Click);
    add(ids::HelpOnTag, "Help on <&TAG>", HelpContextOnTag, &HelpCommands::HelponTAG1Click);
    // Shares its handler with the command above, but Help1Click renames and disables only the Help
    // menu's entry; this one keeps its text and does nothing when there is no tag.
    add(ids::PopupHelpOnTag, "Help on &<TAG>...", HelpContextOnTag, &HelpCommands::HelponTAG1Click);
    add(ids::HelpHtml40, "HTML &4.0 Help", HelpContextHtml40, &HelpCommands::HTML40Help1Click);
    add(ids::HelpRefLibrary, "&HTML Ref. Library", HelpContextRefLibrary,
        &HelpCommands::RefLibHelpClick);
    add(ids::HelpBrowserHtml, "&Browser HTML", HelpContextBrowserHtml, &HelpCommands::IEHelpClick);
    add(ids::PreferencesHelpFiles, "&Help Files...", HelpContextHelpFiles,
        &HelpCommands::SetupHelpFilesClick);
    m_commands.menu(SharedMenu::Preferences).add(MenuGroup::PreferencesHelp, [this](QMenu &menu) {
        // Into the documents' "&Set up" when the menu has it.
        QMenu *setUp = nullptr;
        // Submenus made by addMenu with a title are children of the menu, so a search of the
        // direct children finds them. The title has to match to the letter, including the "&";
        // otherwise a second submenu is made below.
        for (QMenu *sub : menu.findChildren<QMenu *>(Qt::FindDirectChildrenOnly))
            if (sub->title() == u"&Set up"_s)
                setUp = sub;
        if (!setUp) {
            setUp = menu.addMenu(u"&Set up"_s);
            setUp->setObjectName(u"Setup1"_s);
        }
        m_commands.place(setUp, {ids::PreferencesHelpFiles});
    });
    m_commands.menu(SharedMenu::EditorPopup).add(MenuGroup::PopupHelp, {ids::PopupHelpOnTag});
}

void HelpCommands::fillMenu(QMenu &menu)
{
    m_commands.place(&menu,
                     {ids::HelpContents, ids::HelpPointer, ids::HelpUsingHelp, MenuSeparator,
                      ids::HelpOnTag, ids::HelpHtml40, ids::HelpRefLibrary, ids::HelpBrowserHtml});
    // The entry for the tag depends on the caret, so its text and state are renewed just before
    // the menu appears.
    connect(&menu, &QMenu::aboutToShow, this, [this] { runGuarded([this] { Help1Click(); }); });
}

THelpForm *HelpCommands::helpForm() const
{
    return m_form;
}

QString HelpCommands::helpFolder() const
{
    return QFileInfo(common::findDataFile(u"help/index.html"_s)).absolutePath();
}

THelpForm &HelpCommands::form()
{
    // The window is made on first use, and the keyword list is read only then; later changes to
    // the ini file do not reach an existing window. Pages in the file are relative to "html40", so
    // an entry "b.html" becomes "html40/b.html".
    if (!m_form) {
        QList<std::pair<QString, QString>> keywords;
        const common::IniFile ini = helpIni(u"help/html40/keywords.ini"_s);
        const QString section = u"Keywords"_s;
        for (const QString &key : ini.keys(section))
            keywords.append({key, u"html40/"_s + ini.readString(section, key)});
        m_form = new THelpForm(helpFolder(), keywords, m_window);
    }
    return *m_form;
}

void HelpCommands::showPage(const QString &page)
{
    // Lookups that find no topic pass an empty name, which ends at the contents page here.
    form().showPage(page.isEmpty() ? u"index.html"_s : page);
}

void HelpCommands::showPopup(const QString &text)
{
    QWhatsThis::showText(QCursor::pos(), text, m_window);
    Q_EMIT popupShown(text);
}

void HelpCommands::showContext(int context)
{
    const help::Topic topic = help::topicOf(helpIni(u"help/contexts.ini"_s), context);
    if (help::isPopupContext(context))
        showPopup(topic.popup);
    else
        showPage(topic.page);
}

void HelpCommands::showCommandTopic(const QAction &action)
{
    // An action without this property gives 0, which counts as having no number.
    const int context = action.property("helpContext").toInt();
    if (context > 0) {
        showContext(context);
        return;
    }
    // A command without a number of its own: its topic by its id, else the contents.
    showPage(helpIni(u"help/contexts.ini"_s).readString(u"Commands"_s, action.objectName()));
}

// Must not run while the mode is on: it would record the forced states as the real ones and set a
// second override cursor. The command hook sees to that, as it ends the mode at the next command.
void HelpCommands::PointerHelp1Click()
{
    // Every command is enabled while the mode lasts; each gets its own state back.
    m_enabledBefore.clear();
    // A disabled action does not trigger, so its topic could not be asked for without enabling it
    // first.
    for (QAction *action : m_commands.actions()) {
        m_enabledBefore.insert(action, action->isEnabled());
        action->setEnabled(true);
    }
    if (m_buttonPages) {
        m_buttonPagesEnabled = m_buttonPages->isEnabled();
        m_buttonPages->setEnabled(true);
    }
    m_helpMode = true;
    m_commands.action(ids::HelpPointer)->setChecked(true);
    QApplication::setOverrideCursor(Qt::WhatsThisCursor);
    // The filter is now on the whole application, because a press goes to the innermost widget and
    // not to the main window.
    qApp->installEventFilter(this);
}

void HelpCommands::leaveHelpMode()
{
    if (!m_helpMode)
        return;
    m_helpMode = false;
    // Removes the application's filter only; the one on the main window stays for closing the help
    // window.
    qApp->removeEventFilter(this);
    for (auto it = m_enabledBefore.cbegin(); it != m_enabledBefore.cend(); ++it)
        it.key()->setEnabled(it.value());
    m_enabledBefore.clear();
    if (m_buttonPages)
        m_buttonPages->setEnabled(m_buttonPagesEnabled);
    m_commands.action(ids::HelpPointer)->setChecked(false);
    QApplication::restoreOverrideCursor();
}

// Returns true when the press was used up by help. Presses in other windows, open menus among
// them, and on buttons or the menu bar return false and go on to their widget.
bool HelpCommands::clickedOutsideCommands(QWidget *widget)
{
    if (!widget || widget->window() != m_window)
        return false;
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<QMenuBar *>(w) || qobject_cast<QMenu *>(w) ||
            qobject_cast<QAbstractButton *>(w))
            return false; // a command: its hook shows the topic
    }
    QString page;
    // Walks from the clicked widget outwards, so the innermost known part decides. An editor
    // inside "PageControl1" gives the editor's topic, not the one for the tabs.
    for (QWidget *w = widget; w && page.isEmpty(); w = w->parentWidget()) {
        if (qobject_cast<TDocumentEditor *>(w)) {
            page = u"windows.html#editor"_s;
            break;
        }
        for (const PartTopic &part : partTopics)
            if (w->objectName() == QLatin1String(part.objectName))
                page = QString::fromLatin1(part.page);
    }
    leaveHelpMode();
    showPage(page);
    return true;
}

bool HelpCommands::eventFilter(QObject *watched, QEvent *event)
{
    // Does not use up the event, so the main window goes on with its own closing.
    if (watched == m_window && event->type() == QEvent::Close && m_form)
        m_form->close();
    if (!m_helpMode)
        return false;
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        leaveHelpMode();
        // Escape is used up here, so it ends the mode without also acting on the focused widget.
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        return clickedOutsideCommands(qobject_cast<QWidget *>(watched));
    return false;
}

void HelpCommands::Contents1Click()
{
    showPage(u"index.html"_s);
}

void HelpCommands::UsingHelp1Click()
{
    showPage(u"usinghelp.html"_s);
}

QString HelpCommands::tagAtCaret() const
{
    TDocumentEditor *editor = m_documents.GetEditor();
    if (!editor)
        return {};
    const int caret = editor->caretPosition();
    // Takes only a stretch around the caret instead of the whole text. Were the range 100, a caret
    // at 250 in a text of 300 would give start 150, length min(150, 201) = 150 and a caret offset
    // of 100. Near the beginning the start is held at 0.
    const int start = std::max(0, caret - help::TagSearchRange);
    const int length = std::min(editor->length() - start, 2 * help::TagSearchRange + 1);
    return help::tagNameAt(editor->textRange(start, length), caret - start);
}

void HelpCommands::Help1Click()
{
    const QString name = tagAtCaret();
    QAction *entry = m_commands.action(ids::HelpOnTag);
    entry->setText(help::tagHelpCaption(name));
    entry->setEnabled(!name.isEmpty());
}

void HelpCommands::HelponTAG1Click()
{
    // The tag at the caret now, not the one the menu showed when it last opened.
    const QString name = tagAtCaret();
    if (name.isEmpty())
        return;
    // The tag is first turned into an index keyword, and the keyword into a page. Without a page
    // the index opens, filtered by that keyword.
    const QString keyword = help::jumpKeyword(helpIni(u"WDGJump.ini"_s), name);
    const QString page = helpIni(u"help/html40/keywords.ini"_s).readString(u"Keywords"_s, keyword);
    if (!page.isEmpty())
        showPage(u"html40/"_s + page);
    else
        form().showIndex(keyword);
}

QString HelpCommands::missingReferenceText()
{
    return u"Failed to run Help file. Please check that\r\nthe file 'html40/index.html' is "
           u"installed in\r\nVellumark's Help folder."_s;
}

QString HelpCommands::setUpAgainText()
{
    return u"Failed to run Help file. Please set up Help file again."_s;
}

void HelpCommands::HTML40Help1Click()
{
    // Checked beforehand, so that a missing reference brings a message and not a window without
    // its page.
    if (!QFileInfo::exists(common::findDataFile(u"help/html40/index.html"_s))) {
        showMessage(missingReferenceText(), MessageIcon::Error);
        return;
    }
    showPage(u"html40/index.html"_s);
}

bool HelpCommands::setUpReferenceFile(bool library)
{
    const auto &setting = library ? keys::HtmlRefLibHelp : keys::IeHtmlHelp;
    const QString label = library ? u"Location of HTML Ref. Library Help File"_s
                                  : u"Location of Browser HTML Help file"_s;
    const auto typed =
        userInteraction().inputLine({messageCaption(), label, QString(), settings::read(setting)});
    // Cancelling leaves the setting untouched. An empty line counts as an answer and is stored,
    // which makes openReferenceFile ask again next time.
    if (!typed)
        return false;
    settings::write(setting, *typed);
    return true;
}

void HelpCommands::openReferenceFile(bool library)
{
    const auto &setting = library ? keys::HtmlRefLibHelp : keys::IeHtmlHelp;
    if (settings::read(setting).isEmpty() && !setUpReferenceFile(library))
        return;
    // Read again, because the question above may just have changed it. If it is still empty, the
    // command ends without a message.
    const QString path = settings::read(setting);
    if (path.isEmpty())
        return;
    // The desktop is asked to open the path only when it is an existing file; a failure of either
    // step gives the same message.
    if (!QFileInfo(path).isFile() || !QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        showMessage(setUpAgainText(), MessageIcon::Error);
}

void HelpCommands::RefLibHelpClick()
{
    openReferenceFile(true);
}

void HelpCommands::IEHelpClick()
{
    openReferenceFile(false);
}

void HelpCommands::SetupHelpFilesClick()
{
    // The results are ignored, so cancelling the first question still leads to the second.
    setUpReferenceFile(true);
    setUpReferenceFile(false);
}

} // namespace vm::app
