#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vm::preview {

// What an application button's placeholders stand for.
struct AppPlaceholders {
    QString documentPath;      // the active document's file; empty: none, or untitled
    QStringList selectedFiles; // the file list's selected files, absolute
};

// A program and its arguments, started without a shell.
struct AppCommand {
    QString program;
    QStringList arguments;
    bool operator==(const AppCommand &) const = default;
};

// The placeholders of a command line, replaced in this order, each at its first place only:
// "%s1" and "%1" the document's path, "%2" its file URL, "%3" the selected files joined by ";".
inline constexpr const char *AppPlaceholderNames[] = {"%s1", "%1", "%2", "%3"};

// The program and arguments of `commandLine`: split into arguments first (as a shell would
// split it, quotes kept together, but never run by one), then the first occurrence of each
// placeholder in the command line is replaced within its argument. Inserted text is never
// searched again, so a path holding blanks, quotes or "%1" stays one argument as it is. A
// placeholder with nothing to give gives nothing, and an argument that was only that
// placeholder is left out. None when no program is left.
std::optional<AppCommand> appCommand(const QString &commandLine,
                                     const AppPlaceholders &placeholders);

} // namespace vm::preview
