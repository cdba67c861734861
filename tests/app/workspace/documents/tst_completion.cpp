// The completion aid: the list of element names, open elements, attributes and values as a tag
// is typed; Tab takes a word, Enter only one chosen with the arrow keys, typing on puts the
// list away.
#include "common/MainWindowFixture.h"

#include "app/workspace/documents/EditorCompletion.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"

#include <QTest>

using namespace vm::app;
using namespace Qt::StringLiterals;
namespace keys = vm::keys;
namespace settings = vm::settings;

class TestCompletion : public QObject {
    Q_OBJECT
private slots:
    void elementNames_inThePagesCase_data();
    void elementNames_inThePagesCase();
    void attributesOfImg_andTheChoicesOfAValue();
    void currentHtml_elementsAndAttributes();
    void endTag_offersTheInnermostOpenElementFirst();
    void tab_takesTheWord_enterOnlyAChosenOne();
    void typingOn_putsTheListAway();
    void aidOff_typingIsAsBefore();
    void closeElement_insertsTheEndTag_andUndoTakesItBackAlone();
    void closeElement_notForVoidElementsCommentsOrValues_data();
    void closeElement_notForVoidElementsCommentsOrValues();

private:
    // A main window with one document ready for typing. The inherited constructors let a test pass
    // a function that writes settings for the fixture.
    struct Typing : MainWindowFixture {
        using MainWindowFixture::MainWindowFixture;
        // Null until start() has loaded a document, so completion() may be called only after
        // start() has succeeded.
        TDocumentEditor *editor = nullptr;
        // Returns true only once the window is active and the editor really has the focus, since
        // the tests type into it straight away. Each test must check the result before it goes on.
        bool start(const QString &text = QString())
        {
            if (!showActive())
                return false;
            editor = loadDocument(text);
            editor->setFocus();
            return QTest::qWaitFor([this] { return editor->hasFocus(); });
        }
        EditorCompletion &completion() { return editor->completion(); }
    };
};

void TestCompletion::elementNames_inThePagesCase_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");
    // The typed text is TA, yet names such as TBODY and TR are expected too: the list is not cut
    // down to the words that begin with what was typed.
    const QStringList table{u"TABLE"_s, u"TBODY"_s, u"TD"_s, u"TEXTAREA"_s,
                            u"TH"_s,    u"THEAD"_s, u"TR"_s};
    QTest::newRow("capitals") << u"<TA"_s << table;
    QStringList lower;
    // The same names in small letters, because the words offered follow the case of the tag being
    // typed.
    for (const QString &name : table)
        lower.append(name.toLower());
    QTest::newRow("lower case") << u"<ta"_s << lower;
}

void TestCompletion::elementNames_inThePagesCase()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    Typing w;
    QVERIFY(w.start());
    QTest::keyClicks(w.editor, typed);
    // The list may come up a moment after the key, so this waits for it instead of checking once.
    QTRY_VERIFY(w.completion().listShown());
    const QStringList offered = w.completion().offered();
    // Checks only that the names are among those offered, so further elements can be added without
    // breaking the test.
    for (const QString &name : expected)
        QVERIFY2(offered.contains(name), qPrintable(name + u" in "_s + offered.join(u' ')));
    // Nothing goes in until a word is taken.
    QCOMPARE(w.editor->text(), typed);
}

void TestCompletion::attributesOfImg_andTheChoicesOfAValue()
{
    Typing w;
    QVERIFY(w.start());
    QTest::keyClicks(w.editor, u"<IMG "_s);
    QTRY_VERIFY(w.completion().listShown());
    const QStringList offered = w.completion().offered();
    for (const QString &name : {u"SRC"_s, u"ALT"_s, u"WIDTH"_s, u"HEIGHT"_s, u"ID"_s, u"CLASS"_s})
        QVERIFY2(offered.contains(name), qPrintable(name + u" in "_s + offered.join(u' ')));
    // After the equals sign the list changes from attribute names to the values of this attribute.
    // TOP stands first, so Tab takes it without any arrow key.
    QTest::keyClicks(w.editor, u"ALIGN="_s);
    QTRY_VERIFY(w.completion().listShown());
    QCOMPARE(w.completion().offered().first(), u"TOP"_s);
    QTest::keyClick(w.editor, Qt::Key_Tab);
    // The value goes in without quotes and the tag is left open.
    QTRY_COMPARE(w.editor->text(), u"<IMG ALIGN=TOP"_s);
}

void TestCompletion::currentHtml_elementsAndAttributes()
{
    Typing w;
    QVERIFY(w.start());
    QTest::keyClicks(w.editor, u"<a"_s);
    QTRY_VERIFY(w.completion().listShown());
    QVERIFY(w.completion().offered().contains(u"article"_s));
    QVERIFY(w.completion().offered().contains(u"aside"_s));
    // Puts the first list away, so the next wait cannot be met by the list that is still showing.
    QTest::keyClick(w.editor, Qt::Key_Escape);
    QTest::keyClicks(w.editor, u"<VIDEO "_s);
    QTRY_VERIFY(w.completion().listShown());
    QVERIFY(w.completion().offered().contains(u"CONTROLS"_s));
    QVERIFY(w.completion().offered().contains(u"POSTER"_s));
}

void TestCompletion::endTag_offersTheInnermostOpenElementFirst()
{
    Typing w;
    QVERIFY(w.start(u"<DIV><TABLE><TR><TD>cell</TD>\r\n"_s));
    // A selection of length 0 at the end of the text sets the caret there; the end tag has to be
    // typed behind the open elements.
    w.editor->select(w.editor->length(), 0);
    QTest::keyClicks(w.editor, u"</"_s);
    QTRY_VERIFY(w.completion().listShown());
    // An exact comparison, as the order matters here: TD is already closed and must be missing,
    // and the rest run from the inside out.
    QCOMPARE(w.completion().offered(), (QStringList{u"TR"_s, u"TABLE"_s, u"DIV"_s}));
    QTest::keyClick(w.editor, Qt::Key_Tab);
    // Only the name is added; the closing bracket is left to the user.
    QTRY_COMPARE(w.editor->text(), u"<DIV><TABLE><TR><TD>cell</TD>\r\n</TR"_s);
}

void TestCompletion::tab_takesTheWord_enterOnlyAChosenOne()
{
    {
        // Enter after a typed word: a line break, not the word.
        Typing w;
        QVERIFY(w.start());
        QTest::keyClicks(w.editor, u"<ta"_s);
        QTRY_VERIFY(w.completion().listShown());
        QTest::keyClick(w.editor, Qt::Key_Return);
        // Enter gives a plain line break, stored as CR and LF, and the typed letters stay as they
        // were.
        QTRY_COMPARE(w.editor->text(), u"<ta\r\n"_s);
        QVERIFY(!w.completion().listShown());
    }
    {
        // Tab takes the word the list stands on.
        Typing w;
        QVERIFY(w.start());
        // Three letters are enough to bring the list to textarea, and Tab then completes the word
        // without doubling the letters already typed.
        QTest::keyClicks(w.editor, u"<tex"_s);
        QTRY_VERIFY(w.completion().listShown());
        QTest::keyClick(w.editor, Qt::Key_Tab);
        QTRY_COMPARE(w.editor->text(), u"<textarea"_s);
        // One undo step takes the word back.
        QVERIFY(w.editor->canUndo());
    }
    {
        // Enter takes a word chosen with the arrow keys.
        Typing w;
        QVERIFY(w.start());
        QTest::keyClicks(w.editor, u"<TH"_s);
        QTRY_VERIFY(w.completion().listShown());
        // The arrow key moves from TH to THEAD and marks the word as chosen. Without it Enter
        // would only break the line, as in the first case.
        QTest::keyClick(w.editor, Qt::Key_Down);
        QTest::keyClick(w.editor, Qt::Key_Return);
        QTRY_COMPARE(w.editor->text(), u"<THEAD"_s);
    }
}

void TestCompletion::typingOn_putsTheListAway()
{
    Typing w;
    QVERIFY(w.start());
    QTest::keyClicks(w.editor, u"<B"_s);
    QTRY_VERIFY(w.completion().listShown());
    // The bracket ends the tag, so the list goes and the letters after it arrive as ordinary text.
    QTest::keyClicks(w.editor, u">bold"_s);
    QTRY_VERIFY(!w.completion().listShown());
    QCOMPARE(w.editor->text(), u"<B>bold"_s);
    // Putting the list away does not switch the aid off: the next tag brings it up again.
    QTest::keyClicks(w.editor, u" <I"_s);
    QTRY_VERIFY(w.completion().listShown());
    QTest::keyClick(w.editor, Qt::Key_Escape);
    QTRY_VERIFY(!w.completion().listShown());
    // Escape closes the list and leaves the half-typed tag in the text.
    QCOMPARE(w.editor->text(), u"<B>bold <I"_s);
}

void TestCompletion::aidOff_typingIsAsBefore()
{
    // The setting is passed through the constructor so that it is in place before the typing
    // starts.
    Typing w([](MainWindowFixture &) { settings::write(keys::TagCompletionAid, false); });
    QVERIFY(w.start());
    QVERIFY(!w.completion().isEnabled());
    QTest::keyClicks(w.editor, u"<ta"_s);
    QVERIFY(!w.completion().listShown());
    // With no list to take a word from, Tab puts a tab character into the text.
    QTest::keyClick(w.editor, Qt::Key_Tab);
    QTest::keyClicks(w.editor, u"<IMG "_s);
    QVERIFY(!w.completion().listShown());
    QCOMPARE(w.editor->text(), u"<ta\t<IMG "_s);
    // Closing elements is off unless chosen.
    QVERIFY(!w.completion().closesElements());
    // Finishes both tags and shows that no end tag appears after the B element.
    QTest::keyClicks(w.editor, u"><B>"_s);
    QCOMPARE(w.editor->text(), u"<ta\t<IMG ><B>"_s);
}

void TestCompletion::closeElement_insertsTheEndTag_andUndoTakesItBackAlone()
{
    Typing w([](MainWindowFixture &) { settings::write(keys::CloseElementAid, true); });
    QVERIFY(w.start(u"text"_s));
    w.editor->select(4, 0);
    QTest::keyClicks(w.editor, u" <Em>"_s);
    QTRY_COMPARE(w.editor->text(), u"text <Em></Em>"_s);
    // Five characters of text and four of the tag make 9, so the caret stands between the two tags
    // and typing goes on inside the element.
    QCOMPARE(w.editor->caretPosition(), 9);
    QTest::keyClicks(w.editor, u"x"_s);
    QCOMPARE(w.editor->text(), u"text <Em>x</Em>"_s);
    // The typed x is a step of its own, and the inserted end tag is another. The second undo
    // therefore removes just the end tag and keeps the start tag the user typed.
    w.editor->undo();
    QCOMPARE(w.editor->text(), u"text <Em></Em>"_s);
    w.editor->undo();
    QCOMPARE(w.editor->text(), u"text <Em>"_s);
}

void TestCompletion::closeElement_notForVoidElementsCommentsOrValues_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::newRow("a void element") << QString() << u"<BR>"_s;
    QTest::newRow("an end tag") << QString() << u"</B>"_s;
    QTest::newRow("a tag that closes itself") << QString() << u"<DIV/>"_s;
    // The three rows from here on begin in a place where a tag is only text, so the typed B must
    // not get an end tag.
    QTest::newRow("inside a comment") << u"<!-- "_s << u"<B>"_s;
    QTest::newRow("inside a script") << u"<SCRIPT>if (a "_s << u"<b>"_s;
    QTest::newRow("inside a quoted value") << u"<A TITLE=\""_s << u"<B>"_s;
}

void TestCompletion::closeElement_notForVoidElementsCommentsOrValues()
{
    QFETCH(QString, before);
    QFETCH(QString, typed);
    Typing w([](MainWindowFixture &) { settings::write(keys::CloseElementAid, true); });
    // The first part is loaded rather than typed, so only the tag under test goes through the
    // keyboard.
    QVERIFY(w.start(before));
    w.editor->select(w.editor->length(), 0);
    QTest::keyClicks(w.editor, typed);
    // The text must be exactly what was loaded plus what was typed, so any inserted end tag shows
    // up as extra characters.
    QCOMPARE(w.editor->text(), before + typed);
}

QTEST_MAIN(TestCompletion)
#include "tst_completion.moc"
