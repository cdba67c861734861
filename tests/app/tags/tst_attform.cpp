/*
 * Checks the dialog that lists an HTML tag's attributes, shows the editors fitting the chosen one
 * and gives back text such as border=3. The attribute table is written to a temporary folder and
 * loaded once, then shared by the tests. Some tests build a form directly, show it and click in
 * its list; the others go through TAttForm::ask, which comes back only when the dialog is closed,
 * so their answers are set up beforehand. A ScriptedInteraction answers for the user where the
 * form asks for a colour.
 */
#include "common/DialogAnswers.h"
#include "common/ScriptedInteraction.h"

#include "app/tags/HTMLAttForm.h"
#include "core/tags/AttributeTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace vm::app;
using namespace Qt::StringLiterals;

namespace {

// A table with one attribute of every kind. The colour comes first, so a dialog that took the
// list's first row as chosen when the list gets the focus would open the colour dialog at once;
// the attribute without a type code sits between two others, so the arrow keys must pass it.
const QByteArray attributeFile = "[A]\r\n"
                                 "HREF=$\r\n"
                                 "[TABLE]\r\n"
                                 "BGCOLOR=!\r\n"
                                 "WIDTH=%\r\n"
                                 "BORDER=#\r\n"
                                 "ALIGN=left|Center|RIGHT\r\n"
                                 "SUMMARY=$\r\n"
                                 "DATASRC=\r\n"
                                 "NOWRAP=0\r\n";

// The whole text has to match, case included, or the result is null. Callers pass lower-case names
// even for an upper-case tag, because the list keeps its names in lower case.
QListWidgetItem *itemNamed(TAttForm &form, const QString &name)
{
    const auto found = form.AttributeList->findItems(name, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.front();
}

void clickAttribute(TAttForm &form, const QString &name)
{
    QListWidgetItem *item = itemNamed(form, name);
    QVERIFY2(item, qPrintable(name));
    // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to the
    // list itself.
    QTest::mouseClick(form.AttributeList->viewport(), Qt::LeftButton, {},
                      form.AttributeList->visualItemRect(item).center());
}

// The editors on show, by their role.
QString shownEditors(const TAttForm &form)
{
    // The parts come in this fixed order, so the data rows write "number,percent" and not the
    // reverse; no editor gives an empty string. isVisible() is also false for a form not yet
    // shown, so showForm has to come first.
    QStringList shown;
    if (form.NumberEdit->isVisible())
        shown.append(u"number"_s);
    if (form.PercentCheck->isVisible())
        shown.append(u"percent"_s);
    if (form.TextEdit->isVisible())
        shown.append(u"text"_s);
    if (form.ChoiceList->isVisible())
        shown.append(u"choice"_s);
    return shown.join(u',');
}

} // namespace

class TestAttForm : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    vm::tags::AttributeTable m_table;

    // Shown and made the active window, as a window manager would make it, so that focus
    // tests also hold under a bare X server.
    bool showForm(TAttForm &form)
    {
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            return false;
        form.activateWindow();
        return QTest::qWaitForWindowActive(&form);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString path = m_dir.filePath(u"html40.att"_s);
        QFile file(path);
        // Opened without QIODevice::Text, so the line ends go into the file byte for byte.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(attributeFile);
        file.close();
        m_table = vm::tags::AttributeTable::load(path);
    }

    // HREF belongs to the section of another tag and must stay out, while datasrc is listed
    // although it cannot be chosen. The names come in file order.
    void listsTheTagsAttributesInLowerCaseWithNoneChosen()
    {
        ScriptedInteraction ui;
        // This answer is bait: a colour dialog opened by mistake would take it, and the size
        // checked below would drop from 1 to 0.
        ui.colourAnswers.enqueue(0x0000FF);
        TAttForm form(m_table, u"table"_s, false);
        QVERIFY(showForm(form));
        form.AttributeList->setFocus();
        QTRY_VERIFY(form.AttributeList->hasFocus());

        QStringList names;
        for (int row = 0; row < form.AttributeList->count(); ++row)
            names.append(form.AttributeList->item(row)->text());
        QCOMPARE(names, QStringList({u"bgcolor"_s, u"width"_s, u"border"_s, u"align"_s,
                                     u"summary"_s, u"datasrc"_s, u"nowrap"_s}));
        QCOMPARE(form.windowTitle(), u"Attributes"_s);
        QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));
        // The list getting the focus chooses nothing: no colour asked, no editor, no text.
        QCOMPARE(ui.colourAnswers.size(), 1);
        QCOMPARE(shownEditors(form), QString());
        QVERIFY(!form.OKButton->isEnabled());
        QCOMPARE(form.attributeText(), QString());
    }

    void chosenAttributeShowsItsEditorAndGivesItsText_data()
    {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<bool>("upperCase");
        QTest::addColumn<qint64>("colour"); // the colour dialog's answer; -1 cancels it
        QTest::addColumn<QString>("editors");
        QTest::addColumn<QString>("input"); // a number, a text or the row of a choice
        QTest::addColumn<bool>("percent");
        QTest::addColumn<QString>("expected");

        QTest::newRow("number") << u"border"_s << false << -1LL << u"number"_s << u"3"_s << false
                                << u"border=3"_s;
        QTest::newRow("number or percentage, as a number")
            << u"width"_s << false << -1LL << u"number,percent"_s << u"50"_s << false
            << u"width=50"_s;
        QTest::newRow("number or percentage, as a percentage")
            << u"width"_s << false << -1LL << u"number,percent"_s << u"50"_s << true
            << u"width=\"50%\""_s;
        QTest::newRow("percentage in an upper-case tag")
            << u"width"_s << true << -1LL << u"number,percent"_s << u"75"_s << true
            << u"WIDTH=\"75%\""_s;
        QTest::newRow("standard colour by name") << u"bgcolor"_s << false << 0x0000FFLL << u"text"_s
                                                 << QString() << false << u"bgcolor=\"Red\""_s;
        // The answer holds red in its lowest byte: 0x123456 splits into blue 12, green 34 and red
        // 56, which is written as #563412. By the same order 0x0000FF above is plain red and gets
        // its name.
        QTest::newRow("other colour as red, green, blue")
            << u"bgcolor"_s << true << 0x123456LL << u"text"_s << QString() << false
            << u"BGCOLOR=\"#563412\""_s;
        QTest::newRow("colour dialog cancelled") << u"bgcolor"_s << false << -1LL << u"text"_s
                                                 << QString() << false << u"bgcolor=\"\""_s;
        QTest::newRow("free text")
            << u"summary"_s << false << -1LL << u"text"_s << u"Sales by region"_s << false
            << u"summary=\"Sales by region\""_s;
        // Row 1 of left|Center|RIGHT is Center, and the text follows the case of the tag and not
        // that of the file, hence center here and CENTER below.
        QTest::newRow("choice in a lower-case tag")
            << u"align"_s << false << -1LL << u"choice"_s << u"1"_s << false << u"align=center"_s;
        QTest::newRow("choice in an upper-case tag")
            << u"align"_s << true << -1LL << u"choice"_s << u"1"_s << false << u"ALIGN=CENTER"_s;
        QTest::newRow("no value") << u"nowrap"_s << false << -1LL << QString() << QString() << false
                                  << u"nowrap"_s;
        QTest::newRow("no value in an upper-case tag")
            << u"nowrap"_s << true << -1LL << QString() << QString() << false << u"NOWRAP"_s;
    }

    void chosenAttributeShowsItsEditorAndGivesItsText()
    {
        QFETCH(QString, attribute);
        QFETCH(bool, upperCase);
        QFETCH(qint64, colour);
        QFETCH(QString, editors);
        QFETCH(QString, input);
        QFETCH(bool, percent);
        QFETCH(QString, expected);

        ScriptedInteraction ui;
        // Nothing is queued for -1, and the colour dialog then counts as cancelled. The answer has
        // to be in place before the click on bgcolor, because that click opens the dialog.
        if (colour >= 0)
            ui.colourAnswers.enqueue(quint32(colour));
        TAttForm form(m_table, upperCase ? u"TABLE"_s : u"table"_s, upperCase);
        QVERIFY(showForm(form));
        clickAttribute(form, attribute);

        QCOMPARE(shownEditors(form), editors);
        QVERIFY(form.OKButton->isEnabled());
        if (form.NumberEdit->isVisible())
            form.NumberEdit->setValue(input.toInt());
        if (form.PercentCheck->isVisible())
            form.PercentCheck->setChecked(percent);
        // A colour row has no input, and setting an empty text here would wipe out the colour just
        // put in by the dialog.
        if (form.TextEdit->isVisible() && !input.isEmpty())
            form.TextEdit->setText(input);
        if (form.ChoiceList->isVisible()) {
            QCOMPARE(form.ChoiceList->count(), 3);
            form.ChoiceList->setCurrentIndex(input.toInt());
        }
        QCOMPARE(form.attributeText(), expected);
    }

    void choosingAnotherAttributeEmptiesTheEditors()
    {
        ScriptedInteraction ui;
        ui.colourAnswers.enqueue(0x0000FF);
        TAttForm form(m_table, u"table"_s, false);
        QVERIFY(showForm(form));

        clickAttribute(form, u"width"_s);
        form.NumberEdit->setValue(50);
        form.PercentCheck->setChecked(true);
        clickAttribute(form, u"bgcolor"_s);
        QCOMPARE(form.TextEdit->text(), u"Red"_s);
        clickAttribute(form, u"summary"_s);
        QCOMPARE(form.TextEdit->text(), QString());
        clickAttribute(form, u"width"_s);
        // The 50 and the ticked percent box from the first visit are gone; a kept tick would also
        // have put quotes and a percent sign around the number.
        QCOMPARE(form.attributeText(), u"width=0"_s);
        clickAttribute(form, u"align"_s);
        clickAttribute(form, u"nowrap"_s);
        clickAttribute(form, u"align"_s);
        // The list is filled afresh on the second visit; adding to the first filling would make 6
        // rows.
        QCOMPARE(form.ChoiceList->count(), 3);
    }

    void attributeWithoutTypeCannotBeChosen()
    {
        ScriptedInteraction ui;
        TAttForm form(m_table, u"table"_s, false);
        QVERIFY(showForm(form));

        clickAttribute(form, u"datasrc"_s);
        QVERIFY(!form.OKButton->isEnabled());
        QCOMPARE(form.attributeText(), QString());

        clickAttribute(form, u"align"_s);
        form.ChoiceList->setCurrentIndex(1);
        // Clicked after align it changes nothing: the choice editor, its row 1 and the current
        // item all stay with align.
        clickAttribute(form, u"datasrc"_s);
        QCOMPARE(shownEditors(form), u"choice"_s);
        QCOMPARE(form.attributeText(), u"align=center"_s);
        QCOMPARE(form.AttributeList->currentItem(), itemNamed(form, u"align"_s));

        // The arrow keys pass it by.
        clickAttribute(form, u"summary"_s);
        QTest::keyClick(form.AttributeList, Qt::Key_Down);
        QCOMPARE(form.AttributeList->currentItem(), itemNamed(form, u"nowrap"_s));
        QCOMPARE(form.attributeText(), u"nowrap"_s);
    }

    void askKeepsTheDialogOnTheScreen_data()
    {
        QTest::addColumn<bool>("nearBottom");
        QTest::addColumn<bool>("nearRight");
        QTest::newRow("where asked") << false << false;
        QTest::newRow("near the bottom") << true << false;
        QTest::newRow("near the right edge") << false << true;
        QTest::newRow("near the bottom right corner") << true << true;
    }

    void askKeepsTheDialogOnTheScreen()
    {
        QFETCH(bool, nearBottom);
        QFETCH(bool, nearRight);
        // The full screen area is used, not the part left free by panels. On a 1920 by 1080 screen
        // right() is 1919 and bottom() 1079, so the point near the far corner is (1909, 1059).
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QPoint at(nearRight ? screen.right() - 10 : screen.left() + 30,
                        nearBottom ? screen.bottom() - 20 : screen.top() + 20);

        ScriptedInteraction ui;
        QRect placed;
        // The handler is set up first because ask does not return before the dialog is closed. It
        // stores the frame while the window is still on screen.
        answerNextDialog<TAttForm>([&placed](TAttForm &form) {
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            placed = form.frameGeometry();
            form.CancelButton->click();
        });
        QCOMPARE(TAttForm::ask(nullptr, at, m_table, u"table"_s, false), std::nullopt);

        QVERIFY(placed.isValid());
        // A QRect's bottom() is its top plus height minus 1. On a screen 1080 high the dialog
        // asked for at y 1059 must end at 1039, 20 above the point, whereas one asked for near the
        // top starts at the point.
        QCOMPARE(placed.bottom(), nearBottom ? screen.bottom() - 40 : at.y() + placed.height() - 1);
        QCOMPARE(placed.right(), nearRight ? screen.right() : at.x() + placed.width() - 1);
    }

    void askGivesTheTextOnOkOnly_data()
    {
        QTest::addColumn<bool>("ok");
        // An optional keeps a cancelled dialog, which gives no text at all, apart from one that
        // gives an empty text.
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::newRow("OK") << true << std::optional<QString>(u"ALIGN=RIGHT"_s);
        QTest::newRow("Cancel") << false << std::optional<QString>();
    }

    void askGivesTheTextOnOkOnly()
    {
        QFETCH(bool, ok);
        QFETCH(std::optional<QString>, expected);

        ScriptedInteraction ui;
        answerNextDialog<TAttForm>([ok](TAttForm &form) {
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            clickAttribute(form, u"align"_s);
            form.ChoiceList->setCurrentIndex(2);
            (ok ? form.OKButton : form.CancelButton)->click();
        });
        QCOMPARE(TAttForm::ask(nullptr, QPoint(40, 40), m_table, u"TABLE"_s, true), expected);
    }
};

QTEST_MAIN(TestAttForm)
#include "tst_attform.moc"
