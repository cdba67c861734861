#include "cli/CliMain.h"

#include "core/common/VersionNo.h"
#include "core/imagemap/ImageSize.h"
#include "core/publish/PublishFiles.h"
#include "core/tagcheck/TagChecker.h"
#include "core/workspace/documents/DocumentFile.h"

#include <QFile>
#include <QFileInfo>

#include <optional>
#include <variant>

namespace vm::cli {

namespace {

constexpr int findingsFound = 1;
constexpr int unreadableFile = 2;
constexpr int usageError = 64;

// A command as its help shows it: the synopsis after "vellumark-cli", and the text beside it
// in the list of commands (already broken into lines).
struct CommandHelp {
    const char *synopsis;
    const char *text;
    bool readsPages = true;
};

constexpr CommandHelp checkHelp{"check FILE...",
                                "Check the tags of each page and print its report, as\n"
                                "the tag checker lists it. With more than one FILE each\n"
                                "report follows a line with the file's path and \":\"."};
constexpr CommandHelp mapHelp{"map [--level N] FILE",
                              "Print the tag map of a page. N is the Level box's value:\n"
                              "0 (the default) shows every depth, N the depths below N."};
constexpr CommandHelp imageSizeHelp{"imagesize FILE...",
                                    "Print the size in pixels of each picture, read from its\n"
                                    "header, as the path, a tab and WIDTHxHEIGHT. The\n"
                                    "extension chooses the reader: .gif, .jpg, .jpeg, .jpe,\n"
                                    ".png, .bmp, .webp, .svg. A file that is not a picture\n"
                                    "of its format, or has another extension, shows 0x0.",
                                    false};
constexpr CommandHelp publishHelp{"publish [OPTIONS] FILE...",
                                  "Publish each page into the publish folder, in order,\n"
                                  "as the publisher does, asking nothing. Options (the\n"
                                  "last of a repeated one counts; unset ones keep the\n"
                                  "stored publisher settings):\n"
                                  "  --to DIR               the publish folder\n"
                                  "  --match-folder TEXT    the folder codes match\n"
                                  "                         (default: the publish folder)\n"
                                  "  --copy-to DIR          also copy every FILE there\n"
                                  "                         (repeatable)\n"
                                  "  --[no-]remove-comments\n"
                                  "  --tags upper|lower|keep\n"
                                  "  --[no-]remove-blank-lines\n"
                                  "  --[no-]compact\n"
                                  "  --wrap N | --no-wrap   wrap at N (25 to 200), compacts\n"
                                  "  --code NAME=VALUE      add or replace a replace code\n"
                                  "  --now YYYY-MM-DDTHH:MM:SS  the local time of the codes\n"
                                  "  --preview              the browser preview's codes\n"
                                  "Prints \"published\", FILE and the target, and \"copied\",\n"
                                  "FILE and the copy, separated by tabs. Writes no setting."};
constexpr const CommandHelp *commands[] = {&checkHelp, &mapHelp, &imageSizeHelp, &publishHelp};

constexpr char pagesNote[] =
    "Pages are read as UTF-8, else Windows-1252; binary files are refused.\n";
constexpr char exitNote[] =
    "Exit status: 0 success, 1 findings (check: a page has tag faults; the image\n"
    "comments do not count; imagesize: a width or height is 0; publish: see its\n"
    "help), 2 a file could not be read, 64 a wrong command line.\n";
constexpr char publishExitNote[] =
    "Exit status: 0 every page published and copied, 1 a wrong code, or a target or\n"
    "copy refused or not written (an unclosed \"[[\" only warns), 2 a FILE could not be\n"
    "read (the run ends there), 64 a wrong command line or no publish folder.\n";

void printHelp(QTextStream &out)
{
    out << "Usage: vellumark-cli COMMAND [OPTIONS] [FILE...]\n"
           "\n"
           "The command-line face of the Vellumark engine, for scripts and tests.\n"
           "\n"
           "Commands:\n";
    constexpr int column = 27;
    for (const CommandHelp *command : commands) {
        const QStringList lines = QString::fromUtf8(command->text).split(u'\n');
        out << "  " << QString::fromLatin1(command->synopsis).leftJustified(column - 3) << ' '
            << lines.first() << '\n';
        for (const QString &line : lines.mid(1))
            out << QString(column, u' ') << line << '\n';
    }
    out << "\n"
           "Options:\n"
           "  --help      Show this help and exit; after a COMMAND, that command's help.\n"
           "  --version   Show the version and exit.\n"
           "\n"
        << pagesNote << "\n"
        << exitNote;
}

// The help of one command ("vellumark-cli COMMAND --help").
int printCommandHelp(QTextStream &out, const CommandHelp &command)
{
    out << "Usage: vellumark-cli " << command.synopsis << "\n\n" << command.text << "\n\n";
    if (command.readsPages)
        out << pagesNote << '\n';
    out << (&command == &publishHelp ? publishExitNote : exitNote);
    return 0;
}

bool isHelpOption(const QString &arg)
{
    return arg == u"--help" || arg == u"-h";
}

int usage(QTextStream &err, const QString &problem, const CommandHelp &command)
{
    err << "vellumark-cli: " << problem << "\nUsage: vellumark-cli " << command.synopsis
        << " (try --help)\n";
    return usageError;
}

// The page as the tag checker sees it: the file's text with CR LF line breaks.
std::optional<QString> readPage(const QString &path, QTextStream &err)
{
    Result<QString> text = workspace::readEngineText(path);
    if (!text) {
        err << "vellumark-cli: " << path << ": " << text.error().message << '\n';
        return std::nullopt;
    }
    return std::move(text.value());
}

// The FILE arguments of a command that takes nothing else ("--" ends the options), or the
// exit status when the command ends here: 0 after its help (--help), 64 after the usage
// message for an unknown option or no FILE at all.
std::variant<QStringList, int> fileArguments(const CommandHelp &command, const QStringList &args,
                                             QTextStream &out, QTextStream &err)
{
    const QString name = QString::fromLatin1(command.synopsis).section(u' ', 0, 0);
    QStringList files;
    bool options = true;
    for (const QString &arg : args) {
        if (options && arg == u"--") {
            options = false;
        } else if (options && isHelpOption(arg)) {
            return printCommandHelp(out, command);
        } else if (options && arg.startsWith(u"--")) {
            return usage(err, QStringLiteral("%1: unknown option \"%2\"").arg(name, arg), command);
        } else {
            files.append(arg);
        }
    }
    if (files.isEmpty())
        return usage(err, QStringLiteral("%1: no FILE given").arg(name), command);
    return files;
}

int check(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const auto arguments = fileArguments(checkHelp, args, out, err);
    if (const int *status = std::get_if<int>(&arguments))
        return *status;
    const QStringList *files = &std::get<QStringList>(arguments);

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
        } else if (options && isHelpOption(arg)) {
            return printCommandHelp(out, mapHelp);
        } else if (options && arg == u"--level") {
            bool number = false;
            if (i + 1 < args.size())
                level = args[++i].toInt(&number);
            if (!number || level < 0)
                return usage(err, QStringLiteral("map: --level needs a number 0 or above"),
                             mapHelp);
        } else if (options && arg.startsWith(u"--")) {
            return usage(err, QStringLiteral("map: unknown option \"%1\"").arg(arg), mapHelp);
        } else {
            files.append(arg);
        }
    }
    if (files.size() != 1)
        return usage(err, QStringLiteral("map: give exactly one FILE"), mapHelp);

    const std::optional<QString> text = readPage(files.first(), err);
    if (!text)
        return unreadableFile;
    // Each line is written as it is made, so that the map of a big page is never held whole.
    tagcheck::forEachMapLine(*text, level,
                             [&out](tagcheck::MapLine &&line) { out << line.text << '\n'; });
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
    // Said as the page reader says it for check and map.
    if (QFileInfo(path).isDir()) {
        err << "vellumark-cli: " << path << ": This is a folder, not a file.\n";
        return std::nullopt;
    }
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
    const auto arguments = fileArguments(imageSizeHelp, args, out, err);
    if (const int *status = std::get_if<int>(&arguments))
        return *status;
    const QStringList *files = &std::get<QStringList>(arguments);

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

// The value after an option, or none at the end of the command line.
std::optional<QString> optionValue(const QStringList &args, qsizetype &i)
{
    if (i + 1 >= args.size())
        return std::nullopt;
    return args[++i];
}

int publish(const QStringList &args, QTextStream &out, QTextStream &err)
{
    publish::PublishOptions options = publish::storedPublishOptions();
    QStringList files;
    bool optionsEnded = false;
    const auto bad = [&err](const QString &problem) {
        return usage(err, QStringLiteral("publish: ") + problem, publishHelp);
    };
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (optionsEnded || !arg.startsWith(u"--")) {
            files.append(arg);
            continue;
        }
        const auto flag = [&arg](QStringView name, bool &value) {
            if (arg.startsWith(u"--") && QStringView(arg).mid(2) == name)
                value = true;
            else if (arg.startsWith(u"--no-") && QStringView(arg).mid(5) == name)
                value = false;
            else
                return false;
            return true;
        };
        if (arg == u"--") {
            optionsEnded = true;
        } else if (arg == u"--help") {
            return printCommandHelp(out, publishHelp);
        } else if (flag(u"remove-comments", options.removeComments) ||
                   flag(u"remove-blank-lines", options.removeBlankLines) ||
                   flag(u"compact", options.compact)) {
        } else if (arg == u"--preview") {
            options.previewMode = true;
        } else if (arg == u"--no-wrap") {
            options.wrap = false;
        } else {
            const std::optional<QString> value = optionValue(args, i);
            if (!value)
                return bad(QStringLiteral("%1 needs a value").arg(arg));
            if (arg == u"--to") {
                options.publishTo = *value;
            } else if (arg == u"--match-folder") {
                options.matchFolder = *value;
            } else if (arg == u"--copy-to") {
                options.copyTo.append(*value);
            } else if (arg == u"--tags") {
                if (*value == u"upper")
                    options.tagCase = publish::TagCase::Upper;
                else if (*value == u"lower")
                    options.tagCase = publish::TagCase::Lower;
                else if (*value == u"keep")
                    options.tagCase = publish::TagCase::Keep;
                else
                    return bad(QStringLiteral("--tags takes upper, lower or keep"));
            } else if (arg == u"--wrap") {
                bool number = false;
                const int length = value->toInt(&number);
                if (!number || length < publish::MinLineLength || length > publish::MaxLineLength)
                    return bad(QStringLiteral("--wrap needs a number from 25 to 200"));
                options.compact = options.wrap = true;
                options.lineLength = length;
            } else if (arg == u"--code") {
                const qsizetype equals = value->indexOf(u'=');
                if (equals <= 0)
                    return bad(QStringLiteral("--code needs NAME=VALUE"));
                const QString name = value->left(equals);
                options.codes.removeIf([&name](const publish::ReplaceCode &code) {
                    return code.name.compare(name, Qt::CaseInsensitive) == 0;
                });
                options.codes.append({name, value->mid(equals + 1)});
            } else if (arg == u"--now") {
                const QDateTime now =
                    QDateTime::fromString(*value, QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
                if (!now.isValid())
                    return bad(QStringLiteral("--now needs YYYY-MM-DDTHH:MM:SS"));
                options.now = now;
            } else {
                return bad(QStringLiteral("unknown option \"%1\"").arg(arg));
            }
        }
    }
    if (files.isEmpty())
        return bad(QStringLiteral("no FILE given"));
    if (options.publishTo.isEmpty()) {
        err << "vellumark-cli: " << publish::NoPublishFolderMessage << '\n';
        return usageError;
    }

    int status = 0;
    publish::PublishEvents events;
    events.published = [&out](const publish::PublishedFile &file) {
        out << "published\t" << file.source << '\t' << file.target << '\n';
    };
    events.copied = [&out](const publish::CopiedFile &file) {
        out << "copied\t" << file.source << '\t' << file.copy << '\n';
    };
    events.failed = [&err, &status](const publish::PublishFailure &failure) {
        err << "vellumark-cli: " << failure.path << ": " << failure.message << '\n';
        if (failure.kind == publish::FailureKind::Unreadable)
            status = unreadableFile;
        else if (failure.kind != publish::FailureKind::UnclosedCondition)
            status = std::max(status, findingsFound);
    };
    publish::publishFiles(files, options, events);
    return status;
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
    if (command == u"publish")
        return publish(args.mid(1), out, err);
    err << "vellumark-cli: unknown command \"" << command << "\" (try --help)\n";
    return usageError;
}

} // namespace vm::cli
