/*
 * Checks how the command registry reports unknown and repeated ids, hands editor commands their
 * editor, and fills a shared menu from groups. Most tests use a small registry of their own that
 * counts the commands run. Where a test provokes an error on purpose, it first swaps the failure
 * handler, which is shared by all registries, because the one linked into window tests would fail
 * it. That linked handler is itself tested in a child process, and the last test opens the pop-up
 * of the real main window.
 */
#include "common/MainWindowFixture.h"

#include "app/colouring/ColouringCommandIds.h"
#include "app/common/CommandMenu.h"
#include "app/common/CommandRegistry.h"
#include "app/tagcheck/TagCheckCommandIds.h"
#include "app/tags/TagCommandIds.h"
#include "app/workspace/editor/EditorCommandIds.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <QTimer>

using namespace vm::app;
using namespace Qt::StringLiterals;

namespace {

// Collects the failures of the commands instead of failing the test, for as long as it lives.
struct RecordedFailures {
    QStringList messages;
    // Setting a handler returns the one it replaces, which the destructor puts back. The lambda
    // holds this object's address and fills `messages`, so that list is declared first and the
    // object must not be copied or moved while installed.
    CommandRegistry::FailureHandler previous = CommandRegistry::setFailureHandler(
        [this](const QString &message) { messages.append(message); });
    ~RecordedFailures() { CommandRegistry::setFailureHandler(std::move(previous)); }
};

// The object names of a menu's items, "-" for a separator.
QStringList itemsOf(const QMenu &menu)
{
    QStringList items;
    // Works because the registry names each action after its command id, so the expected lists can
    // be written as ids.
    for (const QAction *a : menu.actions())
        items.append(a->isSeparator() ? u"-"_s : a->objectName());
    return items;
}

// A registry holding the commands "Test.A" to "Test.E".
struct Commands {
    // Declared before the registry that points to it, so it is destroyed after it.
    QWidget owner;
    CommandRegistry commands{&owner};
    int runs = 0;
    Commands()
    {
        // All five handlers raise the same counter: `runs` tells how many commands ran, not which.
        // They capture this object, so it has to stay where it was built.
        for (const char *id : {"Test.A", "Test.B", "Test.C", "Test.D", "Test.E"})
            commands.add({.id = QString::fromLatin1(id),
                          .text = QString::fromLatin1(id),
                          .handler = [this] { ++runs; }});
    }
};

} // namespace

class TestCommandRegistry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void unknownId_isReportedByNameAndTheWindowGoesOn_data();
    void unknownId_isReportedByNameAndTheWindowGoesOn();
    void unknownId_byDefault_isACriticalMessageNamingIt();
    void unknownId_inAWindowTest_failsThatTest();
    void idDeclaredTwice_isReportedAndTheFirstStays();
    void editorCommand_runsOnlyWithAnEditorAndIsHandedIt();
    void sharedMenu_putsTheGroupsInTheirDeclaredOrder_data();
    void sharedMenu_putsTheGroupsInTheirDeclaredOrder();
    void sharedMenu_entryInAGroupOfAnotherMenu_isReported();
    void editorPopup_eachSubsystemFillsItsOwnGroupsInTheUsualOrder();
};

void TestCommandRegistry::unknownId_isReportedByNameAndTheWindowGoesOn_data()
{
    // Each row sends the same misspelt id through another entry point of the registry; the
    // expected report is the same for all three.
    QTest::addColumn<QString>("use");
    QTest::newRow("looked up") << u"action"_s;
    QTest::newRow("placed in a menu") << u"place"_s;
    QTest::newRow("run") << u"run"_s;
}

void TestCommandRegistry::unknownId_isReportedByNameAndTheWindowGoesOn()
{
    QFETCH(QString, use);
    Commands c;
    RecordedFailures failures;
    QMenu menu;
    if (use == u"action") {
        // Inert: a caller that uses it unchecked does nothing instead of crashing.
        QAction *a = c.commands.action("Test.Misspelt");
        QVERIFY(a);
        QVERIFY(!a->isEnabled());
        a->trigger();
    } else if (use == u"place") {
        // The unknown id in the middle is skipped and the rest still goes in, which leaves Test.A,
        // a separator and Test.B.
        c.commands.place(&menu, {"Test.A", "Test.Misspelt", MenuSeparator, "Test.B"});
    } else {
        c.commands.run("Test.Misspelt");
    }
    // Comparing the whole list also proves that the error is reported once: triggering the inert
    // action, for example, must not add a second message.
    QCOMPARE(failures.messages, QStringList{u"Unknown command id \"Test.Misspelt\""_s});
    QCOMPARE(c.runs, 0);
    if (use == u"place")
        QCOMPARE(itemsOf(menu), (QStringList{u"Test.A"_s, u"-"_s, u"Test.B"_s}));
    // Known ids are found as before.
    c.commands.run("Test.A");
    QCOMPARE(c.runs, 1);
    QCOMPARE(failures.messages.size(), 1);
}

void TestCommandRegistry::unknownId_byDefault_isACriticalMessageNamingIt()
{
    Commands c;
    // An empty handler brings back the registry's own way of reporting. The handler linked into
    // the window tests is kept and restored below, or later tests would no longer fail on unknown
    // ids.
    const CommandRegistry::FailureHandler previous = CommandRegistry::setFailureHandler({});
    // This is the actual check: QTest fails the test if an announced message never arrives.
    QTest::ignoreMessage(QtCriticalMsg, "Unknown command id \"View.Toolbar\"");
    c.commands.action(u"View.Toolbar"_s);
    CommandRegistry::setFailureHandler(previous);
}

void TestCommandRegistry::unknownId_inAWindowTest_failsThatTest()
{
    // The linked handler fails whichever test is running, so the failure is provoked in a separate
    // test program and read from its output.
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral(UNKNOWN_COMMAND_CHILD), {});
    QVERIFY(child.waitForFinished(60000));
    const QString output = QString::fromUtf8(child.readAll());
    // Checked before the exit code, which means nothing after a crash. A QTest program that ends
    // normally returns the number of its failed tests, so anything but 0 shows a failure.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() != 0, qPrintable(output));
    // The failure must belong to the function that did the lookup, not to some other part of the
    // child.
    QVERIFY2(output.contains(u"FAIL!  : UnknownCommandChild::lookupOfAnUnknownId()"_s),
             qPrintable(output));
    QVERIFY2(output.contains(u"Unknown command id \"Test.Misspelt\""_s), qPrintable(output));
}

void TestCommandRegistry::idDeclaredTwice_isReportedAndTheFirstStays()
{
    Commands c;
    RecordedFailures failures;
    bool secondRan = false;
    QAction *first = c.commands.action("Test.A");
    // The second declaration gets the action of the first back, so its caller still holds a usable
    // pointer, but its text and handler are dropped.
    QCOMPARE(
        c.commands.add(
            {.id = u"Test.A"_s, .text = u"Again"_s, .handler = [&secondRan] { secondRan = true; }}),
        first);
    QCOMPARE(failures.messages, QStringList{u"Command id \"Test.A\" declared twice"_s});
    c.commands.run("Test.A");
    QCOMPARE(c.runs, 1);
    QVERIFY(!secondRan);
}

void TestCommandRegistry::editorCommand_runsOnlyWithAnEditorAndIsHandedIt()
{
    Commands c;
    QWidget notAnEditor;
    QPlainTextEdit editor;
    QWidget *current = nullptr;
    // The registry asks this function for the editor, and the lambda refers to `current` itself,
    // so assigning to the variable below is enough to change the current editor.
    c.commands.setCurrentEditor([&current] { return current; });
    QList<QPlainTextEdit *> handed;
    c.commands.addEditorCommand({.id = u"Test.Edit"_s, .text = u"Edit"_s},
                                [&handed](QPlainTextEdit *e) { handed.append(e); });

    c.commands.run("Test.Edit"); // no document
    current = &notAnEditor;
    // A current widget that is not a text editor counts as none: the handler is not called with a
    // null pointer.
    c.commands.run("Test.Edit");
    QVERIFY(handed.isEmpty());
    current = &editor;
    c.commands.run("Test.Edit");
    // One entry after three runs: only the last had an editor to hand over.
    QCOMPARE(handed, QList<QPlainTextEdit *>{&editor});
}

void TestCommandRegistry::sharedMenu_putsTheGroupsInTheirDeclaredOrder_data()
{
    // The editor pop-up: Editing, -, GoTo, Attributes, TagCheck, -, Formatting.
    QTest::addColumn<QList<MenuGroup>>("added");
    QTest::addColumn<QStringList>("items");
    using enum MenuGroup;
    // Test.A to Test.E stand for the five groups in their declared order, so the expected items
    // read alphabetically whatever order the groups were added in.
    QTest::newRow("every group") << QList{PopupEditing, PopupGoTo, PopupAttributes, PopupTagCheck,
                                          PopupFormatting}
                                 << QStringList{u"Test.A"_s, u"-"_s, u"Test.B"_s, u"Test.C"_s,
                                                u"Test.D"_s, u"-"_s, u"Test.E"_s};
    QTest::newRow("added in another order")
        << QList{PopupFormatting, PopupTagCheck, PopupEditing, PopupAttributes, PopupGoTo}
        << QStringList{u"Test.A"_s, u"-"_s, u"Test.B"_s, u"Test.C"_s,
                       u"Test.D"_s, u"-"_s, u"Test.E"_s};
    // Attributes lies after the first separator of the layout, but with Editing and GoTo empty
    // nothing stands above it, so that separator is left out.
    QTest::newRow("no separator before the first entries")
        << QList{PopupAttributes, PopupFormatting} << QStringList{u"Test.C"_s, u"-"_s, u"Test.E"_s};
    QTest::newRow("no separator after the last entries")
        << QList{PopupEditing, PopupTagCheck} << QStringList{u"Test.A"_s, u"-"_s, u"Test.D"_s};
    // With the three middle groups empty, the two separators of the layout would meet; they must
    // show as one.
    QTest::newRow("one separator between groups with empty ones between")
        << QList{PopupEditing, PopupFormatting} << QStringList{u"Test.A"_s, u"-"_s, u"Test.E"_s};
    QTest::newRow("a single group") << QList{PopupFormatting} << QStringList{u"Test.E"_s};
}

void TestCommandRegistry::sharedMenu_putsTheGroupsInTheirDeclaredOrder()
{
    QFETCH(QList<MenuGroup>, added);
    QFETCH(QStringList, items);
    Commands c;
    // Each group has its own command, as each subsystem has its own.
    const QHash<MenuGroup, const char *> commandOf = {
        {MenuGroup::PopupEditing, "Test.A"},    {MenuGroup::PopupGoTo, "Test.B"},
        {MenuGroup::PopupAttributes, "Test.C"}, {MenuGroup::PopupTagCheck, "Test.D"},
        {MenuGroup::PopupFormatting, "Test.E"},
    };
    CommandMenu &popup = c.commands.menu(SharedMenu::EditorPopup);
    // Added in the order of the row, so a correct result can come only from the menu's own
    // ordering.
    for (MenuGroup group : added)
        popup.add(group, {commandOf.value(group)});
    QMenu menu;
    popup.fill(menu);
    QCOMPARE(itemsOf(menu), items);
}

void TestCommandRegistry::sharedMenu_entryInAGroupOfAnotherMenu_isReported()
{
    Commands c;
    RecordedFailures failures;
    CommandMenu &popup = c.commands.menu(SharedMenu::EditorPopup);
    // This group belongs to another shared menu. The entry is reported and left out, while the
    // valid one added after it still appears.
    popup.add(MenuGroup::EditColouring, {"Test.A"});
    popup.add(MenuGroup::PopupFormatting, {"Test.B"});
    QCOMPARE(failures.messages.size(), 1);
    QMenu menu;
    popup.fill(menu);
    QCOMPARE(itemsOf(menu), QStringList{u"Test.B"_s});
}

void TestCommandRegistry::editorPopup_eachSubsystemFillsItsOwnGroupsInTheUsualOrder()
{
    MainWindowFixture w;
    // Asked group by group first, so that an entry put in the wrong group is found even where the
    // finished menu would look the same.
    const CommandMenu &popup = w.form.commands().menu(SharedMenu::EditorPopup);
    // The editor's, the tags', the tag check's and the colouring's entries, each in its group.
    QCOMPARE(popup.ids(MenuGroup::PopupEditing),
             (QStringList{ids::EditCut, ids::EditCopy, ids::EditPaste, MenuSeparator,
                          ids::PopupSelectAll, ids::PopupSelectTag}));
    QCOMPARE(popup.ids(MenuGroup::PopupGoTo), QStringList{ids::PopupGoToLine});
    QCOMPARE(popup.ids(MenuGroup::PopupAttributes), QStringList{ids::PopupAttributes});
    QCOMPARE(popup.ids(MenuGroup::PopupTagCheck), QStringList{ids::PopupCheckTags});
    QCOMPARE(popup.ids(MenuGroup::PopupFormatting), QStringList{ids::EditRemoveTextFormatting});
    QCOMPARE(popup.ids(MenuGroup::PopupHelp), QStringList{u"Popup.HelpOnTag"_s});

    // The pop-up a right click in a document shows.
    TDocumentEditor *editor = w.loadDocument(u"<P>text</P>"_s);
    QVERIFY(w.showActive());
    QStringList items;
    // Queued before the event is sent, because the pop-up keeps control until it is closed. The
    // timer runs inside that wait, which is why it may use the locals by reference and why `items`
    // is filled by the time it is compared.
    QTimer::singleShot(0, qApp, [&] {
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()))
            items = itemsOf(*menu);
        // Closed even if it is not a menu; `items` then stays empty and the comparison fails
        // instead of the test hanging.
        QApplication::activePopupWidget()->close();
    });
    // Sent straight to the viewport, the widget that receives mouse events in a scrolling text
    // editor, with the same point given in local and in screen coordinates.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            editor->viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(editor->viewport(), &event);
    // The separator after Paste comes from within the editing group; the others stand between
    // groups.
    QCOMPARE(items, (QStringList{u"Edit.Cut"_s, u"Edit.Copy"_s, u"Edit.Paste"_s, u"-"_s,
                                 u"Popup.SelectAll"_s, u"Popup.SelectTag"_s, u"-"_s,
                                 u"Popup.GoToLine"_s, u"Popup.Attributes"_s, u"Popup.CheckTags"_s,
                                 u"Editor.CheckDownloadSpeed"_s, u"-"_s,
                                 u"Edit.RemoveTextFormatting"_s, u"Edit.ChangeCase"_s,
                                 u"Edit.RemoveLinespaces"_s, u"Edit.RemoveComments"_s,
                                 u"View.TextOnly"_s, u"-"_s, u"Popup.HelpOnTag"_s}));
}

QTEST_MAIN(TestCommandRegistry)
#include "tst_commandregistry.moc"
