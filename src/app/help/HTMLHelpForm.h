#pragma once

// Room app/help: the help window THelpForm and HelpCommands (the Help menu, the help pointer,
// Help on <TAG>, the reference help files). It may include every room of the windows below the
// main window, and the engine (the table: cmake/Rooms.txt).

#include <QUrl>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTextBrowser;

namespace vm::app {

// The help window: a modeless window beside the main one, showing one page of the help folder
// at a time, with the contents, a keyword index filtered by what is typed above it, Back,
// Forward and "Open in Browser". Links that leave the help folder open in the desktop's browser.
class THelpForm : public QWidget {
    Q_OBJECT
public:
    // `helpFolder` holds the pages ("index.html", "html40/..."); `keywords` are the index's
    // entries with their pages relative to it.
    THelpForm(QString helpFolder, QList<std::pair<QString, QString>> keywords,
              QWidget *parent = nullptr);

    // Shows `page` ("file.html#save", relative to the help folder) and brings the window up.
    void showPage(const QString &page);
    // Shows the index filtered by `text` and brings the window up.
    void showIndex(const QString &text);

    // What it shows: the page's address and the index's filter.
    QUrl source() const;
    QString filterText() const;
    QStringList shownKeywords() const;

    QTextBrowser *Browser = nullptr;
    QLineEdit *IndexFilter = nullptr;
    QListWidget *IndexList = nullptr;
    QPushButton *ContentsButton = nullptr;
    QPushButton *BackButton = nullptr;
    QPushButton *ForwardButton = nullptr;
    QPushButton *OpenInBrowserButton = nullptr;

private:
    void linkClicked(const QUrl &url);
    void filterChanged(const QString &text);
    void itemChosen(QListWidgetItem *item);
    void bringUp();

    QString m_folder;
};

} // namespace vm::app
