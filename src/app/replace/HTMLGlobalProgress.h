#pragma once

#include <QWidget>

class QLabel;

namespace vm::app {

// The small window global replace shows while it runs: the file being searched and the running
// count of its matches.
class TGlobalProgressForm : public QWidget {
    Q_OBJECT
public:
    explicit TGlobalProgressForm(QWidget *parent = nullptr);

    // Shows the file's name and "0".
    void showFile(const QString &name);
    void showCount(int count);

    QLabel *CheckingLabel = nullptr;
    QLabel *FileLabel = nullptr;
    QLabel *CountLabel = nullptr;
};

} // namespace vm::app
