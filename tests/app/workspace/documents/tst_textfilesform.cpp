/*
 * Drives a dialog that edits a list of file name extensions with simulated keys and clicks, then
 * reads back its entries, selection, edit text and button states. `ShownForm` builds and shows the
 * dialog and finds its widgets by object name or caption. Tests that type or click check ready()
 * first, because the widget pointers stay null when nothing is found and keys need the focus.
 * Adding and deleting are table tests, and the last test checks only where the dialog appears.
 */
#include "app/workspace/documents/HTMLTextFilesForm.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <algorithm>

using namespace vm::app;

namespace {

// The dialog's parts, found as the program names them, and the dialog shown and active.
struct ShownForm {
    // The members' null initialisers run before this body, so a widget that is not found leaves
    // its pointer null for ready() to report.
    explicit ShownForm(const QStringList &entries, QWidget *parent = nullptr)
        : form(entries, parent)
    {
        list = form.findChild<QListWidget *>(QStringLiteral("ListBox1"));
        edit = form.findChild<QLineEdit *>(QStringLiteral("Edit1"));
        // These two are told apart by caption, mnemonic sign included, so a changed caption makes
        // ready() fail.
        for (QPushButton *button : form.findChildren<QPushButton *>()) {
            if (button->text() == u"&Add")
                add = button;
            else if (button->text() == u"&Delete")
                remove = button;
        }
        form.show();
    }
    // The pointers are tested first, then the window is given time to become active. Only then is
    // the focus worth asking for; it must be in the edit, where the user starts typing.
    bool ready()
    {
        return list && edit && add && remove && QTest::qWaitForWindowActive(&form) &&
               QApplication::focusWidget() == edit;
    }
    // An empty string stands for no selection. Only the first selected item is looked at.
    QString selected() const
    {
        const QList<QListWidgetItem *> items = list->selectedItems();
        return items.isEmpty() ? QString() : items.first()->text();
    }

    // Owned here by value; the pointers below lead to its child widgets and are valid just as long
    // as it is.
    TTextFilesForm form;
    QListWidget *list = nullptr;
    QLineEdit *edit = nullptr;
    QPushButton *add = nullptr;
    QPushButton *remove = nullptr;
};

// Deliberately usable as an order check: the entries are not alphabetical, so a list that sorted
// them would not compare equal.
const QStringList someEntries = {QStringLiteral(".txt"), QStringLiteral(".htm"),
                                 QStringLiteral(".php")};

} // namespace

class TestTextFilesForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void texts_andTheEntriesInTheirOrder();
    void add_followsTheRules_data();
    void add_followsTheRules();
    void delete_removesTheSelectedAndSelectsTheNext_data();
    void delete_removesTheSelectedAndSelectsTheNext();
    void buttons_areEnabledByTheEditAndTheSelection();
    void showing_centresOnTheWorkAreaNotOnTheParent();
};

void TestTextFilesForm::texts_andTheEntriesInTheirOrder()
{
    ShownForm f(someEntries);
    QVERIFY(f.ready());
    QCOMPARE(f.form.windowTitle(), u"Vellumark - Text Files");
    QStringList labels;
    for (QLabel *label : f.form.findChildren<QLabel *>())
        labels.append(label->text());
    QCOMPARE(labels, QStringList{QStringLiteral("Treat following as text files:")});
    QStringList buttons;
    for (QPushButton *button : f.form.findChildren<QPushButton *>())
        buttons.append(button->text());
    // findChildren() follows the object tree, not the layout, so the captions are sorted to make
    // the comparison independent of it.
    buttons.sort();
    QCOMPARE(buttons, (QStringList{QStringLiteral("&Add"), QStringLiteral("&Delete"),
                                   QStringLiteral("Cancel"), QStringLiteral("OK")}));
    auto *ok = f.form.findChild<QPushButton *>(QStringLiteral("OKBtn"));
    QVERIFY(ok && ok->isDefault());
    QCOMPARE(f.list->count(), someEntries.size());
    QCOMPARE(f.form.entries(), someEntries);

    // The entries come back in the list's order, with the changes.
    f.edit->setText(QStringLiteral("css"));
    QTest::mouseClick(f.add, Qt::LeftButton);
    // Adding left ".css" selected at the end, so the first row has to be chosen for Delete to take
    // ".txt".
    f.list->setCurrentRow(0);
    QTest::mouseClick(f.remove, Qt::LeftButton);
    QCOMPARE(f.form.entries(),
             (QStringList{QStringLiteral(".htm"), QStringLiteral(".php"), QStringLiteral(".css")}));
}

void TestTextFilesForm::add_followsTheRules_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("editAfter");
    const QStringList plusXml = someEntries + QStringList{QStringLiteral(".xml")};
    QTest::newRow("no dot: one is put before")
        << QStringLiteral("xml") << false << plusXml << QStringLiteral(".xml") << QString();
    QTest::newRow("leading dot: kept")
        << QStringLiteral(".xml") << false << plusXml << QStringLiteral(".xml") << QString();
    QTest::newRow("blanks around: trimmed")
        << QStringLiteral("  xml ") << false << plusXml << QStringLiteral(".xml") << QString();
    QTest::newRow("Enter adds") << QStringLiteral("xml") << true << plusXml
                                << QStringLiteral(".xml") << QString();
    // "HTM" first gets its dot and is then matched without regard to case. The entry keeps its old
    // spelling, and the edit is still cleared.
    QTest::newRow("in the list in another case: selected, not added twice")
        << QStringLiteral("HTM") << false << someEntries << QStringLiteral(".htm") << QString();
    QTest::newRow("in the list with its dot: selected, not added twice")
        << QStringLiteral(".Php") << true << someEntries << QStringLiteral(".php") << QString();
    // Unlike a duplicate, blanks select nothing and stay in the edit.
    QTest::newRow("blanks only: nothing happens")
        << QStringLiteral("   ") << true << someEntries << QString() << QStringLiteral("   ");
    QTest::newRow("Enter on an empty edit: nothing happens, the dialog stays")
        << QString() << true << someEntries << QString() << QString();
}

void TestTextFilesForm::add_followsTheRules()
{
    QFETCH(QString, typed);
    QFETCH(bool, byEnter);
    QFETCH(QStringList, entries);
    QFETCH(QString, selected);
    QFETCH(QString, editAfter);
    ShownForm f(someEntries);
    QVERIFY(f.ready());
    QTest::keyClicks(f.edit, typed);
    if (byEnter)
        QTest::keyClick(f.edit, Qt::Key_Return);
    else
        QTest::mouseClick(f.add, Qt::LeftButton);
    QCOMPARE(f.form.entries(), entries);
    QCOMPARE(f.selected(), selected);
    QCOMPARE(f.edit->text(), editAfter);
    // OK is the default button, which Enter in an edit would normally press. The dialog must still
    // be open, with the result it has before being accepted.
    QVERIFY(f.form.isVisible());
    QCOMPARE(f.form.result(), int(QDialog::Rejected)); // not closed by OK
}

void TestTextFilesForm::delete_removesTheSelectedAndSelectsTheNext_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("isSelected");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("selectedAfter");
    QTest::newRow("middle: the next is selected")
        << someEntries << 1 << true << QStringList{QStringLiteral(".txt"), QStringLiteral(".php")}
        << QStringLiteral(".php");
    QTest::newRow("first: the next is selected")
        << someEntries << 0 << true << QStringList{QStringLiteral(".htm"), QStringLiteral(".php")}
        << QStringLiteral(".htm");
    QTest::newRow("last: the new last is selected")
        << someEntries << 2 << true << QStringList{QStringLiteral(".txt"), QStringLiteral(".htm")}
        << QStringLiteral(".htm");
    QTest::newRow("the only entry: the list is empty")
        << QStringList{QStringLiteral(".txt")} << 0 << true << QStringList() << QString();
    QTest::newRow("nothing selected: nothing happens")
        << someEntries << -1 << false << someEntries << QString();
    // A list can have a current row without a selected one; Delete must go by the selection.
    QTest::newRow("a current entry that is not selected: nothing happens")
        << someEntries << 1 << false << someEntries << QString();
}

void TestTextFilesForm::delete_removesTheSelectedAndSelectsTheNext()
{
    QFETCH(QStringList, before);
    QFETCH(int, current);
    QFETCH(bool, isSelected);
    QFETCH(QStringList, after);
    QFETCH(QString, selectedAfter);
    ShownForm f(before);
    QVERIFY(f.ready());
    // `Clear` makes the row current but leaves it unselected, and row -1 means no current row at
    // all.
    f.list->setCurrentRow(current, isSelected ? QItemSelectionModel::ClearAndSelect
                                              : QItemSelectionModel::Clear);
    QCOMPARE(f.remove->isEnabled(), isSelected);
    if (isSelected)
        QTest::mouseClick(f.remove, Qt::LeftButton);
    else
        f.form.DeleteBtnClick(); // the handler itself must not remove anything either
    QCOMPARE(f.form.entries(), after);
    QCOMPARE(f.selected(), selectedAfter);
    // After a deletion the button follows the new selection: still enabled when a neighbour was
    // selected, disabled once the list is empty.
    QCOMPARE(f.remove->isEnabled(), !selectedAfter.isEmpty());
}

void TestTextFilesForm::buttons_areEnabledByTheEditAndTheSelection()
{
    ShownForm f(someEntries);
    QVERIFY(f.ready());
    QVERIFY(!f.add->isEnabled());
    QVERIFY(!f.remove->isEnabled());

    QTest::keyClicks(f.edit, QStringLiteral("x"));
    QVERIFY(f.add->isEnabled());
    QTest::keyClick(f.edit, Qt::Key_Backspace);
    QVERIFY(!f.add->isEnabled());
    QTest::keyClicks(f.edit, QStringLiteral("  "));
    QVERIFY(!f.add->isEnabled()); // blanks would add nothing

    f.list->setCurrentRow(2);
    QVERIFY(f.remove->isEnabled());
    f.list->clearSelection();
    QVERIFY(!f.remove->isEnabled());

    // Adding clears the edit and selects the entry.
    f.edit->setText(QStringLiteral("xml"));
    // setText() emits textChanged but not textEdited. The click takes effect only if the button
    // was enabled by a change made in code as well.
    QTest::mouseClick(f.add, Qt::LeftButton);
    QVERIFY(!f.add->isEnabled());
    QVERIFY(f.remove->isEnabled());
    // Clicking a button can take the focus away, so the dialog has to hand it back to the edit.
    QCOMPARE(QApplication::focusWidget(), f.edit); // ready for the next one
}

void TestTextFilesForm::showing_centresOnTheWorkAreaNotOnTheParent()
{
    // A small parent in the corner: centring on it would put the dialog near the corner.
    QWidget parent;
    parent.setGeometry(QRect(QPoint(0, 0), QSize(120, 90)));
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    ShownForm f(someEntries, &parent);
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    // The first round takes the dialog as built, the second after it was hidden and given another
    // place and size. Centring done only once would fail the second.
    for (int round = 0; round < 2; ++round) {
        const QRect area = f.form.screen()->availableGeometry();
        const QRect frame = f.form.frameGeometry();
        QVERIFY2(area.contains(frame), "the dialog lies outside the work area");
        // The frame, title bar included, is centred on the screen less its reserved areas. A 400
        // wide frame in an area from 0 to 1920 starts at 760. The max() keeps the top left corner
        // inside when the frame is larger than the area.
        QCOMPARE(frame.topLeft(),
                 QPoint(std::max(area.left(), area.left() + (area.width() - frame.width()) / 2),
                        std::max(area.top(), area.top() + (area.height() - frame.height()) / 2)));
        // Shown again after being moved and resized, it is centred again.
        f.form.hide();
        f.form.setGeometry(3, 4, 333, 251);
        f.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    }
}

QTEST_MAIN(TestTextFilesForm)
#include "tst_textfilesform.moc"
