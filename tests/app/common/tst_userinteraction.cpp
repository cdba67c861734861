/*
 * Checks how the program reports errors and messages without a person at the screen.
 * ScriptedInteraction collects the messages in a list that the tests read, while
 * AutoAnswerInteraction writes them to a stream and picks a button itself. Exceptions are thrown
 * from a command handler and from an event handler, and each must end up as a message with the
 * program still running. The event test depends on main() building a VellumarkApplication before
 * the tests run.
 */
#include "common/ScriptedInteraction.h"

#include "app/common/CommandRegistry.h"
#include "app/common/ErrorReporting.h"
#include "app/common/WindowPlacement.h"

#include <QAction>
#include <QDialog>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <stdexcept>

using namespace vm::app;

class TestUserInteraction : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void exceptionInACommand_isShownAndTheProgramGoesOn();
    void exceptionInAnEventHandler_reachesTheApplicationHandler();
    void dialogs_areCentredOnTheWorkArea();
    void defaultAnswer_followsTheButtons();
    void autoAnswer_writesTheMessageAsItReads_data();
    void autoAnswer_writesTheMessageAsItReads();
};

void TestUserInteraction::exceptionInACommand_isShownAndTheProgramGoesOn()
{
    ScriptedInteraction ui;
    QWidget owner;
    CommandRegistry commands(&owner);
    int runs = 0;
    commands.add(
        {.id = QStringLiteral("Test.Fail"), .text = QStringLiteral("&Fail"), .handler = [&] {
             ++runs;
             throw std::runtime_error("Cannot open file \"a.htm\".");
         }});
    commands.run(QStringLiteral("Test.Fail"));
    // The second run shows that the first exception left the command usable: the handler is
    // entered again and a second message follows.
    commands.run(QStringLiteral("Test.Fail"));
    QCOMPARE(runs, 2);
    QCOMPARE(ui.messages.size(), 2);
    // The message is the exception's what() text unchanged, quotation marks included.
    QCOMPARE(ui.messages[0].text, u"Cannot open file \"a.htm\".");
    QCOMPARE(ui.messages[0].caption, u"Vellumark");
    QCOMPARE(ui.messages[0].icon, MessageIcon::Error);
}

namespace {
// Throws for QEvent::User alone and passes other events to QObject, so the object can still serve
// as the context of the timer below.
class Throwing : public QObject {
public:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("boom");
        return QObject::event(e);
    }
};
} // namespace

void TestUserInteraction::exceptionInAnEventHandler_reachesTheApplicationHandler()
{
    ScriptedInteraction ui;
    Throwing target;
    // The event must come from new, since postEvent takes ownership. It is delivered later, by the
    // event loop that QTRY_COMPARE runs, so the exception does not pass through this call.
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QTRY_COMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.messages[0].text, u"boom");
    // Still running: a later event is delivered as usual.
    bool later = false;
    QTimer::singleShot(0, &target, [&] { later = true; });
    QTRY_VERIFY(later);
}

void TestUserInteraction::dialogs_areCentredOnTheWorkArea()
{
    QDialog dialog;
    // Odd sizes bring in the rounding: in a work area 1920 wide, (1920 - 301) / 2 gives 809, with
    // the half pixel cut off.
    dialog.setFixedSize(301, 201);
    centreOnWorkArea(&dialog);
    const QRect area = dialog.screen()->availableGeometry();
    // The area's own left and top are added because a work area need not begin at (0, 0), for
    // example beside a panel.
    QCOMPARE(dialog.pos(), QPoint(area.left() + (area.width() - 301) / 2,
                                  area.top() + (area.height() - 201) / 2));
}

void TestUserInteraction::defaultAnswer_followsTheButtons()
{
    // A default that is named wins, here No over Yes. The second case names none, and No is then
    // chosen over Cancel.
    QCOMPARE(
        defaultAnswer(
            {{}, {}, MessageIcon::None, MessageButton::Yes | MessageButton::No, MessageButton::No}),
        MessageButton::No);
    QCOMPARE(
        defaultAnswer({{}, {}, MessageIcon::None, MessageButton::No | MessageButton::Cancel, {}}),
        MessageButton::No);
}

void TestUserInteraction::autoAnswer_writesTheMessageAsItReads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("buttons");
    // 0 stands for no default button. Buttons travel as int in the table and are turned back into
    // flags in the test.
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<int>("answer");
    const int yesNo = int(MessageButton::Yes | MessageButton::No);
    QTest::newRow("one line") << QStringLiteral("Saved.") << int(MessageButton::Ok) << 0
                              << QByteArray("message: Vellumark: Saved.\n")
                              << int(MessageButton::Ok);
    QTest::newRow("line breaks as they are")
        << QStringLiteral("Vellumark is already running.\nYou cannot open two copies at once.")
        << int(MessageButton::Ok) << 0
        << QByteArray("message: Vellumark: Vellumark is already running.\nYou cannot open two "
                      "copies at once.\n")
        << int(MessageButton::Ok);
    // The blank line stays as it is, and the accented letter is written as its two UTF-8 bytes, c3
    // a9.
    QTest::newRow("a question with a blank line, its default button")
        << QStringLiteral("page.htm\n\nSave it? \u00e9") << yesNo << int(MessageButton::No)
        << QByteArray("message: Vellumark: page.htm\n\nSave it? \xc3\xa9\n")
        << int(MessageButton::No);
}

void TestUserInteraction::autoAnswer_writesTheMessageAsItReads()
{
    QFETCH(QString, text);
    QFETCH(int, buttons);
    QFETCH(int, defaultButton);
    QFETCH(QByteArray, written);
    QFETCH(int, answer);
    // tmpfile opens in binary mode, so line feeds are compared exactly as written, and the file
    // disappears when it is closed.
    std::FILE *out = std::tmpfile();
    QVERIFY(out);
    AutoAnswerInteraction automatic(out);
    const MessageButton chosen =
        automatic.message({text, QStringLiteral("Vellumark"), MessageIcon::Warning,
                           MessageButtons::fromInt(buttons), MessageButton(defaultButton)});
    // Room for 4096 bytes, far more than the rows write; the array is then cut to the number of
    // bytes read.
    QByteArray bytes(4096, '\0');
    // C requires a repositioning call between writing to a stream and reading from it; this one
    // also returns to the start.
    std::rewind(out);
    bytes.resize(qsizetype(std::fread(bytes.data(), 1, size_t(bytes.size()), out)));
    std::fclose(out);
    QCOMPARE(bytes, written);
    QCOMPARE(int(chosen), answer);
}

// The application object under test is the program's own, so its exception handler is real.
int main(int argc, char **argv)
{
    VellumarkApplication app(argc, argv);
    TestUserInteraction test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_userinteraction.moc"
