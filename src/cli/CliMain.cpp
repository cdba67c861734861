#include "cli/CliMain.h"

#include "core/common/VersionNo.h"
#include "core/imagemap/ImageSize.h"
#include "core/tagcheck/TagChecker.h"
#include "core/workspace/DocumentFile.h"

#include <QFile>

#include <optional>

namespace vm::cli {

namespace {

constexpr int findingsFound = 1;
constexpr int unreadableFile = 2;
constexpr int usageError = 64;

void printHelp(QTextStream &out)
{
    out << "Usage: vellumark-cli COMMAND [OPTIONS] [FILE...]\n"
           "\n"
           "The command-line face of the Vellumark engine, for scripts and tests.\n"
           "\n"
           "Commands:\n"
           "  check FILE...            Check the tags of each page and print its report, as\n"
           "                           the tag checker lists it. With more than one FILE each\n"
           "                           report follows a line with the file's path and \":\".\n"
           "  map [--level N] FILE     Print the tag map of a page. N is the Level box's value:\n"
           "                           0 (the default) shows every depth, N the depths below N.\n"
           "  imagesize FILE...        Print the size in pixels of each picture, read from its\n"
           "                           header, as the path, a tab and WIDTHxHEIGHT. The\n"
           "                           extension chooses the reader: .gif, .jpg, .jpeg, .jpe,\n"
           "                           .png, .bmp. A file that is not a picture of its\n"
           "                           format, or has another extension, shows 0x0.\n"
           "\n"
           "Options:\n"
           "  --help      Show this help and exit.\n"
           "  --version   Show the version and exit.\n"
           "\n"
           "Pages are read as UTF-8, else Windows-1252; binary files are refused.\n"
           "\n"
           "Exit status: 0 success, 1 findings (check: a page has tag faults; the image\n"
           "comments do not count; imagesize: a width or height is 0), 2 a file could not be\n"
           "read, 64 a wrong command line.\n";
}

int usage(QTextStream &err, const QString &problem, const char *synopsis)
{
    err << "vellumark-cli: " << problem << "\nUsage: " << synopsis << " (try --help)\n";
    return usageError;
}

// The page as the tag checker sees it: the file's text with CR LF line breaks.
std::optional<QString> readPage(const QString &path, QTextStream &err)
{
    const Result<workspace::LoadedText> loaded = workspace::readDocumentFile(path);
    if (!loaded) {
        err << "vellumark-cli: " << path << ": " << loaded.error().message << '\n';
        return std::nullopt;
    }
    QString text = loaded->text;
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

constexpr char checkSynopsis[] = "vellumark-cli check FILE...";
constexpr char mapSynopsis[] = "vellumark-cli map [--level N] FILE";
constexpr char imageSizeSynopsis[] = "vellumark-cli imagesize FILE...";

// The FILE arguments of a command that takes nothing else ("--" ends the options); nothing,
// after the usage message, for an unknown option or no FILE at all.
std::optional<QStringList> fileArguments(const char *command, const QStringList &args,
                                         QTextStream &err, const char *synopsis)
{
    const QString name = QString::fromLatin1(command);
    QStringList files;
    bool options = true;
    for (const QString &arg : args) {
        if (options && arg == u"--") {
            options = false;
        } else if (options && arg.startsWith(u"--")) {
            usage(err, QStringLiteral("%1: unknown option \"%2\"").arg(name, arg), synopsis);
            return std::nullopt;
        } else {
            files.append(arg);
        }
    }
    if (files.isEmpty()) {
        usage(err, QStringLiteral("%1: no FILE given").arg(name), synopsis);
        return std::nullopt;
    }
    return files;
}

int check(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const std::optional<QStringList> files = fileArguments("check", args, err, checkSynopsis);
    if (!files)
        return usageError;

    bool unreadable = false;
    bool findings = false;
    for (const QString &path : *files) {
        const std::optional<QString> text = readPage(path, err);
        if (!text) {
            unreadable = true;
            continue;
        }
        const tagcheck::CheckReport report = tagcheck::checkTags(*text);
        if (files->size() > 1)
            out << path << ":\n";
        for (const QString &line : report.lines)
            out << line << '\n';
        findings = findings || report.hasFindings;
    }
    if (unreadable)
        return unreadableFile;
    return findings ? findingsFound : 0;
}

int map(const QStringList &args, QTextStream &out, QTextStream &err)
{
    int level = 0;
    QStringList files;
    bool options = true;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (options && arg == u"--") {
            options = false;
        } else if (options && arg == u"--level") {
            bool number = false;
            if (i + 1 < args.size())
                level = args[++i].toInt(&number);
            if (!number || level < 0)
                return usage(err, QStringLiteral("map: --level needs a number 0 or above"),
                             mapSynopsis);
        } else if (options && arg.startsWith(u"--")) {
            return usage(err, QStringLiteral("map: unknown option \"%1\"").arg(arg), mapSynopsis);
        } else {
            files.append(arg);
        }
    }
    if (files.size() != 1)
        return usage(err, QStringLiteral("map: give exactly one FILE"), mapSynopsis);

    const std::optional<QString> text = readPage(files.first(), err);
    if (!text)
        return unreadableFile;
    for (const tagcheck::MapLine &line : tagcheck::mapTags(*text, level))
        out << line.text << '\n';
    return 0;
}

// The size of the picture at `path` by the reader its extension chooses, {0, 0} for another
// extension; none (with the message) when the file cannot be opened.
std::optional<imagemap::ImageDimensions> pictureSize(const QString &path, QTextStream &err)
{
    const auto cannotOpen = [&err, &path] {
        err << "vellumark-cli: " << imagemap::CannotFindImageFile << path << '\n';
        return std::nullopt;
    };
    const std::optional<imagemap::ImageFormat> format = imagemap::formatForPath(path);
    if (!format) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return cannotOpen();
        return imagemap::ImageDimensions{};
    }
    const Result<imagemap::ImageDimensions> size = imagemap::readImageSize(path, *format);
    if (!size)
        return cannotOpen();
    return *size;
}

int imageSize(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const std::optional<QStringList> files =
        fileArguments("imagesize", args, err, imageSizeSynopsis);
    if (!files)
        return usageError;

    bool unreadable = false;
    bool noSize = false;
    for (const QString &path : *files) {
        const std::optional<imagemap::ImageDimensions> size = pictureSize(path, err);
        if (!size) {
            unreadable = true;
            continue;
        }
        out << path << '\t' << size->width << 'x' << size->height << '\n';
        noSize = noSize || size->width == 0 || size->height == 0;
    }
    if (unreadable)
        return unreadableFile;
    return noSize ? findingsFound : 0;
}

} // namespace

int run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.isEmpty()) {
        printHelp(err);
        return usageError;
    }
    const QString &command = args.first();
    if (command == u"--help" || command == u"-h" || command == u"help") {
        printHelp(out);
        return 0;
    }
    if (command == u"--version") {
        out << version::productName() << ' ' << version::versionText() << '\n';
        return 0;
    }
    if (command == u"check")
        return check(args.mid(1), out, err);
    if (command == u"map")
        return map(args.mid(1), out, err);
    if (command == u"imagesize")
        return imageSize(args.mid(1), out, err);
    err << "vellumark-cli: unknown command \"" << command << "\" (try --help)\n";
    return usageError;
}

} // namespace vm::cli
