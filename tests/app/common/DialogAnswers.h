#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

// Works the modal dialog a handler is about to show, once it is up. Anything else that comes
// up is closed, so a fault fails the test instead of hanging it.
template <typename Form> void answerNextDialog(std::function<void(Form &)> answer)
{
    QTimer::singleShot(0, qApp, [answer] {
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        auto *dialog = qobject_cast<Form *>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            QApplication::activeModalWidget()->close();
            QFAIL("the modal window is not the expected dialog");
        }
        answer(*dialog);
    });
}
