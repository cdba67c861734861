#pragma once

#include "common/EditingAidsSwitch.h"
#include "common/ScriptedInteraction.h"
#include "common/TestFolders.h"

#include "app/common/CommandRegistry.h"
#include "app/workspace/documents/DocumentCommands.h"
#include "app/workspace/documents/DocumentSlots.h"

#include <QLabel>
#include <QTabWidget>
#include <QWidget>

#include <functional>

// The documents' commands on a window of their own, without the main window and its other
// subsystems: a tab control for the documents, the panel shown while none is open and the six
// status panels, with the settings and user folders in a folder of their own and a scripted
// user. For the tests of new, open, save, close, autosave and the document preferences.
struct DocumentsFixture {
    DocumentsFixture() = default;
    // `beforeTheCommands` runs once the folders are set and the user is scripted, before the
    // commands read their settings: it stores settings or lays out files. It may use `folders`
    // and `ui` alone.
    explicit DocumentsFixture(const std::function<void(DocumentsFixture &)> &beforeTheCommands)
        : prepared((beforeTheCommands(*this), true))
    {}

    TestFolders folders;
    ScriptedInteraction ui;
    bool prepared = false;
    bool aidsSwitched = switchEditingAidsFromTheEnvironment();
    QWidget window;
    QTabWidget *pageControl = new QTabWidget(&window);
    QWidget *noDocumentPanel = new QWidget(&window);
    QList<QLabel *> statusPanels = makeStatusPanels(window);
    vm::app::CommandRegistry commands{&window};
    vm::app::DocumentCommands docs{&window, commands, pageControl, noDocumentPanel, statusPanels};
    vm::app::DocumentSlots &ds = docs.documentSlots();

    QString panel(int i) const { return statusPanels.at(i)->text(); }

private:
    static QList<QLabel *> makeStatusPanels(QWidget &window)
    {
        QList<QLabel *> panels;
        for (int i = 0; i < 6; ++i)
            panels.append(new QLabel(&window));
        return panels;
    }
};
