#pragma once

#include <QString>

namespace vm::version {

// The product name and version shown in captions, the splash and the version box.
inline QString productName()
{
    return QStringLiteral("Vellumark");
}
inline QString versionText()
{
    return QStringLiteral("3.0c");
}
// "Version 3.0c", as the splash and the main window show it.
inline QString versionLabel()
{
    return QStringLiteral("Version ") + versionText();
}
// The application title: the product name and the version label with "Version " replaced by
// "v." ("Vellumark v.3.0c").
inline QString applicationTitle()
{
    return productName() + u' ' +
           versionLabel().replace(QStringLiteral("Version "), QStringLiteral("v."));
}
// When this program was built (for the version box).
inline QString buildStamp()
{
    return QStringLiteral(__DATE__ " " __TIME__);
}

} // namespace vm::version
