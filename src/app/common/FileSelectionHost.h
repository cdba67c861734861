#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace vm::app {

// What the commands that work on the file list's selection (the analysis, global replace) need
// of the file panel, which stands above them: the file panel's side implements it.
class FileSelectionHost {
public:
    virtual ~FileSelectionHost() = default;
    // The folder the file list shows.
    virtual QString selectionFolder() const = 0;
    // The names of every selected entry, in list order (the commands apply their own limit).
    virtual QStringList selectedNames() const = 0;
    // The folder, a separator and the focused entry; empty when that entry is not selected.
    virtual QString currentEntry() const = 0;
    // Deselects every entry, then selects the entries of `names` the list shows.
    virtual void selectOnly(const QStringList &names) = 0;
    // The file list's mask becomes "*.*".
    virtual void showAllFiles() = 0;
    // `changed` runs whenever the selection or the focused entry changes.
    virtual void watchSelection(std::function<void()> changed) = 0;
};

} // namespace vm::app
