#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class QMainWindow;
class QToolBar;

namespace vm::app {

// The two dockable toolbars and their docks. Each has a home dock in the toolbar panel of the
// top panel ("DockStd" for the standard toolbar, "DockEdit" below it for the editing toolbar);
// either can also be docked at the top, left or right edge of the main window ("TopDock",
// "LeftDock", "RightDock"), or float. Dragging a toolbar moves it within its dock; releasing
// a floating toolbar over the toolbar panel or near an edge of the window docks it there. The
// positions are stored below "Toolbars" and read back at start-up.
class ToolbarDocks : public QObject {
    Q_OBJECT
public:
    // A toolbar command's face: the standard name of its icon in the desktop's icon theme (the
    // program ships its own drawing of each, see ThemeIcons.h).
    struct Face {
        const char *command;
        const char *iconName;
    };
    // The faces of the commands on the two toolbars.
    static QList<Face> faces();

    // `home` is the toolbar panel (a main window inside `window`, docking only at its top).
    ToolbarDocks(QMainWindow *window, QMainWindow *home);

    QToolBar *StdToolbar = nullptr;
    QToolBar *EditToolbar = nullptr;

    // Docks `toolbar` in the named dock, in `row` of it, after the toolbars already there.
    void dock(QToolBar *toolbar, const QString &dockName, int row = 0);
    // Both toolbars back in their home docks.
    void dockHome();
    // The dock a toolbar stands in; empty while it floats.
    QString dockOf(const QToolBar *toolbar) const;

    void restorePositions();
    void savePositions() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void settleFloating(QToolBar *toolbar);
    int rowOf(const QToolBar *toolbar) const;
    int posOf(const QToolBar *toolbar) const;
    int homeRowOf(const QToolBar *toolbar) const;

    QMainWindow *m_window;
    QMainWindow *m_home;
    QHash<const QToolBar *, int> m_homeRow;
};

} // namespace vm::app
