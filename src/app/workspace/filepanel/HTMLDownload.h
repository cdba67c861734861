#pragma once

#include "core/workspace/filepanel/FileReports.h"

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;

namespace vm::app {

// "Download Time Estimate": the page's name and total size, the pictures counted and not
// found, and per line speed the seconds and the minutes (a "0 mins." cell on the shadow
// colour).
class THTMLDownloadForm : public QDialog {
    Q_OBJECT
public:
    THTMLDownloadForm(const QString &shownName, const workspace::DownloadEstimate &estimate,
                      QWidget *parent = nullptr);

    static void show(const QString &shownName, const workspace::DownloadEstimate &estimate,
                     QWidget *parent);

    QLabel *FileNameLabel = nullptr;
    QLabel *TotalLabel = nullptr;
    QLabel *ImagesLabel = nullptr;
    QLabel *UnknownLabel = nullptr;
    QList<QLabel *> SecondsCells;
    QList<QLabel *> MinutesCells;
    QPushButton *OKBtn = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace vm::app
