/*
 * Drives the tag colouring dialog, its colour grids and sample text, and the wait window as live
 * widgets, and compares what they show and return with expected values. The form tests load a
 * TagColourSettings through setSettings or ask, change it with a swatch or box click where needed,
 * then read settings(), the returned optional or the character formats of ExampleEdit. Custom
 * colours that no swatch holds run through these tests, so that a value kept as it came can be
 * told from one taken from a grid. For ask, the answering callback must be queued before the call,
 * because the call returns only once the dialog has been closed.
 */
#include "common/DialogAnswers.h"

#include "app/colouring/HTMLTagColour.h"
#include "app/colouring/HTMLWaitForm.h"

#include "core/common/DialogPlacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>

#include <functional>

using namespace vm::app;
using vm::colouring::ClassRun;
using vm::colouring::ColourClass;

// QTest keeps test data in QVariants, so addColumn and QFETCH need both types known to the
// meta-type system. The macro has to stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(vm::app::TagColourSettings)
Q_DECLARE_METATYPE(vm::colouring::ColourClass)

namespace {

// Colours that are none of the 16 grid colours.
constexpr quint32 customTag = 0x123456;
constexpr quint32 customParam = 0x0A0B0C;
constexpr quint32 customComment = 0x7F7F7F;

// Stored colours hold red in the lowest byte and blue in the third, the reverse of the usual
// RRGGBB notation. So 0x800000 is a half-strength blue (navy), and 0xFF0000 further down is blue,
// not red.
constexpr quint32 lime = 0x00FF00;
constexpr quint32 navy = 0x800000;
constexpr quint32 purple = 0x800080;

// Sets the three colours and leaves the styles at their defaults. The three values differ from
// each other, so a colour that ends up in the wrong class shows in a comparison.
TagColourSettings customColours()
{
    TagColourSettings s;
    s.tagColour = customTag;
    s.paramColour = customParam;
    s.commentColour = customComment;
    return s;
}

// Unpacks a stored colour into the QColor the sample should paint with. For 0x123456 the red is
// 0x56, the green 0x34 and the blue 0x12.
QColor shown(quint32 stored)
{
    return QColor(int(stored & 0xFF), int((stored >> 8) & 0xFF), int((stored >> 16) & 0xFF));
}

void clickSwatch(TColourGrid *grid, int index)
{
    // cellRect is taken in the grid's own coordinates, which is what mouseClick expects. The
    // centre keeps the click clear of the borders between swatches.
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(index).center());
}

// The classes as letters, one a character: t text, T tag, a attribute, c comment.
QString classLetters(const QList<ClassRun> &runs)
{
    // Expands the runs so that a test can compare them with the text by eye: a text run of 1, a
    // comment run of 3 and a text run of 1 give "tccct". As each character yields one letter, a
    // gap or an overlap between runs changes the length and fails the comparison too.
    QString letters;
    for (const ClassRun &run : runs) {
        const char letter = run.cls == ColourClass::Tag         ? 'T'
                            : run.cls == ColourClass::Attribute ? 'a'
                            : run.cls == ColourClass::Comment   ? 'c'
                                                                : 't';
        letters += QString(run.length, QLatin1Char(letter));
    }
    return letters;
}

// The format of the sample's character at `position`.
QTextCharFormat formatAt(const TTagColourForm &form, int position)
{
    // charFormat() reports the character just before the cursor's position, so the cursor has to
    // end at position + 1 to describe the one at position. Stopping at position would give the
    // format of the preceding character, which is wrong wherever a class begins.
    QTextCursor cursor(form.ExampleEdit->document());
    cursor.setPosition(position);
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    return cursor.charFormat();
}

} // namespace

// QTest runs each private slot as a test. A slot whose name ends in _data fills the table for the
// slot of the same name without the ending, which then runs once per row with a fresh form or grid
// of its own.
class TestTagColourForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void grid_opensAtTheColourOrTheClassFallback_data();
    void grid_opensAtTheColourOrTheClassFallback();
    void grid_clickTakesTheColourForItsClassOnly_data();
    void grid_clickTakesTheColourForItsClassOnly();
    void grid_leftAndRightMoveTheSelectionWithinTheRow();
    void grid_swatchesNameTheirColours_data();
    void grid_swatchesNameTheirColours();
    void checkBox_takesTheGridColourAndStyleForItsClass_data();
    void checkBox_takesTheGridColourAndStyleForItsClass();

    void sampleClasses_openAcommentAtLessThanExclamation_data();
    void sampleClasses_openAcommentAtLessThanExclamation();
    void sample_charactersTakeTheirClassColourAndStyle_data();
    void sample_charactersTakeTheirClassColourAndStyle();
    void sample_followsAClickAtOnce();

    void ask_returnsTheChoiceOnOKAndNothingOnCancel();
    void ask_reusesOneDialogRefilledEachTime();

    void wait_isASmallBorderlessWindowOnTop();
    void wait_showCentredShowsItOnTheWorkArea();
};

// ---- Colour grids and boxes ----

void TestTagColourForm::grid_opensAtTheColourOrTheClassFallback_data()
{
    // The index columns give the swatch each grid must select. A colour outside the 16 falls back
    // by class: 12 (blue) for tags, 9 (red) for attributes, 0 (black) for comments. The default
    // comment colour is found at 9, so only the custom row exercises the black fallback.
    QTest::addColumn<TagColourSettings>("settings");
    QTest::addColumn<int>("tagIndex");
    QTest::addColumn<int>("paramIndex");
    QTest::addColumn<int>("commentIndex");
    QTest::newRow("defaults") << TagColourSettings{} << 12 << 9 << 9;
    QTest::newRow("none of the 16: blue, red, black") << customColours() << 12 << 9 << 0;
    TagColourSettings mixed = customColours();
    mixed.paramColour = 0xFFFFFF;
    mixed.commentColour = 0x808000;
    QTest::newRow("white and teal found, one custom") << mixed << 12 << 15 << 6;
    TagColourSettings highByte;
    // A comparison that masked the value to 24 bits would find black at index 0. The expected 12
    // shows that the whole 32-bit value has to match, and the round trip in the test shows that
    // the high byte is handed back as well.
    highByte.tagColour = 0x01000000; // black but for the byte above the colour
    QTest::newRow("a value beyond 24 bits is not black") << highByte << 12 << 9 << 9;
}

void TestTagColourForm::grid_opensAtTheColourOrTheClassFallback()
{
    QFETCH(TagColourSettings, settings);
    QFETCH(int, tagIndex);
    QFETCH(int, paramIndex);
    QFETCH(int, commentIndex);
    TTagColourForm form;
    // Start from other indices so that a grid left alone would show.
    form.setSettings(TagColourSettings{0x000080, 0x000080, 0x000080, {}, {}, {}}, 0, QFont());
    form.setSettings(settings, 0, QFont());
    QCOMPARE(form.TagColorGrid->selectedIndex(), tagIndex);
    QCOMPARE(form.ParamColorGrid->selectedIndex(), paramIndex);
    QCOMPARE(form.CommentColorGrid->selectedIndex(), commentIndex);
    // Untouched, every setting is handed back as it came, custom colours included.
    QCOMPARE(form.settings(), settings);
}

void TestTagColourForm::grid_clickTakesTheColourForItsClassOnly_data()
{
    // The fallback rows click a swatch that is already selected, since a custom colour opens
    // there. The click must still replace the custom value: for tags the index stays 12 while the
    // colour goes from 0x123456 to 0xFF0000. A grid that reported only changes of index would fail
    // here.
    QTest::addColumn<int>("row"); // 0 tags, 1 attributes, 2 comments
    QTest::addColumn<int>("index");
    QTest::addColumn<quint32>("colour");
    QTest::newRow("tags: lime") << 0 << 10 << lime;
    QTest::newRow("tags: the fallback swatch itself") << 0 << 12 << quint32(0xFF0000);
    QTest::newRow("attributes: navy") << 1 << 4 << navy;
    QTest::newRow("comments: purple") << 2 << 5 << purple;
    QTest::newRow("comments: the fallback swatch itself") << 2 << 0 << quint32(0x000000);
}

void TestTagColourForm::grid_clickTakesTheColourForItsClassOnly()
{
    QFETCH(int, row);
    QFETCH(int, index);
    QFETCH(quint32, colour);
    TTagColourForm form;
    form.setSettings(customColours(), 0, QFont());
    form.show();
    // The window must be on screen before the click, so that the grids have been laid out and
    // cellRect gives their final places.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TColourGrid *grids[] = {form.TagColorGrid, form.ParamColorGrid, form.CommentColorGrid};
    clickSwatch(grids[row], index);

    QCOMPARE(grids[row]->selectedIndex(), index);
    TagColourSettings expected = customColours();
    // The pointers lead into `expected`, so writing through one changes just the clicked class.
    // Comparing the whole struct then also proves that the other two colours and all styles were
    // left alone.
    quint32 *colours[] = {&expected.tagColour, &expected.paramColour, &expected.commentColour};
    *colours[row] = colour;
    QCOMPARE(form.settings(), expected);
}

void TestTagColourForm::grid_leftAndRightMoveTheSelectionWithinTheRow()
{
    TColourGrid grid;
    QList<int> reported;
    connect(&grid, &TColourGrid::clicked, &grid, [&](int index) { reported.append(index); });
    // Left at index 0 and Right at index 15 must neither wrap round nor report anything. From 0,
    // Left is ignored and two Rights give 1 and 2; from 15, Right is ignored and Left gives 14.
    // Hence the reported list is 1, 2, 14, without the two indices set from code.
    grid.setSelectedIndex(0);
    QVERIFY(reported.isEmpty()); // only the user's choices are reported
    QTest::keyClick(&grid, Qt::Key_Left);
    QTest::keyClick(&grid, Qt::Key_Right);
    QTest::keyClick(&grid, Qt::Key_Right);
    QCOMPARE(grid.selectedIndex(), 2);
    grid.setSelectedIndex(15);
    QTest::keyClick(&grid, Qt::Key_Right);
    QTest::keyClick(&grid, Qt::Key_Left);
    QCOMPARE(grid.selectedIndex(), 14);
    QCOMPARE(reported, (QList<int>{1, 2, 14}));
    QCOMPARE(grid.selectedColour(), quint32(0xFFFF00));
}

void TestTagColourForm::grid_swatchesNameTheirColours_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::newRow("first") << 0 << QStringLiteral("black");
    QTest::newRow("0x800000 is navy") << 4 << QStringLiteral("navy");
    QTest::newRow("0x0000FF is red") << 9 << QStringLiteral("red");
    QTest::newRow("last") << 15 << QStringLiteral("white");
}

void TestTagColourForm::grid_swatchesNameTheirColours()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    TColourGrid grid;
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    const QPoint point = grid.cellRect(index).center();
    // Sending the help event directly avoids waiting for the hover delay. It carries the point
    // twice, in the grid's coordinates and in screen coordinates. The text is then polled, as the
    // tip may not be up at once.
    QHelpEvent help(QEvent::ToolTip, point, grid.mapToGlobal(point));
    QApplication::sendEvent(&grid, &help);
    QTRY_COMPARE(QToolTip::text(), name);
    QToolTip::hideText();
}

void TestTagColourForm::checkBox_takesTheGridColourAndStyleForItsClass_data()
{
    // Builds the nine combinations of class and style, named for example "attribute italic", so
    // that a failure names the exact box.
    QTest::addColumn<int>("row"); // 0 tags, 1 attributes, 2 comments
    QTest::addColumn<int>("box"); // 0 bold, 1 italic, 2 underline
    const char *rows[] = {"tag", "attribute", "comment"};
    const char *boxes[] = {"bold", "italic", "underline"};
    for (int row = 0; row < 3; ++row)
        for (int box = 0; box < 3; ++box)
            QTest::addRow("%s %s", rows[row], boxes[box]) << row << box;
}

void TestTagColourForm::checkBox_takesTheGridColourAndStyleForItsClass()
{
    QFETCH(int, row);
    QFETCH(int, box);
    TTagColourForm form;
    form.setSettings(customColours(), 0, QFont());
    QCheckBox *checks[3][3] = {
        {form.TagBoldCheck, form.TagItalicCheck, form.TagUnderlineCheck},
        {form.ParamBoldCheck, form.ParamItalicCheck, form.ParamUnderlineCheck},
        {form.CommentBoldCheck, form.CommentItalicCheck, form.CommentUnderlineCheck},
    };
    // click() toggles the box and emits its signals just as a user's click does, and needs no
    // visible window, so the form is not shown here.
    checks[row][box]->click();

    // The class takes the colour its grid shows (the fallback), the other classes keep theirs.
    TagColourSettings expected = customColours();
    // Both the colour and one style flag of the class must change. For row 2 and box 0,
    // commentColour goes from 0x7F7F7F to 0 and commentStyle.bold becomes true, with everything
    // else as in customColours().
    quint32 *colours[] = {&expected.tagColour, &expected.paramColour, &expected.commentColour};
    const quint32 fallbacks[] = {0xFF0000, 0x0000FF, 0x000000};
    *colours[row] = fallbacks[row];
    ClassStyle *styles[] = {&expected.tagStyle, &expected.paramStyle, &expected.commentStyle};
    bool *flags[] = {&styles[row]->bold, &styles[row]->italic, &styles[row]->underline};
    *flags[box] = true;
    QCOMPARE(form.settings(), expected);
}

// ---- The sample ----

void TestTagColourForm::sampleClasses_openAcommentAtLessThanExclamation_data()
{
    // Each class string has one letter per character of its text. In "<A HREF=x>y</A>" the blank
    // after the name already counts as attribute and the closing '>' as tag again. The '!' opens a
    // comment only straight after '<', which the last row checks.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("classes");
    QTest::newRow("a declaration is a comment, blanks and all")
        << QStringLiteral("<!DOCTYPE HTML>x") << QStringLiteral("ccccccccccccccct");
    QTest::newRow("a comment opener")
        << QStringLiteral("<!-- c -->x") << QStringLiteral("cccccccccct");
    QTest::newRow("'<!' closed at once") << QStringLiteral("a<!>b") << QStringLiteral("tccct");
    QTest::newRow("'<!' at the end") << QStringLiteral("a<!") << QStringLiteral("tcc");
    QTest::newRow("tags and attributes as in range colouring")
        << QStringLiteral("<A HREF=x>y</A>") << QStringLiteral("TTaaaaaaaTtTTTT");
    QTest::newRow("a lone '!' in a tag") << QStringLiteral("<A !x>") << QStringLiteral("TTaaaT");
}

void TestTagColourForm::sampleClasses_openAcommentAtLessThanExclamation()
{
    QFETCH(QString, text);
    QFETCH(QString, classes);
    QCOMPARE(classLetters(sampleClasses(text)), classes);
}

void TestTagColourForm::sample_charactersTakeTheirClassColourAndStyle_data()
{
    // The offset counts from the start of the fragment, which is searched for in the sample. In
    // "TEXT=black>" offset 6 is the 'l' of the value and 10 is the '>'. Several rows sit right at
    // a border between classes, where a run that is one character off would show.
    QTest::addColumn<QString>("fragment");
    QTest::addColumn<int>("offset");
    QTest::addColumn<ColourClass>("cls");
    QTest::newRow("'<' of a tag") << QStringLiteral("<HTML>") << 0 << ColourClass::Tag;
    QTest::newRow("tag name") << QStringLiteral("<HTML>") << 1 << ColourClass::Tag;
    QTest::newRow("'>' of a tag") << QStringLiteral("<HTML>") << 5 << ColourClass::Tag;
    QTest::newRow("blank after the name")
        << QStringLiteral("<BODY BGCOLOR=") << 5 << ColourClass::Attribute;
    QTest::newRow("quoted value") << QStringLiteral("\"#FFFFFF\"") << 1 << ColourClass::Attribute;
    QTest::newRow("unquoted value") << QStringLiteral("TEXT=black>") << 6 << ColourClass::Attribute;
    QTest::newRow("'>' after attributes")
        << QStringLiteral("TEXT=black>") << 10 << ColourClass::Tag;
    QTest::newRow("text") << QStringLiteral("A sample page") << 2 << ColourClass::Text;
    QTest::newRow("tab before a tag") << QStringLiteral("\t<TR>") << 0 << ColourClass::Text;
    QTest::newRow("comment opener") << QStringLiteral("<!-- The page") << 0 << ColourClass::Comment;
    QTest::newRow("comment text") << QStringLiteral("<!-- The page") << 6 << ColourClass::Comment;
    QTest::newRow("comment closer") << QStringLiteral("here -->") << 7 << ColourClass::Comment;
    QTest::newRow("'<!' opens a comment")
        << QStringLiteral("<!DOCTYPE") << 3 << ColourClass::Comment;
    QTest::newRow("no attributes in a declaration")
        << QStringLiteral("<!DOCTYPE HTML PUBLIC") << 11 << ColourClass::Comment;
}

void TestTagColourForm::sample_charactersTakeTheirClassColourAndStyle()
{
    QFETCH(QString, fragment);
    QFETCH(int, offset);
    QFETCH(ColourClass, cls);
    TagColourSettings s;
    s.tagColour = lime;
    s.tagStyle.bold = true;
    s.paramColour = navy;
    s.paramStyle.italic = true;
    s.commentColour = purple;
    s.commentStyle.underline = true;
    // The editor font is bold and italic, while each class has exactly one style of its own. A tag
    // must therefore come out bold but not italic: a class style replaces the font's styles
    // instead of adding to them, and only plain text keeps them.
    QFont editorFont = QApplication::font();
    editorFont.setBold(true);
    editorFont.setItalic(true);
    constexpr quint32 textColour = 0x123456;
    TTagColourForm form;
    form.setSettings(s, textColour, editorFont);

    // The first occurrence is used. The check that follows stops the test if the sample no longer
    // holds the fragment, as an index of -1 would make the cursor read a wrong place.
    const int at = int(form.ExampleEdit->toPlainText().indexOf(fragment));
    QVERIFY2(at >= 0, qPrintable(fragment));
    const QTextCharFormat format = formatAt(form, at + offset);
    struct Expected {
        quint32 colour;
        bool bold, italic, underline;
    };
    const Expected expected = cls == ColourClass::Tag         ? Expected{lime, true, false, false}
                              : cls == ColourClass::Attribute ? Expected{navy, false, true, false}
                              : cls == ColourClass::Comment
                                  ? Expected{purple, false, false, true}
                                  : Expected{textColour, true, true, false}; // the font's own
    QCOMPARE(format.foreground().color(), shown(expected.colour));
    QCOMPARE(format.fontWeight() >= QFont::Bold, expected.bold);
    QCOMPARE(format.fontItalic(), expected.italic);
    QCOMPARE(format.fontUnderline(), expected.underline);
    QCOMPARE(format.font().family(), editorFont.family());
}

void TestTagColourForm::sample_followsAClickAtOnce()
{
    TTagColourForm form;
    form.setSettings(customColours(), 0, QFont());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The positions are looked up once and used again after the clicks, which holds because
    // repainting changes formats and not the text.
    const QString text = form.ExampleEdit->toPlainText();
    const int tag = int(text.indexOf(u"<HTML>"));
    const int comment = int(text.indexOf(u"<!--"));
    QCOMPARE(formatAt(form, tag).foreground().color(), shown(customTag));

    // Swatch 10 is lime. The bold box belongs to another class and brings in that grid's fallback,
    // so the comment turns from the custom grey to black as well as bold.
    clickSwatch(form.TagColorGrid, 10);
    form.CommentBoldCheck->click();
    QCOMPARE(formatAt(form, tag).foreground().color(), shown(lime));
    QCOMPARE(formatAt(form, comment).foreground().color(), shown(0x000000));
    QVERIFY(formatAt(form, comment).fontWeight() >= QFont::Bold);
    // The sample is a sample: it keeps no history of its painting.
    QVERIFY(!form.ExampleEdit->document()->isUndoAvailable());
}

// ---- Running the dialog ----

void TestTagColourForm::ask_returnsTheChoiceOnOKAndNothingOnCancel()
{
    QWidget mainWindow;
    // The callback is set up first because ask blocks in the dialog. Cancel is clicked after two
    // real changes, so an empty result proves that they were dropped, not that there was nothing
    // to return.
    answerNextDialog<TTagColourForm>([](TTagColourForm &form) {
        QCOMPARE(form.windowTitle(), u"Vellumark - Tag Colouring");
        QVERIFY(form.OKButton->isDefault());
        clickSwatch(form.ParamColorGrid, 4);
        form.TagUnderlineCheck->click();
        form.CancelButton->click();
    });
    QCOMPARE(TTagColourForm::ask(&mainWindow, customColours(), 0, QFont()),
             std::optional<TagColourSettings>());

    answerNextDialog<TTagColourForm>([](TTagColourForm &form) {
        clickSwatch(form.ParamColorGrid, 4);
        form.TagUnderlineCheck->click();
        form.OKButton->click();
    });
    TagColourSettings expected = customColours();
    expected.paramColour = navy;
    expected.tagColour = 0xFF0000; // its box was clicked: the grid's fallback blue
    expected.tagStyle.underline = true;
    QCOMPARE(TTagColourForm::ask(&mainWindow, customColours(), 0, QFont()),
             std::optional<TagColourSettings>(expected));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void TestTagColourForm::ask_reusesOneDialogRefilledEachTime()
{
    QWidget mainWindow;
    // A QPointer turns null when its object is destroyed. That it is still set after the first ask
    // shows that the dialog was kept and not deleted on closing.
    QPointer<TTagColourForm> first;
    answerNextDialog<TTagColourForm>([&](TTagColourForm &form) {
        first = &form;
        clickSwatch(form.CommentColorGrid, 5);
        form.CommentItalicCheck->click();
        form.CancelButton->click();
    });
    QVERIFY(!TTagColourForm::ask(&mainWindow, customColours(), 0, QFont()));
    QVERIFY(first);

    // The same dialog comes up again, showing the settings handed in, not the cancelled choice.
    TagColourSettings current;
    // Silver sits at index 8, unlike the purple at 5 chosen before the cancel, so a grid that was
    // not refilled is caught. OK is then clicked without any change, so ask must return exactly
    // what it was given.
    current.commentColour = 0xC0C0C0;
    current.paramStyle.bold = true;
    TTagColourForm *second = nullptr;
    answerNextDialog<TTagColourForm>([&](TTagColourForm &form) {
        second = &form;
        QCOMPARE(form.CommentColorGrid->selectedIndex(), 8);
        QVERIFY(!form.CommentItalicCheck->isChecked());
        form.OKButton->click();
    });
    QCOMPARE(TTagColourForm::ask(&mainWindow, current, 0, QFont()),
             std::optional<TagColourSettings>(current));
    QCOMPARE(second, first.data());
    // Guards against a second dialog being created beside the first. The search also proves that
    // the dialog is a child of the main window, which therefore deletes it in its own destructor.
    QCOMPARE(mainWindow.findChildren<TTagColourForm *>().size(), 1);
}

// ---- The wait window ----

void TestTagColourForm::wait_isASmallBorderlessWindowOnTop()
{
    TWaitForm wait;
    QCOMPARE(wait.size(), QSize(223, 37));
    // Equal minimum and maximum sizes mean that the window cannot be resized.
    QCOMPARE(wait.minimumSize(), wait.maximumSize());
    QCOMPARE(wait.MessageLabel->text(), u"Colouring Tags - please wait...");
    QVERIFY(wait.MessageLabel->font().bold());
    const Qt::WindowFlags flags = wait.windowFlags();
    QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    // Window types share bits, and Qt::SplashScreen contains all those of Qt::Tool, so testFlag
    // could not tell the two apart. Masking out the hints and comparing the whole type can.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
}

void TestTagColourForm::wait_showCentredShowsItOnTheWorkArea()
{
    TWaitForm wait;
    wait.showCentred();
    QVERIFY(wait.isVisible());
    // The available geometry leaves out areas such as a taskbar. It is read after showing, from
    // the screen the window is actually on.
    const QRect workArea = wait.screen()->availableGeometry();
    QCOMPARE(wait.pos(), vm::common::centredDialogPosition(workArea, wait.size()));
    QVERIFY(workArea.contains(wait.geometry()));
}

// Supplies main() with a QApplication, which the widgets need, and runs the slots of the class.
// The moc output is included below because a class with Q_OBJECT is defined in a source file and
// not in a header.
QTEST_MAIN(TestTagColourForm)
#include "tst_tagcolourform.moc"
