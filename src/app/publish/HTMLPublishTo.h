#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QComboBox;
class QPushButton;
class QToolButton;

namespace vm::app {

class TSendwell95Form;

// The "Publishing Folder" chooser of one-click publishing: the stored publish folder and its
// history of 24, a folder button, OK (the folder stored and, when new, put first in the
// history), "&Advanced Setup" (the publisher window with the active document and this folder)
// and Cancel, which stores nothing.
class THTMLPublishToForm : public QDialog {
    Q_OBJECT
public:
    // `publisher` gives the publisher window for "&Advanced Setup"; `documentOpen` and
    // `fileName` tell it about the active document.
    THTMLPublishToForm(std::function<TSendwell95Form &()> publisher, bool documentOpen,
                       const QString &fileName, QWidget *parent = nullptr);

    QComboBox *PublishTo = nullptr; // "Folder to publish to"
    QToolButton *PubFileNameButton = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *SetupButton = nullptr;
    QPushButton *CancelButton = nullptr;

    void PubFileNameButtonClick();
    void OKButtonClick();
    void SetupButtonClick();

    void accept() override;

private:
    std::function<TSendwell95Form &()> m_publisher;
    bool m_documentOpen;
    QString m_fileName;
};

} // namespace vm::app
