#pragma once

#include "core/imagemap/ImageMap.h"
#include "core/imagemap/maps/MapReadBack.h"

#include <QDialog>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QRegion>
#include <QString>
#include <QWidget>

#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPainter;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QStatusBar;

namespace vm::app {

// The drawing surface of the image map editor: the picture, one picture pixel to a logical
// pixel, 8 pixels in from its top-left corner, and the areas, the shape being drawn and the
// highlighted area painted over it. Only what changes is painted again: the picture is never
// redrawn as a whole while the mouse moves.
class TMapSurface : public QWidget {
    Q_OBJECT
public:
    static constexpr int Offset = 8;

    explicit TMapSurface(QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    QSize pictureSize() const { return m_pictureSize; }

    // The shape the mouse draws next.
    imagemap::AreaShape shape = imagemap::AreaShape::Rectangle;

    const QList<imagemap::MapArea> &areas() const { return m_areas; }
    void setAreas(const QList<imagemap::MapArea> &areas);
    void appendArea(const imagemap::MapArea &area);
    void removeArea(int index);
    void setAreaTexts(int index, const QString &url, const QString &alt, const QString &target);

    // The picture point under a position of the surface: rounded down, clamped to the picture.
    QPoint picturePoint(QPointF position) const;
    // The point the last press or move reached (the context menu acts on it).
    QPoint currentPoint() const { return m_current; }
    int highlighted() const { return m_highlighted; }
    void forgetHighlight();

    // The mouse, in picture points already clamped.
    void press(QPoint point);
    void moveTo(QPoint point);
    void release();
    // A polygon's corners so far: Enter or a double click closes it with three or more,
    // Escape drops it.
    bool drawingPolygon() const { return !m_corners.isEmpty(); }
    void closePolygon();
    void dropPolygon();

    // The part of the surface the last press, move or release asked to repaint.
    QRegion lastChange() const { return m_lastChange; }

Q_SIGNALS:
    void statusChanged(const QString &text);
    void contextMenuWanted(const QPoint &globalPosition);
    void areaAdded();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void paintPart(QPainter &painter, const QRect &exposed);
    // The outline of what is being drawn, in surface pixels (empty when nothing is).
    QRegion shapeInProgress() const;
    void changed(const QRegion &region);

    QPixmap m_picture;
    QSize m_pictureSize;
    QList<imagemap::MapArea> m_areas;
    bool m_dragging = false;
    QPoint m_start;
    QPoint m_current;
    QList<QPoint> m_corners;
    int m_highlighted = -1;
    QRegion m_lastChange;
};

// The image map editor window: the picture with its areas, the status bar, "Create Code" and
// the shape choice, the context menu, and the code view that takes the map's place once the
// code is made. OK accepts with the code view's text; Cancel, Escape and the title bar's close
// reject.
class TIMMainForm : public QDialog {
    Q_OBJECT
public:
    explicit TIMMainForm(QWidget *parent = nullptr);

    // A new map: its code starts with `imageLine` and an empty line.
    void startNewMap(const QImage &picture, const QString &mapName, const QString &imageLine);
    // A map read back from the document: its areas to edit, the rest written back in place.
    void startFromMap(const QImage &picture, const imagemap::ReadMap &map);

    // The code view's text, CR LF line breaks.
    QString codeText() const;
    QString defaultUrl() const { return m_defaultUrl; }

    void PopupMenu1Popup();
    void Delete1Click();
    void DeleteAll1Click();
    void LinkURL1Click();
    void DefaultURL1Click();
    void CreateMap1Click();
    void OKButtonClick();
    void ToMapButtonClick();
    void CancelButtonClick();

    TMapSurface *PaintBox1;
    QScrollArea *MapPanel;
    QWidget *BottomPanel;
    QPushButton *CreateCodeButton;
    QComboBox *ShapeCombo;
    QWidget *CodePanel;
    QPlainTextEdit *Memo;
    QPushButton *OKButton;
    QPushButton *ToMapButton;
    QPushButton *CancelButton;
    QStatusBar *StatusBar1;
    QLabel *StatusLabel;
    QMenu *PopupMenu1;
    QAction *Delete1;
    QAction *DeleteAll1;
    QAction *LinkURL1;
    QAction *DefaultURL1;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void start(const QImage &picture);
    void showMapView(bool map);
    // The map's code from the areas as they stand.
    QString makeCode() const;

    QString m_mapName;
    QString m_imageLine;
    QString m_defaultUrl = QStringLiteral("*");
    // A map read back: its items, and for each area of the surface the item it came from (-1
    // for one drawn since).
    std::optional<imagemap::ReadMap> m_readMap;
    QList<int> m_origins;
};

} // namespace vm::app
