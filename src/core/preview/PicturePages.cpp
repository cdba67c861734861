/*
 * Builds the HTML text of two pages around a picture, one showing it in a table and one using it
 * as the background, and encodes a page for writing. Both pages share the same head, titled with
 * the path.
 */
#include "core/preview/PicturePages.h"

#include <QFileInfo>
#include <QUrl>

namespace vm::preview {

namespace {

// Percent-encoding comes first and HTML escaping second: an "&" may stand unencoded in a URL path,
// and only the second step makes it fit for an attribute value.
QString fileUrl(const QString &path)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded).toHtmlEscaped();
}

QString head(const QString &path)
{
    return QStringLiteral("<HTML>\r\n<HEAD>\r\n<TITLE>") + path.toHtmlEscaped() +
           QStringLiteral("</TITLE>\r\n</HEAD>\r\n\n");
}

} // namespace

QString picturePage(const QString &path, qint64 width, qint64 height)
{
    QString page = head(path) + QStringLiteral("<BODY><TABLE><TR><TD ALIGN=CENTER><IMG SRC=\"") +
                   fileUrl(path) + u'"';
    // A size of 0, as for an unreadable header, leaves the attribute out, so the browser uses the
    // picture's own size.
    if (width > 0)
        page += QStringLiteral(" WIDTH=") + QString::number(width);
    if (height > 0)
        page += QStringLiteral(" HEIGHT=") + QString::number(height);
    page += QStringLiteral("></TD></TR><TR><TD ALIGN=CENTER>") +
            QFileInfo(path).fileName().toHtmlEscaped() +
            QStringLiteral("<BR><I>Click Internal Browser button<BR>to return to "
                           "Editor</I></TD></TR></TABLE></BODY></HTML>");
    return page;
}

QString backgroundPage(const QString &path)
{
    QString page = head(path) + QStringLiteral("<BODY BACKGROUND=\"") + fileUrl(path) +
                   QStringLiteral("\">\r\n<P>\r\n<CENTER><H1>") + path.toHtmlEscaped() +
                   QStringLiteral("</H1></CENTER><BR>\r\n<BR>\r\nBlack text"
                                  "<BR>\r\n<FONT COLOR=white>White text</FONT><BR>\r\n"
                                  "<FONT COLOR=yellow>Yellow text</FONT><BR>\r\n"
                                  "<FONT COLOR=blue>Blue text</FONT><BR>\r\n"
                                  "<FONT COLOR=green>Green text</FONT><BR>\r\n<BR>\r\n");
    // One arg() call fills both "%1" marks, since it replaces every occurrence of the
    // lowest-numbered mark.
    for (int size = 1; size <= 7; ++size)
        page += QStringLiteral("<FONT SIZE=%1>Font size %1</FONT><BR>\r\n").arg(size);
    page += QStringLiteral("<BR>\r\n<B>Bold text</B><BR>\r\n<I>Italic text</I>\r\n</BODY>\r\n"
                           "</HTML>");
    return page;
}

QByteArray pageBytes(const QString &page)
{
    // The pages built here declare no character set, so the mark is what tells a browser to read
    // them as UTF-8.
    return QByteArrayLiteral("\xEF\xBB\xBF") + page.toUtf8();
}

} // namespace vm::preview
