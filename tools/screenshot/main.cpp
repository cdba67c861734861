// Starts the main window as a user sees it at a fresh start, with tag colouring switched on and
// the pages given after the picture's path open (the file panel in the first one's folder), and
// saves a picture of the screen.
#include "app/colouring/ColouringCommands.h"
#include "app/workspace/documents/DocumentCommands.h"
#include "app/workspace/filepanel/FilePanel.h"
#include "app/workspace/mainwindow/QuillsetForm.h"

#include <QApplication>
#include <QFileInfo>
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
    // The file panel shows the folder of the first page.
    if (argc > 2)
        form.filePanel().DirectoryListBox1Change(
            QFileInfo(QString::fromLocal8Bit(argv[2])).absolutePath());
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
