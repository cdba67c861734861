#pragma once

#include "common/ScriptedInteraction.h"
#include "common/TestFolders.h"

#include "app/workspace/documents/DocumentCommands.h"
#include "app/workspace/documents/DocumentSlots.h"
#include "app/workspace/editor/DocumentEditor.h"
#include "app/workspace/editor/EditorAdapter.h"
#include "app/workspace/mainwindow/QuillsetForm.h"

#include <QTest>

// The main window with its settings and user folders in a folder of their own and a scripted
// user, for the tests of the commands that act in it.
struct MainWindowFixture {
    TestFolders folders;
    ScriptedInteraction ui;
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
