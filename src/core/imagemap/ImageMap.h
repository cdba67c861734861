#pragma once

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

// The image map editor's areas and the code it writes. Areas are held in picture pixels (the
// editor's drawing offset is no part of them): rectangles, circles and polygons, clamped to the
// picture, hit-tested from the last created to the first.
namespace vm::imagemap {

enum class AreaShape { Rectangle, Circle, Polygon };

struct MapArea {
    AreaShape shape = AreaShape::Rectangle;
    // Rectangle: left, top, right, bottom. Circle: centre x, centre y, radius. Polygon: x1, y1,
    // x2, y2, ... (three corners or more).
    QList<int> coords;
    QString url;
    QString alt;
    QString target;

    bool operator==(const MapArea &) const = default;
};

// `point` moved into [0, width] x [0, height]: the edges of the picture are inside.
QPoint clampToPicture(QPoint point, QSize picture);

// The rectangle spanned by two corners, ordered (left < right, top < bottom); nullopt-like empty
// coords when the corners share an x or a y (a click adds no area).
MapArea rectangleArea(QPoint start, QPoint end);
// The circle around `centre` through `edge` (the radius rounded down), clamped so that it stays
// on the picture; empty coords for a radius of 0.
MapArea circleArea(QPoint centre, QPoint edge, QSize picture);
// The polygon through `corners`; empty coords for fewer than three.
MapArea polygonArea(const QList<QPoint> &corners);

// Whether `point` lies in `area`, its outline included.
bool areaContains(const MapArea &area, QPoint point);
// The last area that contains `point`, or -1.
int hitTest(const QList<MapArea> &areas, QPoint point);

// The status bar's text for a point of the picture: each coordinate padded by two blanks for
// each of 1000, 100 and 10 it is below, " : " between them, then "    URL: " and the URL of the
// area under the point (empty for none).
QString statusText(QPoint point, const QString &url);

// `value` in double quotes, each double quote in it written as "&quot;".
QString mapValue(const QString &value);

// The IMG line of a new map: SRC, then WIDTH and HEIGHT when the size is known (neither when
// either is 0), then USEMAP "#" + name.
QString imageTag(const QString &path, const QString &mapName, QSize size);

// One AREA line: a Tab, SHAPE and COORDS, HREF, TARGET when not empty, ALT and TITLE when the
// alternative text is not empty, " BORDER=1>".
QString areaLine(const MapArea &area);

// The default area: none for "*", NOHREF for an empty URL, else its HREF.
QString defaultAreaLine(const QString &defaultUrl);

// The code of a map: the IMG line and an empty line when `imageLine` is not empty, the MAP
// start tag, the areas, the default area, "</MAP>"; every line ends in CR LF.
QString mapCode(const QString &imageLine, const QString &mapName, const QList<MapArea> &areas,
                const QString &defaultUrl);

} // namespace vm::imagemap
