/*
 * Turns a command line with placeholders into a program and its argument list. The line is split
 * first; each placeholder's place is then recorded as an argument index and an offset into the
 * unreplaced text, and the arguments are rebuilt from those records in a second pass. Offsets
 * therefore stay valid while values of other lengths go in.
 */
#include "core/preview/AppCommandLine.h"

#include <QProcess>
#include <QUrl>

#include <algorithm>
#include <iterator>

namespace vm::preview {

namespace {

// `placeholder` is an index into AppPlaceholderNames, so the cases must keep the order of that
// array.
QString valueOf(int placeholder, const AppPlaceholders &given)
{
    switch (placeholder) {
    case 0:
    case 1:
        return given.documentPath;
    case 2:
        return given.documentPath.isEmpty()
                   ? QString()
                   : QUrl::fromLocalFile(given.documentPath).toString(QUrl::FullyEncoded);
    default:
        return given.selectedFiles.join(u';');
    }
}

struct Place {
    qsizetype argument = -1;
    qsizetype offset = 0;
    qsizetype length = 0;
    QString value;
};

} // namespace

std::optional<AppCommand> appCommand(const QString &commandLine,
                                     const AppPlaceholders &placeholders)
{
    const QStringList parts = QProcess::splitCommand(commandLine);
    QList<Place> places;
    for (int p = 0; p < int(std::size(AppPlaceholderNames)); ++p) {
        const QString name = QString::fromLatin1(AppPlaceholderNames[p]);
        for (qsizetype a = 0; a < parts.size(); ++a) {
            // A place inside one already taken (never the case for these names) is passed by.
            qsizetype at = parts[a].indexOf(name);
            while (at >= 0) {
                bool taken = false;
                for (const Place &other : std::as_const(places))
                    taken = taken || (other.argument == a && at < other.offset + other.length &&
                                      other.offset < at + name.size());
                if (!taken)
                    break;
                at = parts[a].indexOf(name, at + 1);
            }
            // The break leaves the loop over the arguments, so a later repeat of the same
            // placeholder stays in the command line as literal text.
            if (at >= 0) {
                places.append({a, at, name.size(), valueOf(p, placeholders)});
                break;
            }
        }
    }

    QStringList arguments;
    for (qsizetype a = 0; a < parts.size(); ++a) {
        QList<Place> here;
        for (const Place &place : std::as_const(places))
            if (place.argument == a)
                here.append(place);
        std::sort(here.begin(), here.end(),
                  [](const Place &x, const Place &y) { return x.offset < y.offset; });
        QString built;
        qsizetype done = 0;
        // With no files selected, an argument "%3" is dropped but "/f:%3" stays as "/f:". Two
        // empty placeholders side by side, as in "%1%2", do not count as one, so that argument is
        // kept as an empty string.
        bool onlyEmptyPlaceholder = here.size() == 1 && here.first().value.isEmpty() &&
                                    here.first().length == parts[a].size();
        // For "a%1b" with the value "X": "a" is copied, then "X", `done` becomes 3, and the rest,
        // "b", follows the loop, giving "aXb".
        for (const Place &place : std::as_const(here)) {
            built += QStringView(parts[a]).mid(done, place.offset - done);
            built += place.value;
            done = place.offset + place.length;
        }
        built += QStringView(parts[a]).mid(done);
        if (!onlyEmptyPlaceholder)
            arguments.append(built);
    }
    if (arguments.isEmpty() || arguments.first().isEmpty())
        return std::nullopt;
    AppCommand command;
    command.program = arguments.takeFirst();
    command.arguments = std::move(arguments);
    return command;
}

} // namespace vm::preview
