/*
 * Holds one title string for the whole program, seeded from the product name on first use.
 */
#include "app/common/ApplicationTitle.h"

#include "core/common/VersionNo.h"

namespace vm::app {

namespace {
QString &title()
{
    static QString t = version::productName();
    return t;
}
} // namespace

QString applicationTitle()
{
    return title();
}

void setApplicationTitle(const QString &text)
{
    title() = text;
}

} // namespace vm::app
