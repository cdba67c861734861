// The one event route of an editor: its subscribers hear its events in the documented order,
// and one that handles an event keeps it from the later ones and from the editor itself.
#include "app/workspace/documents/DocumentEditor.h"
#include "app/workspace/documents/EditorEvents.h"

#include <QKeyEvent>
#include <QStringList>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace vm::app;
using Subscriber = EditorEvents::Subscriber;

class TestEditorEvents : public QObject {
    Q_OBJECT
private slots:
    void subscribers_hearAKeyInTheirOrder_andOneThatTakesItKeepsItFromTheRest_data();
    void subscribers_hearAKeyInTheirOrder_andOneThatTakesItKeepsItFromTheRest();
};

void TestEditorEvents::subscribers_hearAKeyInTheirOrder_andOneThatTakesItKeepsItFromTheRest_data()
{
    QTest::addColumn<int>("taker"); // the subscriber that handles the key, -1 none
    QTest::addColumn<QStringList>("heard");
    QTest::addColumn<QString>("text");
    const QStringList all{u"Colouring"_s, u"Tags"_s, u"FilePanel"_s, u"Commands"_s};
    QTest::newRow("nobody takes it: all hear it, the editor types it") << -1 << all << u"a"_s;
    for (int i = 0; i < 4; ++i)
        QTest::addRow("%s takes it", qPrintable(all.at(i))) << i << all.mid(0, i + 1) << QString();
}

void TestEditorEvents::subscribers_hearAKeyInTheirOrder_andOneThatTakesItKeepsItFromTheRest()
{
    QFETCH(int, taker);
    QFETCH(QStringList, heard);
    QFETCH(QString, text);
    TDocumentEditor editor;
    QStringList order;
    const std::pair<Subscriber, QString> subscribers[] = {{Subscriber::Colouring, u"Colouring"_s},
                                                          {Subscriber::Tags, u"Tags"_s},
                                                          {Subscriber::FilePanel, u"FilePanel"_s},
                                                          {Subscriber::Commands, u"Commands"_s}};
    // They subscribe last first: the order is the route's, not that of subscribing.
    for (int i = 3; i >= 0; --i) {
        const auto &[who, name] = subscribers[i];
        editor.events().subscribe(who, [&order, name = name, i, taker](QEvent *event) {
            if (event->type() != QEvent::KeyPress)
                return false;
            order.append(name);
            return i == taker;
        });
    }
    QTest::keyClick(&editor, Qt::Key_A);
    QCOMPARE(order, heard);
    QCOMPARE(editor.text(), text);
}

QTEST_MAIN(TestEditorEvents)
#include "tst_editorevents.moc"
