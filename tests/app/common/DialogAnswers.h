#pragma once

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>

// Works the modal dialog a handler is about to show, once it is up. Anything else that comes
// up is closed, so a fault fails the test instead of hanging it.
template <typename Form> void answerNextDialog(std::function<void(Form &)> answer)
{
    QTimer::singleShot(0, qApp, [answer] {
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        auto *dialog = qobject_cast<Form *>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            const QByteArray shown = QApplication::activeModalWidget()->metaObject()->className();
            QApplication::activeModalWidget()->close();
            QFAIL(("the modal window is a " + shown + ", not the expected " +
                   Form::staticMetaObject.className())
                      .constData());
        }
        answer(*dialog);
    });
}

// Clicks a button of a dialog, which must be there and enabled.
inline void click(QPushButton *button)
{
    QVERIFY(button);
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
}

// The frame stands where the work area's centre puts it by integer division, never left of or
// above the area.
inline void verifyCentredOnWorkArea(const QWidget &dialog)
{
    const QRect area = dialog.screen()->availableGeometry();
    const QRect frame = dialog.frameGeometry();
    QVERIFY2(area.contains(frame), "the dialog lies outside the work area");
    QCOMPARE(frame.topLeft(),
             QPoint(std::max(area.left(), area.left() + (area.width() - frame.width()) / 2),
                    std::max(area.top(), area.top() + (area.height() - frame.height()) / 2)));
}
