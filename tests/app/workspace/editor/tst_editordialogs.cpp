/*
 * Drives the editor's tab width, margins, font and find/replace dialogs through their own widgets
 * and checks what they show and hand back. The first three are tested in two ways: built on the
 * stack so that their widgets can be read directly, and through the static ask(), where a lambda
 * given to answerNextDialog beforehand works the open dialog, after which ask() returns the
 * choice, or an empty optional on Cancel. The find dialog is modeless, so its requests arrive as
 * signals that the tests count or list. Tests that depend on focus or on a real window size show
 * the window and wait for it first.
 */
#include "common/DialogAnswers.h"

#include "app/workspace/editor/HTMLEditorMarginsForm.h"
#include "app/workspace/editor/HTMLFindDialog.h"
#include "app/workspace/editor/HTMLFontForm.h"
#include "app/workspace/editor/HTMLTabSetForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

#include <functional>

using namespace vm::app;

namespace {

// A family this system does not have, as stored by an older installation.
const QString missingFamily = QStringLiteral("MS Sans Serif");

// Some family the system does have that differs from `other`.
QString anotherInstalledFamily(const QString &other)
{
    // The comparison ignores case because a family that differs from `other` in case alone would
    // not count as a different choice. With no such family the result is empty, which the caller
    // takes as the reason to skip its test.
    for (const QString &family : QFontDatabase::families())
        if (family.compare(other, Qt::CaseInsensitive) != 0)
            return family;
    return {};
}

} // namespace

// Qt Test finds the tests as private slots. Where a slot has a twin ending in _data, that twin
// runs first to fill a table, and the test then runs once per row. A test and its twin must
// therefore be renamed together, or QFETCH finds no data. The object holds no fields, so no test
// depends on what another left behind.
class TestEditorDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tabWidth_stepsByFourFromFour_data();
    void tabWidth_stepsByFourFromFour();
    void tabWidth_askReturnsTheWidthOnOKAndNothingOnCancel_data();
    void tabWidth_askReturnsTheWidthOnOKAndNothingOnCancel();

    void margins_sampleParagraphFollowsTheFields_data();
    void margins_sampleParagraphFollowsTheFields();
    void margins_askReturnsTheFieldsOnOKAndNothingOnCancel();

    void font_untouchedChoiceSurvivesOK_data();
    void font_untouchedChoiceSurvivesOK();
    void font_pickingAnotherFamilyReplacesTheName_data();
    void font_pickingAnotherFamilyReplacesTheName();
    void font_styleRowsMapToBoldAndItalic_data();
    void font_styleRowsMapToBoldAndItalic();
    void font_applyHandsOnTheChoiceAndStaysOpen();
    void font_cancelReturnsNothingAfterApply();
    void font_sizeTakesTypedWholeNumbersInRange_data();
    void font_sizeTakesTypedWholeNumbersInRange();

    void find_buttonsAreEnabledOnlyWithTextToFind_data();
    void find_buttonsAreEnabledOnlyWithTextToFind();
    void find_enterInTheFindLineMeansFindNext();
    void find_buttonsReportTheirRequest();
    void find_directionIsOnlyForFind();
    void find_cancelAndEscapeHideWithoutARequest_data();
    void find_cancelAndEscapeHideWithoutARequest();
    void find_isModelessAndLeavesTheMainWindowUsable();
    void find_takesItsLayoutsSizeWithEveryControlInside_data();
    void find_takesItsLayoutsSizeWithEveryControlInside();
};

// ---- Tab width ----

void TestEditorDialogs::tabWidth_stepsByFourFromFour_data()
{
    // QFETCH looks a column up by name and type, so the names and types given here must match the
    // variables in the test exactly.
    QTest::addColumn<int>("initial");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("afterUp");
    QTest::addColumn<int>("afterDown");
    // The rows pin a range of 4 to 400 and a step of 4. An initial 2 or 0 is raised to 4, and Down
    // then stays at 4, while Up from 400 stays at 400. Steps are added to the current value and
    // not snapped to multiples: 10 goes to 14 or to 6.
    QTest::newRow("default 12") << 12 << 12 << 16 << 8;
    QTest::newRow("below the minimum shows as 4") << 2 << 4 << 8 << 4;
    QTest::newRow("zero shows as 4") << 0 << 4 << 8 << 4;
    QTest::newRow("not a multiple of 4 is kept") << 10 << 10 << 14 << 6;
    QTest::newRow("top of the range") << 400 << 400 << 400 << 396;
}

void TestEditorDialogs::tabWidth_stepsByFourFromFour()
{
    QFETCH(int, initial);
    QFETCH(int, shown);
    QFETCH(int, afterUp);
    QFETCH(int, afterDown);
    TTabSetForm form(initial);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.TabWidthEdit->value(), shown);
    QTest::keyClick(form.TabWidthEdit, Qt::Key_Up);
    QCOMPARE(form.tabWidth(), afterUp);
    // Puts the starting value back, so that Down is measured from `shown` and not from where Up
    // ended: for the first row 12 to 8, not 16 to 12.
    form.TabWidthEdit->setValue(shown);
    QTest::keyClick(form.TabWidthEdit, Qt::Key_Down);
    QCOMPARE(form.tabWidth(), afterDown);
}

void TestEditorDialogs::tabWidth_askReturnsTheWidthOnOKAndNothingOnCancel_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("pressOK");
    QTest::addColumn<std::optional<int>>("result");
    QTest::newRow("typed 24, OK") << QStringLiteral("24") << true << std::optional<int>(24);
    // Seven is not a multiple of four, so this row shows that the step governs the arrow keys and
    // does not round a typed number.
    QTest::newRow("typed 7 is kept, OK") << QStringLiteral("7") << true << std::optional<int>(7);
    QTest::newRow("nothing typed, OK: the current width")
        << QString() << true << std::optional<int>(12);
    QTest::newRow("typed, Cancel") << QStringLiteral("24") << false << std::optional<int>();
}

void TestEditorDialogs::tabWidth_askReturnsTheWidthOnOKAndNothingOnCancel()
{
    QFETCH(QString, typed);
    QFETCH(bool, pressOK);
    QFETCH(std::optional<int>, result);
    // The answer has to be registered before ask() is called, because ask() returns only when the
    // dialog has been closed. Capturing by reference is fine here, as the fetched variables
    // outlive that call.
    answerNextDialog<TTabSetForm>([&](TTabSetForm &form) {
        // Waits for the focus to arrive in the field, since the typed digits replace the old width
        // only while its text is selected. Without the selection, 24 would be added to the
        // existing 12.
        QTRY_COMPARE(QApplication::focusWidget(), form.TabWidthEdit);
        if (!typed.isEmpty())
            QTest::keyClicks(form.TabWidthEdit, typed); // the initial text is selected
        click(pressOK ? form.OKButton : form.CancelButton);
    });
    QCOMPARE(TTabSetForm::ask(nullptr, 12), result);
    // Checks that no modal dialog is left open, which would block input to the windows of the
    // tests that follow.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

// ---- Margins ----

void TestEditorDialogs::margins_sampleParagraphFollowsTheFields_data()
{
    QTest::addColumn<int>("leftMargin");
    QTest::addColumn<int>("leftIndent");
    QTest::addColumn<int>("rightMargin");
    // Values are in points. The left indent is relative to the left margin and may be negative:
    // with 30 and -20 the first line starts at 30 and the following lines at 10.
    QTest::newRow("defaults") << 2 << 12 << 5;
    QTest::newRow("no indents") << 0 << 0 << 0;
    QTest::newRow("hanging the other way") << 30 << -20 << 0;
    QTest::newRow("wide") << 72 << 36 << 100;
}

void TestEditorDialogs::margins_sampleParagraphFollowsTheFields()
{
    QFETCH(int, leftMargin);
    QFETCH(int, leftIndent);
    QFETCH(int, rightMargin);
    // Starts from 1 in every field, a value that no row uses, so each setValue() below is a real
    // change. A spin box sends no change signal when it is set to the value it already has, and
    // the sample would then not be tested for following it.
    TEditorMarginsForm form(EditorMargins{1, 1, 1});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.LeftMarginEdit->setValue(leftMargin);
    form.LeftIndentEdit->setValue(leftIndent);
    form.RightMarginEdit->setValue(rightMargin);

    const QTextDocument *doc = form.SampleText->document();
    QCOMPARE(doc->blockCount(), 1);
    QVERIFY(doc->toPlainText().startsWith(
        u"This is an example of how the current settings will look. This is"));
    // Block formats measure in pixels, the fields in points, at 72 points to the inch. At 96 dpi
    // the factor is 4/3, so a left margin of 2 with an indent of 12 gives a block margin of 14
    // points, about 18.7 pixels, and a text indent of -16 pixels that brings the first line back
    // to about 2.7.
    const qreal perPoint = form.SampleText->logicalDpiX() / 72.0;
    const QTextBlockFormat format = doc->firstBlock().blockFormat();
    // The first line starts at the left margin, the following lines a left indent further in.
    QCOMPARE(format.leftMargin() + format.textIndent(), leftMargin * perPoint);
    QCOMPARE(format.leftMargin(), (leftMargin + leftIndent) * perPoint);
    QCOMPARE(format.rightMargin(), rightMargin * perPoint);
    // The sample is long enough to show the following lines.
    QTRY_VERIFY(doc->firstBlock().layout()->lineCount() > 1);
}

void TestEditorDialogs::margins_askReturnsTheFieldsOnOKAndNothingOnCancel()
{
    const EditorMargins current{2, 12, 5};
    answerNextDialog<TEditorMarginsForm>([](TEditorMarginsForm &form) {
        QCOMPARE(form.margins(), (EditorMargins{2, 12, 5}));
        QCOMPARE(form.LeftIndentEdit->minimum(), -500);
        form.LeftMarginEdit->setValue(10);
        form.LeftIndentEdit->setValue(-4);
        // setValue() clamps to the field's range without an error, so ask() is expected to return
        // 500 for this 600. The -4 above lies within the range and comes back unchanged.
        form.RightMarginEdit->setValue(600); // beyond the range: 500
        click(form.OKButton);
    });
    QCOMPARE(TEditorMarginsForm::ask(nullptr, current), (EditorMargins{10, -4, 500}));

    // One registered answer serves one dialog, so the second ask() needs its own. The field is
    // changed before Cancel to show that the edit is dropped and not returned.
    answerNextDialog<TEditorMarginsForm>([](TEditorMarginsForm &form) {
        form.LeftMarginEdit->setValue(10);
        click(form.CancelButton);
    });
    QCOMPARE(TEditorMarginsForm::ask(nullptr, current), std::optional<EditorMargins>());
}

// ---- Font ----

void TestEditorDialogs::font_untouchedChoiceSurvivesOK_data()
{
    // The fields of FontChoice are, in order, name, size, bold, italic, underline and colour.
    // Colours keep red in the lowest byte: 0x0000FF is red and 0x800000 is navy. The list has 16
    // standard colours; a colour outside them, such as 0x123456, adds a 17th row, "Custom", so
    // that it can be shown and returned unchanged.
    QTest::addColumn<FontChoice>("initial");
    QTest::addColumn<int>("colourRows");
    QTest::addColumn<QString>("colourName");
    QTest::newRow("a family this system lacks")
        << FontChoice{missingFamily, 10, false, false, false, 0x000000} << 16
        << QStringLiteral("Black");
    QTest::newRow("a custom colour, bold italic underlined")
        << FontChoice{missingFamily, 13, true, true, true, 0x123456} << 17
        << QStringLiteral("Custom");
    QTest::newRow("a standard colour in 0x00BBGGRR")
        << FontChoice{missingFamily, 72, false, true, false, 0x0000FF} << 16
        << QStringLiteral("Red");
    QTest::newRow("navy is blue-heavy")
        << FontChoice{missingFamily, 8, true, false, false, 0x800000} << 16
        << QStringLiteral("Navy");
}

void TestEditorDialogs::font_untouchedChoiceSurvivesOK()
{
    QFETCH(FontChoice, initial);
    QFETCH(int, colourRows);
    QFETCH(QString, colourName);
    // The test means something only if the family really is absent. Were it installed, a name that
    // survives OK would say nothing about how the dialog treats unknown families.
    QVERIFY(!QFontDatabase::hasFamily(missingFamily));
    answerNextDialog<TFontForm>([&](TFontForm &form) {
        QCOMPARE(form.ColourCombo->count(), colourRows);
        QCOMPARE(form.ColourCombo->currentText(), colourName);
        QCOMPARE(form.SampleLabel->text(), u"AaBbYyZz");
        QCOMPARE(form.SampleLabel->font().pointSize(), initial.size);
        // Unpacks the stored colour byte by byte for QColor, which takes red, green, blue. For
        // 0x123456 this gives red 0x56, green 0x34 and blue 0x12.
        QCOMPARE(form.SampleLabel->palette().color(QPalette::WindowText),
                 QColor(int(initial.colour & 0xFF), int((initial.colour >> 8) & 0xFF),
                        int((initial.colour >> 16) & 0xFF)));
        click(form.OKButton);
    });
    // Compares the whole structure, so opening the dialog and pressing OK must not alter any
    // field, the unavailable family name included.
    QCOMPARE(TFontForm::ask(nullptr, initial), initial);
}

void TestEditorDialogs::font_pickingAnotherFamilyReplacesTheName_data()
{
    QTest::addColumn<bool>("typed");
    QTest::newRow("picked from the list") << false;
    QTest::newRow("typed into the family line, then left") << true;
}

void TestEditorDialogs::font_pickingAnotherFamilyReplacesTheName()
{
    QFETCH(bool, typed);
    const QString other = anotherInstalledFamily(missingFamily);
    if (other.isEmpty())
        QSKIP("no installed font family");
    TFontForm form(FontChoice{missingFamily, 10, false, false, false, 0});
    form.show();
    form.activateWindow(); // as a window manager would, also under a bare X server
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The combo shows the stored name although no installed family matches it, which keeps the
    // name visible until the user picks another.
    QCOMPARE(form.FontCombo->currentText(), missingFamily);
    form.SizeCombo->setCurrentText(QStringLiteral("14"));
    QCOMPARE(form.choice().name, missingFamily); // other changes keep the name
    if (typed) {
        form.FontCombo->setFocus();
        form.FontCombo->lineEdit()->selectAll();
        // Types the name in lower case and leaves the field with Tab. The check below expects the
        // installed spelling, so the dialog has to match without regard to case and take over the
        // family's own name, not the typed text.
        QTest::keyClicks(form.FontCombo, other.toLower());
        QTest::keyClick(form.FontCombo, Qt::Key_Tab);
    } else {
        const int row = form.FontCombo->findText(other);
        // setCurrentIndex() accepts -1 and clears the selection, so a family missing from the list
        // is caught here and not as a puzzling name mismatch later.
        QVERIFY(row >= 0);
        form.FontCombo->setCurrentIndex(row);
    }
    QCOMPARE(form.choice().name, other);
    QCOMPARE(form.SampleLabel->font().family(), other);
}

void TestEditorDialogs::font_styleRowsMapToBoldAndItalic_data()
{
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QString>("style");
    QTest::newRow("regular") << false << false << QStringLiteral("Regular");
    QTest::newRow("italic") << false << true << QStringLiteral("Italic");
    QTest::newRow("bold") << true << false << QStringLiteral("Bold");
    QTest::newRow("bold italic") << true << true << QStringLiteral("Bold Italic");
}

void TestEditorDialogs::font_styleRowsMapToBoldAndItalic()
{
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(QString, style);
    // The initial style shows as its row.
    TFontForm shown(FontChoice{missingFamily, 10, bold, italic, false, 0});
    QCOMPARE(shown.StyleCombo->currentText(), style);

    // Choosing the row from another style gives the flags.
    TFontForm form(FontChoice{missingFamily, 10, !bold, !italic, false, 0});
    // The form was built with both flags inverted, so this always moves to a different row. For
    // "Regular" it starts at "Bold Italic", and both flags have to change; with the same row
    // chosen again, no index change would be signalled.
    form.StyleCombo->setCurrentIndex(form.StyleCombo->findText(style));
    const FontChoice c = form.choice();
    QCOMPARE(c.bold, bold);
    QCOMPARE(c.italic, italic);
    QCOMPARE(form.SampleLabel->font().bold(), bold);
    QCOMPARE(form.SampleLabel->font().italic(), italic);
}

void TestEditorDialogs::font_applyHandsOnTheChoiceAndStaysOpen()
{
    const FontChoice initial{missingFamily, 10, false, false, false, 0x000000};
    QList<FontChoice> applied;
    answerNextDialog<TFontForm>([&](TFontForm &form) {
        // Space toggles the focused check box as a user would, turning the underline on from its
        // initial off.
        QTest::keyClick(form.UnderlineCheck, Qt::Key_Space);
        form.ColourCombo->setCurrentIndex(form.ColourCombo->findText(QStringLiteral("Teal")));
        form.SizeCombo->setCurrentText(QStringLiteral("20"));
        click(form.ApplyButton);
        QVERIFY(form.isVisible());
        // The dialog must still be the active modal one after Apply, which shows that ask() has
        // not returned and further changes can follow.
        QCOMPARE(QApplication::activeModalWidget(), &form);
        form.StyleCombo->setCurrentIndex(form.StyleCombo->findText(QStringLiteral("Bold")));
        click(form.ApplyButton);
        click(form.OKButton);
    });
    const std::optional<FontChoice> result =
        TFontForm::ask(nullptr, initial, [&](const FontChoice &choice) { applied.append(choice); });
    // Teal is 0x808000 in this byte order: blue 0x80, green 0x80, red 0. The second choice differs
    // from the first in bold alone, since that was the one change between the two clicks on Apply.
    const FontChoice first{missingFamily, 20, false, false, true, 0x808000};
    FontChoice second = first;
    second.bold = true;
    // Exactly two entries are expected after two clicks on Apply and one on OK, so OK hands its
    // choice back through the return value and does not call the callback again.
    QCOMPARE(applied, (QList<FontChoice>{first, second}));
    QCOMPARE(result, second);
}

void TestEditorDialogs::font_cancelReturnsNothingAfterApply()
{
    int applies = 0;
    answerNextDialog<TFontForm>([](TFontForm &form) {
        QTest::keyClick(form.UnderlineCheck, Qt::Key_Space);
        click(form.ApplyButton);
        click(form.CancelButton);
    });
    const std::optional<FontChoice> result =
        TFontForm::ask(nullptr, FontChoice{missingFamily, 10, false, false, false, 0},
                       [&](const FontChoice &) { ++applies; });
    // Apply has already passed a choice to the callback, yet Cancel still yields an empty result.
    // A caller therefore cannot read "no result" as "nothing was applied".
    QCOMPARE(applies, 1);
    QCOMPARE(result, std::optional<FontChoice>());
}

void TestEditorDialogs::font_sizeTakesTypedWholeNumbersInRange_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("size");
    QTest::newRow("a listed size") << QStringLiteral("36") << 36;
    QTest::newRow("an unlisted size") << QStringLiteral("13") << 13;
    QTest::newRow("the largest") << QStringLiteral("1638") << 1638;
    // Input is checked key by key: 1, 16 and 163 are accepted, then the 9 is refused because 1639
    // exceeds 1638, leaving 163. In the same way "1x2" loses its x and becomes 12.
    QTest::newRow("a digit beyond the largest is refused") << QStringLiteral("1639") << 163;
    QTest::newRow("letters are refused") << QStringLiteral("1x2") << 12;
    // The refused 0 leaves the line empty, and choice() then falls back to the size the form was
    // built with, 10.
    QTest::newRow("zero is refused; nothing typed: the initial size") << QStringLiteral("0") << 10;
}

void TestEditorDialogs::font_sizeTakesTypedWholeNumbersInRange()
{
    QFETCH(QString, typed);
    QFETCH(int, size);
    TFontForm form(FontChoice{missingFamily, 10, false, false, false, 0});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Empties the line first, as the typed digits would otherwise join the initial 10.
    form.SizeCombo->lineEdit()->clear();
    QTest::keyClicks(form.SizeCombo->lineEdit(), typed);
    QCOMPARE(form.choice().size, size);
    QCOMPARE(form.SizeCombo->count(), 16); // typed sizes are not added to the list
}

// ---- Find and replace ----

void TestEditorDialogs::find_buttonsAreEnabledOnlyWithTextToFind_data()
{
    QTest::addColumn<TFindDialog::Kind>("kind");
    QTest::newRow("find") << TFindDialog::Kind::Find;
    QTest::newRow("replace") << TFindDialog::Kind::Replace;
}

void TestEditorDialogs::find_buttonsAreEnabledOnlyWithTextToFind()
{
    QFETCH(TFindDialog::Kind, kind);
    // The parent is declared before the dialog, so the dialog is destroyed first. In the other
    // order the parent's destructor would try to delete a child that lives on the stack.
    QWidget parent;
    TFindDialog dialog(kind, &parent);
    QList<QPushButton *> searching{dialog.FindNextButton};
    // The replace buttons are read for the Replace kind alone, as the Find kind is not built with
    // the full set of controls.
    if (kind == TFindDialog::Kind::Replace)
        searching.append({dialog.ReplaceButton, dialog.ReplaceAllButton});
    // Reads the states afresh on each call, giving one entry per button, so a failed comparison
    // shows which button is wrong.
    const auto enabled = [&] {
        QList<bool> states;
        for (QPushButton *b : searching)
            states.append(b->isEnabled());
        return states;
    };
    const QList<bool> allOff(searching.size(), false);
    const QList<bool> allOn(searching.size(), true);
    QCOMPARE(enabled(), allOff);
    QTest::keyClicks(dialog.FindEdit, QStringLiteral("a"));
    QCOMPARE(enabled(), allOn);
    QTest::keyClick(dialog.FindEdit, Qt::Key_Backspace);
    QCOMPARE(enabled(), allOff);
    // Text set by code must enable the buttons just as typing does, since the dialog can be filled
    // in before the user touches it.
    dialog.setFindText(QStringLiteral("td"));
    QCOMPARE(enabled(), allOn);
    QVERIFY(dialog.CancelButton->isEnabled());
}

void TestEditorDialogs::find_enterInTheFindLineMeansFindNext()
{
    QWidget parent;
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    TFindDialog dialog(TFindDialog::Kind::Replace, &parent);
    int finds = 0, replaces = 0;
    // The two replace signals share one counter, because the test needs to know only that Enter
    // triggers neither of them.
    connect(&dialog, &TFindDialog::findNext, this, [&] { ++finds; });
    connect(&dialog, &TFindDialog::replaceOne, this, [&] { ++replaces; });
    connect(&dialog, &TFindDialog::replaceAllRequested, this, [&] { ++replaces; });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTRY_COMPARE(QApplication::focusWidget(), dialog.FindEdit);

    // With an empty find line the Find Next button is disabled, and Enter must not get round that.
    QTest::keyClick(dialog.FindEdit, Qt::Key_Return); // nothing to find yet
    QCOMPARE(finds, 0);
    QTest::keyClicks(dialog.FindEdit, QStringLiteral("<td>"));
    QTest::keyClick(dialog.FindEdit, Qt::Key_Return);
    QCOMPARE(finds, 1);
    // Key_Return is the main key and Key_Enter the one on the keypad; Qt reports them as different
    // keys, so both are tried.
    QTest::keyClick(dialog.FindEdit, Qt::Key_Enter);
    QCOMPARE(finds, 2);
    QCOMPARE(replaces, 0);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.findText(), u"<td>");
}

void TestEditorDialogs::find_buttonsReportTheirRequest()
{
    QWidget parent;
    TFindDialog dialog(TFindDialog::Kind::Replace, &parent);
    QStringList requests;
    connect(&dialog, &TFindDialog::findNext, this, [&] { requests.append(u"find"_qs); });
    connect(&dialog, &TFindDialog::replaceOne, this, [&] { requests.append(u"replace"_qs); });
    connect(&dialog, &TFindDialog::replaceAllRequested, this, [&] { requests.append(u"all"_qs); });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.setFindText(QStringLiteral("a"));
    click(dialog.ReplaceButton);
    click(dialog.ReplaceAllButton);
    click(dialog.FindNextButton);
    // The clicks are made in an order that differs from that of the connections, and the list
    // records the order of arrival, so a button wired to the wrong signal shows up. Each click
    // must also give one request and no more.
    QCOMPARE(requests, (QStringList{u"replace"_qs, u"all"_qs, u"find"_qs}));
    QVERIFY(dialog.isVisible());
}

void TestEditorDialogs::find_directionIsOnlyForFind()
{
    QWidget parent;
    TFindDialog find(TFindDialog::Kind::Find, &parent);
    find.show();
    QVERIFY(QTest::qWaitForWindowExposed(&find));
    QCOMPARE(find.windowTitle(), u"Find");
    QVERIFY(find.DownRadio->isChecked());
    QVERIFY(!find.searchUp());
    QTest::mouseClick(find.UpRadio, Qt::LeftButton);
    QVERIFY(find.searchUp());
    // Looks the controls up by object name to show that they were never created, not merely
    // hidden.
    QVERIFY(find.findChild<QLineEdit *>(QStringLiteral("ReplaceEdit")) == nullptr);
    QVERIFY(find.findChild<QPushButton *>(QStringLiteral("ReplaceAllButton")) == nullptr);

    TFindDialog replace(TFindDialog::Kind::Replace, &parent);
    QCOMPARE(replace.windowTitle(), u"Replace");
    QVERIFY(replace.findChildren<QRadioButton *>().isEmpty());
    // Without direction buttons, searchUp() must still be callable and answer false, so replacing
    // runs downwards.
    QVERIFY(!replace.searchUp());
    QVERIFY(replace.ReplaceEdit != nullptr);
}

void TestEditorDialogs::find_cancelAndEscapeHideWithoutARequest_data()
{
    QTest::addColumn<TFindDialog::Kind>("kind");
    QTest::addColumn<bool>("escape");
    QTest::newRow("find, Cancel") << TFindDialog::Kind::Find << false;
    QTest::newRow("find, Escape") << TFindDialog::Kind::Find << true;
    QTest::newRow("replace, Cancel") << TFindDialog::Kind::Replace << false;
    QTest::newRow("replace, Escape") << TFindDialog::Kind::Replace << true;
}

void TestEditorDialogs::find_cancelAndEscapeHideWithoutARequest()
{
    QFETCH(TFindDialog::Kind, kind);
    QFETCH(bool, escape);
    QWidget parent;
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    TFindDialog dialog(kind, &parent);
    int requests = 0;
    connect(&dialog, &TFindDialog::findNext, this, [&] { ++requests; });
    connect(&dialog, &TFindDialog::replaceOne, this, [&] { ++requests; });
    connect(&dialog, &TFindDialog::replaceAllRequested, this, [&] { ++requests; });
    // Set once, outside the loop, so the second round also proves that hiding the dialog keeps the
    // search text.
    dialog.setFindText(QStringLiteral("needle"));
    for (int round = 0; round < 2; ++round) { // shown again after hiding, it works again
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTRY_COMPARE(QApplication::focusWidget(), dialog.FindEdit);
        // The text has to be selected again each time the dialog is shown, so that typing replaces
        // the old search. The check is retried because focus and selection may settle only after
        // the window appears.
        QTRY_COMPARE(dialog.FindEdit->selectedText(), u"needle");
        if (escape)
            QTest::keyClick(dialog.FindEdit, Qt::Key_Escape);
        else
            click(dialog.CancelButton);
        QVERIFY(dialog.isHidden());
    }
    QCOMPARE(requests, 0);
    QCOMPARE(dialog.findText(), u"needle");
}

void TestEditorDialogs::find_isModelessAndLeavesTheMainWindowUsable()
{
    QWidget parent;
    auto *typing = new QLineEdit(&parent);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    TFindDialog dialog(TFindDialog::Kind::Find, &parent);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(!dialog.isModal());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    // Activation is granted by the window system and may arrive later, hence the retried check
    // before typing. The dialog stays open throughout, which is what makes the successful typing
    // proof that it does not block its parent.
    parent.activateWindow();
    QTRY_VERIFY(parent.isActiveWindow());
    typing->setFocus();
    QTest::keyClicks(typing, QStringLiteral("abc"));
    QCOMPARE(typing->text(), u"abc");
    QVERIFY(dialog.isVisible());
}

void TestEditorDialogs::find_takesItsLayoutsSizeWithEveryControlInside_data()
{
    QTest::addColumn<TFindDialog::Kind>("kind");
    QTest::newRow("find") << TFindDialog::Kind::Find;
    QTest::newRow("replace") << TFindDialog::Kind::Replace;
}

void TestEditorDialogs::find_takesItsLayoutsSizeWithEveryControlInside()
{
    QFETCH(TFindDialog::Kind, kind);
    QWidget parent;
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    TFindDialog dialog(kind, &parent);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    // Collects the visible children that stick out of the dialog, by name and class, so that a
    // failure tells which control is cut off. Positions are mapped to the dialog's coordinates
    // because a child may sit inside another widget. Children hidden on purpose are left out.
    auto outside = [&dialog] {
        QStringList names;
        for (const QWidget *child : dialog.findChildren<QWidget *>()) {
            const QRect area(child->mapTo(&dialog, QPoint(0, 0)), child->size());
            if (child->isVisibleTo(&dialog) && !dialog.rect().contains(area))
                names.append(child->objectName() + u' ' + child->metaObject()->className());
        }
        return names;
    };
    // Its size is its layout's, and fixed: it cannot be made too small, and it has nothing to
    // drag a size from.
    QCOMPARE(dialog.size(), dialog.sizeHint());
    QCOMPARE(dialog.minimumSize(), dialog.sizeHint());
    QCOMPARE(dialog.maximumSize(), dialog.sizeHint());
    QCOMPARE(outside(), QStringList());

    // A larger font: the dialog grows with its controls.
    const QSize before = dialog.size();
    QFont big = dialog.font();
    // A font set in pixels reports a point size of -1, and doubling that would be invalid, so such
    // a font is scaled by its pixel size.
    if (big.pointSizeF() > 0)
        big.setPointSizeF(big.pointSizeF() * 2);
    else
        big.setPixelSize(big.pixelSize() * 2);
    dialog.setFont(big);
    // The layout adapts to the new font through events, so the growth is awaited before the exact
    // sizes are compared. The maximum must have moved too, or the old fixed size would hold the
    // dialog back.
    QTRY_VERIFY(dialog.height() > before.height());
    QCOMPARE(dialog.size(), dialog.sizeHint());
    QCOMPARE(dialog.maximumSize(), dialog.sizeHint());
    QCOMPARE(outside(), QStringList());
}

// Supplies main() with a QApplication, which widgets need, and runs the test object. The generated
// moc file is included after it because a class with Q_OBJECT defined in a .cpp file needs its
// meta-object code compiled in that same file.
QTEST_MAIN(TestEditorDialogs)
#include "tst_editordialogs.moc"
