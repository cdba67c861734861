// A window test that looks up a command id nobody declared, run by tst_commandregistry to see
// that such a lookup fails the test it happens in (not a test itself).

#include "app/common/CommandRegistry.h"

#include <QAction>
#include <QTest>
#include <QWidget>

class UnknownCommandChild : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lookupOfAnUnknownId()
    {
        QWidget owner;
        vm::app::CommandRegistry commands(&owner);
        commands.add({.id = QStringLiteral("Test.Known"), .text = QStringLiteral("Known")});
        QVERIFY(commands.action(QStringLiteral("Test.Misspelt")) != nullptr);
    }
};

QTEST_MAIN(UnknownCommandChild)
#include "unknown_command_child.moc"
