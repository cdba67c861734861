#pragma once

#include "common/EditingAidsSwitch.h"
#include "common/ScriptedInteraction.h"
#include "common/TestFolders.h"

#include "app/workspace/documents/DocumentCommands.h"
#include "app/workspace/documents/DocumentEditor.h"
#include "app/workspace/documents/DocumentSlots.h"
#include "app/workspace/documents/EditorAdapter.h"
#include "app/workspace/mainwindow/QuillsetForm.h"

#include <QTest>

#include <functional>

// The main window with its settings and user folders in a folder of their own and a scripted
// user, for the tests of the commands that act in it.
struct MainWindowFixture {
    MainWindowFixture() = default;
    // `beforeTheWindow` runs once the folders are set and the user is scripted, before the
    // window is built: it stores settings, lays out the files the window finds at its start or
    // queues answers. It may use `folders` and `ui` alone.
    explicit MainWindowFixture(const std::function<void(MainWindowFixture &)> &beforeTheWindow)
        : prepared((beforeTheWindow(*this), true))
    {}

    TestFolders folders;
    ScriptedInteraction ui;
    bool prepared = false;
    bool aidsSwitched = switchEditingAidsFromTheEnvironment();
    vm::app::TQuillsetMainForm form;
    vm::app::DocumentCommands &docs = form.documents();
    vm::app::DocumentSlots &ds = docs.documentSlots();

    // Shown and active, so that keys typed in an editor reach the window's shortcuts.
    bool showActive()
    {
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            return false;
        form.activateWindow();
        return QTest::qWaitForWindowActive(&form);
    }
    // A new document holding `text` (any line breaks) as a file would load it: not modified,
    // nothing to undo.
    vm::app::TDocumentEditor *loadDocument(const QString &text)
    {
        docs.FileNewButtonClick();
        vm::app::TDocumentEditor *editor = ds.GetEditor();
        editor->loadText(vm::app::toEditorForm(text));
        return editor;
    }
};
