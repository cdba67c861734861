#pragma once

// The benchmark pages written as files, for the peer programs that read them, beside an empty
// page for the peers' start-up time; or any page written as a file.
#include "PageWriter.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace bench {

struct PageSize {
    const char *label;
    qint64 bytes;
};

struct Page {
    QString text;     // CR LF line breaks
    qint64 bytes = 0; // its size as a UTF-8 file
    QString path;     // the page written as a file, for the peer
};

// Writes `bytes` as the file `name` in `folder`: its path, or an empty string, with a message
// on standard error, when it cannot be written.
inline QString writePageFile(const QTemporaryDir &folder, const QString &name,
                             const QByteArray &bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return {};
    }
    return path;
}

// Writes one page of each size into `folder` and an empty page (its path in `emptyPath`);
// false, with a message on standard error, when a file cannot be written.
template <typename Sizes>
bool writePageFiles(const QTemporaryDir &folder, const Sizes &sizes, std::vector<Page> &pages,
                    QString &emptyPath)
{
    pages.reserve(std::size(sizes));
    for (const PageSize &size : sizes) {
        const QByteArray bytes = PageWriter().page(size.bytes);
        Page page;
        page.text = QString::fromUtf8(bytes);
        page.bytes = bytes.size();
        page.path = folder.filePath(QStringLiteral("page-%1.html").arg(QLatin1String(size.label)));
        QFile file(page.path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(page.path));
            return false;
        }
        pages.push_back(std::move(page));
    }
    emptyPath = folder.filePath(QStringLiteral("empty.html"));
    if (QFile empty(emptyPath); !empty.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(emptyPath));
        return false;
    }
    return true;
}

} // namespace bench
