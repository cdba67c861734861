#pragma once

#include <QFlags>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <optional>

class QWidget;

namespace vm::app {

enum class MessageIcon { None, Information, Warning, Error, Question };

enum class MessageButton {
    NoButton = 0,
    Ok = 0x1,
    Cancel = 0x2,
    Yes = 0x4,
    No = 0x8,
    Abort = 0x10,
    Retry = 0x20,
    Ignore = 0x40,
    YesToAll = 0x80,
    NoToAll = 0x100,
};
Q_DECLARE_FLAGS(MessageButtons, MessageButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(MessageButtons)

// A message as the user sees it; tests read these back.
struct Message {
    QString text;
    QString caption;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButton::Ok;
    MessageButton defaultButton = MessageButton::NoButton;
};

// An open or save dialog as the program asks for it.
struct FileDialogRequest {
    QString caption;
    QString folder;      // where the dialog starts
    QString fileName;    // the suggested name (save dialogs)
    QStringList filters; // Qt's form, "HTML Files (*.*htm*)"
    int filterIndex = 0; // 0-based, the filter chosen at the start
    QString defaultSuffix;
    bool multiple = false;
    bool confirmOverwrite = true;
};

// The user's choice in a file dialog: the chosen files and the filter in force.
struct FileDialogAnswer {
    QStringList paths;
    int filterIndex = 0;
};

// The small input dialog: a heading above one edit line, an optional note beside it.
struct InputRequest {
    QString caption;
    QString heading;
    QString note;
    QString initial;
    // A browse button beside the edit line, when set: it is handed the edit text and gives the
    // new one (nothing leaves the text as it is).
    std::function<std::optional<QString>(const QString &text)> browse = {};
};

// Everything that talks to the user goes through this interface: message boxes and questions,
// file and folder dialogs, the small input dialog and the beep. The program uses one instance
// (userInteraction()); tests install their own to read the exact texts and give the answers.
class UserInteraction {
public:
    virtual ~UserInteraction() = default;

    // Shows the message and returns the button the user chose (for a message with only an OK
    // button, Ok; a box closed without a choice gives Cancel when it has one, else Ok).
    virtual MessageButton message(const Message &message) = 0;
    // Open dialog; nothing when cancelled.
    virtual std::optional<FileDialogAnswer> openFileDialog(const FileDialogRequest &request) = 0;
    // Save dialog (asks before overwriting unless told otherwise); nothing when cancelled.
    virtual std::optional<FileDialogAnswer> saveFileDialog(const FileDialogRequest &request) = 0;
    virtual std::optional<QString> chooseFolder(const QString &caption, const QString &folder) = 0;
    // The small one-line input dialog; nothing when cancelled.
    virtual std::optional<QString> inputLine(const InputRequest &request) = 0;
    virtual void beep() = 0;
    // The colour dialog, starting at `initial` (0x00BBGGRR); nothing when cancelled.
    virtual std::optional<quint32> chooseColour(quint32 initial)
    {
        Q_UNUSED(initial)
        return std::nullopt;
    }
};

UserInteraction &userInteraction();
// Installs `ui` for the whole program (not owned); nullptr puts back the standard one.
void setUserInteraction(UserInteraction *ui);

// The splash of start-up (not owned). Every dialog of the desktop closes it before it shows, so
// that no message or question waits unseen behind the splash; nullptr forgets it.
void setStartupSplash(QWidget *splash);

// The product's caption for messages.
QString messageCaption();
// A message with the product caption and an OK button.
void showMessage(const QString &text, MessageIcon icon = MessageIcon::None);
MessageButton ask(const QString &text, MessageButtons buttons,
                  MessageIcon icon = MessageIcon::Question,
                  MessageButton defaultButton = MessageButton::NoButton);

// The dialogs of the desktop (message boxes, file dialogs), parented to the active window (never
// to the splash, which each of them closes first).
class QtUserInteraction : public UserInteraction {
public:
    MessageButton message(const Message &message) override;
    std::optional<FileDialogAnswer> openFileDialog(const FileDialogRequest &request) override;
    std::optional<FileDialogAnswer> saveFileDialog(const FileDialogRequest &request) override;
    std::optional<QString> chooseFolder(const QString &caption, const QString &folder) override;
    std::optional<QString> inputLine(const InputRequest &request) override;
    void beep() override;
    std::optional<quint32> chooseColour(quint32 initial) override;
};

// For runs without a person at the screen (VELLUMARK_AUTO_ANSWER set): every message is written
// to standard error as "message: <caption>: <text>" (its line breaks as they are, then one more)
// and answered with its default button (or the first of OK, Yes, No, Cancel it has); dialogs are
// cancelled.
class AutoAnswerInteraction : public UserInteraction {
public:
    explicit AutoAnswerInteraction(std::FILE *out = stderr) : m_out(out) {}
    MessageButton message(const Message &message) override;
    std::optional<FileDialogAnswer> openFileDialog(const FileDialogRequest &) override
    {
        return std::nullopt;
    }
    std::optional<FileDialogAnswer> saveFileDialog(const FileDialogRequest &) override
    {
        return std::nullopt;
    }
    std::optional<QString> chooseFolder(const QString &, const QString &) override
    {
        return std::nullopt;
    }
    std::optional<QString> inputLine(const InputRequest &) override { return std::nullopt; }
    void beep() override {}

private:
    std::FILE *m_out;
};

// The answer a message gets when nobody chooses: its default button, else the first of
// OK, Yes, No, Cancel, Abort, Retry, Ignore that it has.
MessageButton defaultAnswer(const Message &message);

} // namespace vm::app
