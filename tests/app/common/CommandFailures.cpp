// Linked into every window test: an error of the program's commands (an id nobody declared)
// fails the running test instead of only writing a message.

#include "app/common/CommandRegistry.h"

#include <QCoreApplication>
#include <QTest>

namespace {

void failTheTest(const QString &message)
{
    if (QTest::currentTestFunction())
        QTest::qFail(qPrintable(message), __FILE__, __LINE__);
    else
        qFatal("%s", qPrintable(message));
}

void installCommandFailures()
{
    vm::app::CommandRegistry::setFailureHandler(&failTheTest);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installCommandFailures)
