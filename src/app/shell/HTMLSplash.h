#pragma once

#include "app/workspace/mainwindow/CreationProgress.h"
#include "core/shell/StartupSettings.h"

#include <QWidget>

class QLabel;

namespace vm::app {

// The splash window shown while the windows are created: borderless, centred on the screen,
// 300 x 242 with the artwork above the status text, the version and the closing line. Any dialog
// that comes up while it shows closes it first.
class TSplash : public QWidget, public CreationProgress {
    Q_OBJECT
public:
    explicit TSplash(shell::SplashMode mode);

    // Sets the status text and paints it at once.
    void setStatus(const QString &text) override;
    QWidget *progressWindow() override { return this; }
    QString status() const;
    // Every status text shown since the splash was made, in order.
    const QStringList &statusHistory() const { return m_history; }
    bool staysOnTop() const;

    QLabel *StateLabel = nullptr;
    QLabel *VersionLabel = nullptr;
    QLabel *BottomLabel = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList m_history;
};

} // namespace vm::app
