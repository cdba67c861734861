/*
 * Makes the process-wide settings that Qt WebEngine picks up when it starts.
 */
#include "app/preview/BrowserStartup.h"

#include <QCoreApplication>
#include <QWebEngineUrlScheme>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace vm::app {

void prepareInternalBrowser()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#ifdef Q_OS_UNIX
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
    QWebEngineUrlScheme scheme(PreviewScheme);
    // Path syntax means that a URL has no host or port, just the scheme followed by a path.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

} // namespace vm::app
