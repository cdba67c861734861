#include "core/imagemap/maps/MapReadBack.h"

#include "core/tags/StartTag.h"

#include <QSet>

namespace vm::imagemap {

using namespace Qt::StringLiterals;

namespace {

// "<name" followed by a blank, ">" or "/" at `at`, any case.
bool startsElement(QStringView text, qsizetype at, QStringView name)
{
    const qsizetype after = at + 1 + name.size();
    if (after >= text.size() || text[at] != u'<' ||
        text.mid(at + 1, name.size()).compare(name, Qt::CaseInsensitive) != 0)
        return false;
    const QChar c = text[after];
    return tags::isTagSpace(c) || c == u'>' || c == u'/';
}

// The offset after "</map" + blanks + ">" when one starts at `at`, any case.
std::optional<qsizetype> mapEndTag(QStringView text, qsizetype at)
{
    if (text.mid(at, 5).compare(u"</map", Qt::CaseInsensitive) != 0)
        return std::nullopt;
    qsizetype q = at + 5;
    while (q < text.size() && tags::isTagSpace(text[q]))
        ++q;
    if (q < text.size() && text[q] == u'>')
        return q + 1;
    return std::nullopt;
}

// Plain integers separated by commas, blanks around them allowed.
std::optional<QList<int>> readCoords(const QString &value)
{
    QList<int> numbers;
    for (QStringView part : QStringView(value).split(u',')) {
        part = part.trimmed();
        bool ok = false;
        const int n = part.toInt(&ok);
        if (!ok || part.startsWith(u'+'))
            return std::nullopt;
        numbers.append(n);
    }
    return numbers;
}

// An AREA the editor shows, or nothing when it would lose a part of it. A default area gives
// its URL in `defaultUrl`.
std::optional<MapArea> readArea(const tags::StartTag &tag, std::optional<QString> *defaultUrl)
{
    if (!tag.closed)
        return std::nullopt;
    QSet<QString> seen;
    for (const tags::TagAttribute &a : tag.attributes) {
        const QString name = a.name.toUpper();
        if (seen.contains(name))
            return std::nullopt;
        seen.insert(name);
        if (name != u"SHAPE"_s && name != u"COORDS"_s && name != u"HREF"_s && name != u"ALT"_s &&
            name != u"TITLE"_s && name != u"TARGET"_s && name != u"BORDER"_s && name != u"NOHREF"_s)
            return std::nullopt;
    }
    // The editor writes a double quote in a value as "&quot;".
    const auto value = [&tag](QStringView name) {
        const tags::TagAttribute *a = tag.find(name);
        return a ? QString(a->value).replace(u"&quot;"_s, u"\""_s) : QString();
    };
    const tags::TagAttribute *shapeAttribute = tag.find(u"SHAPE");
    const QString shape = shapeAttribute ? shapeAttribute->value.toUpper() : u"RECT"_s;
    if (shape == u"DEFAULT"_s) {
        // Only a plain default area: an HREF or NOHREF, nothing else.
        if (tag.attributes.size() != 2 ||
            (tag.find(u"HREF") == nullptr) == (tag.find(u"NOHREF") == nullptr))
            return std::nullopt;
        *defaultUrl = tag.find(u"HREF") ? value(u"HREF") : QString();
        return MapArea();
    }
    if (tag.find(u"NOHREF") || !tag.find(u"COORDS"))
        return std::nullopt;
    if (const tags::TagAttribute *border = tag.find(u"BORDER"); border && border->value != u"1")
        return std::nullopt;
    // The editor writes TITLE as the alternative text; both are compared as the editor reads
    // them, so that an alternative text holding a double quote still matches its TITLE.
    if (tag.find(u"TITLE") && (!tag.find(u"ALT") || value(u"TITLE") != value(u"ALT")))
        return std::nullopt;
    MapArea area;
    if (shape == u"RECT"_s || shape == u"RECTANGLE"_s)
        area.shape = AreaShape::Rectangle;
    else if (shape == u"CIRCLE"_s || shape == u"CIRC"_s)
        area.shape = AreaShape::Circle;
    else if (shape == u"POLY"_s || shape == u"POLYGON"_s)
        area.shape = AreaShape::Polygon;
    else
        return std::nullopt;
    const auto coords = readCoords(value(u"COORDS"));
    if (!coords)
        return std::nullopt;
    const qsizetype n = coords->size();
    if ((area.shape == AreaShape::Rectangle && n != 4) ||
        (area.shape == AreaShape::Circle && n != 3) ||
        (area.shape == AreaShape::Polygon && (n < 6 || n % 2 != 0)))
        return std::nullopt;
    area.coords = *coords;
    area.url = value(u"HREF");
    area.alt = value(u"ALT");
    area.target = value(u"TARGET");
    return area;
}

void addVerbatim(QList<MapItem> &items, QStringView text)
{
    const QStringView kept = text.trimmed();
    if (!kept.isEmpty())
        items.append({true, kept.toString(), {}});
}

} // namespace

std::optional<ReadMap> readSelectedMap(QStringView selection)
{
    qsizetype p = 0;
    while (p < selection.size() && selection[p].isSpace())
        ++p;
    if (!startsElement(selection, p, u"map"))
        return std::nullopt;
    const auto tag = tags::readStartTag(selection, p);
    if (!tag || !tag->closed || !tag->find(u"NAME"))
        return std::nullopt;
    ReadMap map;
    map.before = selection.first(p).toString();
    map.startTag = selection.mid(p, tag->end - p).toString();
    map.name = tag->find(u"NAME")->value;
    // The content is read tag by tag, so that a "</MAP>" inside a quoted value or a comment
    // ends nothing, as in a browser.
    qsizetype at = tag->end;      // where the next item starts
    qsizetype pending = tag->end; // the start of text not yet taken into an item
    qsizetype contentEnd = 0;
    qsizetype mapEnd = 0;
    for (;;) {
        const qsizetype lt = selection.indexOf(u'<', at);
        if (lt < 0)
            return std::nullopt;
        if (const auto after = mapEndTag(selection, lt)) {
            contentEnd = lt;
            mapEnd = *after;
            break;
        }
        if (selection.mid(lt, 4) == u"<!--") {
            // A comment stays in the verbatim text around it; one left open would take in the
            // areas written after it.
            const qsizetype close = selection.indexOf(u"-->", lt + 4);
            if (close < 0)
                return std::nullopt;
            at = close + 3;
            continue;
        }
        if (!startsElement(selection, lt, u"area")) {
            // "<AREA" cut short by the next tag would become a tag once a line break follows it.
            if (selection.mid(lt + 1, 4).compare(u"area", Qt::CaseInsensitive) == 0 &&
                (lt + 5 >= selection.size() || selection[lt + 5] == u'<'))
                return std::nullopt;
            // Other markup is passed over whole: its quoted values hold no end of the map.
            const auto other = tags::readStartTag(selection, lt);
            if (other && !other->closed)
                return std::nullopt;
            at = other ? other->end : lt + 1;
            continue;
        }
        const auto areaTag = tags::readStartTag(selection, lt);
        // An AREA left open would take in what is written after it.
        if (!areaTag || !areaTag->closed)
            return std::nullopt;
        const qsizetype tagEnd = areaTag->end;
        std::optional<QString> defaultUrl;
        const auto area = readArea(*areaTag, &defaultUrl);
        if (area) {
            addVerbatim(map.items, selection.mid(pending, lt - pending));
            if (defaultUrl)
                map.defaultUrl = *defaultUrl;
            else
                map.items.append({false, QString(), *area});
            pending = tagEnd;
        }
        at = tagEnd;
    }
    map.after = selection.sliced(mapEnd).toString();
    addVerbatim(map.items, selection.mid(pending, contentEnd - pending));
    return map;
}

QString writeReadMap(const ReadMap &map)
{
    QString out = map.before + map.startTag + u"\r\n"_s;
    for (const MapItem &item : map.items)
        out += (item.verbatim ? item.text : areaLine(item.area)) + u"\r\n"_s;
    const QString fallback = defaultAreaLine(map.defaultUrl);
    if (!fallback.isEmpty())
        out += fallback + u"\r\n"_s;
    out += u"</MAP>"_s;
    return out + (map.after.isEmpty() ? u"\r\n"_s : map.after);
}

QList<MapArea> mapAreas(const QList<MapItem> &items)
{
    QList<MapArea> areas;
    for (const MapItem &item : items)
        if (!item.verbatim)
            areas.append(item.area);
    return areas;
}

std::optional<QString> mapImageSource(QStringView document, const QString &name)
{
    const QString wanted = u'#' + name;
    for (qsizetype p = document.indexOf(u"<img", 0, Qt::CaseInsensitive); p >= 0;
         p = document.indexOf(u"<img", p + 1, Qt::CaseInsensitive)) {
        if (!startsElement(document, p, u"img"))
            continue;
        const auto tag = tags::readStartTag(document, p);
        if (!tag)
            continue;
        const tags::TagAttribute *usemap = tag->find(u"USEMAP");
        const tags::TagAttribute *src = tag->find(u"SRC");
        if (usemap && src && usemap->value.compare(wanted, Qt::CaseInsensitive) == 0)
            return src->value;
    }
    return std::nullopt;
}

} // namespace vm::imagemap
