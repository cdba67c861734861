#include "cli/CliMain.h"

#include "core/common/VersionNo.h"

namespace vm::cli {

namespace {

constexpr int usageError = 64;

void printHelp(QTextStream &out)
{
    out << "Usage: vellumark-cli COMMAND [OPTIONS] [FILE...]\n"
           "\n"
           "The command-line face of the Vellumark engine, for scripts and tests.\n"
           "\n"
           "Options:\n"
           "  --help      Show this help and exit.\n"
           "  --version   Show the version and exit.\n"
           "\n"
           "Exit status: 0 success, 1 findings, 2 a file could not be read,\n"
           "64 a wrong command line.\n";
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
    err << "vellumark-cli: unknown command \"" << command << "\" (try --help)\n";
    return usageError;
}

} // namespace vm::cli
