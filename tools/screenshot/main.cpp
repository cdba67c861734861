// Starts the main window as a user sees it at a fresh start and saves a picture of the screen.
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
    int status = 1;
    QTimer::singleShot(1500, &app, [&] {
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, 1000, 640);
        status = shot.save(out) ? 0 : 1;
        app.quit();
    });
    app.exec();
    return status;
}
