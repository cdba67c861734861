/*
 * Puts messages, file and folder choices, input lines and colour choices to the user through one
 * replaceable object. userInteraction returns the installed object or, without one, a standard
 * one: desktop dialogs, or automatic answers when VELLUMARK_AUTO_ANSWER is not empty. showMessage
 * and ask go through it, so replacing the object redirects them too. The desktop dialogs get their
 * parent from dialogParent, and both the message box and the automatic answer take their default
 * from defaultAnswer.
 */
#include "app/common/UserInteraction.h"

#include "app/common/HTMLLocationForm.h"

#include "core/common/VersionNo.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <cstdio>

namespace vm::app {

namespace {

// Not owned: whoever installs an object keeps it alive and calls setUserInteraction with null
// before destroying it, which brings the standard one back.
UserInteraction *installed = nullptr;
// Becomes null by itself when the splash is deleted, so dialogParent needs no notice of that.
QPointer<QWidget> startupSplash;

UserInteraction &standardInteraction()
{
    // Checked on each call that finds no installed object; each static is built at its first use.
    if (!qEnvironmentVariableIsEmpty("VELLUMARK_AUTO_ANSWER")) {
        static AutoAnswerInteraction automatic;
        return automatic;
    }
    static QtUserInteraction desktop;
    return desktop;
}

// The parent of every dialog of the desktop; the splash is closed first and is never the parent.
QWidget *dialogParent()
{
    if (startupSplash && startupSplash->isVisible())
        startupSplash->hide();
    // A modal dialog comes before the active window, so a message raised from within it opens
    // above it and can take input.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    QWidget *active = QApplication::activeWindow();
    return active == startupSplash ? nullptr : active;
}

// The order matters: defaultAnswer falls back to the first offered button in this table, so Yes
// and Cancel without a default give Yes.
constexpr std::pair<MessageButton, QMessageBox::StandardButton> buttonMap[] = {
    {MessageButton::Ok, QMessageBox::Ok},
    {MessageButton::Yes, QMessageBox::Yes},
    {MessageButton::No, QMessageBox::No},
    {MessageButton::Cancel, QMessageBox::Cancel},
    {MessageButton::Abort, QMessageBox::Abort},
    {MessageButton::Retry, QMessageBox::Retry},
    {MessageButton::Ignore, QMessageBox::Ignore},
    {MessageButton::YesToAll, QMessageBox::YesToAll},
    {MessageButton::NoToAll, QMessageBox::NoToAll},
};

} // namespace

UserInteraction &userInteraction()
{
    return installed ? *installed : standardInteraction();
}

void setUserInteraction(UserInteraction *ui)
{
    installed = ui;
}

void setStartupSplash(QWidget *splash)
{
    startupSplash = splash;
}

QString messageCaption()
{
    return version::productName();
}

void showMessage(const QString &text, MessageIcon icon)
{
    userInteraction().message({text, messageCaption(), icon, MessageButton::Ok, MessageButton::Ok});
}

MessageButton ask(const QString &text, MessageButtons buttons, MessageIcon icon,
                  MessageButton defaultButton)
{
    return userInteraction().message({text, messageCaption(), icon, buttons, defaultButton});
}

// Gives the requested default if it is among the offered buttons. With No requested but only Ok
// and Cancel offered, the result is Ok, the first match in buttonMap; with nothing offered it is
// Ok too.
MessageButton defaultAnswer(const Message &message)
{
    if (message.defaultButton != MessageButton::NoButton &&
        message.buttons.testFlag(message.defaultButton))
        return message.defaultButton;
    for (const auto &[ours, theirs] : buttonMap) {
        Q_UNUSED(theirs)
        if (message.buttons.testFlag(ours))
            return ours;
    }
    return MessageButton::Ok;
}

MessageButton QtUserInteraction::message(const Message &message)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (message.icon) {
    case MessageIcon::None:
        break;
    case MessageIcon::Information:
        icon = QMessageBox::Information;
        break;
    case MessageIcon::Warning:
        icon = QMessageBox::Warning;
        break;
    case MessageIcon::Error:
        icon = QMessageBox::Critical;
        break;
    case MessageIcon::Question:
        icon = QMessageBox::Question;
        break;
    }
    QMessageBox box(icon, message.caption, message.text, QMessageBox::NoButton, dialogParent());
    for (const auto &[ours, theirs] : buttonMap) {
        if (message.buttons.testFlag(ours)) {
            QPushButton *b = box.addButton(theirs);
            if (ours == defaultAnswer(message))
                box.setDefaultButton(b);
        }
    }
    // Escape and the window's close button then answer Cancel.
    if (message.buttons.testFlag(MessageButton::Cancel))
        box.setEscapeButton(QMessageBox::Cancel);
    const int chosen = box.exec();
    for (const auto &[ours, theirs] : buttonMap) {
        if (chosen == theirs)
            return ours;
    }
    // A result outside buttonMap counts as Cancel if that was offered, otherwise as Ok.
    return message.buttons.testFlag(MessageButton::Cancel) ? MessageButton::Cancel
                                                           : MessageButton::Ok;
}

namespace {

std::optional<FileDialogAnswer> runFileDialog(const FileDialogRequest &request, bool save)
{
    QFileDialog dialog(dialogParent(), request.caption, request.folder);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a name that does not exist yet and ignores request.multiple; opening wants
    // existing files.
    dialog.setFileMode(save               ? QFileDialog::AnyFile
                       : request.multiple ? QFileDialog::ExistingFiles
                                          : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    if (!request.filters.isEmpty()) {
        dialog.setNameFilters(request.filters);
        dialog.selectNameFilter(request.filters.value(request.filterIndex));
    }
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    FileDialogAnswer answer;
    answer.paths = dialog.selectedFiles();
    // indexOf gives -1 when the selected filter is not in the list, for instance when no filters
    // were requested; max turns that into 0.
    answer.filterIndex = std::max(0, int(request.filters.indexOf(dialog.selectedNameFilter())));
    return answer;
}

} // namespace

std::optional<FileDialogAnswer> QtUserInteraction::openFileDialog(const FileDialogRequest &request)
{
    return runFileDialog(request, false);
}

std::optional<FileDialogAnswer> QtUserInteraction::saveFileDialog(const FileDialogRequest &request)
{
    return runFileDialog(request, true);
}

std::optional<QString> QtUserInteraction::chooseFolder(const QString &caption,
                                                       const QString &folder)
{
    const QString dir = QFileDialog::getExistingDirectory(dialogParent(), caption, folder);
    // An empty path is how Qt reports a cancelled folder dialog.
    if (dir.isEmpty())
        return std::nullopt;
    return dir;
}

std::optional<QString> QtUserInteraction::inputLine(const InputRequest &request)
{
    return TLocationForm::ask(request.caption, request.heading, request.note, request.initial,
                              dialogParent(), request.browse);
}

void QtUserInteraction::beep()
{
    QApplication::beep();
}

MessageButton AutoAnswerInteraction::message(const Message &message)
{
    std::fprintf(m_out, "message: %s: %s\n", qUtf8Printable(message.caption),
                 qUtf8Printable(message.text));
    // Flushed at once, so the line is out even if the program stops right after.
    std::fflush(m_out);
    return defaultAnswer(message);
}

std::optional<quint32> QtUserInteraction::chooseColour(quint32 initial)
{
    // Red sits in the low byte and blue in the third: 0xFF8040 means red 64, green 128, blue 255,
    // the reverse of QRgb's order. The return below packs the same way.
    const QColor start(int(initial & 0xFF), int((initial >> 8) & 0xFF),
                       int((initial >> 16) & 0xFF));
    const QColor chosen = QColorDialog::getColor(start, dialogParent());
    if (!chosen.isValid())
        return std::nullopt;
    return quint32(chosen.red()) | (quint32(chosen.green()) << 8) | (quint32(chosen.blue()) << 16);
}

} // namespace vm::app
