/*
 * Checks a small form with a heading, an optional note, one edit field and OK and Cancel buttons.
 * One test shows the form directly and compares its texts, focus and default button with a data
 * row. Another goes through the static ask(), which returns once the form is closed, so the code
 * that answers the form is handed to answerNextDialog beforehand. The last one checks the position
 * each time the form is shown.
 */
#include "common/DialogAnswers.h"

#include "app/common/HTMLLocationForm.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

using namespace vm::app;

namespace {

enum class Answer { ClickOK, PressEnter, ClickCancel, PressEscape };

// Collects the "text" property of the visible children of a class, at any depth, in the order
// findChildren gives them. A child counts as visible only once its window is shown, so call this
// after show(); a hidden label drops out of the list, while a visible empty one would add an empty
// string.
QStringList visibleTexts(const QWidget &form, const char *className)
{
    QStringList texts;
    for (QWidget *w : form.findChildren<QWidget *>())
        if (w->inherits(className) && w->isVisible())
            texts.append(w->property("text").toString());
    return texts;
}

} // namespace

class TestLocationForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void texts_areShownAsGiven_data();
    void texts_areShownAsGiven();
    void ask_returnsTheTextOnOKAndNothingOnCancel_data();
    void ask_returnsTheTextOnOKAndNothingOnCancel();
    void showing_centresOnTheWorkAreaNotOnTheParent();
};

void TestLocationForm::texts_areShownAsGiven_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("initial");
    QTest::newRow("Go To Line: no note")
        << QStringLiteral("Vellumark") << QStringLiteral("Line No.:") << QString()
        << QStringLiteral("12");
    QTest::newRow("Max. Page Size")
        << QStringLiteral("Vellumark") << QStringLiteral("Max. edit size")
        << QStringLiteral("(-1 for default)") << QStringLiteral("-1");
    QTest::newRow("Default Extension")
        << QStringLiteral("Vellumark") << QStringLiteral("Default extension (e.g. htm)")
        << QStringLiteral("(e.g. html)") << QStringLiteral("htm");
}

void TestLocationForm::texts_areShownAsGiven()
{
    QFETCH(QString, caption);
    QFETCH(QString, heading);
    QFETCH(QString, note);
    QFETCH(QString, initial);
    TLocationForm form(caption, heading, note, initial);
    form.show();
    // Waits for activation and not just exposure, because focusWidget() below stays null until a
    // window of the program is active.
    QVERIFY(QTest::qWaitForWindowActive(&form));

    QCOMPARE(form.windowTitle(), caption);
    const QStringList labels = visibleTexts(form, "QLabel");
    // With an empty note the list must hold the heading alone, so the note label has to be hidden,
    // not merely blank.
    QCOMPARE(labels, note.isEmpty() ? QStringList{heading} : (QStringList{heading, note}));
    QCOMPARE(visibleTexts(form, "QPushButton"),
             (QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")}));
    auto *ok = form.findChild<QPushButton *>(QStringLiteral("OKBtn"));
    QVERIFY(ok && ok->isDefault());

    auto *edit = form.findChild<QLineEdit *>(QStringLiteral("Edit1"));
    QVERIFY(edit);
    QCOMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(edit->text(), initial);
    // The initial text starts fully selected. That is why typing 345 over 12 in the next test
    // gives 345 and not 12345.
    QCOMPARE(edit->selectedText(), initial);
    auto *headingLabel = form.findChild<QLabel *>(QStringLiteral("Label1"));
    QVERIFY(headingLabel);
    QCOMPARE(headingLabel->text(), heading);
    QCOMPARE(headingLabel->buddy(), edit);
}

void TestLocationForm::ask_returnsTheTextOnOKAndNothingOnCancel_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("accepted");
    // Compared only in rows where accepted is true; the cancelled rows leave it null.
    QTest::addColumn<QString>("text");
    QTest::newRow("typing replaces the initial text, OK")
        << QStringLiteral("345") << Answer::ClickOK << true << QStringLiteral("345");
    QTest::newRow("nothing typed, OK: the initial text")
        << QString() << Answer::ClickOK << true << QStringLiteral("12");
    QTest::newRow("Enter presses OK")
        << QStringLiteral("7") << Answer::PressEnter << true << QStringLiteral("7");
    QTest::newRow("Cancel") << QStringLiteral("345") << Answer::ClickCancel << false << QString();
    QTest::newRow("Escape cancels")
        << QStringLiteral("345") << Answer::PressEscape << false << QString();
}

void TestLocationForm::ask_returnsTheTextOnOKAndNothingOnCancel()
{
    QFETCH(QString, typed);
    QFETCH(Answer, answer);
    QFETCH(bool, accepted);
    QFETCH(QString, text);
    bool typedIntoTheEdit = false;
    // The lambda can use the locals by reference because ask() runs below, within their lifetime,
    // and returns after the form has been answered.
    answerNextDialog<TLocationForm>([&](TLocationForm &form) {
        QTRY_VERIFY(QApplication::focusWidget() != nullptr);
        QWidget *focused = QApplication::focusWidget();
        // Kept in a variable and checked after ask(): a failed QVERIFY here would leave the lambda
        // before the form was answered.
        typedIntoTheEdit = focused == form.findChild<QLineEdit *>(QStringLiteral("Edit1"));
        QTest::keyClicks(focused, typed);
        switch (answer) {
        case Answer::ClickOK:
            QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("OKBtn")),
                              Qt::LeftButton);
            break;
        case Answer::PressEnter:
            // Sent to the edit field and not to the button, so the row passes only if the form
            // hands Enter on to its default button.
            QTest::keyClick(focused, Qt::Key_Return);
            break;
        case Answer::ClickCancel:
            QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("CancelBtn")),
                              Qt::LeftButton);
            break;
        case Answer::PressEscape:
            QTest::keyClick(focused, Qt::Key_Escape);
            break;
        }
    });
    const std::optional<QString> result = TLocationForm::ask(
        QStringLiteral("Vellumark"), QStringLiteral("Line No.:"), QString(), QStringLiteral("12"));
    QVERIFY(typedIntoTheEdit);
    // A mismatch ends the test here, so the dereference below runs only when there is a value.
    QCOMPARE(result.has_value(), accepted);
    if (accepted)
        QCOMPARE(*result, text);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void TestLocationForm::showing_centresOnTheWorkAreaNotOnTheParent()
{
    // A small parent in the corner: centring on it would put the dialog near the corner.
    QWidget parent;
    // The middle of this parent is near (60, 45), far from the middle of a normal work area, so
    // the two ways of centring cannot be confused.
    parent.setGeometry(QRect(QPoint(0, 0), QSize(120, 90)));
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    TLocationForm form(QStringLiteral("Vellumark"), QStringLiteral("Max. edit size"),
                       QStringLiteral("(-1 for default)"), QStringLiteral("-1"), &parent);
    // The second round starts from (3, 4), set while the form is hidden. Centring done only at the
    // first show would leave it there.
    for (int round = 0; round < 2; ++round) {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        verifyCentredOnWorkArea(form);
        form.hide();
        form.move(3, 4); // shown again, it is centred again
    }
}

QTEST_MAIN(TestLocationForm)
#include "tst_locationform.moc"
