/*
 * Answers questions about the file panel's selection, and changes it, for commands that know only
 * the FileSelectionHost interface. It holds no state of its own: each call goes straight to the
 * panel and its list box.
 */
#include "app/workspace/mainwindow/PanelFileSelection.h"

#include "app/workspace/filepanel/FileListBox.h"
#include "app/workspace/filepanel/FilePanel.h"

#include <QComboBox>
#include <QItemSelectionModel>

namespace vm::app {

QString PanelFileSelection::selectionFolder() const
{
    return m_panel.FileListBox1->directory();
}

QStringList PanelFileSelection::selectedNames() const
{
    QStringList names;
    for (int row : m_panel.FileListBox1->selectedRows())
        names.append(m_panel.FileListBox1->entry(row));
    return names;
}

QString PanelFileSelection::currentEntry() const
{
    return m_panel.currentFile();
}

void PanelFileSelection::selectOnly(const QStringList &names)
{
    QList<int> rows;
    for (const QString &name : names) {
        const int row = m_panel.FileListBox1->fileModel()->rowOf(name);
        // Names that the list does not show are skipped, and a repeated name counts once.
        if (row >= 0 && !rows.contains(row))
            rows.append(row);
    }
    m_panel.FileListBox1->selectRows(rows);
}

void PanelFileSelection::showAllFiles()
{
    // The box and the list are set separately so that both hold the same mask.
    m_panel.FilterCombo->setEditText(QStringLiteral("*.*"));
    m_panel.FileListBox1->setMask(QStringLiteral("*.*"));
}

void PanelFileSelection::watchSelection(std::function<void()> changed)
{
    TFileListBox *list = m_panel.FileListBox1;
    // The current entry can change while the selection stays the same, so both signals are
    // watched. With the list as context object, the connections end when it is destroyed.
    QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, list,
                     [changed] { changed(); });
    QObject::connect(list->selectionModel(), &QItemSelectionModel::currentChanged, list,
                     [changed] { changed(); });
    QObject::connect(list, &TFileListBox::listingChanged, list, [changed] { changed(); });
}

} // namespace vm::app
