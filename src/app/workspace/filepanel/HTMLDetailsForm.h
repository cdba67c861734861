#pragma once

#include "core/workspace/filepanel/FileReports.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace vm::app {

// "Vellumark - File Properties": a file's directory entry, size, download times and picture
// size as read-only lines, each label's words blue, the rest black, the short-name line grey.
class TDetailsForm : public QDialog {
    Q_OBJECT
public:
    explicit TDetailsForm(const QList<workspace::PropertyLine> &lines, QWidget *parent = nullptr);

    static void show(const QList<workspace::PropertyLine> &lines, QWidget *parent);

    QLabel *REFile = nullptr; // the lines, as rich text
    QPushButton *OKBtn = nullptr;

    // The rich text of the lines.
    static QString linesHtml(const QList<workspace::PropertyLine> &lines);

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace vm::app
