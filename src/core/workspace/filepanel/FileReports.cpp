/*
 * Produces the texts behind three file reports: the properties of a file, the download time of a
 * page, and an HTML index of pictures. For properties, readFileFacts gathers the data and
 * propertyLines lays it out as label and value pairs. For the estimate, scanValues picks
 * references out of the page text, estimateDownload adds up the files they lead to, and the cell
 * functions format the total. For the index, the list from readIndexPictures goes to
 * imageIndexPages, which returns finished pages without writing them to disk.
 */
#include "core/workspace/filepanel/FileReports.h"

#include "core/imagemap/ImageSize.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QUrl>

#include <algorithm>

namespace vm::workspace {

namespace {

using imagemap::ImageFormat;

// The result has a point as decimal sign whatever the user's locale, which minutesCell relies on
// when it parses the number back.
QString oneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

// The reader the Properties window chooses by the lower-cased path, in the order of the tests;
// WebP and SVG after the others.
std::optional<ImageFormat> propertiesPictureFormat(const QString &path)
{
    const QString lower = path.toLower();
    if (lower.contains(u".gif"))
        return ImageFormat::Gif;
    if (lower.contains(u".jpg"))
        return ImageFormat::Jpeg;
    if (lower.contains(u".bmp"))
        return ImageFormat::Bitmap;
    if (lower.contains(u".png"))
        return ImageFormat::Png;
    if (lower.contains(u".webp"))
        return ImageFormat::Webp;
    if (lower.contains(u".svg"))
        return ImageFormat::Svg;
    // No default format here: without a match readFileFacts does not treat the file as a picture.
    return std::nullopt;
}

// A double quote or '>' ends any value, while white space ends only an unquoted one, so a quoted
// file name may contain blanks.
bool endsValue(QChar c, bool quoted)
{
    if (c == u'"' || c == u'>')
        return true;
    return !quoted && (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n');
}

bool skippedBeforeValue(QChar c)
{
    return c == u'=' || c == u' ' || c == u'"' || c == u'\t' || c == u'\r' || c == u'\n';
}

QString resolved(const QString &value, const QString &baseFolder)
{
    // The colon test lets references with a scheme, such as "http:", pass through unchanged
    // instead of being joined to the folder.
    if (QDir::isAbsolutePath(value) || value.contains(u':'))
        return value;
    // cleanPath folds "." and ".." so that different spellings of one file compare equal:
    // "../img/a.gif" in "/site/docs" becomes "/site/img/a.gif".
    return QDir::cleanPath(baseFolder + u'/' + QDir::fromNativeSeparators(value));
}

QString shownPath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// A name as a SRC value: percent-encoded, so that no quote, apostrophe, backslash, "#", "?" or
// "%" of a name can end or change the reference (or the click handler's string that repeats it).
QString sourceReference(const QString &name)
{
    // The listed characters stay readable; others outside the unreserved set become percent codes
    // of their UTF-8 bytes, so "a#1.gif" gives "a%231.gif". The result is plain ASCII, so the
    // Latin-1 conversion loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(name, "!$()*+,;=@ "));
}

QString number(qint64 n)
{
    return QString::number(n);
}

} // namespace

// ---- Properties ---------------------------------------------------------------------------

std::optional<FileFacts> readFileFacts(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return std::nullopt;
    FileFacts facts;
    facts.name = info.fileName();
    QString folder = shownPath(info.absolutePath());
    // A root folder already ends with a separator, so one is added only where it is absent.
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    facts.folder = folder;
    facts.size = info.size();
    if (const auto format = propertiesPictureFormat(path)) {
        // The name alone makes the file a picture. If its size cannot be read, the flag stays set
        // and the width and height keep their initial values.
        facts.picture = true;
        if (const auto size = imagemap::readImageSize(path, *format)) {
            facts.width = size->width;
            facts.height = size->height;
        }
    }
    // Invalid where the file system records no creation time; propertyLines then shows "unknown".
    facts.created = info.birthTime();
    facts.modified = info.lastModified();
    facts.accessed = info.lastRead();
    facts.readOnly = !info.permission(QFile::WriteOwner);
    facts.hidden = facts.name.startsWith(u'.');
    return facts;
}

QString propertyTime(const QDateTime &moment)
{
    const QDateTime local = moment.toLocalTime();
    // The C locale keeps day and month names English whatever the user's settings.
    const QLocale c = QLocale::c();
    return c.toString(local, QStringLiteral("ddd d MMMM yyyy")) + QStringLiteral(" at ") +
           c.toString(local, QStringLiteral("hh:mm:ss"));
}

QList<PropertyLine> propertyLines(const FileFacts &f)
{
    const PropertyLine gap{QStringLiteral(" "), QString()};
    QList<PropertyLine> lines;
    lines.append(gap);
    lines.append({QStringLiteral("File Name:"), f.name});
    lines.append({QStringLiteral("(DOS File Name:"), QStringLiteral(")"), true});
    lines.append({QStringLiteral("Location:"), f.folder});
    lines.append(gap);
    lines.append({QStringLiteral("File Size:"), number(f.size) + QStringLiteral(" bytes")});
    QString times;
    // Relies on lineSpeeds having at least four entries. Each adds the first word of its label,
    // "=" and the seconds, with two blanks between entries; the cast to double keeps the division
    // from dropping the fraction.
    for (int i = 0; i < 4; ++i) {
        const LineSpeed &speed = lineSpeeds[i];
        if (i > 0)
            times += QStringLiteral("  ");
        times += QString::fromLatin1(speed.label).section(u' ', 0, 0) + u'=' +
                 oneDecimal(double(f.size) / speed.bytesPerSecond);
    }
    lines.append({QStringLiteral("Download Time:"), times});
    if (f.picture)
        lines.append({QStringLiteral("Physical size:"),
                      QStringLiteral("Width: ") + number(f.width) + QStringLiteral("  Height: ") +
                          number(f.height)});
    lines.append(gap);
    lines.append({QStringLiteral("Date Created:"),
                  f.created.isValid() ? propertyTime(f.created) : QStringLiteral("unknown")});
    lines.append({QStringLiteral("Last Modified:"), propertyTime(f.modified)});
    QString accessed = propertyTime(f.accessed);
    // A time of exactly midnight is left out and only the date shown. The 12 removed characters
    // are the length of " at 00:00:00", so this depends on the format in propertyTime.
    if (accessed.endsWith(QStringLiteral(" at 00:00:00")))
        accessed.chop(12);
    lines.append({QStringLiteral("Last Accessed:"), accessed});
    lines.append(gap);
    QString attributes;
    if (f.readOnly)
        attributes += QStringLiteral("ReadOnly  ");
    if (f.hidden)
        attributes += QStringLiteral("Hidden  ");
    lines.append({QStringLiteral("Attributes:"),
                  attributes.isEmpty() ? QStringLiteral("None") : attributes});
    return lines;
}

// ---- Download-time estimate -----------------------------------------------------------------

QStringList scanValues(const QString &text, const QString &tag, const QString &attribute)
{
    QStringList values;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(tag, from, Qt::CaseInsensitive);
        if (at < 0)
            break;
        const qsizetype name = text.indexOf(attribute, at, Qt::CaseInsensitive);
        if (name < 0) {
            from = at + tag.size();
            continue;
        }
        qsizetype start = name + attribute.size();
        bool quoted = false;
        // Skips the equals sign, blanks and opening quote, and remembers whether a quote was among
        // them. For SRC="my pic.gif" the value is then my pic.gif; for SRC=a.gif WIDTH=5 it stops
        // at the blank.
        while (start < text.size() && skippedBeforeValue(text.at(start))) {
            quoted = quoted || text.at(start) == u'"';
            ++start;
        }
        qsizetype end = start;
        // Without this step a '>' directly after the equals sign would give an empty value. At the
        // end of the text nothing is taken and the value is empty.
        if (end < text.size())
            ++end; // the value's first character belongs to it
        while (end < text.size() && !endsValue(text.at(end), quoted))
            ++end;
        end = std::min(end, text.size());
        values.append(text.mid(start, end - start));
        // Moves past the attribute just used, so each round advances and the loop ends.
        from = name + attribute.size();
    }
    return values;
}

DownloadEstimate estimateDownload(const QString &text, qint64 pageSize, const QString &baseFolder)
{
    DownloadEstimate estimate;
    estimate.total = pageSize;
    // Holds resolved paths, so a picture used several times on the page is counted once, whether
    // it was found or not.
    QSet<QString> counted;
    QStringList values = scanValues(text, QStringLiteral("<IMG"), QStringLiteral("SRC"));
    values += scanValues(text, QStringLiteral("<BODY"), QStringLiteral("BACKGROUND"));
    for (const QString &value : values) {
        QString path = resolved(value, baseFolder);
        QFileInfo file(path);
        // The reference is tried literally first, so a file whose name really contains "%20" is
        // found; only then is "%20" read as a blank.
        if (!file.isFile()) {
            path = resolved(QString(value).replace(QStringLiteral("%20"), QStringLiteral(" ")),
                            baseFolder);
            file = QFileInfo(path);
        }
        if (counted.contains(path))
            continue;
        counted.insert(path);
        if (file.isFile()) {
            estimate.total += file.size();
            ++estimate.known;
        } else {
            ++estimate.unknown;
        }
    }
    return estimate;
}

QString totalSizeText(int known)
{
    if (known == 0)
        return QStringLiteral("Total size (no images)");
    return QStringLiteral("Total size (incl. ") + number(known) + QStringLiteral(" image") +
           (known > 1 ? QStringLiteral("s") : QString()) + u')';
}

QString unknownImagesText(int unknown)
{
    if (unknown <= 0)
        return {};
    return QStringLiteral("(excludes ") + number(unknown) + QStringLiteral(" unknown image") +
           (unknown > 1 ? QStringLiteral("s") : QString()) + u')';
}

QString secondsCell(qint64 total, int bytesPerSecond)
{
    // The blank before the unit matters: minutesCell takes the number from the text in front of
    // it.
    return oneDecimal(double(total) / bytesPerSecond) + QStringLiteral(" secs.");
}

QString minutesCell(const QString &secondsText)
{
    const qint64 s = qint64(secondsText.section(u' ', 0, 0).toDouble());
    // From 30 seconds up this leaves a rest of 30 to 89 seconds, which the next step brings down
    // to at most 60. Below 30 the division truncates towards zero, so m is 0 and not negative.
    qint64 m = (s - 30) / 60;
    qint64 r = s - 60 * m;
    if (r > 60) {
        ++m;
        r -= 60;
    }
    // Later tests overwrite earlier ones, which rounds to the nearest quarter. 100 seconds give m
    // = 1 and r = 40, so "1¾ mins."; 55 seconds pass the last test and become "1 mins.".
    QString fraction;
    if (r > 7)
        fraction = QStringLiteral("\u00BC");
    if (r > 22)
        fraction = QStringLiteral("\u00BD");
    if (r > 37)
        fraction = QStringLiteral("\u00BE");
    if (r > 52) {
        ++m;
        fraction.clear();
    }
    QString cell = number(m) + fraction;
    // Turns "0¾" into "¾". A plain "0" stays, because isZeroMinutes looks for exactly "0 mins.".
    if (!fraction.isEmpty() && cell.startsWith(u'0'))
        cell.remove(0, 1);
    return cell + QStringLiteral(" mins.");
}

// True for times whose whole seconds are at most 7. The text must stay the same as the one
// minutesCell builds.
bool isZeroMinutes(const QString &minutesText)
{
    return minutesText == QStringLiteral("0 mins.");
}

// ---- Image index ----------------------------------------------------------------------------

int imageIndexLimit(const std::optional<QString> &maxEditSize)
{
    if (maxEditSize) {
        bool ok = false;
        const int value = maxEditSize->trimmed().toInt(&ok);
        // A text that is not a number, does not fit an int, or is zero or negative counts as not
        // set, and the default below applies.
        if (ok && value > 0)
            return value;
    }
    return 64000;
}

QList<IndexPicture> readIndexPictures(const QString &folder, const QStringList &names)
{
    QList<IndexPicture> pictures;
    pictures.reserve(names.size());
    for (const QString &name : names) {
        // Each name gets an entry, in the given order; a picture of unknown format or unreadable
        // size stays at 0 by 0.
        IndexPicture picture{name, 0, 0};
        if (const auto format = imagemap::formatForPath(name)) {
            if (const auto size = imagemap::readImageSize(folder + u'/' + name, *format)) {
                picture.width = size->width;
                picture.height = size->height;
            }
        }
        pictures.append(picture);
    }
    return pictures;
}

QStringList imageIndexPages(const QList<IndexPicture> &pictures, const QString &shownFolder,
                            int screenWidth, int limit, const QDateTime &now)
{
    QStringList pages;
    QString page;
    const auto add = [&page](const QString &line) { page += line + QStringLiteral("\r\n"); };
    // Starts page k from an empty buffer, so end() must have stored the previous page before this
    // runs again.
    const auto begin = [&](int k) {
        page.clear();
        // The script's function replaces the index with a page that has the clicked picture as
        // background and a button leading back. It puts its argument between apostrophes, which is
        // why the names reach it percent-encoded.
        for (const char *line :
             {"<HTML>",
              "<HEAD>",
              "<TITLE>",
              "Image Index",
              "</TITLE>",
              "<script language=\"JavaScript\" TYPE=\"text/javascript\"><!--",
              "function clickhdlr(img)",
              "{",
              "document.writeln(\"<HTML><HEAD><TITLE>\"+img+\"</TITLE>\")",
              "document.writeln(\"</HEAD><BODY BACKGROUND='\")",
              "document.writeln(img)",
              "document.writeln(\"'><CENTER><H2>\")",
              "document.writeln(img)",
              "document.writeln(\"<font color=white>&nbsp;&nbsp;\")",
              "document.writeln(img)",
              "document.writeln(\"</font>\")",
              "document.writeln(\"<FORM><INPUT TYPE='button' NAME='button1' VALUE='Click to "
              "return to main document' onclick='history.back()'><BR></FORM></CENTER>\")",
              "document.writeln(\"</BODY><\"+\"/HTML>\")",
              "document.close()",
              "}",
              "//-->",
              "</script></HEAD>",
              "",
              "<BODY BGCOLOR=\"#C0C0C0\">"})
            add(QString::fromLatin1(line));
        add(QStringLiteral("<CENTER><H2>IMAGE INDEX for<BR>") + shownFolder.toHtmlEscaped() +
            QStringLiteral("<BR>(Page ") + number(k) + QStringLiteral(")</H2>"));
        add(QStringLiteral("<H3>Click an image to view it as a background</H3>"));
        add(QStringLiteral("</CENTER>"));
        add(QStringLiteral("<P>"));
    };
    // An unknown width counts as the full screen width, which gives such a picture a row to
    // itself.
    const auto shownWidth = [screenWidth](const IndexPicture &p) {
        return p.width <= 0 ? qint64(screenWidth) : p.width;
    };
    // Writes one table with two rows, pictures above and names below, so each name stands in the
    // column of its picture.
    const auto writeRow = [&](const QList<const IndexPicture *> &row) {
        add(QStringLiteral("<TABLE cellpadding=4>"));
        add(QStringLiteral("<TR ALIGN=CENTER VALIGN=BOTTOM>"));
        for (const IndexPicture *p : row) {
            const qint64 w = shownWidth(*p);
            const qint64 h = p->height;
            const QString src = sourceReference(p->name).toHtmlEscaped();
            QString cell = QStringLiteral("<TD><IMG SRC=\"") + src + QStringLiteral("\" ALT=\"") +
                           p->name.toHtmlEscaped() + u'"';
            if (w > 0)
                cell += QStringLiteral(" WIDTH=") + number(w);
            // An unknown height is left out of the tag, as HEIGHT=0 would hide the picture; the
            // caption still shows it as 0.
            if (h > 0)
                cell += QStringLiteral(" HEIGHT=") + number(h);
            cell += QStringLiteral(" onClick=\"clickhdlr('") + src +
                    QStringLiteral("')\"><BR><FONT SIZE=1>W: ") + number(w) +
                    QStringLiteral(" H: ") + number(h) + QStringLiteral("</FONT>");
            add(cell);
            add(QStringLiteral("</TD>"));
        }
        add(QStringLiteral("</TR>"));
        add(QString());
        add(QStringLiteral("<TR ALIGN=CENTER>"));
        for (const IndexPicture *p : row)
            add(QStringLiteral("<TD><B>") + p->name.toHtmlEscaped() + QStringLiteral("</B></TD>"));
        add(QStringLiteral("</TR></TABLE>"));
        add(QString());
    };
    const auto end = [&] {
        add(QString());
        add(QStringLiteral("<BR><BR><HR><BR>"));
        add(QStringLiteral("<CENTER><FONT SIZE=1>"));
        add(QStringLiteral("Created: ") +
            QLocale::c().toString(now, QStringLiteral("d MMMM yyyy - hh:mm")));
        add(QStringLiteral("</FONT></CENTER>"));
        add(QStringLiteral("</BODY>"));
        add(QStringLiteral("</HTML>"));
        pages.append(page);
    };

    int k = 1;
    begin(k);
    QList<const IndexPicture *> row;
    qint64 rowWidth = 0;
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        const IndexPicture &p = pictures.at(i);
        // Narrow pictures count as 100 wide. On a screen of 800, widths 300, 400 and 50 add up to
        // exactly 800 and share a row; the next picture starts a new one.
        const qint64 cellWidth = std::max<qint64>(shownWidth(p), 100);
        // The check for an empty row keeps a picture wider than the screen from causing an empty
        // table before it.
        if (!row.isEmpty() && rowWidth + cellWidth > screenWidth) {
            writeRow(row);
            row.clear();
            rowWidth = 0;
            // Pages break only between rows, once the text is within 1000 characters of the limit
            // or past it: above 63000 for a limit of 64000. The last picture never opens a page of
            // its own, so the limit is a threshold and not a strict maximum.
            if (i != pictures.size() - 1 && page.size() > limit - 1000) {
                end();
                begin(++k);
            }
        }
        rowWidth += cellWidth;
        // The row points into the caller's list, which stays unchanged during the call.
        row.append(&p);
    }
    // The loop writes a row only when the next picture does not fit, so the last one is still
    // waiting here. An empty list skips this and still yields one page.
    if (!row.isEmpty())
        writeRow(row);
    end();
    return pages;
}

} // namespace vm::workspace
