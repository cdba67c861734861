#pragma once

// Room core/imagemap/maps: an image map read back from a document. It reads tags with the
// start-tag reader of core/tags, so it stands above that room (the table: cmake/Rooms.txt).

#include "core/imagemap/ImageMap.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace vm::imagemap {

// One part of a map's content: an area the editor can show, or text written back as it stood
// (a comment, other markup, an AREA whose shape, COORDS or attributes the editor cannot show).
struct MapItem {
    bool verbatim = false;
    QString text; // verbatim only
    MapArea area; // otherwise

    bool operator==(const MapItem &) const = default;
};

struct ReadMap {
    QString before;   // blanks before the map
    QString startTag; // the MAP start tag as written (its other attributes kept)
    QString name;
    QList<MapItem> items;
    QString defaultUrl = QStringLiteral("*"); // as the editor keeps it: "*" none, "" NOHREF
    QString after;                            // everything after "</MAP>"

    bool operator==(const ReadMap &) const = default;
};

// The map that `selection` holds: blanks, a MAP start tag with a NAME (any quoting, blanks
// around "="), its content and "</MAP>" (any case, blanks before ">"), then anything. Nothing
// when the selection is no such map.
std::optional<ReadMap> readSelectedMap(QStringView selection);

// The map written again: the blanks before it, its start tag, one line per item (areas in the
// editor's form, the rest verbatim), the default area, "</MAP>" and what followed it (CR LF
// when nothing did).
QString writeReadMap(const ReadMap &map);

// The areas of the items, in order.
QList<MapArea> mapAreas(const QList<MapItem> &items);

// The SRC of the first IMG whose USEMAP is "#" + `name` (case ignored); nothing when none.
std::optional<QString> mapImageSource(QStringView document, const QString &name);

} // namespace vm::imagemap
