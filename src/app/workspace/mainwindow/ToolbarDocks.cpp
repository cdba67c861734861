/*
 * Moves two toolbars between two main windows, one nested inside the other, and carries their
 * places from one session to the next. A toolbar's place is described by a dock name, a row and a
 * position along that row, worked out from live geometry when saving and turned back into calls of
 * dock when restoring. The constructor puts both toolbars home, so restorePositions has a valid
 * layout to start from and can leave it alone when nothing is stored. While running, a mouse
 * release on a floating toolbar leads through eventFilter to settleFloating, which picks a dock
 * from the cursor. The map m_homeRow remembers the home rows for the times when geometry cannot
 * tell them.
 */
#include "app/workspace/mainwindow/ToolbarDocks.h"

#include "app/help/HelpCommandIds.h"
#include "app/preview/PreviewCommandIds.h"
#include "app/replace/GlobalReplaceCommandIds.h"
#include "app/scripts/ScriptCommandIds.h"
#include "app/tagcheck/TagCheckCommandIds.h"
#include "app/workspace/documents/DocumentCommandIds.h"
#include "app/workspace/editor/EditorCommandIds.h"
#include "core/workspace/mainwindow/ToolbarPositions.h"

#include <QCursor>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

namespace vm::app {

namespace {

// These names are also the stored form of a toolbar's place: savePositions writes them and
// restorePositions compares against them. A stored name that matches none of them sends its
// toolbar to its home dock, so changing a name here drops the places stored under the old one.
constexpr char dockStd[] = "DockStd";
constexpr char dockEdit[] = "DockEdit";
constexpr char topDock[] = "TopDock";
constexpr char leftDock[] = "LeftDock";
constexpr char rightDock[] = "RightDock";
// How near an edge of the window a floating toolbar must be released to dock there.
constexpr int edgeReach = 32;

// Meant for the edge docks. Any name other than the left and right ones gives the top area, so
// callers sort out the home docks with isHomeDock first.
Qt::ToolBarArea areaOfDock(const QString &dock)
{
    if (dock == QLatin1String(leftDock))
        return Qt::LeftToolBarArea;
    if (dock == QLatin1String(rightDock))
        return Qt::RightToolBarArea;
    return Qt::TopToolBarArea;
}

bool isHomeDock(const QString &dock)
{
    return dock == QLatin1String(dockStd) || dock == QLatin1String(dockEdit);
}

// Makes a toolbar without a parent; it gets one when it is first added to a main window. The
// object name matters beyond styling, because it is the key under which the position is read and
// written.
QToolBar *makeToolbar(const char *name, const char *title)
{
    auto *toolbar = new QToolBar(QString::fromLatin1(title));
    toolbar->setObjectName(QString::fromLatin1(name));
    // The bottom area is left out, and no dock name exists for it.
    toolbar->setAllowedAreas(Qt::TopToolBarArea | Qt::LeftToolBarArea | Qt::RightToolBarArea);
    toolbar->setMovable(true);
    toolbar->setFloatable(true);
    toolbar->setIconSize(QSize(16, 16));
    // Two rows of them fit the top panel.
    toolbar->setStyleSheet(QStringLiteral("QToolBar { padding: 0px; spacing: 0px; }"));
    toolbar->layout()->setContentsMargins(0, 0, 0, 0);
    return toolbar;
}

} // namespace

QList<ToolbarDocks::Face> ToolbarDocks::faces()
{
    return {
        {ids::FileNewBlank, "document-new"},
        {ids::FileOpenFile, "document-open"},
        {ids::FileSave, "document-save"},
        {ids::FileClose, "document-close"},
        {ids::EditCut, "edit-cut"},
        {ids::EditCopy, "edit-copy"},
        {ids::EditPaste, "edit-paste"},
        {ids::EditUndo, "edit-undo"},
        {ids::EditFind, "edit-find"},
        {ids::EditReplace, "edit-find-replace"},
        {ids::EditIndent, "format-indent-more"},
        {ids::EditUnindent, "format-indent-less"},
        {ids::EditSetBookmark, "bookmark-new"},
        {ids::EditGoToBookmark, "go-jump"},
        // Selects the whole element around the caret.
        {ids::EditExtendSelection, "edit-select-all"},
        {ids::EditSelectTag, "edit-select"},
        {ids::EditGlobalReplace, "edit-find-global"},
        {ids::FileAnalyse, "document-analyse"},
        {ids::PreviewInternalBrowser, "internet-web-browser"},
        {ids::PreviewBrowser1, "vellumark-browser-1"},
        {ids::PreviewBrowser2, "vellumark-browser-2"},
        {ids::ToolsScripts, "vellumark-scripts"},
        {ids::HelpPointer, "help-contextual"},
    };
}

ToolbarDocks::ToolbarDocks(QMainWindow *window, QMainWindow *home)
    : QObject(window), m_window(window), m_home(home)
{
    StdToolbar = makeToolbar("StdToolbar", "Standard Toolbar");
    EditToolbar = makeToolbar("EditToolbar", "Editing Toolbar");
    for (QToolBar *toolbar : {StdToolbar, EditToolbar})
        toolbar->installEventFilter(this);
    dockHome();
}

// Floating is tested first because a floating toolbar still has its main window as parent, so the
// parent test alone would report it as docked.
QString ToolbarDocks::dockOf(const QToolBar *toolbar) const
{
    if (toolbar->isFloating())
        return {};
    if (toolbar->parentWidget() == m_home)
        return homeRowOf(toolbar) == 0 ? QString::fromLatin1(dockStd)
                                       : QString::fromLatin1(dockEdit);
    switch (m_window->toolBarArea(const_cast<QToolBar *>(toolbar))) {
    case Qt::LeftToolBarArea:
        return QString::fromLatin1(leftDock);
    case Qt::RightToolBarArea:
        return QString::fromLatin1(rightDock);
    default:
        return QString::fromLatin1(topDock);
    }
}

// The row of a docked toolbar: the number of distinct rows before it in its area (rows run
// down the top area and across the side areas).
int ToolbarDocks::rowOf(const QToolBar *toolbar) const
{
    // Rows are not kept by name or number anywhere, so they are derived from where the toolbars
    // stand. With one toolbar at y 0 and another at y 24 in the top area, the distinct values are
    // 0 and 24, and the second toolbar is in row 1.
    auto *host = qobject_cast<QMainWindow *>(toolbar->parentWidget());
    if (!host)
        return 0;
    const Qt::ToolBarArea area = host->toolBarArea(const_cast<QToolBar *>(toolbar));
    const bool across = area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea;
    auto coordinate = [across](const QToolBar *t) { return across ? t->y() : t->x(); };
    QList<int> rows;
    // Direct children only: the toolbar panel is itself a main window inside the outer one, and
    // its toolbars must not be counted among the outer window's rows.
    for (QToolBar *other : host->findChildren<QToolBar *>(Qt::FindDirectChildrenOnly)) {
        if (!other->isFloating() && !other->isHidden() && host->toolBarArea(other) == area &&
            !rows.contains(coordinate(other)))
            rows.append(coordinate(other));
    }
    std::sort(rows.begin(), rows.end());
    // A hidden toolbar adds no coordinate of its own, so the search can give -1; that becomes row
    // 0.
    return std::max(0, int(rows.indexOf(coordinate(toolbar))));
}

// The home row of a toolbar in the toolbar panel: where it stands once the panel is laid out,
// else where it was last docked.
int ToolbarDocks::homeRowOf(const QToolBar *toolbar) const
{
    // Measured only when both stand in the panel: one alone always stands in its top row.
    const bool bothShown = m_home->isVisible() && !StdToolbar->isHidden() &&
                           !EditToolbar->isHidden() && StdToolbar->parentWidget() == m_home &&
                           EditToolbar->parentWidget() == m_home && !StdToolbar->isFloating() &&
                           !EditToolbar->isFloating();
    // The layout is brought up to date before measuring, since coordinates from before a move
    // would give the old rows. Two toolbars dragged into one row both measure as row 0, so dockOf
    // then names the standard dock for both.
    if (bothShown) {
        m_home->layout()->activate();
        return rowOf(toolbar) == 0 ? 0 : 1;
    }
    // The remembered row, or the toolbar's usual one (0 for standard, 1 for editing) when none has
    // been recorded yet.
    return m_homeRow.value(toolbar, toolbar == StdToolbar ? 0 : 1);
}

// The coordinate along the row, the counterpart of the one rowOf uses: x in the top area, y at the
// sides.
int ToolbarDocks::posOf(const QToolBar *toolbar) const
{
    auto *host = qobject_cast<QMainWindow *>(toolbar->parentWidget());
    const Qt::ToolBarArea area =
        host ? host->toolBarArea(const_cast<QToolBar *>(toolbar)) : Qt::TopToolBarArea;
    return area == Qt::TopToolBarArea ? toolbar->x() : toolbar->y();
}

void ToolbarDocks::dock(QToolBar *toolbar, const QString &dockName, int row)
{
    // Read before the removal below, because removing a toolbar from a main window hides it. The
    // toolbar's own hidden flag is used, as visibility would be false whenever the window itself
    // is not shown.
    const bool visible = !toolbar->isHidden();
    // The rows of the home docks are read before anything moves.
    struct Placed {
        int row;
        QToolBar *toolbar;
        bool shown;
    };
    QList<Placed> order;
    for (QToolBar *other : {StdToolbar, EditToolbar}) {
        if (other != toolbar && other->parentWidget() == m_home && !other->isFloating())
            order.append({homeRowOf(other), other, !other->isHidden()});
    }
    if (auto *host = qobject_cast<QMainWindow *>(toolbar->parentWidget()))
        host->removeToolBar(toolbar);
    if (isHomeDock(dockName)) {
        // The home docks are the two rows of the toolbar panel: the standard toolbar's above
        // the editing toolbar's.
        const int homeRow = dockName == QLatin1String(dockStd) ? 0 : 1;
        // Adding a toolbar puts it after those already in the area, so the other one is taken out
        // too and both are added again in row order.
        for (const Placed &p : order)
            m_home->removeToolBar(p.toolbar);
        order.append({homeRow, toolbar, visible});
        // The sort is stable and the docked toolbar was appended last, so in a shared row it lands
        // behind the other one. Rows 0 and 1 get a break between them; rows 0 and 0 stand side by
        // side, and a toolbar alone gets no break.
        std::stable_sort(order.begin(), order.end(),
                         [](const Placed &a, const Placed &b) { return a.row < b.row; });
        int lastRow = -1;
        for (const Placed &p : order) {
            if (lastRow >= 0 && p.row != lastRow)
                m_home->addToolBarBreak(Qt::TopToolBarArea);
            m_home->addToolBar(Qt::TopToolBarArea, p.toolbar);
            p.toolbar->setVisible(p.shown);
            m_homeRow[p.toolbar] = p.row;
            lastRow = p.row;
        }
    } else {
        const Qt::ToolBarArea area = areaOfDock(dockName);
        // Only whether the row is above 0 counts here: a break starts a new row after the toolbars
        // already in the area.
        if (row > 0)
            m_window->addToolBarBreak(area);
        m_window->addToolBar(area, toolbar);
    }
    toolbar->setVisible(visible);
}

void ToolbarDocks::dockHome()
{
    const bool stdShown = !StdToolbar->isHidden();
    const bool editShown = !EditToolbar->isHidden();
    for (QToolBar *toolbar : {StdToolbar, EditToolbar}) {
        if (auto *host = qobject_cast<QMainWindow *>(toolbar->parentWidget()))
            host->removeToolBar(toolbar);
    }
    m_home->addToolBar(Qt::TopToolBarArea, StdToolbar);
    m_home->addToolBarBreak(Qt::TopToolBarArea);
    m_home->addToolBar(Qt::TopToolBarArea, EditToolbar);
    m_homeRow[StdToolbar] = 0;
    m_homeRow[EditToolbar] = 1;
    StdToolbar->setVisible(stdShown);
    EditToolbar->setVisible(editShown);
}

void ToolbarDocks::restorePositions()
{
    struct Stored {
        QToolBar *toolbar;
        workspace::ToolbarPosition position;
    };
    QList<Stored> stored;
    for (QToolBar *toolbar : {StdToolbar, EditToolbar}) {
        const auto position = workspace::readToolbarPosition(toolbar->objectName());
        if (position)
            stored.append({toolbar, *position});
    }
    if (stored.isEmpty())
        return;
    // A floating toolbar comes back in its home dock: Qt floats a toolbar only by dragging.
    for (Stored &s : stored) {
        if (s.position.dockedTo.isEmpty() ||
            (!isHomeDock(s.position.dockedTo) && s.position.dockedTo != QLatin1String(topDock) &&
             s.position.dockedTo != QLatin1String(leftDock) &&
             s.position.dockedTo != QLatin1String(rightDock)))
            s.position.dockedTo = QString::fromLatin1(s.toolbar == StdToolbar ? dockStd : dockEdit);
    }
    // Since dock places a toolbar after those already there, toolbars sharing a dock must be
    // handled from the first row and leftmost or topmost position onwards. The order of the two
    // home docks does not matter, as dock sorts those rows itself.
    std::sort(stored.begin(), stored.end(), [](const Stored &a, const Stored &b) {
        if (a.position.dockedTo != b.position.dockedTo)
            return a.position.dockedTo < b.position.dockedTo;
        if (a.position.dockRow != b.position.dockRow)
            return a.position.dockRow < b.position.dockRow;
        return a.position.dockPos < b.position.dockPos;
    });
    QString lastDock;
    int lastRow = 0;
    for (const Stored &s : stored) {
        // A break is asked for only when the previous toolbar went to the same dock in another
        // row. Rows 0 and 1 of the left dock give two rows again, while a lone toolbar stored with
        // row 1 simply takes the first row.
        const bool sameDock = s.position.dockedTo == lastDock;
        const bool newRow = sameDock && s.position.dockRow != lastRow;
        if (isHomeDock(s.position.dockedTo))
            dock(s.toolbar, s.position.dockedTo);
        else
            dock(s.toolbar, s.position.dockedTo, newRow ? 1 : 0);
        s.toolbar->setVisible(s.position.visible);
        lastDock = s.position.dockedTo;
        lastRow = s.position.dockRow;
    }
}

void ToolbarDocks::savePositions() const
{
    for (QToolBar *toolbar : {StdToolbar, EditToolbar}) {
        workspace::ToolbarPosition position;
        position.dockedTo = dockOf(toolbar);
        if (!position.dockedTo.isEmpty()) {
            // A home dock's name already says its row, so 0 is stored for it. The position still
            // counts, because it orders two toolbars that share one home row.
            position.dockRow = isHomeDock(position.dockedTo) ? 0 : rowOf(toolbar);
            position.dockPos = posOf(toolbar);
        }
        position.floatLeft = toolbar->isFloating() ? toolbar->x() : 0;
        position.floatTop = toolbar->isFloating() ? toolbar->y() : 0;
        position.visible = !toolbar->isHidden();
        workspace::writeToolbarPosition(toolbar->objectName(), position);
    }
}

bool ToolbarDocks::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *toolbar = qobject_cast<QToolBar *>(watched);
        // The filter sees the release before the toolbar does. Docking waits for the event loop,
        // so that the toolbar finishes its own drag handling before it is moved to another parent.
        if (toolbar && toolbar->isFloating())
            QTimer::singleShot(0, this, [this, toolbar] { settleFloating(toolbar); });
    }
    return QObject::eventFilter(watched, event);
}

// A floating toolbar released over the toolbar panel goes home; released near the top, left
// or right edge of the window's client area it docks there.
void ToolbarDocks::settleFloating(QToolBar *toolbar)
{
    // Between the release and this call the toolbar may have been docked by its own drag handling;
    // then its place is kept.
    if (!toolbar->isFloating())
        return;
    const QPoint at = QCursor::pos();
    const QRect home(m_home->mapToGlobal(QPoint(0, 0)), m_home->size());
    if (home.contains(at)) {
        // The halves of the panel stand for its two rows. With a panel from y 100 and 60 pixels
        // high the centre is 129, so a release at 128 goes to the standard row and one at 129 to
        // the editing row.
        dock(toolbar, QString::fromLatin1(at.y() < home.center().y() ? dockStd : dockEdit));
        return;
    }
    QWidget *client = m_window->centralWidget();
    if (!client)
        return;
    const QRect area(client->mapToGlobal(QPoint(0, 0)), client->size());
    // The reach extends outside the client area as well as inside; a release farther out leaves
    // the toolbar floating.
    if (!area.adjusted(-edgeReach, -edgeReach, edgeReach, edgeReach).contains(at))
        return;
    // The top is tested first, so it wins in the corners. With an area from (0, 100) and a right
    // edge of 799, a release at (10, 120) docks at the top, (10, 300) at the left and (780, 300)
    // at the right, while (400, 300) stays floating.
    if (at.y() < area.top() + edgeReach)
        dock(toolbar, QString::fromLatin1(topDock));
    else if (at.x() < area.left() + edgeReach)
        dock(toolbar, QString::fromLatin1(leftDock));
    else if (at.x() > area.right() - edgeReach)
        dock(toolbar, QString::fromLatin1(rightDock));
}

} // namespace vm::app
