/*
 * Shows the main form at a fixed size and writes the sizes and visibility of its splitter, toolbar
 * and panels to the debug output; the window being exposed is the one condition checked, and the
 * figures are compared with nothing.
 */
#include "common/ScriptedInteraction.h"
#include "common/TestFolders.h"

#include "app/common/CommandRegistry.h"
#include "app/workspace/ButtonPage.h"
#include "app/workspace/DocumentCommands.h"
#include "app/workspace/QuillsetForm.h"
#include "app/workspace/ToolbarDocks.h"

#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace vm::app;
using namespace Qt::StringLiterals;

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void layout_debug();
};

void TestMainWindow::layout_debug()
{
    TestFolders folders;
    ScriptedInteraction ui;
    TQuillsetMainForm form;
    form.resize(900, 500);
    form.show();
    // Sizes and isVisible() are read after the window is on screen; a timeout here leaves the test
    // before anything is printed.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    qDebug() << "splitter" << form.SplitIt1->sizes() << form.ToolbarPanel->geometry()
             << form.toolbars().StdToolbar->geometry() << form.toolbars().StdToolbar->isVisible()
             << form.toolbars().StdToolbar->sizeHint() << form.ToolbarPanel->minimumSizeHint()
             << form.TopPanel->geometry() << form.ToolbarPanel->isHidden()
             << form.ToolbarPanel->isWindow();
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
