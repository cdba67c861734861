#pragma once

#include <QComboBox>

namespace vm::app {

// The drive box of the file panel: the roots of the mounted volumes that hold real file
// systems, and the home folder.
class TDriveComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TDriveComboBox(QWidget *parent = nullptr);

    // Lists the volumes again.
    void refill();
    QStringList drives() const;
    QString drive() const;
    // Selects a listed drive; false when `root` is not one.
    bool setDrive(const QString &root);
    // The listed drive that holds `folder`: the longest root it lies below.
    QString driveOf(const QString &folder) const;

Q_SIGNALS:
    // The user chose another drive.
    void driveChosen(const QString &root);
};

} // namespace vm::app
