/*
 * Turns a command line into calls of the engine and turns their results into text and an exit
 * status. The entry function at the end picks a handler by the first argument and hands it the
 * rest; each handler reads its own options, checks them before touching a page, and returns the
 * status instead of ending the process. Results go to the stream out, while complaints go to err,
 * so a script can read one without the other. Where the engine reports through events, the
 * handler's lambdas print as the work goes on and note what the final status needs. An unreadable
 * file generally outranks other findings, and the remaining files are still tried.
 */
#include "cli/CliMain.h"

#include "core/common/LineBreaks.h"
#include "core/common/VersionNo.h"
#include "core/imagemap/ImageSize.h"
#include "core/publish/BatchPublish.h"
#include "core/publish/FolderGroups.h"
#include "core/publish/PublishFiles.h"
#include "core/replace/GlobalReplace.h"
#include "core/shell/SettingsKeys.h"
#include "core/tagcheck/SiteAnalysis.h"
#include "core/tagcheck/TagChecker.h"
#include "core/tags/TextTransforms.h"
#include "core/workspace/documents/DocumentFile.h"

#include <QFile>
#include <QFileInfo>

#include <optional>
#include <variant>

namespace vm::cli {

namespace {

// The exit statuses scripts test for, as the help texts promise them. The order of the first two
// also matters: replace keeps the worse of two results by taking the larger number.
constexpr int findingsFound = 1;
constexpr int unreadableFile = 2;
constexpr int usageError = 64;

// A command as its help shows it: the synopsis after "vellumark-cli", and the text beside it
// in the list of commands (already broken into lines).
struct CommandHelp {
    const char *synopsis;
    const char *text;
    // False for commands that do not decode their files as text, so that their help leaves out the
    // note about encodings.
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
                                  "Publish each page into every publish folder, folder by\n"
                                  "folder, as the batch publish does, asking nothing.\n"
                                  "Options (unset ones keep the stored publisher\n"
                                  "settings):\n"
                                  "  --to DIR               a publish folder (repeatable)\n"
                                  "  --group N              the folders of the stored group\n"
                                  "                         N (1 to 11)\n"
                                  "  --revision major|minor re-stamp each FILE first\n"
                                  "  --log                  append the block to the log\n"
                                  "  --match-folder TEXT    the folder codes match\n"
                                  "                         (default: each publish folder)\n"
                                  "  --copy-to DIR          also copy every FILE there\n"
                                  "                         (repeatable)\n"
                                  "  --[no-]remove-comments\n"
                                  "  --tags upper|lower|keep\n"
                                  "  --[no-]remove-blank-lines\n"
                                  "  --[no-]compact\n"
                                  "  --wrap N | --no-wrap   wrap at N (25 to 200), compacts\n"
                                  "  --code NAME=VALUE      add or replace a replace code\n"
                                  "  --now YYYY-MM-DDTHH:MM:SS  the local time of the codes\n"
                                  "                         and the stamps\n"
                                  "  --preview              the browser preview's codes\n"
                                  "Prints tab-separated lines: \"published\" FILE TARGET,\n"
                                  "\"copied\" FILE COPY, \"stamped\" FILE SERIAL, \"skipped\"\n"
                                  "DIR \"does-not-exist\", \"skipped\" FILE \"is-source\" and\n"
                                  "\"failed\" FILE DIR REASON. Tries every file and folder.\n"
                                  "Writes no setting."};
constexpr CommandHelp copyHelp{"copy [--to DIR]... [--group N] [--replace-newer] FILE...",
                               "Copy each file into every folder under its own name, as\n"
                               "the batch copy does, keeping its modification time. A\n"
                               "target newer than its file is kept unless\n"
                               "--replace-newer is given. Prints tab-separated lines:\n"
                               "\"copied\" FILE TARGET, \"newer\" TARGET (kept) and\n"
                               "\"failed\" FILE DIR REASON.",
                               false};
constexpr CommandHelp analyseHelp{"analyse [OPTIONS] FILE...",
                                  "Report the images and links of the pages as the\n"
                                  "analysis report holds them, one line each. One FILE or\n"
                                  "--separate gives a report per page, else one report of\n"
                                  "all of them. Pages that do not look like HTML are\n"
                                  "analysed all the same. Options:\n"
                                  "  --separate   a report per page\n"
                                  "  --kinds      each line after its kind and a tab:\n"
                                  "               file-heading, section-heading,\n"
                                  "               problem-heading, item, problem-item,\n"
                                  "               commented-item, verdict-ok,\n"
                                  "               verdict-errors, plain\n"
                                  "  --trace      follow the local links of one FILE\n"
                                  "               and print what was found"};
constexpr CommandHelp replaceHelp{"replace [OPTIONS] FILE...",
                                  "Find a text in each page, and replace it unless\n"
                                  "--find-only, as global replace does. Prints the path, a\n"
                                  "tab and the count (\"    3 replacements\", \"    None\n"
                                  "found\"), \"Skipped\" for a file whose path lacks\n"
                                  "\".htm\" and \".shtm\", or \"Failed: \" and the reason.\n"
                                  "The texts are literal; a line feed is a line break.\n"
                                  "  --find TEXT      the text to find (not empty)\n"
                                  "  --with TEXT      its replacement\n"
                                  "  --match-case     letter case must match\n"
                                  "  --whole-word     no letter or digit just before or\n"
                                  "                   after a match\n"
                                  "  --find-only      count only, write nothing\n"
                                  "  --show-lines     then the line of every match"};
constexpr CommandHelp transformHelp{"transform ACTION [--lines FIRST-LAST] FILE",
                                    "Print the page as a text command of the editor leaves\n"
                                    "it, as a save would write it (the file's encoding,\n"
                                    "byte-order mark and line breaks; UTF-8 when its\n"
                                    "encoding cannot hold the result). FILE is never\n"
                                    "written. ACTION is one of:\n"
                                    "  upper, lower, sentence, initial, toggle\n"
                                    "                   the case of the whole text\n"
                                    "  tags-upper, tags-lower\n"
                                    "                   the case of the tags\n"
                                    "  remove-linespaces, remove-comments, remove-indents\n"
                                    "  perl-comment, perl-uncomment\n"
                                    "                   \"#\" on lines FIRST to LAST (1-based,\n"
                                    "                   inclusive; --lines is required)\n"
                                    "  text-only        the text-only view, as UTF-8 with LF"};
// The general help lists the commands in this order. The table serves only the help: a new command
// also needs its branch in run, and one in printCommandHelp if the common exit note does not fit
// it.
constexpr const CommandHelp *commands[] = {&checkHelp,   &mapHelp,      &imageSizeHelp,
                                           &publishHelp, &copyHelp,     &analyseHelp,
                                           &replaceHelp, &transformHelp};

constexpr char pagesNote[] =
    "Pages are read as UTF-8, else Windows-1252; binary files are refused.\n";
constexpr char exitNote[] =
    "Exit status: 0 success, 1 findings (check: a page has tag faults; the image\n"
    "comments do not count; imagesize: a width or height is 0; publish: see its\n"
    "help), 2 a file could not be read, 64 a wrong command line.\n";
constexpr char analyseExitNote[] =
    "Exit status: 0 nothing missing, 1 an image, link or traced file missing, 2 a\n"
    "file could not be read (the rest are still analysed), 64 a wrong command line.\n";
constexpr char replaceExitNote[] =
    "Exit status: 0 done, 1 a file could not be written, 2 a file could not be read\n"
    "(2 wins), 64 a wrong command line.\n";
constexpr char transformExitNote[] =
    "Exit status: 0 changed (text-only: always), 1 nothing to change (the file's\n"
    "bytes are printed as they are), 2 FILE could not be read, 64 a wrong command\n"
    "line.\n";
constexpr char publishExitNote[] =
    "Exit status: 0 every copy written, 1 some were not (a wrong code, a missing\n"
    "folder, a target that is its own source, a write refused, a newer target kept;\n"
    "an unclosed \"[[\" only warns), 2 a FILE could not be read, 64 a wrong command\n"
    "line or no folder.\n";

void printHelp(QTextStream &out)
{
    out << "Usage: vellumark-cli COMMAND [OPTIONS] [FILE...]\n"
           "\n"
           "The command-line face of the Vellumark engine, for scripts and tests.\n"
           "\n"
           "Commands:\n";
    // The text starts at column 27: two spaces, the synopsis padded to 24, and one space. A longer
    // synopsis is not cut but pushes its first line along, so "publish [OPTIONS] FILE..." with its
    // 25 characters starts its text one column later; the lines after it are back in the column.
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
    // The exit note is chosen by the address of the help object, so callers must pass the
    // constants above and not copies of them. A command without a note of its own gets the common
    // one.
    out << (&command == &publishHelp || &command == &copyHelp ? publishExitNote
            : &command == &analyseHelp                        ? analyseExitNote
            : &command == &replaceHelp                        ? replaceExitNote
            : &command == &transformHelp                      ? transformExitNote
                                                              : exitNote);
    // Success, so that a handler can return this call directly as its own status.
    return 0;
}

bool isHelpOption(const QString &arg)
{
    return arg == u"--help" || arg == u"-h";
}

// Returns the status for a wrong command line after printing, which lets callers report and leave
// in one return statement.
int usage(QTextStream &err, const QString &problem, const CommandHelp &command)
{
    err << "vellumark-cli: " << problem << "\nUsage: vellumark-cli " << command.synopsis
        << " (try --help)\n";
    return usageError;
}

// The page as the tag checker sees it: the file's text with CR LF line breaks.
std::optional<QString> readPage(const QString &path, QTextStream &err)
{
    // The failure is reported here, so callers only have to note that a file was unreadable and go
    // on.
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
    // The command's name for the messages is the first word of its synopsis: "check" from "check
    // FILE...".
    const QString name = QString::fromLatin1(command.synopsis).section(u' ', 0, 0);
    QStringList files;
    bool options = true;
    for (const QString &arg : args) {
        // Only the first "--" is swallowed; after it everything is a file, even another "--" or a
        // name that starts with dashes.
        if (options && arg == u"--") {
            options = false;
        } else if (options && isHelpOption(arg)) {
            // Arguments are taken from left to right, so help ends the command even after some
            // files, but an unknown option standing before it is reported first.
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
    // An int in the variant means the command has already ended with help or a usage message, and
    // that number is its status.
    if (const int *status = std::get_if<int>(&arguments))
        return *status;
    const QStringList *files = &std::get<QStringList>(arguments);

    // Both flags are gathered over the whole list, so one bad file neither stops the others nor
    // hides behind their findings.
    bool unreadable = false;
    bool findings = false;
    for (const QString &path : *files) {
        const std::optional<QString> text = readPage(path, err);
        if (!text) {
            unreadable = true;
            continue;
        }
        const tagcheck::CheckReport report = tagcheck::checkTags(*text);
        // The heading depends on how many files were named, not on how many could be read, so the
        // output keeps its form when one of two files fails.
        if (files->size() > 1)
            out << path << ":\n";
        for (const QString &line : report.lines)
            out << line << '\n';
        findings = findings || report.hasFindings;
    }
    // Unreadable wins over findings: with one faulty page and one that cannot be opened the status
    // is 2.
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
            // The value is the next argument, and moving the index past it keeps it from being
            // taken as a file. When "--level" comes last, number stays false and the check below
            // refuses it just as it refuses text or a negative number.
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
    // Exactly one page, because the map is printed without a heading that could tell two pages
    // apart.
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
    // Shared by the two ways a picture can fail to open, so both give the same message.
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
        // The extension has no reader, but the file is opened all the same to tell two cases
        // apart: one that cannot be opened is unreadable (status 2), while one that can is a
        // picture without a known size, shown as 0x0 (status 1).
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
        // One zero is enough: 0x50 counts as no size just as 0x0 does. The line is printed either
        // way.
        noSize = noSize || size->width == 0 || size->height == 0;
    }
    if (unreadable)
        return unreadableFile;
    return noSize ? findingsFound : 0;
}

// The value after an option, or none at the end of the command line.
std::optional<QString> optionValue(const QStringList &args, qsizetype &i)
{
    // Moves the caller's index onto the value, so that the loop goes on after it. The value is
    // taken as it stands, even when it begins with dashes: in "--find --with" the text to find is
    // "--with".
    if (i + 1 >= args.size())
        return std::nullopt;
    return args[++i];
}

// The folders of stored group N (1 to 11), or none for a wrong N.
std::optional<QStringList> groupFolders(const QString &value)
{
    bool number = false;
    const int group = value.toInt(&number);
    // Text that is not a number, 0, and anything above the number of stored groups give none,
    // which the callers turn into a usage message.
    if (!number || group < 1 || group > keys::StoredFolderGroups)
        return std::nullopt;
    return publish::readFolderGroup(group);
}

int publish(const QStringList &args, QTextStream &out, QTextStream &err)
{
    publish::BatchRequest request;
    // The stored settings are the starting point, so an option that is not given keeps its stored
    // value. The stored folder is cleared because the targets are gathered in the request's folder
    // list; it is read again further down if that list stays empty.
    request.options = publish::storedPublishOptions();
    request.options.publishTo.clear();
    // One failure must not end the run: the help promises that every file and folder is tried.
    request.stopOnFailure = false;
    publish::PublishOptions &options = request.options;
    QStringList files;
    bool optionsEnded = false;
    bool logging = false;
    const auto bad = [&err](const QString &problem) {
        return usage(err, QStringLiteral("publish: ") + problem, publishHelp);
    };
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        // Anything without two leading dashes is a file, so files and options may be mixed freely.
        if (optionsEnded || !arg.startsWith(u"--")) {
            files.append(arg);
            continue;
        }
        // Handles an on and off pair in one go: true is returned when the argument was this
        // option, after setting the value. For "--no-compact" the text after two characters is
        // "no-compact", which does not match, but the text after five is "compact", so the value
        // becomes false.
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
            // Turns off wrapping only; compacting keeps whatever value it has at this point.
            options.wrap = false;
        } else if (arg == u"--log") {
            logging = true;
        } else {
            // From here on each option takes a value, so it is fetched once for all of them. An
            // argument that matches no name above is treated the same way, and its name is judged
            // only after the value was read.
            const std::optional<QString> value = optionValue(args, i);
            if (!value)
                return bad(QStringLiteral("%1 needs a value").arg(arg));
            if (arg == u"--to") {
                // Folders from this option and from groups collect in one list in the order given,
                // so the two can be combined and repeated.
                request.folders.append(*value);
            } else if (arg == u"--group") {
                const std::optional<QStringList> group = groupFolders(*value);
                if (!group)
                    return bad(QStringLiteral("--group needs a number from 1 to 11"));
                request.folders.append(*group);
            } else if (arg == u"--revision") {
                if (*value == u"major")
                    request.revision = publish::Revision::Major;
                else if (*value == u"minor")
                    request.revision = publish::Revision::Minor;
                else
                    return bad(QStringLiteral("--revision takes major or minor"));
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
                // The bounds are the engine's own constants; the numbers in the message and in the
                // help text are written out and must follow them if they change.
                if (!number || length < publish::MinLineLength || length > publish::MaxLineLength)
                    return bad(QStringLiteral("--wrap needs a number from 25 to 200"));
                // Wrapping switches compacting on with it. Options act from left to right, so a
                // "--no-compact" after this one switches compacting off again while the wrap
                // setting stays.
                options.compact = options.wrap = true;
                options.lineLength = length;
            } else if (arg == u"--code") {
                const qsizetype equals = value->indexOf(u'=');
                // Refuses both an argument without an equals sign (-1) and one with an empty name
                // (0). Only the first equals sign splits, so "A=b=c" gives the name "A" and the
                // value "b=c"; an empty value is accepted.
                if (equals <= 0)
                    return bad(QStringLiteral("--code needs NAME=VALUE"));
                const QString name = value->left(equals);
                // Codes of the same name are taken out first, whatever their letter case, so that
                // the new one replaces a stored code and does not stand beside it. A later option
                // for the same name wins for the same reason.
                options.codes.removeIf([&name](const publish::ReplaceCode &code) {
                    return code.name.compare(name, Qt::CaseInsensitive) == 0;
                });
                options.codes.append({name, value->mid(equals + 1)});
            } else if (arg == u"--now") {
                const QDateTime now =
                    QDateTime::fromString(*value, QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
                if (!now.isValid())
                    return bad(QStringLiteral("--now needs YYYY-MM-DDTHH:MM:SS"));
                // The time is set in both places: the options carry it for the pages, and the
                // request's copy is also the time used for the log block below.
                options.now = now;
                request.now = now;
            } else {
                return bad(QStringLiteral("unknown option \"%1\"").arg(arg));
            }
        }
    }
    if (files.isEmpty())
        return bad(QStringLiteral("no FILE given"));
    // Without --to or --group, the stored publish folder.
    if (request.folders.isEmpty() && !publish::storedPublishOptions().publishTo.isEmpty())
        request.folders.append(publish::storedPublishOptions().publishTo);
    // A wrong command line in status, but reported with the engine's own message and without the
    // usage line.
    if (request.folders.isEmpty()) {
        err << "vellumark-cli: " << publish::NoPublishFolderMessage << '\n';
        return usageError;
    }
    request.files = files;

    // The page and folder last announced by the engine. The failure lines below use them, since a
    // failure does not always name its page and never names the folder here.
    QString file;
    QString folder;
    bool unreadable = false;
    bool copyFailed = false;
    publish::BatchEvents events;
    events.publishing = [&](const QString &f, const QString &d) {
        file = f;
        folder = d;
    };
    // Set by the first copying event and not cleared again. It tells a target that is its own
    // source during the extra copies, which counts as a failed copy, from the same report while
    // publishing.
    bool inCopies = false;
    events.copying = [&](const QString &f, const QString &d) {
        file = f;
        folder = d;
        inCopies = true;
    };
    events.stamped = [&out](const QString &f, double serial) {
        out << "stamped\t" << f << '\t' << publish::stampNumber(serial) << '\n';
    };
    // Said twice on purpose: a readable message on err, and on out the tab-separated line that a
    // script can parse.
    events.folderMissing = [&out, &err](const QString &d) {
        err << "vellumark-cli: " << d << publish::DoesNotExistSkipping << '\n';
        out << "skipped\t" << d << "\tdoes-not-exist\n";
    };
    events.run.published = [&out](const publish::PublishedFile &published) {
        out << "published\t" << published.source << '\t' << published.target << '\n';
    };
    events.run.copied = [&out](const publish::CopiedFile &copied) {
        out << "copied\t" << copied.source << '\t' << copied.copy << '\n';
    };
    events.run.failed = [&](const publish::PublishFailure &failure) {
        err << "vellumark-cli: " << failure.path << ": " << failure.message << '\n';
        switch (failure.kind) {
        // Only a warning: the message is on err by now, no result line is printed and the status
        // does not change.
        case publish::FailureKind::UnclosedCondition:
            return;
        // Reported as skipped, with the page last announced, and not as failed.
        case publish::FailureKind::IsSource:
            out << "skipped\t" << file << "\tis-source\n";
            copyFailed = copyFailed || inCopies;
            return;
        case publish::FailureKind::Unreadable:
            unreadable = true;
            break;
        case publish::FailureKind::CopyFailed:
            copyFailed = true;
            break;
        // Other kinds set no flag here; they still get their failed line below, and the engine's
        // outcome decides the status.
        default:
            break;
        }
        // A write is told once it has ended, perhaps after the next page was started.
        const QString &page =
            !failure.source.isEmpty() ? failure.source : (file.isEmpty() ? failure.path : file);
        // The page is the one the failure names, else the one last announced, else the failure's
        // own path when nothing has been announced yet, so that this column is filled whenever any
        // of them is known.
        out << "failed\t" << page << '\t' << folder << '\t' << failure.message << '\n';
    };
    const publish::BatchOutcome outcome = publish::publishBatch(request, events);
    // A run that wrote nothing leaves no block in the log. The block carries the time given with
    // "--now", or the current time when none was given.
    if (logging && outcome.written > 0) {
        const Status logged = publish::appendToLog(
            publish::logFilePath(),
            publish::logBlock(request.now.isValid() ? request.now : QDateTime::currentDateTime(),
                              outcome.writtenFiles, outcome.writtenFolders));
        if (!logged) {
            err << "vellumark-cli: " << logged.error().file << ": " << logged.error().message
                << '\n';
            // A log that cannot be written turns the status into 1, although the published files
            // stay as they are.
            copyFailed = true;
        }
    }
    // An unreadable file can show up in a failure event or in the outcome, so both are asked. It
    // is tested first because status 2 goes before 1.
    if (unreadable || outcome.unreadable)
        return unreadableFile;
    // Success needs both: the engine's outcome must be complete, and none of the failures noted by
    // the events above may have happened.
    return outcome.complete() && !copyFailed ? 0 : findingsFound;
}

int copy(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QStringList folders;
    QStringList files;
    bool replaceNewer = false;
    bool optionsEnded = false;
    const auto bad = [&err](const QString &problem) {
        return usage(err, QStringLiteral("copy: ") + problem, copyHelp);
    };
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (optionsEnded || !arg.startsWith(u"--")) {
            files.append(arg);
        } else if (arg == u"--") {
            optionsEnded = true;
        } else if (arg == u"--help") {
            return printCommandHelp(out, copyHelp);
        } else if (arg == u"--replace-newer") {
            replaceNewer = true;
        } else if (arg == u"--to" || arg == u"--group") {
            // Both options need a value, so it is fetched in one place before the two are told
            // apart.
            const std::optional<QString> value = optionValue(args, i);
            if (!value)
                return bad(QStringLiteral("%1 needs a value").arg(arg));
            if (arg == u"--to") {
                folders.append(*value);
            } else {
                const std::optional<QStringList> group = groupFolders(*value);
                if (!group)
                    return bad(QStringLiteral("--group needs a number from 1 to 11"));
                // A group adds all its folders to those gathered so far, in the order of the
                // command line.
                folders.append(*group);
            }
        } else {
            return bad(QStringLiteral("unknown option \"%1\"").arg(arg));
        }
    }
    if (files.isEmpty())
        return bad(QStringLiteral("no FILE given"));
    // Unlike publish, this command has no stored folder to fall back on, so at least one must come
    // from the options.
    if (folders.isEmpty())
        return bad(QStringLiteral("no folder given (--to or --group)"));

    // A FILE that cannot be read is said once and not tried.
    QStringList readable;
    bool unreadable = false;
    for (const QString &path : files) {
        QFile in(path);
        // A folder is sorted out before the attempt to open it, so that it gets its own message.
        // The file is opened only as a test and closes again when the loop body ends.
        if (QFileInfo(path).isDir() || !in.open(QIODevice::ReadOnly)) {
            err << "vellumark-cli: " << path << ": "
                << (QFileInfo(path).isDir() ? QStringLiteral("This is a folder, not a file.")
                                            : in.errorString())
                << '\n';
            unreadable = true;
            continue;
        }
        // Only these go to the engine, so a file that failed the test is neither tried nor
        // reported a second time for each folder.
        readable.append(path);
    }
    QString file;
    QString folder;
    publish::CopyEvents events;
    // Stands in for the question about newer targets: the answer is the same for each call,
    // whatever files it lists, and comes from the option alone.
    events.replaceNewer = [replaceNewer](const QStringList &) {
        return replaceNewer ? publish::NewerAnswer::Replace : publish::NewerAnswer::Skip;
    };
    // Remembers the current pair for the failure line, which needs the folder and sometimes the
    // file as well.
    events.copying = [&](const QString &f, const QString &d) {
        file = f;
        folder = d;
    };
    events.copied = [&out](const publish::CopiedFile &copied) {
        out << "copied\t" << copied.source << '\t' << copied.copy << '\n';
    };
    // Names the target and not the source, since the target is the file that was kept.
    events.keptNewer = [&out](const QString &target) { out << "newer\t" << target << '\n'; };
    events.failed = [&](const publish::PublishFailure &failure) {
        err << "vellumark-cli: " << failure.path << ": " << failure.message << '\n';
        out << "failed\t" << (failure.source.isEmpty() ? file : failure.source) << '\t' << folder
            << '\t' << failure.message << '\n';
    };
    const publish::CopyOutcome outcome = publish::copyBatch(readable, folders, events);
    if (unreadable)
        return unreadableFile;
    // Compares the copies made with the number the engine expected, so any shortfall gives 1, and
    // by the help text a newer target that was kept is one. Files that failed the test above have
    // already led to status 2.
    return outcome.copies.size() == outcome.expected ? 0 : findingsFound;
}

int analyse(const QStringList &args, QTextStream &out, QTextStream &err)
{
    bool separate = false;
    bool kinds = false;
    bool trace = false;
    QStringList files;
    bool options = true;
    for (const QString &arg : args) {
        if (options && arg == u"--") {
            options = false;
        } else if (options && isHelpOption(arg)) {
            return printCommandHelp(out, analyseHelp);
        } else if (options && arg == u"--separate") {
            separate = true;
        } else if (options && arg == u"--kinds") {
            kinds = true;
        } else if (options && arg == u"--trace") {
            trace = true;
        } else if (options && arg.startsWith(u"--")) {
            return usage(err, QStringLiteral("analyse: unknown option \"%1\"").arg(arg),
                         analyseHelp);
        } else {
            files.append(arg);
        }
    }
    if (files.isEmpty())
        return usage(err, QStringLiteral("analyse: no FILE given"), analyseHelp);
    // A trace follows the links from one starting page, so several files are refused and not
    // traced in turn.
    if (trace && files.size() != 1)
        return usage(err, QStringLiteral("analyse: --trace takes exactly one FILE"), analyseHelp);

    // Used by both kinds of report, so that "--kinds" puts the name of the kind and a tab before
    // the line in either.
    const auto print = [&out, kinds](const QList<tagcheck::ReportLine> &lines) {
        for (const tagcheck::ReportLine &line : lines) {
            if (kinds)
                out << tagcheck::lineKindName(line.kind) << '\t';
            out << line.text << '\n';
        }
    };
    // Tracing is a path of its own and returns here; "--separate" makes no difference to it. A
    // single target that was not found is enough for status 1.
    if (trace) {
        const tagcheck::TraceResult result = tagcheck::traceLinks(files.first());
        print(result.lines);
        return result.notFound.isEmpty() ? 0 : findingsFound;
    }
    tagcheck::AnalysisEvents events;
    // Reports each unreadable page on err as it is met; the analysis goes on, and the result's own
    // flag is what sets the status.
    events.unreadable = [&err](const QString &path, const QString &reason) {
        err << "vellumark-cli: " << path << ": " << reason << '\n';
    };
    // A single file is treated as a separate report even without the option, so "--separate"
    // changes nothing for it.
    const tagcheck::AnalysisResult result =
        tagcheck::analyseFiles(files, separate || files.size() == 1, events);
    print(result.lines);
    // Tested before the missing images and links, because status 2 goes before 1.
    if (result.unreadable)
        return unreadableFile;
    return result.missing ? findingsFound : 0;
}

int replace(const QStringList &args, QTextStream &out, QTextStream &err)
{
    replace::ReplaceRequest request;
    // Optional, to tell an option that was not given from one given with an empty text. An empty
    // text to find is refused, while an empty replacement is allowed and removes the matches.
    std::optional<QString> find;
    std::optional<QString> with;
    QStringList files;
    bool optionsEnded = false;
    const auto bad = [&err](const QString &problem) {
        return usage(err, QStringLiteral("replace: ") + problem, replaceHelp);
    };
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (optionsEnded || !arg.startsWith(u"--")) {
            files.append(arg);
        } else if (arg == u"--") {
            optionsEnded = true;
        } else if (arg == u"--help") {
            return printCommandHelp(out, replaceHelp);
        } else if (arg == u"--match-case") {
            request.matchCase = true;
        } else if (arg == u"--whole-word") {
            request.wholeWord = true;
        } else if (arg == u"--find-only") {
            request.findOnly = true;
        } else if (arg == u"--show-lines") {
            request.showLines = true;
        } else if (arg == u"--find" || arg == u"--with") {
            const std::optional<QString> value = optionValue(args, i);
            if (!value)
                return bad(QStringLiteral("%1 needs a value").arg(arg));
            (arg == u"--find" ? find : with) = *value;
        } else {
            return bad(QStringLiteral("unknown option \"%1\"").arg(arg));
        }
    }
    if (!find || find->isEmpty())
        return bad(QStringLiteral("--find needs a text that is not empty"));
    // Asked for explicitly, so that forgetting the replacement cannot delete every match by
    // accident.
    if (!with && !request.findOnly)
        return bad(QStringLiteral("--with is needed unless --find-only"));
    if (files.isEmpty())
        return bad(QStringLiteral("no FILE given"));
    request.find = *find;
    // The empty default is reached only with "--find-only", where no replacement is needed.
    request.replacement = with.value_or(QString());

    // All files are worked through before the first line is printed, and the results are kept so
    // that the matching lines can follow in a second pass.
    const QList<replace::FileResult> results = replace::globalReplace(files, request);
    int status = 0;
    for (const replace::FileResult &file : results) {
        out << file.path << '\t';
        switch (file.outcome) {
        case replace::FileOutcome::Skipped:
            out << "Skipped";
            break;
        case replace::FileOutcome::Searched:
            out << replace::countText(file.count, request.findOnly);
            break;
        case replace::FileOutcome::ReadFailed:
        case replace::FileOutcome::WriteFailed:
            out << replace::failedText(file.failure);
            err << "vellumark-cli: " << file.path << ": " << file.failure << '\n';
            // Keeps the worst status whatever the order of the files. A write failure followed by
            // a read failure goes from 1 to 2; the other way round, the larger of 2 and 1 stays 2.
            status = file.outcome == replace::FileOutcome::ReadFailed
                         ? unreadableFile
                         : std::max(status, findingsFound);
            break;
        }
        out << '\n';
    }
    // The lines of the matches come after the counts of all files, set off by an empty line, so
    // the first part reads the same with and without this option.
    if (request.showLines) {
        out << '\n';
        for (const replace::FileResult &file : results) {
            for (const QString &line : replace::contextReport(file.path, file.contexts))
                out << line << '\n';
        }
    }
    return status;
}

// Bytes as they are on standard output (a stream without a device takes them as UTF-8).
void writeBytes(QTextStream &out, const QByteArray &bytes)
{
    // The bytes go straight to the device, past the stream's buffer. Without the flush, text
    // written earlier could still be waiting there and come out after them.
    out.flush();
    if (QIODevice *device = out.device())
        device->write(bytes);
    else
        out << QString::fromUtf8(bytes);
}

int transform(const QStringList &args, QTextStream &out, QTextStream &err)
{
    using namespace Qt::StringLiterals;
    const auto bad = [&](const QString &problem) { return usage(err, problem, transformHelp); };
    QStringList positional;
    // The range as zero-based line numbers, both ends included. Left unset when "--lines" was not
    // given, which the check against the action relies on.
    std::optional<std::pair<int, int>> lines;
    bool options = true;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (options && arg == u"--") {
            options = false;
        } else if (options && isHelpOption(arg)) {
            return printCommandHelp(out, transformHelp);
        } else if (options && arg == u"--lines") {
            const std::optional<QString> value = optionValue(args, i);
            if (!value)
                return bad(QStringLiteral("--lines needs FIRST-LAST"));
            // Exactly two parts are needed: "3-7" gives 3 and 7 and is stored as 2 and 6. "5" has
            // one part and "3--7" has three, so both numbers stay unread and are refused, as are
            // "0-4" and "7-3".
            const QStringList parts = value->split(u'-');
            bool firstOk = false;
            bool lastOk = false;
            const int first = parts.size() == 2 ? parts[0].toInt(&firstOk) : 0;
            const int last = parts.size() == 2 ? parts[1].toInt(&lastOk) : 0;
            if (!firstOk || !lastOk || first < 1 || last < first)
                return bad(QStringLiteral("--lines needs FIRST-LAST, 1 <= FIRST <= LAST"));
            lines = std::pair{first - 1, last - 1};
        } else if (options && arg.startsWith(u"--")) {
            return bad(QStringLiteral("unknown option \"%1\"").arg(arg));
        } else {
            positional.append(arg);
        }
    }
    if (positional.size() != 2)
        return bad(QStringLiteral("give one ACTION and one FILE"));
    const QString &action = positional[0];
    const QString &path = positional[1];
    // The gate for action names. An action added here also needs its branch below, as a name
    // without one falls through to the change of letter case and ends up as toggle.
    static const QStringList actions{
        u"upper"_s,           u"lower"_s,          u"sentence"_s,     u"initial"_s,
        u"toggle"_s,          u"tags-upper"_s,     u"tags-lower"_s,   u"remove-linespaces"_s,
        u"remove-comments"_s, u"remove-indents"_s, u"perl-comment"_s, u"perl-uncomment"_s,
        u"text-only"_s};
    if (!actions.contains(action))
        return bad(QStringLiteral("unknown ACTION \"%1\"").arg(action));
    const bool perl = action.startsWith(u"perl-");
    // Catches both mistakes at once: an action for the Perl marks without a range, and a range
    // with an action that would ignore it.
    if (perl != lines.has_value())
        return bad(perl ? QStringLiteral("%1 needs --lines").arg(action)
                        : QStringLiteral("--lines is only for the Perl marks"));

    Result<workspace::LoadedText> loaded = workspace::readDocumentFile(path);
    if (!loaded) {
        err << "vellumark-cli: " << path << ": " << loaded.error().message << '\n';
        return unreadableFile;
    }
    // The text actions work on CR LF breaks, and the positions in the edit they return count both
    // characters.
    QString text = common::withCrLfBreaks(loaded->text);
    // Handled before the edits because it makes a new text and not a change to the page: the
    // file's encoding and line breaks play no part, and the status is 0 even if nothing differs.
    if (action == u"text-only") {
        writeBytes(out, common::withLfBreaks(tags::textOnly(text)).toUtf8());
        return 0;
    }
    // Stays empty when the action finds nothing to change, which decides between the two endings
    // below.
    std::optional<workspace::TextEdit> edit;
    const auto caseMode = [&]() {
        return action == u"upper"      ? tags::CaseMode::Upper
               : action == u"lower"    ? tags::CaseMode::Lower
               : action == u"sentence" ? tags::CaseMode::Sentence
               : action == u"initial"  ? tags::CaseMode::Initial
                                       : tags::CaseMode::Toggle;
    };
    if (action == u"tags-upper" || action == u"tags-lower")
        edit = tags::setTagCase(text, action == u"tags-upper", 0, 0);
    else if (action == u"remove-linespaces")
        edit = tags::removeLinespaces(text, 0, 0);
    else if (action == u"remove-comments")
        edit = tags::removeComments(text, 0, 0);
    else if (action == u"remove-indents")
        edit = tags::removeIndents(text, 0, 0);
    else if (perl) {
        const int last = std::min(lines->second, tags::lineCount(text) - 1);
        edit = action == u"perl-comment" ? tags::perlCommentLines(text, lines->first, last, 0, 0)
                                         : tags::perlUncommentLines(text, lines->first, last, 0, 0);
    } else
        edit = tags::changeSelectionCase(text, 0, int(text.size()), caseMode());

    // The file is read again and passed on raw. Decoding and encoding the text could alter bytes,
    // and the help promises them as they are.
    if (!edit) {
        if (action == u"remove-comments")
            err << tags::NoCommentsMessage << '\n';
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            err << "vellumark-cli: " << path << ": " << file.errorString() << '\n';
            return unreadableFile;
        }
        writeBytes(out, file.readAll());
        return findingsFound;
    }
    // The edit is applied before the breaks are changed back, since its start and length count CR
    // LF as two characters and would point too far in the text with LF breaks.
    text.replace(edit->start, edit->removed, edit->inserted);
    text = common::withLfBreaks(text);
    // A copy, because the encoding may have to change while the loaded document's format stays as
    // it was read.
    workspace::FileFormat format = loaded->format;
    std::optional<QByteArray> bytes = workspace::encodeDocument(text, format);
    // The first attempt keeps the file's own encoding. If that cannot hold the result, it is
    // encoded once more as UTF-8 with the rest of the format unchanged.
    if (!bytes) {
        format.encoding = common::TextEncoding::Utf8;
        bytes = workspace::encodeDocument(text, format);
    }
    writeBytes(out, bytes.value_or(QByteArray()));
    return 0;
}

} // namespace

// The handlers get the arguments after the command's name, so their own loops start with the first
// option or file. The comparison is exact and sensitive to letter case.
int run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // Without a command the help is an error message: it goes to err with status 64. The same text
    // asked for by name goes to out with status 0.
    if (args.isEmpty()) {
        printHelp(err);
        return usageError;
    }
    const QString &command = args.first();
    // Tested on the first argument only; help after a command's name is left to that command's
    // handler.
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
    if (command == u"copy")
        return copy(args.mid(1), out, err);
    if (command == u"analyse")
        return analyse(args.mid(1), out, err);
    if (command == u"replace")
        return replace(args.mid(1), out, err);
    if (command == u"transform")
        return transform(args.mid(1), out, err);
    err << "vellumark-cli: unknown command \"" << command << "\" (try --help)\n";
    return usageError;
}

} // namespace vm::cli
