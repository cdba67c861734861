#pragma once

#include <QString>
#include <QStringList>

namespace vm::common {

// A dialog filter written as "Name|pattern|Name|pattern|..." (patterns separated by ";") as
// Qt's filter strings: "Name (pattern pattern)". The pattern "*.*" (every file) becomes "*",
// which also matches names without a dot.
QStringList qtFileFilters(const QString &filter);

} // namespace vm::common
