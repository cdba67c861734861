// Starts the main window as a user sees it at a fresh start, with tag colouring switched on and
// the pages given after the picture's path open, and saves a picture of the screen.
#include "app/colouring/ColouringCommands.h"
#include "app/workspace/DocumentCommands.h"
#include "app/workspace/QuillsetForm.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 64;
    const QString out = QString::fromLocal8Bit(argv[1]);
    vm::app::TQuillsetMainForm form;
    form.setGeometry(0, 0, 1000, 640);
    form.show();
    form.colouring().UseTagColouring1Click();
    for (int i = 2; i < argc; ++i)
        form.documents().OpenDocument(QString::fromLocal8Bit(argv[i]), false, false, true);
    int status = 1;
    QTimer::singleShot(1500, &app, [&] {
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, 1000, 640);
        status = shot.save(out) ? 0 : 1;
        app.quit();
    });
    app.exec();
    return status;
}
