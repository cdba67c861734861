#pragma once

#include <QStringList>
#include <QTextStream>

namespace vm::cli {

// Runs the command line `args` (without the program name), writing results to `out` and
// messages to `err`. Returns the process exit status: 0 success, 1 a finding or a failed
// check, 2 a file that could not be read, 64 a wrong command line.
int run(const QStringList &args, QTextStream &out, QTextStream &err);

} // namespace vm::cli
