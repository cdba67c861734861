/*
 * Shows a series of dialogs and checks the texts, order and default of their closing buttons, then
 * that Enter, Escape, Cancel and OK close them with the right result. A data row names its dialog
 * by a string, which makeDialog turns into a form with sample arguments. The forms are shown
 * without a modal loop, so the test itself can press keys and read the result afterwards. Each row
 * has its own folders and a scripted user, which records messages instead of waiting for an
 * answer.
 */
#include "common/ScriptedInteraction.h"
#include "common/TestFolders.h"

#include "app/colouring/HTMLTagColour.h"
#include "app/common/HTMLLocationForm.h"
#include "app/tags/UserDefForm.h"
#include "app/workspace/documents/HTMLTextFilesForm.h"
#include "app/workspace/editor/HTMLEditorMarginsForm.h"
#include "app/workspace/editor/HTMLFindDialog.h"
#include "app/workspace/editor/HTMLFontForm.h"
#include "app/workspace/editor/HTMLTabSetForm.h"
#include "app/workspace/filepanel/HTMLCustomAmendedForm.h"
#include "app/workspace/filepanel/HTMLMaskForm.h"
#include "app/workspace/filepanel/HTMLMessageForm.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace vm::app;
using namespace Qt::StringLiterals;

namespace {

// The dialogs with a row of closing buttons, made as their commands make them.
std::unique_ptr<QDialog> makeDialog(const QString &name)
{
    if (name == u"message")
        return std::make_unique<TMessageForm>(QStringLiteral("3 files selected"));
    if (name == u"amended")
        return std::make_unique<TCustomAmendedForm>();
    if (name == u"location")
        return std::make_unique<TLocationForm>(QStringLiteral("Vellumark"),
                                               QStringLiteral("Folder:"), QString(),
                                               QStringLiteral("/tmp"));
    if (name == u"margins")
        return std::make_unique<TEditorMarginsForm>(EditorMargins{});
    if (name == u"tabs")
        return std::make_unique<TTabSetForm>(8);
    if (name == u"font")
        return std::make_unique<TFontForm>(FontChoice{QStringLiteral("Serif")});
    if (name == u"masks")
        return std::make_unique<TMaskForm>(QStringList{QStringLiteral("*.htm")});
    if (name == u"text files")
        return std::make_unique<TTextFilesForm>(QStringList{QStringLiteral(".htm")});
    if (name == u"tag colours")
        return std::make_unique<TTagColourForm>(nullptr);
    if (name == u"user button")
        return std::make_unique<TQuillsetUserDefForm>(3, UserButtonDefinition{});
    if (name == u"replace")
        return std::make_unique<TFindDialog>(TFindDialog::Kind::Replace, nullptr);
    // An unknown name gives null, which the tests catch with QVERIFY. A new dialog needs a branch
    // here as well as its data rows.
    return nullptr;
}

// The texts of the closing buttons, in reading order (left to right, top to bottom).
QStringList closingTexts(const QDialog &dialog)
{
    const auto *box = dialog.findChild<QDialogButtonBox *>();
    if (box == nullptr)
        return {};
    QList<QAbstractButton *> buttons = box->buttons();
    // The box does not list its buttons by position, so they are sorted by where they stand, top
    // edge first. A button at x 90, y 0 comes before one at x 0, y 30, since (0, 90) is less than
    // (30, 0). The positions are final only once the dialog has been shown and laid out.
    std::sort(buttons.begin(), buttons.end(), [](QAbstractButton *a, QAbstractButton *b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    QStringList texts;
    for (QAbstractButton *b : buttons)
        texts.append(b->text());
    return texts;
}

// Searches the whole dialog, not just the button box, and compares the exact text, in which an
// access key's ampersand counts.
QPushButton *buttonWithText(const QDialog &dialog, const QString &text)
{
    for (QPushButton *b : dialog.findChildren<QPushButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// Call it after the dialog is shown, since QDialog may pick a default button itself at that moment
// if none was set.
QPushButton *defaultButton(const QDialog &dialog)
{
    for (QPushButton *b : dialog.findChildren<QPushButton *>()) {
        if (b->isDefault())
            return b;
    }
    return nullptr;
}

enum class Close { EnterOnTheField, Escape, ClickCancel, ClickOk };

} // namespace

// Lets the enum be a column of test data. The macro has to stand outside any namespace and before
// the first use.
Q_DECLARE_METATYPE(Close)

class TestDialogButtons : public QObject {
    Q_OBJECT
private slots:
    void closingRow_keepsItsTextsAndDefault_data();
    void closingRow_keepsItsTextsAndDefault();
    void closingRow_enterAcceptsAndEscapeRejects_data();
    void closingRow_enterAcceptsAndEscapeRejects();
};

void TestDialogButtons::closingRow_keepsItsTextsAndDefault_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("defaultText");
    const QStringList okCancel{QStringLiteral("OK"), QStringLiteral("Cancel")};
    // A plain message offers nothing to cancel, so its row has a single button.
    QTest::newRow("message") << u"message"_s << QStringList{QStringLiteral("OK")} << u"OK"_s;
    for (const char *name : {"amended", "location", "margins", "tabs", "masks", "text files",
                             "tag colours", "user button"})
        QTest::newRow(name) << QString::fromLatin1(name) << okCancel << u"OK"_s;
    QTest::newRow("font") << u"font"_s << (okCancel + QStringList{QStringLiteral("&Apply")})
                          << u"OK"_s;
    // No OK here: Enter is meant for the next search, so Find Next is the default. The ampersands
    // are part of the expected texts.
    QTest::newRow("replace") << u"replace"_s
                             << QStringList{QStringLiteral("&Find Next"),
                                            QStringLiteral("&Replace"),
                                            QStringLiteral("Replace &All"),
                                            QStringLiteral("Cancel")}
                             << u"&Find Next"_s;
}

void TestDialogButtons::closingRow_keepsItsTextsAndDefault()
{
    QFETCH(QString, dialog);
    QFETCH(QStringList, texts);
    QFETCH(QString, defaultText);
    // Declared before the form, so the folders and the scripted user are in place when it is built
    // and outlast it.
    TestFolders folders;
    ScriptedInteraction ui;
    const std::unique_ptr<QDialog> form = makeDialog(dialog);
    QVERIFY(form);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QCOMPARE(closingTexts(*form), texts);
    QPushButton *byDefault = defaultButton(*form);
    QVERIFY(byDefault);
    QCOMPARE(byDefault->text(), defaultText);
}

void TestDialogButtons::closingRow_enterAcceptsAndEscapeRejects_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("field"); // where Enter is pressed
    QTest::addColumn<Close>("close");
    QTest::addColumn<int>("result");
    // The field is the object name of the child that gets the key presses; renaming a widget in
    // its form breaks the lookup in the test.
    const struct {
        const char *dialog;
        const char *field;
    } dialogs[] = {
        {"amended", "CountEdit"},   {"location", "Edit1"},           {"margins", "LeftMarginEdit"},
        {"tabs", "TabWidthEdit"},   {"font", "StyleCombo"},          {"masks", "MaskList"},
        {"text files", "ListBox1"}, {"tag colours", "TagBoldCheck"}, {"user button", "HintEdit"},
    };
    // Nine dialogs with four ways of closing each make 36 rows.
    for (const auto &d : dialogs) {
        const QString name = QString::fromLatin1(d.dialog);
        const QString field = QString::fromLatin1(d.field);
        // The cast is needed because QTest wants the exact type of the column, and the dialog code
        // is an enum, not an int.
        QTest::addRow("%s: enter", d.dialog)
            << name << field << Close::EnterOnTheField << int(QDialog::Accepted);
        QTest::addRow("%s: escape", d.dialog)
            << name << field << Close::Escape << int(QDialog::Rejected);
        QTest::addRow("%s: cancel", d.dialog)
            << name << field << Close::ClickCancel << int(QDialog::Rejected);
        QTest::addRow("%s: ok", d.dialog)
            << name << field << Close::ClickOk << int(QDialog::Accepted);
    }
    // Without a Cancel button only the keys are tried, and the OK button itself is the field that
    // receives them.
    QTest::newRow("message: enter")
        << u"message"_s << u"OKButton"_s << Close::EnterOnTheField << int(QDialog::Accepted);
    QTest::newRow("message: escape")
        << u"message"_s << u"OKButton"_s << Close::Escape << int(QDialog::Rejected);
    // With no OK button in this dialog, only the two ways that reject it are tried.
    QTest::newRow("replace: escape")
        << u"replace"_s << u"FindEdit"_s << Close::Escape << int(QDialog::Rejected);
    QTest::newRow("replace: cancel")
        << u"replace"_s << u"FindEdit"_s << Close::ClickCancel << int(QDialog::Rejected);
}

void TestDialogButtons::closingRow_enterAcceptsAndEscapeRejects()
{
    QFETCH(QString, dialog);
    QFETCH(QString, field);
    QFETCH(Close, close);
    QFETCH(int, result);
    TestFolders folders;
    ScriptedInteraction ui;
    const std::unique_ptr<QDialog> form = makeDialog(dialog);
    QVERIFY(form);
    // A new dialog's result is 0, the same as Rejected. Starting from -1, a dialog that closes
    // without setting a result cannot pass for a cancelled one.
    form->setResult(-1);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    auto *target = form->findChild<QWidget *>(field);
    QVERIFY(target);
    switch (close) {
    case Close::EnterOnTheField:
        // The key goes to the field first and reaches the dialog only if the field leaves it
        // unhandled, so these rows also show that the field does not swallow it.
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        break;
    case Close::Escape:
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        break;
    case Close::ClickCancel:
    case Close::ClickOk: {
        // OK and Cancel differ only in the text looked for; the row's expected result tells them
        // apart afterwards.
        QPushButton *button = buttonWithText(
            *form, close == Close::ClickOk ? QStringLiteral("OK") : QStringLiteral("Cancel"));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        break;
    }
    }
    // Waits for the dialog to disappear, since it need not be hidden at once. The form is still
    // owned here, so its result can be read after it closes.
    QTRY_VERIFY(!form->isVisible());
    QCOMPARE(form->result(), result);
    // A dialog that complained about its sample values on the way out would have left a message
    // with the scripted user.
    QVERIFY(ui.messages.isEmpty());
}

QTEST_MAIN(TestDialogButtons)
#include "tst_dialogbuttons.moc"
