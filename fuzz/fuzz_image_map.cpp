// Image maps from any bytes: a map read back and written again keeps every verbatim part and the
// text after it, and reading what was written gives the same map; areas written as code read
// back equal.
#include "core/imagemap/ImageMap.h"
#include "core/imagemap/maps/MapReadBack.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

using namespace vm::imagemap;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_image_map: %s\n", what);
    __builtin_trap();
}

void check(bool condition, const char *what)
{
    if (!condition)
        fail(what);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const auto map = readSelectedMap(text)) {
        const QString written = writeReadMap(*map);
        for (const MapItem &item : map->items)
            if (item.verbatim)
                check(written.contains(item.text), "a verbatim part is lost");
        check(written.endsWith(map->after), "the text after the map is lost");
        const auto again = readSelectedMap(written);
        check(again.has_value(), "the written map is no map");
        check(mapAreas(again->items) == mapAreas(map->items), "the areas read back otherwise");
        check(again->defaultUrl == map->defaultUrl && again->name == map->name,
              "the map reads back otherwise");
    }
    // The bytes as areas: pairs of small numbers make corners.
    QList<MapArea> areas;
    for (size_t i = 0; i + 4 <= size && areas.size() < 20; i += 4) {
        const QPoint a(data[i], data[i + 1]);
        const QPoint b(data[i + 2], data[i + 3]);
        MapArea area = data[i] % 3 == 0   ? circleArea(a, b, {255, 255})
                       : data[i] % 3 == 1 ? rectangleArea(a, b)
                                          : polygonArea({a, b, QPoint(data[i + 3], data[i])});
        if (area.coords.isEmpty())
            continue;
        area.url = text.left(int(data[i + 1] % 8));
        areas.append(area);
        check(hitTest(areas, QPoint(area.coords[0], area.coords[1])) >= 0 ||
                  area.shape == AreaShape::Polygon,
              "an area does not hold its own corner or centre");
    }
    const QString code = mapCode({}, QStringLiteral("m"), areas, QStringLiteral("*"));
    const auto read = readSelectedMap(code);
    check(read.has_value(), "written areas are no map");
    // A value is HTML source in which a double quote stands for "&quot;": a typed "&quot;" reads
    // back as the quote it means, and the code written again is the same.
    QList<MapArea> meant = areas;
    for (MapArea &area : meant)
        area.url.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    check(mapAreas(read->items) == meant, "written areas read back otherwise");
    check(mapCode({}, QStringLiteral("m"), mapAreas(read->items), QStringLiteral("*")) == code,
          "written areas read back write otherwise");
    return 0;
}
