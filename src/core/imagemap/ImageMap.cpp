/*
 * Builds map areas from points in picture pixels, finds the area under a point and writes areas
 * out as HTML. The three builders report an unusable shape through empty coords, which
 * areaContains never matches. For output, mapCode joins a ready IMG line, one areaLine per area in
 * list order and the default area. Attribute texts go through mapValue for quoting, and no state
 * is kept between calls.
 */
#include "core/imagemap/ImageMap.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace vm::imagemap {

using namespace Qt::StringLiterals;

// The inner max matters for an invalid QSize, whose sides are -1: std::clamp requires that its
// upper bound is not below the lower one. In a 100 x 50 picture, (120, -5) becomes (100, 0).
QPoint clampToPicture(QPoint point, QSize picture)
{
    return {std::clamp(point.x(), 0, std::max(0, picture.width())),
            std::clamp(point.y(), 0, std::max(0, picture.height()))};
}

MapArea rectangleArea(QPoint start, QPoint end)
{
    MapArea area;
    if (start.x() == end.x() || start.y() == end.y())
        return area;
    // Dragging from (30, 5) to (10, 20) gives 10, 5, 30, 20; areaContains relies on this order.
    area.coords = {std::min(start.x(), end.x()), std::min(start.y(), end.y()),
                   std::max(start.x(), end.x()), std::max(start.y(), end.y())};
    return area;
}

MapArea circleArea(QPoint centre, QPoint edge, QSize picture)
{
    MapArea area;
    area.shape = AreaShape::Circle;
    const double dx = edge.x() - centre.x();
    const double dy = edge.y() - centre.y();
    int radius = int(std::floor(std::sqrt(dx * dx + dy * dy)));
    // The circle stays on the picture, as a rectangle's corners do.
    radius = std::min({radius, centre.x(), centre.y(), picture.width() - centre.x(),
                       picture.height() - centre.y()});
    if (radius <= 0)
        return area;
    area.coords = {centre.x(), centre.y(), radius};
    return area;
}

MapArea polygonArea(const QList<QPoint> &corners)
{
    MapArea area;
    area.shape = AreaShape::Polygon;
    if (corners.size() < 3)
        return area;
    for (const QPoint &p : corners)
        area.coords << p.x() << p.y();
    return area;
}

namespace {

// Whether `p` lies on the segment from `a` to `b`.
bool onSegment(QPoint p, QPoint a, QPoint b)
{
    // The cross product is 0 when the three points are in line. It is taken in 64 bits because two
    // differences of 50000 already multiply to more than an int holds.
    const qint64 cross =
        qint64(b.x() - a.x()) * (p.y() - a.y()) - qint64(b.y() - a.y()) * (p.x() - a.x());
    // Being in line is not enough: the point must also lie between the two ends.
    return cross == 0 && p.x() >= std::min(a.x(), b.x()) && p.x() <= std::max(a.x(), b.x()) &&
           p.y() >= std::min(a.y(), b.y()) && p.y() <= std::max(a.y(), b.y());
}

} // namespace

bool areaContains(const MapArea &area, QPoint p)
{
    const QList<int> &c = area.coords;
    switch (area.shape) {
    case AreaShape::Rectangle:
        return c.size() == 4 && p.x() >= c[0] && p.x() <= c[2] && p.y() >= c[1] && p.y() <= c[3];
    case AreaShape::Circle: {
        if (c.size() != 3)
            return false;
        const qint64 dx = p.x() - c[0];
        const qint64 dy = p.y() - c[1];
        // Comparing squares avoids a root and its rounding; a point exactly at the radius counts
        // as inside.
        return dx * dx + dy * dy <= qint64(c[2]) * c[2];
    }
    case AreaShape::Polygon: {
        const qsizetype n = c.size() / 2;
        if (n < 3)
            return false;
        bool inside = false;
        // j trails i by one corner and starts at the last, so the closing edge is tested too.
        for (qsizetype i = 0, j = n - 1; i < n; j = i++) {
            const QPoint a(c[2 * i], c[2 * i + 1]);
            const QPoint b(c[2 * j], c[2 * j + 1]);
            // The outline is settled first, as the crossing count below does not treat all edges
            // alike.
            if (onSegment(p, a, b))
                return true;
            // Even-odd rule: each edge crossed to the right of the point flips the answer.
            // Counting an end at the point's own height as not below it makes a shared corner
            // count consistently, and skips level edges, which would divide by zero. In a square
            // from 0 to 10, the point (5, 5) crosses only the side at x = 10, so it is inside.
            if ((a.y() > p.y()) != (b.y() > p.y())) {
                const double x = a.x() + double(p.y() - a.y()) * (b.x() - a.x()) / (b.y() - a.y());
                if (p.x() < x)
                    inside = !inside;
            }
        }
        return inside;
    }
    }
    return false;
}

int hitTest(const QList<MapArea> &areas, QPoint point)
{
    for (qsizetype i = areas.size() - 1; i >= 0; --i)
        if (areaContains(areas[i], point))
            return int(i);
    return -1;
}

namespace {

QString padded(int value)
{
    QString out;
    // 7 gets six blanks, 42 four and 1000 none.
    for (int limit : {1000, 100, 10})
        if (value < limit)
            out += u"  "_s;
    return out + QString::number(value);
}

QString shapeName(AreaShape shape)
{
    switch (shape) {
    case AreaShape::Circle:
        return u"CIRCLE"_s;
    case AreaShape::Polygon:
        return u"POLY"_s;
    case AreaShape::Rectangle:
        break;
    }
    return u"RECT"_s;
}

} // namespace

QString statusText(QPoint point, const QString &url)
{
    return padded(point.x()) + u" : "_s + padded(point.y()) + u"    URL: "_s + url;
}

QString mapValue(const QString &value)
{
    QString out = value;
    // Only the double quote is replaced, so an entity already in the value is not escaped a second
    // time.
    out.replace(u'"', u"&quot;"_s);
    return u'"' + out + u'"';
}

QString imageTag(const QString &path, const QString &mapName, QSize size)
{
    QString tag = u"<IMG SRC="_s + mapValue(path);
    if (size.width() > 0 && size.height() > 0)
        tag += u" WIDTH=\""_s + QString::number(size.width()) + u"\" HEIGHT=\""_s +
               QString::number(size.height()) + u'"';
    return tag + u" USEMAP="_s + mapValue(u'#' + mapName) + u'>';
}

QString areaLine(const MapArea &area)
{
    QStringList numbers;
    for (int n : area.coords)
        numbers.append(QString::number(n));
    QString line = u"\t<AREA SHAPE=\""_s + shapeName(area.shape) + u"\" COORDS=\""_s +
                   numbers.join(u',') + u"\" HREF="_s + mapValue(area.url);
    if (!area.target.isEmpty())
        line += u" TARGET="_s + mapValue(area.target);
    if (!area.alt.isEmpty())
        line += u" ALT="_s + mapValue(area.alt) + u" TITLE="_s + mapValue(area.alt);
    return line + u" BORDER=1>"_s;
}

QString defaultAreaLine(const QString &defaultUrl)
{
    // The empty result tells mapCode to write no line at all, unlike an empty URL, which still
    // yields a NOHREF area.
    if (defaultUrl == u"*"_s)
        return {};
    return u"<AREA SHAPE=\"DEFAULT\" "_s +
           (defaultUrl.isEmpty() ? u"NOHREF"_s : u"HREF="_s + mapValue(defaultUrl)) + u'>';
}

QString mapCode(const QString &imageLine, const QString &mapName, const QList<MapArea> &areas,
                const QString &defaultUrl)
{
    QString code;
    if (!imageLine.isEmpty())
        code += imageLine + u"\r\n\r\n"_s;
    code += u"<MAP NAME="_s + mapValue(mapName) + u">\r\n"_s;
    for (const MapArea &area : areas)
        code += areaLine(area) + u"\r\n"_s;
    const QString fallback = defaultAreaLine(defaultUrl);
    if (!fallback.isEmpty())
        code += fallback + u"\r\n"_s;
    return code + u"</MAP>\r\n"_s;
}

} // namespace vm::imagemap
