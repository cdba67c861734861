#pragma once

// The shown main window (offscreen) with one page open and its first screen painted, for the
// benchmarks of commands in the window. Word wrap is off: the background wrap of a big page
// (bench_open_document measures the opening with and without it) would otherwise run inside
// the timed commands. Settings and user data go to a folder of its own; every message is
// answered with its default button, silently.
#include "app/common/UserInteraction.h"
#include "app/workspace/documents/DocumentCommands.h"
#include "app/workspace/documents/DocumentEditor.h"
#include "app/workspace/documents/DocumentSlots.h"
#include "app/workspace/documents/EditorAdapter.h"
#include "app/workspace/mainwindow/QuillsetForm.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace bench {

class SilentInteraction : public vm::app::UserInteraction {
public:
    vm::app::MessageButton message(const vm::app::Message &m) override
    {
        return vm::app::defaultAnswer(m);
    }
    std::optional<vm::app::FileDialogAnswer>
    openFileDialog(const vm::app::FileDialogRequest &) override
    {
        return std::nullopt;
    }
    std::optional<vm::app::FileDialogAnswer>
    saveFileDialog(const vm::app::FileDialogRequest &) override
    {
        return std::nullopt;
    }
    std::optional<QString> chooseFolder(const QString &, const QString &) override
    {
        return std::nullopt;
    }
    std::optional<QString> inputLine(const vm::app::InputRequest &) override
    {
        return std::nullopt;
    }
    void beep() override {}
};

struct Window {
    QTemporaryDir home;
    SilentInteraction ui;
    std::unique_ptr<vm::app::TQuillsetMainForm> form;
    vm::app::TDocumentEditor *editor = nullptr;

    // `text` with any line breaks.
    explicit Window(const QString &text)
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/config")));
        qputenv("VELLUMARK_HOME", QFile::encodeName(home.path() + QStringLiteral("/home")));
        vm::app::setUserInteraction(&ui);
        form = std::make_unique<vm::app::TQuillsetMainForm>();
        form->resize(1000, 700);
        form->show();
        QApplication::processEvents();
        form->documents().FileNewButtonClick();
        editor = form->documents().documentSlots().GetEditor();
        editor->setWordWrap(false);
        editor->loadText(vm::app::toEditorForm(text));
        editor->viewport()->repaint();
        QApplication::processEvents();
    }
    ~Window()
    {
        form->documents().documentSlots().setModified(false);
        form.reset();
        vm::app::setUserInteraction(nullptr);
    }
};

} // namespace bench
