/*
 * Drives three dialogs, a file mask editor, an amended-period picker and a message window, with
 * synthetic clicks and keystrokes, then checks their lists, selection, focus, geometry and return
 * values. Data-driven tests pair a table of rows with a body that fetches one row and builds a
 * fresh form for it. Non-modal tests show a form and wait for its window before touching it. The
 * blocking calls, ask and the three-argument show, need their answer set up beforehand through
 * answerNextDialog, whose callback works the dialog and closes it while the call is still waiting.
 */
#include "common/DialogAnswers.h"

#include "app/workspace/filepanel/HTMLCustomAmendedForm.h"
#include "app/workspace/filepanel/HTMLMaskForm.h"
#include "app/workspace/filepanel/HTMLMessageForm.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

using namespace vm::app;
using vm::workspace::AmendedUnit;

// Makes the enum storable in a QVariant, which is how the unit column of the amended-period table
// travels from addColumn to QFETCH. The macro has to stand outside all namespaces.
Q_DECLARE_METATYPE(AmendedUnit)

namespace {

// The row numbers in the tables below index into this order, 0 to 3. Most expected lists are
// computed from it, but the OK row of the ask test spells its result out, so a change here must be
// carried over there.
const QStringList fourMasks{QStringLiteral("*.*htm*"), QStringLiteral("*.gif"),
                            QStringLiteral("*.css"), QStringLiteral("*.*")};

int selectedRow(const QListWidget &list)
{
    // Reads the selection, not currentRow(), because a list can have a current item with nothing
    // selected. The -1 for no selection matches the -1 used in the tables.
    const QList<QListWidgetItem *> selected = list.selectedItems();
    return selected.isEmpty() ? -1 : list.row(selected.first());
}

// Takes the list by value, so the shared fourMasks stays as it is. The row must exist:
// without(fourMasks, 1) gives "*.*htm*", "*.css", "*.*".
QStringList without(QStringList list, int row)
{
    list.removeAt(row);
    return list;
}

// Works on its own copy, like without(); both indexes must lie inside the list.
QStringList swapped(QStringList list, int a, int b)
{
    list.swapItemsAt(a, b);
    return list;
}

} // namespace

// Qt Test finds these slots through the meta-object and pairs a test with its table by name alone,
// so a slot and its _data partner must be renamed together.
class TestPanelForms : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void masks_listKeepsTheFirstOfEachMask_data();
    void masks_listKeepsTheFirstOfEachMask();
    void masks_addAppendsTheTextAndRefocusesTheEdit_data();
    void masks_addAppendsTheTextAndRefocusesTheEdit();
    void masks_deleteSelectsTheMaskNowAtThatPlace_data();
    void masks_deleteSelectsTheMaskNowAtThatPlace();
    void masks_arrowsSwapWithTheNeighbourAndKeepTheSelection_data();
    void masks_arrowsSwapWithTheNeighbourAndKeepTheSelection();
    void masks_askReturnsTheListOnOKAndNothingOnCancel_data();
    void masks_askReturnsTheListOnOKAndNothingOnCancel();

    void custom_opensWithOneSessionChosen();
    void custom_askReturnsTheCountAndUnitOnOKAndNothingOnCancel_data();
    void custom_askReturnsTheCountAndUnitOnOKAndNothingOnCancel();

    void message_widthFollowsTheText();
    void message_standsAtTheTopOfTheListCentredOverIt_data();
    void message_standsAtTheTopOfTheListCentredOverIt();
    void message_showRunsModallyUntilOK();
};

// ---- File masks ----

void TestPanelForms::masks_listKeepsTheFirstOfEachMask_data()
{
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("no duplicates") << fourMasks << fourMasks;
    // Reading from the left, "*.gif", "*.htm" and "*.css" are kept at their first appearance and
    // the three repeats are dropped, so six entries become three.
    QTest::newRow("later duplicates dropped, order kept")
        << QStringList{"*.gif", "*.htm", "*.gif", "*.css", "*.htm", "*.gif"}
        << QStringList{"*.gif", "*.htm", "*.css"};
    QTest::newRow("case makes a different mask")
        << QStringList{"*.gif", "*.GIF"} << QStringList{"*.gif", "*.GIF"};
    QTest::newRow("empty") << QStringList() << QStringList();
}

void TestPanelForms::masks_listKeepsTheFirstOfEachMask()
{
    QFETCH(QStringList, given);
    QFETCH(QStringList, listed);
    TMaskForm form(given);
    QCOMPARE(form.windowTitle(), QStringLiteral("File Masks"));
    QCOMPARE(form.masks(), listed);
    // Counts the rows in the widget as well, so that masks() can't report a list without
    // duplicates while the user still sees them.
    QCOMPARE(form.MaskList->count(), listed.size());
}

void TestPanelForms::masks_addAppendsTheTextAndRefocusesTheEdit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("pressEnter");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("Add button") << QStringLiteral("*.php") << false
                                << fourMasks + QStringList{"*.php"};
    QTest::newRow("Enter in the edit box adds")
        << QStringLiteral("*.php") << true << fourMasks + QStringList{"*.php"};
    // Duplicates are dropped only from the list given to the constructor. Adding doesn't look for
    // them, so "*.gif" ends up at rows 1 and 4.
    QTest::newRow("a mask already listed is appended again")
        << QStringLiteral("*.gif") << false << fourMasks + QStringList{"*.gif"};
    QTest::newRow("empty text, Add does nothing") << QString() << false << fourMasks;
    QTest::newRow("empty text, Enter does nothing") << QString() << true << fourMasks;
}

void TestPanelForms::masks_addAppendsTheTextAndRefocusesTheEdit()
{
    QFETCH(QString, typed);
    QFETCH(bool, pressEnter);
    QFETCH(QStringList, listed);
    TMaskForm form(fourMasks);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Focus arrives through the event loop after the window becomes active, so the check is
    // retried instead of made once.
    QTRY_COMPARE(QApplication::focusWidget(), form.MaskEdit);
    QTest::keyClicks(form.MaskEdit, typed);
    if (pressEnter)
        QTest::keyClick(form.MaskEdit, Qt::Key_Return);
    else
        click(form.AddButton);
    QCOMPARE(form.masks(), listed);
    QVERIFY(form.MaskEdit->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), form.MaskEdit);
    // The result alone wouldn't prove that the dialog is still open: 0 is both its initial value
    // and QDialog::Rejected. Visibility settles it, which matters most for the Enter rows, since
    // Enter in a dialog can also press a default button.
    QVERIFY2(form.isVisible() && form.result() == 0, "adding closed the dialog");

    // A second mask can be typed straight away.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("*.js"));
    // Key_Enter is the keypad key, whereas the first mask used Key_Return, so both are covered.
    // Sending to the focus widget instead of MaskEdit makes the step depend on the focus really
    // having come back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    QCOMPARE(form.masks(), listed + QStringList{"*.js"});
}

void TestPanelForms::masks_deleteSelectsTheMaskNowAtThatPlace_data()
{
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<int>("selectedAfter");
    QTest::newRow("first: the next moves up") << fourMasks << 0 << without(fourMasks, 0) << 0;
    QTest::newRow("middle: the next moves up") << fourMasks << 1 << without(fourMasks, 1) << 1;
    // The selection stays at the same row number unless that row is gone. Deleting row 3 of four
    // leaves rows 0 to 2, so it falls back to 2; deleting the sole row leaves none, hence -1 in
    // the next case.
    QTest::newRow("last: the new last") << fourMasks << 3 << without(fourMasks, 3) << 2;
    QTest::newRow("only one: nothing left") << QStringList{"*.htm"} << 0 << QStringList() << -1;
    QTest::newRow("none selected: nothing removed") << fourMasks << -1 << fourMasks << -1;
}

void TestPanelForms::masks_deleteSelectsTheMaskNowAtThatPlace()
{
    QFETCH(QStringList, given);
    QFETCH(int, selected);
    QFETCH(QStringList, listed);
    QFETCH(int, selectedAfter);
    TMaskForm form(given);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // A real click, unlike setCurrentRow(), can also move the focus to the list, which gives the
    // later check on MaskEdit its meaning. Item views take mouse events on their viewport, and
    // visualItemRect() uses the viewport's coordinates.
    if (selected >= 0)
        QTest::mouseClick(form.MaskList->viewport(), Qt::LeftButton, {},
                          form.MaskList->visualItemRect(form.MaskList->item(selected)).center());
    QCOMPARE(selectedRow(*form.MaskList), selected);
    click(form.DeleteButton);
    QCOMPARE(form.masks(), listed);
    QCOMPARE(selectedRow(*form.MaskList), selectedAfter);
    if (selected >= 0)
        QCOMPARE(QApplication::focusWidget(), form.MaskEdit);

    // Delete again removes the newly selected mask.
    if (selectedAfter >= 0) {
        // For the middle row, the first deletion removes "*.gif" and leaves "*.css" selected at
        // row 1, so this one removes "*.css". It shows that repeated deletion needs no new click
        // in the list.
        click(form.DeleteButton);
        QCOMPARE(form.masks(), without(listed, selectedAfter));
    }
}

void TestPanelForms::masks_arrowsSwapWithTheNeighbourAndKeepTheSelection_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<int>("selectedAfter");
    // Row 2 is "*.css"; swapping it with row 1 gives "*.*htm*", "*.css", "*.gif", "*.*", and the
    // selection moves to row 1 with it.
    QTest::newRow("up from the middle") << 2 << true << swapped(fourMasks, 1, 2) << 1;
    QTest::newRow("up from the last") << 3 << true << swapped(fourMasks, 2, 3) << 2;
    QTest::newRow("up on the first does nothing") << 0 << true << fourMasks << 0;
    QTest::newRow("down from the first") << 0 << false << swapped(fourMasks, 0, 1) << 1;
    QTest::newRow("down from the middle") << 1 << false << swapped(fourMasks, 1, 2) << 2;
    QTest::newRow("down on the last does nothing") << 3 << false << fourMasks << 3;
    QTest::newRow("up without a selection does nothing") << -1 << true << fourMasks << -1;
    QTest::newRow("down without a selection does nothing") << -1 << false << fourMasks << -1;
}

void TestPanelForms::masks_arrowsSwapWithTheNeighbourAndKeepTheSelection()
{
    QFETCH(int, selected);
    QFETCH(bool, up);
    QFETCH(QStringList, listed);
    QFETCH(int, selectedAfter);
    TMaskForm form(fourMasks);
    form.show();
    // Exposure is enough here, as the selection is set from code and the focus isn't checked.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    if (selected >= 0)
        form.MaskList->setCurrentRow(selected);
    QCOMPARE(selectedRow(*form.MaskList), selected);
    click(up ? form.UpButton : form.DownButton);
    QCOMPARE(form.masks(), listed);
    QCOMPARE(selectedRow(*form.MaskList), selectedAfter);
    // The selection must follow the mask, not the row number: the text now selected is the one
    // that stood at the old row. In the table, selectedAfter is -1 exactly when selected is, so
    // at() gets a valid index.
    if (selectedAfter >= 0)
        QCOMPARE(form.MaskList->item(selectedAfter)->text(), fourMasks.at(selected));
}

void TestPanelForms::masks_askReturnsTheListOnOKAndNothingOnCancel_data()
{
    QTest::addColumn<bool>("pressOK");
    QTest::addColumn<std::optional<QStringList>>("result");
    // Moving "*.gif" up gives "*.gif", "*.*htm*", "*.css", "*.*". Deleting row 2 removes "*.css",
    // and "*.php" is then appended at the end.
    QTest::newRow("OK: the edited list")
        << true << std::optional<QStringList>(QStringList{"*.gif", "*.*htm*", "*.*", "*.php"});
    // An empty optional differs from an optional holding an empty list, so cancelling can't be
    // mistaken for accepting a list with no masks.
    QTest::newRow("Cancel: nothing") << false << std::optional<QStringList>();
}

void TestPanelForms::masks_askReturnsTheListOnOKAndNothingOnCancel()
{
    QFETCH(bool, pressOK);
    QFETCH(std::optional<QStringList>, result);
    QWidget parent; // small, in the corner: centring on it would put the dialog there
    parent.setGeometry(QRect(QPoint(0, 0), QSize(120, 90)));
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    // Must be set up before ask(), which doesn't return until the dialog closes. A failing check
    // in the callback returns from the callback only, not from the test function.
    answerNextDialog<TMaskForm>([&](TMaskForm &form) {
        verifyCentredOnWorkArea(form);
        form.MaskList->setCurrentRow(1);
        click(form.UpButton);
        form.MaskList->setCurrentRow(2);
        click(form.DeleteButton);
        QTRY_COMPARE(QApplication::focusWidget(), form.MaskEdit);
        QTest::keyClicks(form.MaskEdit, QStringLiteral("*.php"));
        QTest::keyClick(form.MaskEdit, Qt::Key_Return);
        // The same edits are made in both rows, so the Cancel row shows that they are discarded
        // rather than that there was nothing to return.
        click(pressOK ? form.OKButton : form.CancelButton);
    });
    QCOMPARE(TMaskForm::ask(&parent, fourMasks), result);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

// ---- Custom amended period ----

void TestPanelForms::custom_opensWithOneSessionChosen()
{
    TCustomAmendedForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(form.windowTitle(), QStringLiteral("Vellumark"));
    QCOMPARE(form.HeadingLabel->text(), QStringLiteral("Select files amended in:"));
    QCOMPARE(form.LastLabel->text(), QStringLiteral("Last"));
    QCOMPARE(form.CountEdit->minimum(), 1);
    QCOMPARE(form.CountEdit->maximum(), 999);
    QCOMPARE(form.count(), 1);
    QVERIFY(form.SessionsButton->isChecked());
    QCOMPARE(form.unit(), AmendedUnit::Sessions);
    QCOMPARE((QStringList{form.SessionsButton->text(), form.DaysButton->text(),
                          form.WeeksButton->text(), form.HoursButton->text()}),
             (QStringList{"Sessions", "Days", "Weeks", "Hours"}));
    QCOMPARE(form.OKButton->text(), QStringLiteral("OK"));
    QCOMPARE(form.CancelButton->text(), QStringLiteral("Cancel"));
    QVERIFY(form.OKButton->isDefault());

    // The units exclude one another.
    QTest::mouseClick(form.WeeksButton, Qt::LeftButton, {},
                      QPoint(6, form.WeeksButton->height() / 2));
    // Nothing unchecks Sessions explicitly; choosing Weeks has to do it, or unit() would face two
    // checked buttons.
    QVERIFY(!form.SessionsButton->isChecked());
    QCOMPARE(form.unit(), AmendedUnit::Weeks);
}

void TestPanelForms::custom_askReturnsTheCountAndUnitOnOKAndNothingOnCancel_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("unitButton");
    QTest::addColumn<bool>("pressOK");
    QTest::addColumn<int>("count");
    QTest::addColumn<AmendedUnit>("unit");
    // Empty strings mean that the number and the unit are left untouched, so this row accepts the
    // dialog as it opens.
    QTest::newRow("defaults") << QString() << QString() << true << 1 << AmendedUnit::Sessions;
    QTest::newRow("3 days") << QStringLiteral("3") << QStringLiteral("DaysButton") << true << 3
                            << AmendedUnit::Days;
    QTest::newRow("2 weeks") << QStringLiteral("2") << QStringLiteral("WeeksButton") << true << 2
                             << AmendedUnit::Weeks;
    QTest::newRow("48 hours") << QStringLiteral("48") << QStringLiteral("HoursButton") << true << 48
                              << AmendedUnit::Hours;
    QTest::newRow("5 sessions") << QStringLiteral("5") << QStringLiteral("SessionsButton") << true
                                << 5 << AmendedUnit::Sessions;
    // The digits go in one at a time: 5, 50 and 500 are within the limit, but the last 0 would
    // make 5000 and is refused. The result is therefore 500, not 999.
    QTest::newRow("no number past 999 can be typed")
        << QStringLiteral("5000") << QStringLiteral("DaysButton") << true << 500
        << AmendedUnit::Days;
    // The count and unit in this row are not compared, because the body looks at them only when OK
    // was pressed.
    QTest::newRow("Cancel") << QStringLiteral("3") << QStringLiteral("DaysButton") << false << 0
                            << AmendedUnit::Sessions;
}

void TestPanelForms::custom_askReturnsTheCountAndUnitOnOKAndNothingOnCancel()
{
    QFETCH(QString, typed);
    QFETCH(QString, unitButton);
    QFETCH(bool, pressOK);
    QFETCH(int, count);
    QFETCH(AmendedUnit, unit);
    answerNextDialog<TCustomAmendedForm>([&](TCustomAmendedForm &form) {
        verifyCentredOnWorkArea(form);
        QTRY_COMPARE(QApplication::focusWidget(), form.CountEdit);
        // Typing over the selected 1 makes "3" give 3; were it not selected, the digit would be
        // added to the 1.
        if (!typed.isEmpty())
            QTest::keyClicks(form.CountEdit, typed); // the initial number is selected
        if (!unitButton.isEmpty()) {
            // Looks the button up by its object name, so the strings in the table must match the
            // names set in the form.
            auto *button = form.findChild<QRadioButton *>(unitButton);
            QVERIFY(button);
            // Aims near the left edge at half height, where the round indicator sits. A radio
            // button reacts only within its indicator and label, so the centre of a widget
            // stretched wider than its text could miss.
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
        }
        click(pressOK ? form.OKButton : form.CancelButton);
    });
    const auto result = TCustomAmendedForm::ask(nullptr);
    QCOMPARE(result.has_value(), pressOK);
    // On Cancel the optional is empty and must not be dereferenced.
    if (pressOK) {
        QCOMPARE(result->first, count);
        QCOMPARE(result->second, unit);
    }
}

// ---- Message window ----

void TestPanelForms::message_widthFollowsTheText()
{
    const QString shortText = QStringLiteral("1 file selected");
    const QString longText =
        QStringLiteral("1234 files selected, and a good deal more text after the count");
    TMessageForm shortForm(shortText);
    TMessageForm longForm(longText);
    TMessageForm tinyForm(QStringLiteral("x"));
    for (TMessageForm *form : {&shortForm, &longForm, &tinyForm}) {
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QCOMPARE(form->windowTitle(), QStringLiteral("Vellumark"));
        QCOMPARE(form->OKButton->text(), QStringLiteral("OK"));
        // The whole text fits on one line inside the window.
        const int textWidth =
            form->MessageLabel->fontMetrics().horizontalAdvance(form->MessageLabel->text());
        QVERIFY(form->MessageLabel->width() >= textWidth);
        // A height below two lines of the font shows that the text was not wrapped; the width
        // check before it doesn't rule that out.
        QVERIFY(form->MessageLabel->height() < 2 * form->MessageLabel->fontMetrics().height());
        QVERIFY(form->rect().contains(form->MessageLabel->geometry()));
        QVERIFY(form->rect().contains(form->OKButton->geometry()));
    }
    // If a window is its text plus fixed margins, the margins cancel out in the subtraction, so
    // the test needs no knowledge of their size.
    const int extraText = longForm.MessageLabel->fontMetrics().horizontalAdvance(longText) -
                          shortForm.MessageLabel->fontMetrics().horizontalAdvance(shortText);
    // As wide as the text needs: the difference in width is the difference of the texts.
    QCOMPARE(longForm.width() - shortForm.width(), extraText);
    // A tiny text still leaves room for the OK button.
    QVERIFY(tinyForm.width() > tinyForm.OKButton->width());
    // Being strictly narrower also shows that the short form isn't held at a minimum width shared
    // with the tiny one, which would upset the exact difference compared above.
    QVERIFY(tinyForm.width() < shortForm.width());
}

void TestPanelForms::message_standsAtTheTopOfTheListCentredOverIt_data()
{
    QTest::addColumn<QRect>("listGeometry");
    QTest::addColumn<QString>("text");
    QTest::newRow("list wider than the message")
        << QRect(30, 40, 300, 200) << QStringLiteral("No files selected");
    // The offset turns negative here, so the message sticks out on both sides of the list: with a
    // frame 300 wide, (60 - 300) / 2 puts its left edge 120 pixels left of the list.
    QTest::newRow("list narrower than the message")
        << QRect(150, 60, 60, 200)
        << QStringLiteral("12 files selected, with a long tail of words after them");
    // An odd difference can't be split evenly, and integer division rounds towards zero: a frame
    // 100 wide gives 51 / 2 = 25, one 200 wide gives -49 / 2 = -24. The placement must round the
    // same way to match.
    QTest::newRow("odd difference of widths")
        << QRect(31, 17, 151, 100) << QStringLiteral("1 file selected");
}

void TestPanelForms::message_standsAtTheTopOfTheListCentredOverIt()
{
    QFETCH(QRect, listGeometry);
    QFETCH(QString, text);
    QWidget window;
    window.setGeometry(QRect(QPoint(120, 110), QSize(480, 360)));
    auto *fileList = new QListWidget(&window);
    fileList->setGeometry(listGeometry);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    TMessageForm form(text, &window);
    form.placeOver(fileList);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The list's geometry is relative to its parent while a top-level form is placed on the
    // screen, so the corner is converted. With the window's contents at (120, 110), a list at (30,
    // 40) starts at (150, 150).
    const QPoint listTopLeft = fileList->mapToGlobal(QPoint(0, 0));
    // Measured with the window frame and only once the form is exposed, since a title bar and
    // borders count towards both the top edge and the centring.
    const QRect frame = form.frameGeometry();
    QCOMPARE(frame.top(), listTopLeft.y());
    QCOMPARE(frame.left(), listTopLeft.x() + (fileList->width() - frame.width()) / 2);
}

void TestPanelForms::message_showRunsModallyUntilOK()
{
    QWidget window;
    window.setGeometry(QRect(QPoint(100, 100), QSize(400, 300)));
    auto *fileList = new QListWidget(&window);
    fileList->setGeometry(QRect(10, 50, 160, 200));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Proves that the callback got through its checks: a failed one leaves it early and the flag
    // stays false. It also catches a show() that returns without opening the dialog.
    bool answered = false;
    answerNextDialog<TMessageForm>([&](TMessageForm &form) {
        QCOMPARE(form.MessageLabel->text(), QStringLiteral("No files selected"));
        QCOMPARE(form.frameGeometry().top(), fileList->mapToGlobal(QPoint(0, 0)).y());
        QTRY_COMPARE(QApplication::focusWidget(), form.OKButton);
        answered = true;
        click(form.OKButton);
    });
    // Unlike the form.show() used in the tests above, this call blocks until OK is pressed, so the
    // flag can be checked directly after it.
    TMessageForm::show(&window, QStringLiteral("No files selected"), fileList);
    QVERIFY(answered);
    QVERIFY(QApplication::activeModalWidget() == nullptr);

    // Without a list it stands centred on the work area.
    answered = false;
    answerNextDialog<TMessageForm>([&](TMessageForm &form) {
        verifyCentredOnWorkArea(form);
        answered = true;
        // The key goes to the form itself, not to the button, so closing depends on the dialog
        // passing Return on to its default button.
        QTest::keyClick(&form, Qt::Key_Return);
    });
    TMessageForm::show(&window, QStringLiteral("1 file selected"), nullptr);
    QVERIFY(answered);
}

// Provides a main() that creates the QApplication before the tests build their widgets. The moc
// file is included after it because a Q_OBJECT class defined in a .cpp file needs its generated
// code in the same translation unit.
QTEST_MAIN(TestPanelForms)
#include "tst_panelforms.moc"
