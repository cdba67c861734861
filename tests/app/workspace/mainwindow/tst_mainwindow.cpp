/*
 * Drives a real main window and compares what the user would see with what the program stores. A
 * test typically builds a fixture, shows the window, triggers something by key, mouse, command or
 * direct handler call, and then reads back widget geometry, action states and settings. Button
 * shifting, drop-down lists, the toolbar splitter, docking, full screen and the preference menus
 * are covered this way. Most checks depend on laid-out widgets, so those tests wait until the
 * window is exposed, and results that may arrive later through the event loop are polled with the
 * QTRY macros.
 */
#include "common/MainWindowFixture.h"
#include "common/ScriptedInteraction.h"
#include "common/TestFolders.h"

#include "app/common/CommandRegistry.h"
#include "app/workspace/documents/DocumentCommands.h"
#include "app/workspace/mainwindow/ButtonPage.h"
#include "app/workspace/mainwindow/QuillsetForm.h"
#include "app/workspace/mainwindow/ToolbarDocks.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"

#include <QAction>
#include <QActionGroup>
#include <QDialog>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace vm::app;
using namespace Qt::StringLiterals;

namespace {

// Fills a page with `count` buttons of its own, 24 pixels wide.
QList<QToolButton *> addButtons(TButtonPage *page, int count)
{
    QList<QToolButton *> buttons;
    for (int i = 0; i < count; ++i) {
        auto *button = new QToolButton;
        button->setText(QString::number(i));
        button->setFixedSize(24, 24);
        page->addControl(button);
        buttons.append(button);
    }
    return buttons;
}

// A page of no buttons of its own, made the active one (every page of the window has some).
TButtonPage *emptyPage(TQuillsetMainForm &form)
{
    // The page has to be in both the tab widget and the form's own ButtonPages list. It becomes
    // current only after that, so anything reacting to the page change can already find it in
    // either place.
    auto *page = new TButtonPage(form.ButtonsPage);
    form.ButtonsPage->addTab(page, u"Empty"_s);
    form.ButtonPages.append(page);
    form.ButtonsPage->setCurrentWidget(page);
    return page;
}

// isVisibleTo() asks whether the button would show if its page did. The count therefore reflects
// buttons hidden one by one and does not depend on which tab is in front.
int visibleCount(const QList<QToolButton *> &buttons)
{
    int n = 0;
    for (const QToolButton *b : buttons)
        n += b->isVisibleTo(b->parentWidget()) ? 1 : 0;
    return n;
}

// Positions and isVisible() mean little before the first layout, so a test that reads them waits
// here until the window is exposed.
void showAndWait(QWidget &w)
{
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
}

} // namespace

// Qt Test runs the private slots in the order they are declared. There are no fields and no init
// or cleanup slots, so every test builds its window as a local and nothing is passed on through
// this object.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void regions_toolbarsAtHomeBesideTheButtonPages();
    void shiftArrows_narrowPageHidesButtonsAndShiftingRevealsThem();
    void shiftArrows_pageThatFits_leavesBothArrowsDisabled();
    void shiftArrows_controlsTaggedFromThousand_areNeverShownByAShift();
    void dropDownLists_standUnderTheirButtonsAndCloseWithThePage();
    void normalView_shiftF12Twice_snapsThenWidens();
    void office97Style_flatensTheWindowAndDialogsOpenedAfterwards();
    void toolbarPositions_surviveARestart();
    void toolbars_hideBothThenDockBothBackHome();
    void toolbars_draggedOutAndReleasedNearAnEdge_dockThere();
    void versionKeys_inOrderShowTheBox();
    void fullScreenAndFileList_toggleAndRemember();
    void statusBarHint_namesTheActiveDocument();
    void oneOfSeveralMenus_areExclusiveRadioGroupsThatWriteTheChoice();
};

void TestMainWindow::regions_toolbarsAtHomeBesideTheButtonPages()
{
    MainWindowFixture w;
    w.form.resize(900, 500);
    showAndWait(w.form);
    // The pages are addressed by index further down, so the count is checked together with the
    // first and last titles, at 0 and 12.
    QCOMPARE(w.form.ButtonsPage->count(), 13);
    QCOMPARE(w.form.ButtonsPage->tabText(0), u"Common"_s);
    QCOMPARE(w.form.ButtonsPage->tabText(12), u"User"_s);
    QCOMPARE(w.form.ButtonsPage->currentIndex(), 0);
    QCOMPARE(w.form.SplitIt1->sizes().value(0), 289); // the stored default width
    ToolbarDocks &docks = w.form.toolbars();
    QCOMPARE(docks.dockOf(docks.StdToolbar), u"DockStd"_s);
    QCOMPARE(docks.dockOf(docks.EditToolbar), u"DockEdit"_s);
    QVERIFY(docks.StdToolbar->isVisible());
    // Vertical positions grow downwards, so the smaller y means that the standard toolbar is the
    // upper row.
    QVERIFY(docks.StdToolbar->y() < docks.EditToolbar->y());
    QVERIFY(w.form.ToolbarPanel->geometry().bottom() <= w.form.TopPanel->height());
    QCOMPARE(docks.StdToolbar->windowTitle(), u"Standard Toolbar"_s);
    QCOMPARE(docks.EditToolbar->windowTitle(), u"Editing Toolbar"_s);
    // Without a document, the commands that need one are off, whoever declared them.
    for (const char *id : {"Edit.Undo", "Edit.Find", "Edit.ColourTags", "Popup.Attributes"})
        QVERIFY2(!w.form.commands().action(QString::fromLatin1(id))->isEnabled(), id);
    // The logo panel stands in the document area while no document is open.
    QVERIFY(w.form.ImagePanel->isVisible());
    QVERIFY(!w.form.PageControl1->isVisible());
}

void TestMainWindow::shiftArrows_narrowPageHidesButtonsAndShiftingRevealsThem()
{
    MainWindowFixture w;
    w.form.resize(700, 400);
    showAndWait(w.form);
    TButtonPage *page = emptyPage(w.form);
    const QList<QToolButton *> buttons = addButtons(page, 30); // 780 pixels of buttons
    // Runs after all 30 buttons are in place, so that the arrows and the set of hidden buttons
    // take every one of them into account.
    w.form.UpdateButtonArrows();
    // A precondition of the test: 30 buttons of 24 pixels need at least 720, so a page narrower
    // than 700 cannot hold them.
    QVERIFY(page->width() < 700);
    QVERIFY(page->RightArrow->isEnabled());
    QVERIFY(!page->LeftArrow->isEnabled());
    QVERIFY(buttons.first()->isVisibleTo(page));
    QVERIFY(!buttons.last()->isVisibleTo(page));
    // Only whole buttons may show, and the outer 12 pixels at either end must stay free. On a page
    // 400 pixels wide, a visible button has its x between 12 and 400 - 12 - 24 = 364.
    for (const QToolButton *b : buttons) {
        if (b->isVisibleTo(page))
            QVERIFY(b->x() >= 12 && b->x() <= page->width() - 12 - 24);
    }
    // Kept for the end of the test, where the same number of buttons must be visible again after
    // shifting all the way there and back.
    const int shown = visibleCount(buttons);

    // The pop-up's shift items follow the arrows: only shifting left brings anything in.
    w.form.ButtonBarMenuPopup();
    QVERIFY(w.form.commands().action(u"ButtonBar.ShiftLeft"_s)->isEnabled());
    QVERIFY(!w.form.commands().action(u"ButtonBar.ShiftRight"_s)->isEnabled());

    const int firstLeft = buttons.first()->x();
    w.form.ShiftButtonsLeft1Click();
    // One shift moves the row by exactly one button width, and hidden buttons move with it. Were
    // the first button at x = 12, it would go to -12, outside the allowed range, which is why it
    // must now be hidden.
    QCOMPARE(buttons.first()->x(), firstLeft - 24);
    QVERIFY(page->LeftArrow->isEnabled());
    QVERIFY(!buttons.first()->isVisibleTo(page));
    // Starts at 1 because the menu's shift above already counts. The total has to be exact, since
    // the same number of left-arrow clicks must undo it.
    int shifts = 1;
    // The limit of 100 ends the loop if the right arrow never goes off; the check after the loop
    // then fails instead of the test hanging.
    while (page->RightArrow->isEnabled() && shifts < 100) {
        QTest::mouseClick(page->RightArrow, Qt::LeftButton);
        ++shifts;
    }
    QVERIFY(!page->RightArrow->isEnabled());
    QVERIFY(buttons.last()->isVisibleTo(page));
    QVERIFY(page->LeftArrow->isEnabled());
    w.form.ButtonBarMenuPopup();
    // At the far end the two menu items have swapped: nothing more can come in from the right, so
    // only shifting right is still offered.
    QVERIFY(!w.form.commands().action(u"ButtonBar.ShiftLeft"_s)->isEnabled());
    QVERIFY(w.form.commands().action(u"ButtonBar.ShiftRight"_s)->isEnabled());

    // The left arrow takes them back, 24 pixels at a time.
    for (int i = 0; i < shifts; ++i)
        QTest::mouseClick(page->LeftArrow, Qt::LeftButton);
    QCOMPARE(buttons.first()->x(), firstLeft);
    QVERIFY(!page->LeftArrow->isEnabled());
    QCOMPARE(visibleCount(buttons), shown);
}

void TestMainWindow::shiftArrows_pageThatFits_leavesBothArrowsDisabled()
{
    MainWindowFixture w;
    w.form.resize(900, 400);
    showAndWait(w.form);
    TButtonPage *page = emptyPage(w.form);
    const QList<QToolButton *> buttons = addButtons(page, 4);
    // The positions are recorded before the arrows are updated, so the comparison below shows that
    // updating a page that fits moves nothing. Four buttons take only 96 pixels.
    QList<int> lefts;
    for (const QToolButton *b : buttons)
        lefts.append(b->x());
    w.form.UpdateButtonArrows();
    QVERIFY(!page->LeftArrow->isEnabled());
    QVERIFY(!page->RightArrow->isEnabled());
    QCOMPARE(visibleCount(buttons), 4);
    for (int i = 0; i < buttons.size(); ++i)
        QCOMPARE(buttons.at(i)->x(), lefts.at(i));
    w.form.ButtonBarMenuPopup();
    QVERIFY(!w.form.commands().action(u"ButtonBar.ShiftLeft"_s)->isEnabled());
    QVERIFY(!w.form.commands().action(u"ButtonBar.ShiftRight"_s)->isEnabled());
}

void TestMainWindow::shiftArrows_controlsTaggedFromThousand_areNeverShownByAShift()
{
    MainWindowFixture w;
    w.form.resize(900, 400);
    showAndWait(w.form);
    TButtonPage *page = emptyPage(w.form);
    addButtons(page, 2);
    auto *level = new QToolButton;
    level->setFixedSize(24, 24);
    // The second argument is the tag. With 1000 the control starts out hidden, and the update
    // below must leave it so even though the page has plenty of room for it.
    page->addControl(level, 1000);
    QVERIFY(!level->isVisibleTo(page)); // its owner shows it
    w.form.UpdateButtonArrows();
    QVERIFY(!level->isVisibleTo(page));
    // Stands in for the owner showing its control. The next update must respect that too, so
    // visibility is kept in both directions.
    level->show();
    w.form.UpdateButtonArrows();
    QVERIFY(level->isVisibleTo(page)); // nor does a shift hide it where it fits
}

void TestMainWindow::dropDownLists_standUnderTheirButtonsAndCloseWithThePage()
{
    MainWindowFixture w;
    w.form.resize(900, 400);
    showAndWait(w.form);
    // Uses the window's first page, which is current at the start, because the test later switches
    // to page 1 and back to close the lists.
    const QList<QToolButton *> buttons = addButtons(w.form.buttonPage(0), 6);
    auto *under = new QLabel(u"under"_s);
    // The lists get their sizes before they are added, because a list placed under its button is
    // aligned by its right edge and so depends on its own width.
    under->resize(120, 80);
    auto *beside = new QLabel(u"beside"_s);
    beside->resize(60, 80);
    auto *align = new QLabel(u"alignment"_s);
    align->resize(60, 40);
    using Place = TQuillsetMainForm::DropDownPlace;
    w.form.addDropDownList(under, buttons.at(4), Place::UnderButton);
    w.form.addDropDownList(beside, buttons.at(2), Place::BesideButton);
    // The two extra flags go with the two differences checked below: the top of this list is taken
    // from the bottom of ButtonsPagePanel, not from its button, and it stays open on a page change
    // while no document is open.
    w.form.addDropDownList(align, buttons.at(1), Place::UnderButton, true, true);
    QWidget *client = w.form.centralWidget();
    // Gives the top right corner of a button in the coordinates of the central widget, the system
    // the list positions are compared in. For a 24-pixel button at (100, 40) that is (124, 40):
    // the 120-pixel list under it starts at x = 4, y = 64, while one beside it would start at x =
    // 124.
    const auto rightOf = [client](QWidget *b) { return b->mapTo(client, QPoint(b->width(), 0)); };
    QCOMPARE(under->x() + under->width(), rightOf(buttons.at(4)).x());
    QCOMPARE(under->y(), rightOf(buttons.at(4)).y() + buttons.at(4)->height());
    QCOMPARE(beside->x(), rightOf(buttons.at(2)).x());
    QCOMPARE(
        align->y(),
        w.form.ButtonsPagePanel->mapTo(client, QPoint(0, w.form.ButtonsPagePanel->height())).y() -
            4);
    // A wider toolbar panel moves the buttons, and the lists with them.
    w.form.SplitIt1->setSizes({200, 700});
    // The move may reach the buttons and lists only once the event loop has run, so the comparison
    // is repeated until it holds.
    QTRY_COMPARE(under->x() + under->width(), rightOf(buttons.at(4)).x());

    // All the lists have to be open first, otherwise finding them hidden after the page change
    // would prove nothing.
    for (QWidget *list : w.form.dropDownLists())
        list->show();
    w.form.ButtonsPage->setCurrentIndex(1);
    QVERIFY(under->isHidden());
    QVERIFY(beside->isHidden());
    QVERIFY(!align->isHidden()); // no document open
    // With a document open, the next page change must close the alignment list as well.
    w.form.documents().FileNewButtonClick();
    w.form.ButtonsPage->setCurrentIndex(0);
    QVERIFY(align->isHidden());
}

void TestMainWindow::normalView_shiftF12Twice_snapsThenWidens()
{
    MainWindowFixture w;
    w.form.resize(900, 400);
    showAndWait(w.form);
    // The key presses are meant for the active window, so the test goes on only when this window
    // has become active.
    w.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    TButtonPage *page = emptyPage(w.form);
    addButtons(page, 30);
    // The first press must snap the toolbar pane to the preferred width of the standard toolbar.
    // That has to differ from the starting width of 289, or the check after the key press would
    // pass without the key doing anything.
    const int standard = w.form.toolbars().StdToolbar->sizeHint().width();
    QVERIFY(standard != 289);

    QTest::keyClick(&w.form, Qt::Key_F12, Qt::ShiftModifier);
    QTRY_COMPARE(w.form.SplitIt1->sizes().value(0), standard);

    QTest::keyClick(&w.form, Qt::Key_F12, Qt::ShiftModifier);
    // Index 0 is the pane of the toolbars, so a smaller value here means wider button pages.
    const int widened = w.form.SplitIt1->sizes().value(0);
    QVERIFY2(widened < standard, qPrintable(QString::number(widened)));
    // View All gives the pages room for every button: none lies beyond the right arrow.
    QTRY_VERIFY(!page->RightArrow->isEnabled());

    // View All never narrows the pages again.
    w.form.SplitIt1->setSizes({10, 890});
    w.form.Enlarge1Click();
    QCOMPARE(w.form.SplitIt1->sizes().value(0), 10);
}

void TestMainWindow::office97Style_flatensTheWindowAndDialogsOpenedAfterwards()
{
    MainWindowFixture w;
    showAndWait(w.form);
    // Searches anew on each call, so that buttons created or removed since the last check are
    // taken into account.
    const auto windowButtons = [&w] { return w.form.findChildren<QToolButton *>(); };
    QVERIFY(!windowButtons().isEmpty());
    for (const QToolButton *b : windowButtons())
        QVERIFY(!b->autoRaise());

    w.form.Office97Style1Click();
    QVERIFY(vm::settings::read(vm::keys::Office97Style));
    QVERIFY(w.form.commands().action(u"Preferences.Office97Style"_s)->isChecked());
    for (const QToolButton *b : windowButtons())
        QVERIFY(b->autoRaise());

    // Opens a dialog with one plain button and reports whether that button came out flat. The
    // button is created after the style was chosen, so only something done when the dialog opens
    // can flatten it. The result is read after show() and before close(), because closing also
    // disposes of the dialog.
    auto openDialog = [&w] {
        auto *dialog = new QDialog(&w.form);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        auto *row = new QHBoxLayout(dialog);
        auto *button = new QToolButton(dialog);
        row->addWidget(button);
        dialog->show();
        const bool flat = button->autoRaise();
        dialog->close();
        return flat;
    };
    QVERIFY(openDialog());
    // The same handler switches the style off again, and both the setting and the existing buttons
    // must follow.
    w.form.Office97Style1Click();
    QVERIFY(!vm::settings::read(vm::keys::Office97Style));
    QVERIFY(!openDialog());
    for (const QToolButton *b : windowButtons())
        QVERIFY(!b->autoRaise());
}

void TestMainWindow::toolbarPositions_surviveARestart()
{
    // The folders are declared outside the blocks so that they outlive the three windows built in
    // turn; what one window stores on closing is there for the next. Each of the first two windows
    // is closed and destroyed before its successor is created.
    TestFolders folders;
    ScriptedInteraction ui;
    {
        TQuillsetMainForm form;
        showAndWait(form);
        ToolbarDocks &docks = form.toolbars();
        // The toolbars go to opposite sides, so mixing up their stored positions would show after
        // the restart.
        docks.dock(docks.EditToolbar, u"LeftDock"_s);
        docks.dock(docks.StdToolbar, u"RightDock"_s);
        QCOMPARE(form.toolBarArea(docks.EditToolbar), Qt::LeftToolBarArea);
        QTRY_VERIFY(docks.EditToolbar->isVisible());
        QVERIFY(form.close());
    }
    {
        TQuillsetMainForm form;
        showAndWait(form);
        ToolbarDocks &docks = form.toolbars();
        QCOMPARE(docks.dockOf(docks.EditToolbar), u"LeftDock"_s);
        QCOMPARE(docks.dockOf(docks.StdToolbar), u"RightDock"_s);
        QCOMPARE(form.toolBarArea(docks.StdToolbar), Qt::RightToolBarArea);
        QVERIFY(docks.StdToolbar->isVisible());
        // Back home, the standard toolbar above the editing one, hidden: that survives too.
        docks.dock(docks.EditToolbar, u"DockEdit"_s);
        docks.dock(docks.StdToolbar, u"DockStd"_s);
        // Hidden only after it is docked, so the last start has to restore two separate facts: its
        // home dock and its hidden state.
        docks.EditToolbar->hide();
        QVERIFY(form.close());
    }
    TQuillsetMainForm form;
    showAndWait(form);
    ToolbarDocks &docks = form.toolbars();
    QCOMPARE(docks.dockOf(docks.StdToolbar), u"DockStd"_s);
    QCOMPARE(docks.dockOf(docks.EditToolbar), u"DockEdit"_s);
    QVERIFY(docks.StdToolbar->isVisible());
    QVERIFY(docks.EditToolbar->isHidden());
}

void TestMainWindow::toolbars_hideBothThenDockBothBackHome()
{
    MainWindowFixture w;
    showAndWait(w.form);
    ToolbarDocks &docks = w.form.toolbars();
    QAction *item = w.form.commands().action(u"View.Toolbars"_s);
    QVERIFY(item->isChecked());
    // Moved away from home first. When the toolbars are shown again, this one must turn up in
    // DockEdit, not in the dock it was hidden in.
    docks.dock(docks.EditToolbar, u"TopDock"_s);
    w.form.Toolbars1Click();
    QVERIFY(docks.StdToolbar->isHidden());
    QVERIFY(docks.EditToolbar->isHidden());
    QVERIFY(!item->isChecked());
    w.form.Toolbars1Click();
    QVERIFY(item->isChecked());
    QTRY_VERIFY(docks.StdToolbar->isVisible());
    QTRY_VERIFY(docks.EditToolbar->isVisible());
    QCOMPARE(docks.dockOf(docks.StdToolbar), u"DockStd"_s);
    QCOMPARE(docks.dockOf(docks.EditToolbar), u"DockEdit"_s);
}

void TestMainWindow::toolbars_draggedOutAndReleasedNearAnEdge_dockThere()
{
    MainWindowFixture w;
    w.form.resize(900, 600);
    showAndWait(w.form);
    ToolbarDocks &docks = w.form.toolbars();
    QToolBar *toolbar = docks.EditToolbar;
    // Drags the toolbar by its handle, out of its dock, and lets it go at `target`.
    auto dragTo = [toolbar](const QPoint &target) {
        // The handle is at the left end of a horizontal toolbar and at the top of a vertical one.
        // Docking at a side turns the toolbar, so the point is worked out afresh for each drag.
        const QPoint handle = toolbar->orientation() == Qt::Horizontal
                                  ? QPoint(3, toolbar->height() / 2)
                                  : QPoint(toolbar->width() / 2, 3);
        QTest::mousePress(toolbar, Qt::LeftButton, {}, handle);
        // A first long move pulls the toolbar out of its dock. The toolbar itself travels with the
        // drag, so later points are given in global coordinates and converted only when they are
        // used.
        QTest::mouseMove(toolbar, handle + QPoint(150, 250));
        QTest::mouseMove(toolbar, toolbar->mapFromGlobal(target));
        QVERIFY(toolbar->isFloating());
        // The cursor is put on the target before the release, so code that asks for the cursor
        // position and code that reads the event see the same point.
        QCursor::setPos(target);
        QTest::mouseRelease(toolbar, Qt::LeftButton, {}, toolbar->mapFromGlobal(target));
    };
    QWidget *client = w.form.centralWidget();
    // Ten pixels in from the left and halfway down is close to that one edge and far from the top
    // and bottom.
    dragTo(client->mapToGlobal(QPoint(10, client->height() / 2)));
    QTRY_COMPARE(docks.dockOf(toolbar), u"LeftDock"_s);
    QCOMPARE(w.form.toolBarArea(toolbar), Qt::LeftToolBarArea);

    dragTo(client->mapToGlobal(QPoint(client->width() - 10, client->height() / 2)));
    QTRY_COMPARE(docks.dockOf(toolbar), u"RightDock"_s);

    // Over the toolbar panel it goes home: the lower half is the editing toolbar's row.
    QWidget *panel = w.form.ToolbarPanel;
    // Four pixels above the bottom of the panel: in a panel 60 pixels high that is y = 56, well
    // within the lower half.
    dragTo(panel->mapToGlobal(QPoint(panel->width() / 2, panel->height() - 4)));
    QTRY_COMPARE(docks.dockOf(toolbar), u"DockEdit"_s);
    QCOMPARE(docks.dockOf(docks.StdToolbar), u"DockStd"_s);
}

void TestMainWindow::versionKeys_inOrderShowTheBox()
{
    MainWindowFixture w;
    showAndWait(w.form);
    w.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    // Keys sent to the QWindow enter where those of the window system do, and are then passed on
    // to the widget that has the focus.
    QWindow *window = w.form.windowHandle();
    const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;

    // Out of order, or with another key between, nothing shows.
    QTest::keyClick(window, Qt::Key_F11, ctrlAlt);
    QTest::keyClick(window, Qt::Key_F12, ctrlAlt);
    // F11 cannot begin the sequence, and after F12 the F10 comes one step too early. In the second
    // attempt the plain A breaks the sequence after F12, so the F11 and F10 that follow must not
    // complete it.
    QTest::keyClick(window, Qt::Key_F10, ctrlAlt);
    QTest::keyClick(window, Qt::Key_F12, ctrlAlt);
    QTest::keyClick(window, Qt::Key_A);
    QTest::keyClick(window, Qt::Key_F11, ctrlAlt);
    QTest::keyClick(window, Qt::Key_F10, ctrlAlt);
    QVERIFY(w.ui.messages.isEmpty());

    QTest::keyClick(window, Qt::Key_F12, ctrlAlt);
    QTest::keyClick(window, Qt::Key_F11, ctrlAlt);
    QTest::keyClick(window, Qt::Key_F10, ctrlAlt);
    QTRY_COMPARE(w.ui.messages.size(), 1);
    QCOMPARE(w.ui.messages.first().caption, u"Vellumark"_s);
    QVERIFY(w.ui.messages.first().text.contains(u"Version 3.0c"_s));
    // __DATE__ begins with the three-letter name of the month, and only that part is looked for in
    // the text.
    QVERIFY(w.ui.messages.first().text.contains(QStringLiteral(__DATE__).left(3)));
}

void TestMainWindow::fullScreenAndFileList_toggleAndRemember()
{
    MainWindowFixture w;
    showAndWait(w.form);
    QAction *full = w.form.commands().action(u"View.FullScreen"_s);
    QAction *hideList = w.form.commands().action(u"View.HideFileList"_s);

    w.form.FullScreen1Click();
    QVERIFY(full->isChecked());
    QVERIFY(w.form.TopPanel->isHidden());
    QVERIFY(w.form.LeftPanel->isHidden());
    w.form.FullScreen1Click();
    QVERIFY(!full->isChecked());
    QVERIFY(!w.form.TopPanel->isHidden());
    QVERIFY(!w.form.LeftPanel->isHidden());

    w.form.HideFileList1Click();
    QVERIFY(w.form.LeftPanel->isHidden());
    // The action and the setting have opposite senses: the item is checked when the list is
    // hidden, while LeftPanelVisible is then false.
    QVERIFY(hideList->isChecked());
    QCOMPARE(vm::settings::read(vm::keys::LeftPanelVisible), false);
    // Leaving full screen brings the file panel back only when it was shown.
    w.form.FullScreen1Click();
    w.form.FullScreen1Click();
    QVERIFY(w.form.LeftPanel->isHidden());
    w.form.HideFileList1Click();
    QVERIFY(!w.form.LeftPanel->isHidden());
    QCOMPARE(vm::settings::read(vm::keys::LeftPanelVisible), true);
}

void TestMainWindow::statusBarHint_namesTheActiveDocument()
{
    MainWindowFixture w;
    showAndWait(w.form);
    auto hint = [&w] {
        // Hands the panel a tooltip request directly, without waiting for the mouse to rest on it.
        // The text is read only after the event has been delivered, so an answer worked out on
        // demand is seen. sendEvent() returns after handling, which allows the event to live on
        // the stack.
        QHelpEvent event(QEvent::ToolTip, QPoint(5, 5),
                         w.form.StatusBar1->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(w.form.StatusPanels.at(2), &event);
        return w.form.StatusPanels.at(2)->toolTip();
    };
    QCOMPARE(hint(), u"No active document"_s);
    // The path has capitals on purpose, because the hint is expected to show it in lower case.
    const QString path = w.folders.home() + u"/Pages/Index.HTM"_s;
    TestFolders::write(path, "<P>");
    QVERIFY(w.form.documents().OpenDocument(path, false, false, true));
    QCOMPARE(hint(), path.toLower());
}

void TestMainWindow::oneOfSeveralMenus_areExclusiveRadioGroupsThatWriteTheChoice()
{
    MainWindowFixture w;
    namespace keys = vm::keys;
    namespace settings = vm::settings;
    // One row for each menu. The ids are in the order of the exclusive group, and stored[i] is
    // what choosing ids[i] must write: for SplashScreen1 the first item writes 2 and the last 0.
    // The read function turns the setting, whatever its type, into a string, so that one loop can
    // compare them all.
    const struct {
        const char *menu;
        QStringList ids;
        QStringList stored; // what each item writes
        QString (*read)();
    } menus[] = {
        {"SplashScreen1",
         {u"Preferences.SplashOnTop"_s, u"Preferences.SplashShow"_s, u"Preferences.SplashNone"_s},
         {u"2"_s, u"1"_s, u"0"_s},
         [] { return settings::read(keys::SplashScreen); }},
        {"Autosave1",
         {u"Preferences.AutosaveOff"_s, u"Preferences.Autosave2"_s, u"Preferences.Autosave5"_s,
          u"Preferences.Autosave10"_s, u"Preferences.Autosave15"_s},
         {u"0"_s, u"2"_s, u"5"_s, u"10"_s, u"15"_s},
         [] { return QString::number(settings::read(keys::Autosave)); }},
        {"WordWrapAllPages1",
         {u"Preferences.WordWrapOn"_s, u"Preferences.WordWrapOff"_s},
         {u"true"_s, u"false"_s},
         [] { return settings::read(keys::WordWrap) ? u"true"_s : u"false"_s; }},
        {"StatusBar2",
         {u"Preferences.ShowCharPosition"_s, u"Preferences.ShowLineNumber"_s},
         {u"false"_s, u"true"_s},
         [] { return settings::read(keys::ShowLineNumbers) ? u"true"_s : u"false"_s; }},
    };
    for (const auto &m : menus) {
        const QString menu = QString::fromLatin1(m.menu);
        const auto *placed = w.form.findChild<QMenu *>(menu);
        QVERIFY2(placed, qPrintable(menu));
        QList<QAction *> items;
        for (const QString &id : m.ids) {
            items.append(w.form.commands().action(id));
            QVERIFY2(placed->actions().contains(items.last()), qPrintable(id));
        }
        // One exclusive group, so the menu draws its items as radio items.
        QActionGroup *group = items.first()->actionGroup();
        QVERIFY2(group, qPrintable(menu));
        QCOMPARE(group->exclusionPolicy(), QActionGroup::ExclusionPolicy::Exclusive);
        // Compares the order as well as the members, so a foreign action in the group or a missing
        // one fails here.
        QCOMPARE(group->actions(), items);
        // Choosing one (last first, so that every choice changes something) checks it alone
        // and writes it.
        for (qsizetype i = items.size() - 1; i >= 0; --i) {
            w.form.commands().run(m.ids[i]);
            // Exactly the item just chosen may be checked. With three items and i = 1, the
            // expected states are off, on, off.
            for (qsizetype k = 0; k < items.size(); ++k)
                QVERIFY2(items[k]->isChecked() == (k == i), qPrintable(menu + u' ' + m.ids[k]));
            QCOMPARE(m.read(), m.stored[i]);
        }
    }
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
