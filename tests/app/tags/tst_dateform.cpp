/*
 * Checks the dialog that builds a publishing code such as {{d mmmm yyyy}} and, beside it, the text
 * that code yields at the moment. Button clicks add items to both texts in step, and OK gives back
 * one of them, depending on the chosen radio button. The tests work on a Form, which fixes the
 * clock and gives the settings a folder of its own; the last one opens the dialog through the main
 * window and looks at what reaches the document. User definitions live in the registry, so the
 * tests on them compare the form with the stored entries.
 */
#include "common/DialogAnswers.h"
#include "common/MainWindowFixture.h"
#include "common/ScriptedInteraction.h"
#include "common/TestFolders.h"

#include "app/common/CommandRegistry.h"
#include "app/tags/HTMLDate.h"
#include "app/tags/TagCommandIds.h"
#include "app/tags/TagCommands.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimeZone>
#include <QToolButton>

using namespace vm::app;
using namespace Qt::StringLiterals;
namespace keys = vm::keys;
namespace settings = vm::settings;

namespace {

// Monday 5 June 2000, 09:07:03 in London: summer time, so the zone reads "BST".
QDateTime summerMorning()
{
    return QDateTime(QDate(2000, 6, 5), QTime(9, 7, 3), QTimeZone("Europe/London"));
}

QDateTime winterMorning()
{
    return QDateTime(QDate(2000, 1, 5), QTime(9, 7, 3), QTimeZone("Europe/London"));
}

// Names of days and months are checked as text, so the locale must not come from the machine.
const QLocale british(QLocale::English, QLocale::UnitedKingdom);

void useClock(TDateForm &form, const QDateTime &now = summerMorning())
{
    // The lambda holds its own copy of the moment and gives it at every call, so time stands
    // still. A later call with another moment also updates a form that is already shown, as the
    // winter case relies on.
    form.setClock([now] { return now; }, british);
}

void clickAll(std::initializer_list<QToolButton *> buttons)
{
    for (QToolButton *b : buttons) {
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
    }
}

QString storedCode(const QString &name)
{
    settings::Registry registry;
    registry.openKey(settings::keyText(keys::ReplaceCodesKey), true);
    // The text "(none)" tells a missing entry from one that holds an empty value.
    return registry.valueExists(name) ? registry.readString(name) : u"(none)"_s;
}

// Writes past the dialog, so a form that is already open shows the entry only after its page is
// filled again.
void storeCode(const QString &name, const QString &value)
{
    settings::Registry registry;
    registry.openKey(settings::keyText(keys::ReplaceCodesKey), true);
    registry.writeString(name, value);
}

// A form on its own page, with its settings in a folder of their own and a scripted user.
struct Form {
    explicit Form(TDateForm::Page page) : form(page, u"a.htm"_s, u"/site/a.htm"_s)
    {
        useClock(form);
        form.show();
    }
    // Members are made in this order and destroyed in reverse, so the settings folder and the
    // scripted user are there before the form is made and until it is gone.
    TestFolders folders;
    ScriptedInteraction ui;
    TDateForm form;

    QString actual() const { return form.ActualEdit->currentText(); }
    QString code() const { return form.PubEdit->currentText(); }
    QString okText()
    {
        // The click may bring up a question, as with a definition not yet saved; its answer has to
        // be queued beforehand.
        click(form.OKButton);
        return form.chosenText();
    }
};

} // namespace

class TestDateForm : public QObject {
    Q_OBJECT
private slots:
    void dateItems_buildTheCodeAndTheValue();
    void timeItems_takeColonsAndTheStrokeReplacesTheBlank();
    void deleteLast_removesTheLastItemOfBothTexts();
    void gmtButtons_appendTheZoneAndConvertOnce();
    void pages_offerTheirPreparedPairs_andPickingOnePicksBoth();
    void userDefinitions_saveReplaceDeleteAndPrint();
    void ok_asksToSaveAPendingDefinition();
    void expand_turnsBackslashNIntoLineBreaksAndBack();
    void commands_insertThroughInsertTag();
};

void TestDateForm::dateItems_buildTheCodeAndTheValue()
{
    {
        Form f(TDateForm::DatePage);
        QVERIFY(f.form.PubButton->isChecked());
        QCOMPARE(f.form.PageControl->tabText(f.form.PageControl->currentIndex()), u"Date"_s);
        QCOMPARE(f.form.ActualButton->text(), u"Actual Date"_s);
        QCOMPARE(f.form.PubButton->text(), u"Published Date"_s);
        clickAll(
            {f.form.Day1Button, f.form.SpeedButton4, f.form.SpeedButton6, f.form.SpeedButton10});
        // An item ends in a blank, which the next one follows; in the code the blank stands inside
        // the closing braces. OK drops that last blank, so "yyyy }}" comes back as "yyyy}}".
        QCOMPARE(f.actual(), u"Mon 5 June 2000 "_s);
        QCOMPARE(f.code(), u"{{ddd d mmmm yyyy }}"_s);
        QCOMPARE(f.okText(), u"{{ddd d mmmm yyyy}}"_s);
    }
    {
        Form f(TDateForm::DatePage);
        clickAll(
            {f.form.Day1Button, f.form.SpeedButton4, f.form.SpeedButton6, f.form.SpeedButton10});
        f.form.ActualButton->click();
        QCOMPARE(f.okText(), u"Mon 5 June 2000"_s);
    }
    {
        Form f(TDateForm::DatePage);
        clickAll({f.form.SpeedButton2, f.form.SpeedButton3, f.form.DashButton, f.form.SpeedButton5,
                  f.form.DashButton, f.form.SpeedButton9});
        // The dash takes the place of the blank left by the item before it: "05 " becomes "05-",
        // and then 06 follows. In the code the dash is quoted, which gives dd"-"mm.
        QCOMPARE(f.actual(), u"Monday 05-06-00 "_s);
        QCOMPARE(f.code(), u"{{dddd dd\"-\"mm\"-\"yy }}"_s);
    }
}

void TestDateForm::timeItems_takeColonsAndTheStrokeReplacesTheBlank()
{
    Form f(TDateForm::TimePage);
    QCOMPARE(f.form.ActualButton->text(), u"Actual Time"_s);
    clickAll({f.form.Hour0Button, f.form.Min0Button, f.form.Sec0Button});
    // Hours and minutes end in a colon and seconds in a blank: 09: then 07: then 03.
    QCOMPARE(f.actual(), u"09:07:03 "_s);
    QCOMPARE(f.okText(), u"{{hh:nn:ss}}"_s);

    Form g(TDateForm::TimePage);
    clickAll({g.form.HourNo0Button, g.form.MinNo0Button, g.form.AMPMButton});
    QCOMPARE(g.actual(), u"9:7:am "_s);
    QCOMPARE(g.code(), u"{{h:n:am/pm }}"_s);

    Form d(TDateForm::DatePage);
    clickAll({d.form.SpeedButton4, d.form.StrokeButton, d.form.SpeedButton7});
    QCOMPARE(d.actual(), u"5/6 "_s);
    QCOMPARE(d.code(), u"{{d\"/\"m }}"_s);
}

void TestDateForm::deleteLast_removesTheLastItemOfBothTexts()
{
    Form f(TDateForm::DatePage);
    clickAll({f.form.Day1Button, f.form.SpeedButton4, f.form.SpeedButton6, f.form.SpeedButton10});
    const QString actual = f.actual();
    const QString code = f.code();
    clickAll({f.form.DeleteButton});
    QCOMPARE(f.actual(), u"Mon 5 June "_s);
    QCOMPARE(f.code(), u"{{ddd d mmmm }}"_s);
    clickAll({f.form.SpeedButton10});
    QCOMPARE(f.actual(), actual);
    QCOMPARE(f.code(), code);

    // A single item, then the texts already empty: nothing is left and nothing breaks.
    Form t(TDateForm::TimePage);
    clickAll({t.form.Hour0Button, t.form.Delete2Button});
    // The braces go with the last item, so the code is empty and not {{}}.
    QCOMPARE(t.actual(), QString());
    QCOMPARE(t.code(), QString());
    clickAll({t.form.Delete2Button});
    QCOMPARE(t.actual(), QString());
    QCOMPARE(t.code(), QString());
    // A short typed text.
    t.form.ActualEdit->setEditText(u"x"_s);
    // One brace is shorter than the closing pair that a built code ends in, and deleting must cope
    // with that.
    t.form.PubEdit->setEditText(u"}"_s);
    clickAll({t.form.Delete2Button});
    QCOMPARE(t.actual(), QString());
    QCOMPARE(t.code(), QString());
}

void TestDateForm::gmtButtons_appendTheZoneAndConvertOnce()
{
    Form f(TDateForm::TimePage);
    QCOMPARE(f.form.LocalTimeButton->text(), u"BST"_s);
    f.form.PubEdit->setCurrentIndex(1);
    f.form.ActualEdit->setCurrentIndex(1);
    QCOMPARE(f.code(), u"{{hh:nn}}"_s);
    clickAll({f.form.GMTButton});
    // The GMT button adds a code of its own after the first, not an item inside it; the value gets
    // the zone's name, BST in June.
    QCOMPARE(f.code(), u"{{hh:nn}} {{GMT}}"_s);
    QVERIFY2(f.actual().endsWith(u"BST"_s), qPrintable(f.actual()));
    clickAll({f.form.TrueGMTButton, f.form.TrueGMTButton});
    QCOMPARE(f.code(), u"{{convgmt}} {{hh:nn}} {{GMT}}"_s);

    // In winter the zone is GMT; the local-time item quotes it.
    Form w(TDateForm::TimePage);
    // The form is already shown with the summer clock; the new one must change the button's text
    // from BST to GMT.
    useClock(w.form, winterMorning());
    QCOMPARE(w.form.LocalTimeButton->text(), u"GMT"_s);
    clickAll({w.form.Hour0Button, w.form.Min0Button, w.form.LocalTimeButton});
    // The item brings its own blanks and gets the blank of every item too.
    QCOMPARE(w.code(), u"{{hh:nn: \"GMT\"  }}"_s);
    QCOMPARE(w.actual(), u"09:07:GMT "_s);
    clickAll({w.form.GMTButton});
    // The two blanks stay inside the braces and {{GMT}} comes after them with one of its own,
    // while the value already ends in a blank and gets no second one.
    QCOMPARE(w.code(), u"{{hh:nn: \"GMT\"  }} {{GMT}}"_s);
    QCOMPARE(w.actual(), u"09:07:GMT GMT"_s);
}

void TestDateForm::pages_offerTheirPreparedPairs_andPickingOnePicksBoth()
{
    Form f(TDateForm::DatePage);
    QCOMPARE(f.form.PubEdit->count(), 6);
    QCOMPARE(f.form.PubEdit->itemText(4), u"{{dd\"/\"mm\"/\"yy}}"_s);
    QCOMPARE(f.form.ActualEdit->itemText(4), u"05/06/00"_s);
    QCOMPARE(f.actual(), QString());
    QCOMPARE(f.code(), QString());
    // Picking in the list of values picks the same place among the codes.
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    f.form.ActualEdit->setFocus();
    QTest::keyClick(f.form.ActualEdit, Qt::Key_Down);
    QTest::keyClick(f.form.ActualEdit, Qt::Key_Down);
    QTRY_COMPARE(f.code(), u"{{ddd d mmm yyyy}}"_s);
    QCOMPARE(f.actual(), u"Mon 5 Jun 2000"_s);

    // Another page starts again with its own pairs.
    f.form.PageControl->setCurrentIndex(TDateForm::TimePage);
    QCOMPARE(f.code(), QString());
    QCOMPARE(f.form.PubEdit->itemText(4), u"{{h:nn ampm}} {{GMT}}"_s);
    QCOMPARE(f.form.ActualEdit->itemText(4), u"9:07 am BST"_s);
}

void TestDateForm::userDefinitions_saveReplaceDeleteAndPrint()
{
    Form f(TDateForm::UserPage);
    storeCode(u"sig"_s, u"Jo\\nSmith"_s);
    // The user page was filled before the entry was stored, so the test leaves it and comes back
    // to have it filled again.
    f.form.PageControl->setCurrentIndex(TDateForm::DatePage);
    f.form.PageControl->setCurrentIndex(TDateForm::UserPage);
    // Entries 0 to 3 are prepared ones and sig comes after them at 4, so the next new entry gets
    // 5.
    QCOMPARE(f.form.PubEdit->count(), 5);
    QCOMPARE(f.form.PubEdit->itemText(0), u"{{filename}}"_s);
    QCOMPARE(f.form.ActualEdit->itemText(1), u"/site/a.htm"_s);
    QCOMPARE(f.form.PubEdit->itemText(4), u"{{sig}}"_s);

    // A new entry.
    click(f.form.NewButton);
    QVERIFY(f.form.SaveButton->isEnabled());
    f.form.PubEdit->setEditText(u"{{team}}"_s);
    f.form.ActualEdit->setEditText(u"The web team"_s);
    click(f.form.SaveButton);
    QVERIFY(!f.form.SaveButton->isEnabled());
    QCOMPARE(storedCode(u"team"_s), u"The web team"_s);
    QCOMPARE(f.form.PubEdit->itemText(5), u"{{team}}"_s);
    QVERIFY(f.ui.messages.isEmpty());

    // Over an existing name: asked first; No keeps the old value, Yes replaces it.
    click(f.form.NewButton);
    f.form.PubEdit->setEditText(u"{{sig}}"_s);
    f.form.ActualEdit->setEditText(u"J. Smith"_s);
    // The question comes up inside the click, so its answer is queued first.
    f.ui.answers.enqueue(MessageButton::No);
    click(f.form.SaveButton);
    QCOMPARE(f.ui.messages.size(), 1);
    QCOMPARE(f.ui.messages[0].text, u"An entry already exists for \"sig\".\r\nReplace it?"_s);
    QCOMPARE(f.ui.messages[0].caption, u"Vellumark"_s);
    QCOMPARE(storedCode(u"sig"_s), u"Jo\\nSmith"_s);
    QVERIFY(f.form.SaveButton->isEnabled());
    f.ui.answers.enqueue(MessageButton::Yes);
    click(f.form.SaveButton);
    QCOMPARE(storedCode(u"sig"_s), u"J. Smith"_s);
    QCOMPARE(f.form.ActualEdit->itemText(4), u"J. Smith"_s);
    QCOMPARE(f.form.PubEdit->count(), 6);

    // The printout.
    QStringList printed;
    // Setting printCodes catches the lines of the printout in a list.
    f.form.printCodes = [&printed](const QStringList &lines) { printed = lines; };
    click(f.form.PrintButton);
    const QString indent(10, u' ');
    QCOMPARE(printed.value(0), u"Publishing Codes"_s);
    QVERIFY(printed.contains(indent + u"(Name of current file inserted by computer)"_s));
    const qsizetype sig = printed.indexOf(u"{{sig}}"_s);
    QVERIFY(sig > 0);
    // A code stands on its own line, with its value indented by ten blanks on the next.
    QCOMPARE(printed.value(sig + 1), indent + u"J. Smith"_s);

    // Delete.
    f.form.PubEdit->setCurrentIndex(5);
    f.form.ActualEdit->setCurrentIndex(5);
    click(f.form.DelButton);
    QCOMPARE(storedCode(u"team"_s), u"(none)"_s);
    QCOMPARE(f.code(), QString());
    QCOMPARE(f.actual(), QString());
    QCOMPARE(f.form.PubEdit->count(), 5);
}

void TestDateForm::ok_asksToSaveAPendingDefinition()
{
    Form f(TDateForm::UserPage);
    QVERIFY(f.form.PubButton->isChecked());
    click(f.form.NewButton);
    f.form.PubEdit->setEditText(u"{{motto}}"_s);
    f.form.ActualEdit->setEditText(u"Less is more "_s);
    f.ui.answers.enqueue(MessageButton::Yes);
    QCOMPARE(f.okText(), u"{{motto}}"_s);
    QCOMPARE(f.ui.messages.size(), 1);
    QCOMPARE(f.ui.messages[0].text, u"Save new definition?"_s);
    QCOMPARE(f.ui.messages[0].icon, MessageIcon::Question);
    // The final blank is part of the value and is stored with it, unlike the blank OK drops from a
    // built text.
    QCOMPARE(storedCode(u"motto"_s), u"Less is more "_s);
    QCOMPARE(f.form.result(), int(QDialog::Accepted));
}

void TestDateForm::expand_turnsBackslashNIntoLineBreaksAndBack()
{
    Form f(TDateForm::UserPage);
    f.form.ActualEdit->setEditText(u"Jo\\nSmith"_s);
    clickAll({f.form.ExpandButton});
    QVERIFY(f.form.ActualMemo->isVisible());
    QCOMPARE(f.form.ActualMemo->toPlainText(), u"Jo\nSmith"_s);
    f.form.ActualMemo->setPlainText(u"A\nB\nC"_s);
    // While the memo is open, texts() reads from it and turns the line breaks back into a
    // backslash and an n; the field has them once the memo is closed.
    QCOMPARE(f.form.texts().actual, u"A\\nB\\nC"_s);
    clickAll({f.form.ExpandButton});
    QVERIFY(!f.form.ActualMemo->isVisible());
    QCOMPARE(f.actual(), u"A\\nB\\nC"_s);
}

void TestDateForm::commands_insertThroughInsertTag()
{
    MainWindowFixture w;
    w.form.resize(1000, 600);
    QVERIFY(w.showActive());
    w.loadDocument(u"<P></P>"_s);
    TDocumentEditor *editor = w.ds.GetEditor();
    editor->select(3, 0);
    QToolButton *dateButton = w.form.tags().button(QLatin1String(ids::TagsDateButtonClick));
    QVERIFY(dateButton);
    answerNextDialog<TDateForm>([](TDateForm &form) {
        QCOMPARE(form.PageControl->currentIndex(), int(TDateForm::DatePage));
        // The command makes the form itself, so the fixed clock can only be set from inside the
        // handler.
        useClock(form);
        clickAll({form.Day1Button, form.SpeedButton4, form.SpeedButton6, form.SpeedButton10});
        click(form.OKButton);
    });
    QTest::mouseClick(dateButton, Qt::LeftButton);
    QTRY_COMPARE(w.ds.text(), u"<P>{{ddd d mmmm yyyy}}</P>"_s);
    QCOMPARE(w.form.tags().LastStartTag, u"{{ddd d mmmm yyyy}}"_s);

    answerNextDialog<TDateForm>([](TDateForm &form) {
        QCOMPARE(form.PageControl->currentIndex(), int(TDateForm::TimePage));
        useClock(form);
        form.ActualButton->click();
        clickAll({form.Hour0Button, form.Min0Button});
        click(form.OKButton);
    });
    w.form.commands().run(QLatin1String(ids::TagsTimeButtonClick));
    // The time goes in right after the date code, and its last colon stays: OK drops a blank at
    // the end, not a colon.
    QTRY_COMPARE(w.ds.text(), u"<P>{{ddd d mmmm yyyy}}09:07:</P>"_s);

    // From "User Definitions" an empty choice inserts nothing; the file code is offered.
    answerNextDialog<TDateForm>([](TDateForm &form) {
        QCOMPARE(form.PageControl->currentIndex(), int(TDateForm::UserPage));
        QCOMPARE(form.PubEdit->itemText(0), u"{{filename}}"_s);
        click(form.OKButton);
    });
    w.form.commands().run(QLatin1String(ids::TagsMiscButtonClick));
    // The text is not meant to change, so there is nothing in it to wait for; the test waits for
    // the dialog to close instead.
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(w.ds.text(), u"<P>{{ddd d mmmm yyyy}}09:07:</P>"_s);
}

QTEST_MAIN(TestDateForm)
#include "tst_dateform.moc"
