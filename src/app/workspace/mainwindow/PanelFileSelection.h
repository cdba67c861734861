#pragma once

#include "app/common/FileSelectionHost.h"

namespace vm::app {

class FilePanelCommands;

// The file panel's side of FileSelectionHost, for the commands below it that work on its
// selection.
class PanelFileSelection : public FileSelectionHost {
public:
    explicit PanelFileSelection(FilePanelCommands &panel) : m_panel(panel) {}

    QString selectionFolder() const override;
    QStringList selectedNames() const override;
    QString currentEntry() const override;
    void selectOnly(const QStringList &names) override;
    void showAllFiles() override;
    void watchSelection(std::function<void()> changed) override;

private:
    FilePanelCommands &m_panel;
};

} // namespace vm::app
