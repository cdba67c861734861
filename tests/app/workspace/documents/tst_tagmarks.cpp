// The matching-tag aid: the tag at the caret and its partner outlined, a tag without one
// underlined, nothing inside a comment, Ctrl+Shift+M to go to the partner; the text and its
// colours untouched.
#include "common/MainWindowFixture.h"

#include "app/common/CommandRegistry.h"
#include "app/workspace/documents/EditorCompletion.h"
#include "app/workspace/documents/EditorTagMarks.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"

#include <QMenu>
#include <QTest>

#include <functional>

using namespace vm::app;
using namespace Qt::StringLiterals;
using vm::workspace::TextRange;
namespace keys = vm::keys;
namespace settings = vm::settings;

using Ranges = QList<TextRange>;
// Makes the element type known to Qt's meta-type system, so that a QList of it can be a column of
// a test table. The macro has to stand outside namespaces, which is why it comes before the
// unnamed one.
Q_DECLARE_METATYPE(TextRange)

namespace {

// A page with its caret written as '|'.
struct Page {
    QString text;
    // An index into `text` after the marker is gone, with a CR LF counted as two.
    int caret = 0;
};

// Whatever precedes the marker keeps its index, so the marker's own index is the caret: "<D|IV>"
// gives "<DIV>" and 2. The string must hold a '|'; only the first one is taken out.
Page page(QString marked)
{
    const int caret = int(marked.indexOf(u'|'));
    marked.remove(caret, 1);
    return {marked, caret};
}

// The range of the `nth` (0-based) occurrence of `what` in `text`.
TextRange rangeOf(const QString &text, const QString &what, int nth = 0)
{
    // Starting at -1 makes the first search begin at 0, and each later one begins one past the
    // previous hit. In the nested page below, "</DIV>" with `nth` 1 passes the hit at 17 and
    // returns 25. The text must hold at least `nth` + 1 hits.
    qsizetype at = -1;
    for (int i = 0; i <= nth; ++i)
        at = text.indexOf(what, at + 1);
    return {int(at), int(what.size())};
}

// Turns ranges into text such as "0+3, 4+4" (start+length), so that a failed comparison prints
// both sides readably. No ranges give an empty string, and the order of the ranges counts.
QString shown(const Ranges &ranges)
{
    QStringList parts;
    for (const TextRange &r : ranges)
        parts.append(QString::number(r.start) + u'+' + QString::number(r.length));
    return parts.join(u", ");
}

} // namespace

class TestTagMarks : public QObject {
    Q_OBJECT
private slots:
    void caretInATag_marksItAndItsPartner_data();
    void caretInATag_marksItAndItsPartner();
    void marksFollowTheCaretAndTyping();
    void partnerKept_whileTheCaretStaysInItsTag();
    void partnerKept_isFoundAgainAfterAnEdit();
    void marksMovedByAnEdit_areTakenAway();
    void goToPartner_jumpsThereAndBack();
    void aidOff_marksNothingAndTypingIsAsBefore();
    void editingAidsMenu_turnsEachAidOnAndOffInEveryEditor();
};

// The caret is written into `marked`, but the expected ranges belong to the page without the '|'.
// They are therefore looked up in separate unmarked strings, which must otherwise equal the marked
// ones.
void TestTagMarks::caretInATag_marksItAndItsPartner_data()
{
    QTest::addColumn<QString>("marked");
    QTest::addColumn<Ranges>("outlined");
    QTest::addColumn<Ranges>("unmatched");
    const QString nested = u"<DIV>\r\n<DIV>inner</DIV>\r\n</DIV>"_s;
    QTest::newRow("nested same-name, the outer start tag")
        << u"<D|IV>\r\n<DIV>inner</DIV>\r\n</DIV>"_s
        << Ranges{rangeOf(nested, u"<DIV>"_s), rangeOf(nested, u"</DIV>"_s, 1)} << Ranges{};
    // The inner pair is 7+5 and 17+6. The start tag is listed first although the caret is in the
    // end tag.
    QTest::newRow("nested same-name, the inner end tag")
        << u"<DIV>\r\n<DIV>inner<|/DIV>\r\n</DIV>"_s
        << Ranges{rangeOf(nested, u"<DIV>"_s, 1), rangeOf(nested, u"</DIV>"_s)} << Ranges{};
    QTest::newRow("inside a comment: none") << u"<!-- <B|>bold</B> -->"_s << Ranges{} << Ranges{};
    const QString unmatched = u"<TABLE><TR><TD>cell\r\n"_s;
    // The row and cell tags have no end either, but only the tag at the caret is reported: 0+7.
    QTest::newRow("a table never ended")
        << u"<TAB|LE><TR><TD>cell\r\n"_s << Ranges{} << Ranges{rangeOf(unmatched, u"<TABLE>"_s)};
    QTest::newRow("between tags: none") << u"<B>bo|ld</B>"_s << Ranges{} << Ranges{};
}

void TestTagMarks::caretInATag_marksItAndItsPartner()
{
    QFETCH(QString, marked);
    QFETCH(Ranges, outlined);
    QFETCH(Ranges, unmatched);
    MainWindowFixture w;
    QVERIFY(w.showActive());
    const Page p = page(marked);
    TDocumentEditor *editor = w.loadDocument(p.text);
    // Taken before the caret enters the tag, to be compared once the marks are there.
    const QColor colourBefore = editor->colourAt(p.caret);
    editor->select(p.caret, 0);
    QTRY_COMPARE(shown(editor->tagMarks().outlinedTags()), shown(outlined));
    QTRY_COMPARE(shown(editor->tagMarks().unmatchedTags()), shown(unmatched));
    // The marks are no edit and no colour.
    QCOMPARE(editor->text(), p.text);
    QVERIFY(!editor->isModified());
    QCOMPARE(editor->colourAt(p.caret), colourBefore);
}

void TestTagMarks::marksFollowTheCaretAndTyping()
{
    MainWindowFixture w;
    QVERIFY(w.showActive());
    TDocumentEditor *editor = w.loadDocument(QString());
    editor->setFocus();
    QTRY_VERIFY(editor->hasFocus());
    QTest::keyClicks(editor, u"<EM>x"_s);
    // The start tag typed so far has no end tag yet.
    editor->select(1, 0);
    // The typing left "<EM>x" with no partner for the tag at 0, four characters long.
    QTRY_COMPARE(shown(editor->tagMarks().unmatchedTags()), u"0+4"_s);
    editor->select(5, 0);
    QTest::keyClicks(editor, u"</EM>"_s);
    // Later ranges rely on the text being just the keys typed; a typing aid that added or
    // completed something would shift them.
    QCOMPARE(editor->text(), u"<EM>x</EM>"_s);
    // Just after the end tag's '>' the caret is in it.
    QTRY_COMPARE(shown(editor->tagMarks().outlinedTags()), u"0+4, 5+5"_s);
    QTRY_COMPARE(shown(editor->tagMarks().unmatchedTags()), QString());
    // The space moves the caret from 10 to 11, one past the place that still counts as in the end
    // tag.
    QTest::keyClick(editor, Qt::Key_Space);
    QTRY_COMPARE(shown(editor->tagMarks().outlinedTags()), QString());
}

// Calls update() itself instead of waiting, so that the count of searches can be tied to single
// caret moves. The page has the long start tag at 0 to 12, "<B>" at 15, "</B>" at 20 and "</DIV>"
// at 26.
void TestTagMarks::partnerKept_whileTheCaretStaysInItsTag()
{
    MainWindowFixture w;
    QVERIFY(w.showActive());
    TDocumentEditor *editor = w.loadDocument(u"<DIV CLASS=a>\r\n<B>xy</B>\r\n</DIV>"_s);
    EditorTagMarks &marks = editor->tagMarks();
    editor->select(1, 0);
    marks.update();
    QCOMPARE(shown(marks.outlinedTags()), u"0+13, 26+6"_s);
    const int searched = marks.searches();
    // Along the tag up to just after its '>', out of it and back: no new search.
    for (const int caret : {5, 12, 13, 19, 3}) {
        editor->select(caret, 0);
        marks.update();
    }
    // The five updates together may cost one further search, not one each. The count is exact, so
    // a search more or less fails too.
    QCOMPARE(marks.searches(), searched + 1);
    QCOMPARE(shown(marks.outlinedTags()), u"0+13, 26+6"_s);
    // Another tag is looked for.
    editor->select(16, 0);
    marks.update();
    QCOMPARE(marks.searches(), searched + 2);
    QCOMPARE(shown(marks.outlinedTags()), u"15+3, 20+4"_s);
}

void TestTagMarks::partnerKept_isFoundAgainAfterAnEdit()
{
    MainWindowFixture w;
    QVERIFY(w.showActive());
    TDocumentEditor *editor = w.loadDocument(u"<B>x</B> y"_s);
    EditorTagMarks &marks = editor->tagMarks();
    editor->select(1, 0);
    QTRY_COMPARE(shown(marks.outlinedTags()), u"0+3, 4+4"_s);
    // Text put into the element, the caret staying in the same start tag: the end tag moved.
    vm::workspace::DocumentEdit edit;
    // Five characters go in at 3, just after the start tag, so the end tag moves from 4 to 9. A
    // remembered partner would still say 4+4.
    edit.replacements = {{3, 0, u"more "_s}};
    edit.selectionStart = 2;
    editor->applyEdit(edit);
    QCOMPARE(editor->text(), u"<B>more x</B> y"_s);
    QTRY_COMPARE(shown(marks.outlinedTags()), u"0+3, 9+4"_s);
    // An edit that ends the element elsewhere.
    edit.replacements = {{9, 4, QString()}};
    // `edit` is used again, so its selectionStart of 2 still holds and the caret stays in the
    // start tag. With "</B>" at 9 removed, that tag changes from outlined to unmatched.
    editor->applyEdit(edit);
    QTRY_COMPARE(shown(marks.outlinedTags()), QString());
    QTRY_COMPARE(shown(marks.unmatchedTags()), u"0+3"_s);
}

void TestTagMarks::marksMovedByAnEdit_areTakenAway()
{
    MainWindowFixture w;
    QVERIFY(w.showActive());
    TDocumentEditor *editor = w.loadDocument(u"<B>x</B>"_s);
    EditorTagMarks &marks = editor->tagMarks();
    editor->select(1, 0);
    QTRY_COMPARE(shown(marks.outlinedTags()), u"0+3, 4+4"_s);
    // The marks move with their tags; the caret, out of every tag, takes them all away.
    vm::workspace::DocumentEdit edit;
    // Four characters before the element shift its tags to 4 and 8, while the caret at 2 now
    // stands in "abc".
    edit.replacements = {{0, 0, u"abc "_s}};
    edit.selectionStart = 2;
    editor->applyEdit(edit);
    QTRY_COMPARE(shown(marks.outlinedTags()), QString());
    QCOMPARE(shown(marks.unmatchedTags()), QString());
    editor->select(5, 0);
    QTRY_COMPARE(shown(marks.outlinedTags()), u"4+3, 8+4"_s);
}

void TestTagMarks::goToPartner_jumpsThereAndBack()
{
    MainWindowFixture w;
    QVERIFY(w.showActive());
    const QString text = u"<UL>\r\n<LI>one\r\n<LI>two\r\n</UL>"_s;
    TDocumentEditor *editor = w.loadDocument(text);
    editor->setFocus();
    QTRY_VERIFY(editor->hasFocus());
    editor->select(2, 0);
    QTest::keyClick(editor, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    // The jump lands on the '<' of the end tag, at 24, passing the two LI tags. That place counts
    // as in the tag, since the next press leads back to 0.
    QTRY_COMPARE(editor->caretPosition(), int(text.indexOf(u"</UL>")));
    QTest::keyClick(editor, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_COMPARE(editor->caretPosition(), 0);
    // Not in a tag: the caret stays.
    editor->select(8, 0);
    // Position 8 lies within the first "<LI>" (6 to 9), which has no end tag in this page, so
    // there is no partner to go to.
    QTest::keyClick(editor, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(editor->caretPosition(), 8);
    QCOMPARE(editor->text(), text);
}

void TestTagMarks::aidOff_marksNothingAndTypingIsAsBefore()
{
    // The setting is written through the fixture's callback, so the aid is found off without any
    // command being used.
    MainWindowFixture w([](MainWindowFixture &) { settings::write(keys::MatchingTagAid, false); });
    QVERIFY(w.showActive());
    TDocumentEditor *editor = w.loadDocument(u"<B>bold</B> <TABLE>"_s);
    QVERIFY(!editor->tagMarks().isEnabled());
    editor->select(1, 0);
    // Even a direct update must mark nothing. The carets tried are 1, in a matched tag, and 14, in
    // the unended "<TABLE>", which would give an outline and an underline with the aid on.
    editor->tagMarks().update();
    QCOMPARE(shown(editor->tagMarks().outlinedTags()), QString());
    editor->select(14, 0);
    editor->tagMarks().update();
    QCOMPARE(shown(editor->tagMarks().unmatchedTags()), QString());
    editor->setFocus();
    QTRY_VERIFY(editor->hasFocus());
    editor->select(1, 0);
    // The tag at 1 does have a partner, so a caret that stays shows that the key depends on the
    // aid as well.
    QTest::keyClick(editor, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(editor->caretPosition(), 1);
}

void TestTagMarks::editingAidsMenu_turnsEachAidOnAndOffInEveryEditor()
{
    MainWindowFixture w;
    QVERIFY(w.showActive());
    TDocumentEditor *first = w.loadDocument(u"<B>x</B>"_s);
    TDocumentEditor *second = w.loadDocument(u"<I>y</I>"_s);
    QVERIFY(first != second);
    const auto *menu = w.form.findChild<QMenu *>(u"EditingAids1"_s);
    QVERIFY(menu);
    QCOMPARE(menu->title(), u"Editing &Aids"_s);
    QStringList items;
    for (const QAction *a : menu->actions())
        items.append(a->text() + (a->isChecked() ? u" on"_s : u" off"_s));
    QCOMPARE(items, (QStringList{u"&Matching Tag on"_s, u"Tag &Completion on"_s,
                                 u"C&lose the Element off"_s}));

    // Ties each command to its stored setting and to the question that shows its effect in one
    // editor. `key` is a reference to the setting's definition, not a copy.
    const struct {
        const char *id;
        const keys::FlagValue &key;
        std::function<bool(TDocumentEditor &)> on;
    } aids[] = {
        {"Preferences.MatchingTag", keys::MatchingTagAid,
         [](TDocumentEditor &e) { return e.tagMarks().isEnabled(); }},
        {"Preferences.TagCompletion", keys::TagCompletionAid,
         [](TDocumentEditor &e) { return e.completion().isEnabled(); }},
        {"Preferences.CloseElement", keys::CloseElementAid,
         [](TDocumentEditor &e) { return e.completion().closesElements(); }},
    };
    // Each action is flipped once from its own starting state, so the first two end off and the
    // third on. Both editors are asked, though only one can be active.
    for (const auto &aid : aids) {
        QAction *action = w.form.commands().action(QString::fromLatin1(aid.id));
        const bool was = action->isChecked();
        action->trigger();
        QCOMPARE(action->isChecked(), !was);
        QCOMPARE(settings::read(aid.key), !was);
        QCOMPARE(aid.on(*first), !was);
        QCOMPARE(aid.on(*second), !was);
    }
    // Turned off, the marks go at once.
    first->select(1, 0);
    // The matching aid was on at the start and has been flipped once, so a caret in a matched tag
    // must now give nothing.
    first->tagMarks().update();
    QCOMPARE(shown(first->tagMarks().outlinedTags()), QString());
}

// Supplies main() with the application object that widgets need. The .moc file is included after
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestTagMarks)
#include "tst_tagmarks.moc"
