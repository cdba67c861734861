#pragma once

// Room app/publish: the publisher window TSendwell95Form, its runs through the engine's
// publishFiles, and PublishCommands, the main window's publish commands. It may include the
// rooms below it and the engine (the table: cmake/Rooms.txt).

#include <QDialog>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace vm::app {

class ButtonPageHost;
class CommandRegistry;
class DocumentCommands;
class PublishBatchCommands;

// The publisher: the file or files to publish, the publish folder, the four copy-to folders and
// the options of the passes, each kept in the "Publish" settings as soon as it changes. A run
// (PublishFiles) publishes with what the window holds at that moment. The window lives as long
// as the main window and is hidden while the main window publishes in one click.
class TSendwell95Form : public QDialog {
    Q_OBJECT
public:
    static constexpr int MaxFiles = 100;

    // Reads the settings and the two lists.
    explicit TSendwell95Form(QWidget *parent = nullptr);
    ~TSendwell95Form() override;

    // Run state (see PublishFiles).
    QStringList PublishList; // the files of a multiple selection, at most MaxFiles
    int PublishCount = 1;    // 1 outside a multiple selection; 1 again after every run
    bool MultipleMode = false;
    bool StopMessages = false; // the user declined further "published as" messages
    bool AutoPublish = false;  // driven without being shown (one-click publishing)
    bool QuietMode = false;    // no "published as" message at all
    bool PreviewMode = false;  // the browser variants of the codes
    bool ShowMessages = true;  // this run's copy of not StopMessages
    QString MatchFolder;       // the folder the codes and name changes match

    // A run is going on: no other starts until it has ended.
    bool running() const { return m_running; }

    // The controls, named as the handlers know them.
    QComboBox *PubFileName = nullptr; // "File to Publish"
    QToolButton *PubFileNameButton = nullptr;
    QComboBox *PublishTo = nullptr; // "Publish To"
    QToolButton *PublishToButton = nullptr;
    QLineEdit *CopyTo[4] = {};
    QToolButton *CopyToButton[4] = {};
    QLineEdit *WorkingDir = nullptr;
    QToolButton *WorkingDirButton = nullptr;
    QCheckBox *RemoveCommentsCheck = nullptr;
    QCheckBox *BlankLinesCheck = nullptr;
    QCheckBox *CompactCheck = nullptr;
    QCheckBox *WrapTextCheck = nullptr;
    QSpinBox *LineLengthEdit = nullptr; // with its up-down arrows
    QCheckBox *AlwaysShowCheck = nullptr;
    QRadioButton *UpperCaseRadio = nullptr;
    QRadioButton *LowerCaseRadio = nullptr;
    QRadioButton *NoChangeRadio = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;
    QPushButton *MultipleButton = nullptr;

    // One run with the window's contents and flags: the checks of the two boxes, then every
    // file of the run into the publish folder, then the copies. The hourglass shows while it
    // runs; the cursor and the run state come back on every way out. A call while a run is
    // going on only beeps.
    void PublishFiles();
    void OKButtonClick();
    void CancelButtonClick();
    // The files of a multiple selection from the file dialog; false when it was cancelled.
    bool MultipleButtonClick();
    void PubFileNameButtonClick();
    // Stores the publish folder as the box holds it, and takes it as the folder to match.
    void PublishToExit();
    void CompactCheckClick();
    void WrapTextCheckClick();

    // The OK button runs OKButtonClick; Escape and the close box leave as Cancel does.
    void accept() override;
    void reject() override;

private:
    void buildControls();
    void readSettings();
    void updateWrapControls();
    void writeTagCase();
    // `path` at the top of the "File to Publish" list and in the box, the list stored.
    void moveToTopOfFiles(const QString &path);
    void writeRecentFiles();
    void chooseFolderInto(QLineEdit *box, const QString &title);
    // Shows the window for the user to put right what a check found.
    void showForCorrection();

    bool m_running = false;
};

// The main window's publish commands: one-click publishing of the active document (the
// "Publish" button of the "Publish" page and "&Current Document" of the "P&ublish" menu), the
// publisher window, and a multiple selection published at once.
class PublishCommands : public QObject {
    Q_OBJECT
public:
    PublishCommands(ButtonPageHost &window, CommandRegistry &commands, DocumentCommands &documents);

    // The publisher window, made on first use (start-up makes it after the main window).
    TSendwell95Form &publisher();
    // The batch commands and their progress window.
    PublishBatchCommands &batch() const { return *m_batch; }

    // Puts the "Publish" button on the "Publish" page.
    void placeButtons();

    // The publishing-folder chooser, run by Ctrl with the "Publish" button and when one-click
    // publishing finds no stored folder; it stores the folder it was given. The standard one is
    // the folder browser.
    std::function<void()> choosePublishFolder;

    // Handlers. `ctrl`: the Ctrl key was down when the button was pressed.
    void PublishButtonClick(bool ctrl);
    void PublishButtonMouseEnter();
    void SetupPublisherClick();
    void MultipleDocuments1Click();

    // The "Publish" button's hint for the stored folder.
    static QString publishButtonHint(const QString &folder);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ButtonPageHost &m_window;
    CommandRegistry &m_commands;
    DocumentCommands &m_documents;
    TSendwell95Form *m_publisher = nullptr;
    PublishBatchCommands *m_batch = nullptr;
    QToolButton *m_publishButton = nullptr;
    Qt::KeyboardModifiers m_pressModifiers;
    bool m_buttonCtrl = false; // the button's press had Ctrl
};

} // namespace vm::app
