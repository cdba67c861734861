#pragma once

#include "core/common/Result.h"

#include <QDateTime>
#include <QString>

namespace vm::shell {

// The file of the session records, in the user's data folder.
inline constexpr char SessionsFileName[] = "sessions.ini";

// Counts a new session in "sessions.ini" (section "Sessions"): "Total" goes up by one and
// the key "S" + the new total holds the start time as a date-time serial printed with "%f".
// Returns the new total.
Result<int> recordSessionStart(const QString &iniPath, const QDateTime &start);

// The start time of session `n` recorded in "sessions.ini", if any.
std::optional<QDateTime> sessionStart(const QString &iniPath, int n);

} // namespace vm::shell
