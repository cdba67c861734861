#pragma once

// Room app/workspace/documents: the document slots (DocumentSlots), the editors in them
// (TDocumentEditor, EditorAdapter), the file life cycle (DocumentCommands) and the dialog
// TTextFilesForm. It may include app/common and the engine (the table: cmake/Rooms.txt).

#include "app/workspace/documents/DocumentEditor.h"
#include "core/workspace/documents/DocumentRules.h"

#include <QObject>
#include <QString>

#include <array>

class QTabWidget;

namespace vm::app {

// The twenty document slots of the main window and the operations every subsystem uses on the
// active document. A slot is in use exactly when its tab is visible; slot -1 names the active
// slot. Texts and positions are the engine's: line breaks are CR LF and count two characters.
class DocumentSlots : public QObject {
    Q_OBJECT
public:
    // The slots live as the twenty pages of `pageControl`, which is shown while one is in use;
    // `noDocumentPanel` is shown instead while none is.
    DocumentSlots(QTabWidget *pageControl, QWidget *noDocumentPanel, QObject *parent = nullptr);

    // The editor of a slot in use; nullptr when the slot is free (or -1 and no slot is).
    TDocumentEditor *GetEditor(int slot = -1) const;
    bool SlotInUse(int slot = -1) const;
    // The editor of a slot whether or not it is in use.
    TDocumentEditor *editorOf(int slot) const { return m_slots[slot].editor; }
    int activeSlot() const;
    void activate(int slot);
    workspace::SlotUse use() const;
    int openCount() const;
    int modifiedCount() const;

    // Per slot: the tab caption, the file path ("[untitled]" or the caption for a document
    // never saved) and the current autosave file.
    QString caption(int slot = -1) const;
    void setCaption(int slot, const QString &caption);
    QString filePath(int slot = -1) const;
    void setFilePath(int slot, const QString &path);
    QString autosavePath(int slot) const;
    void setAutosavePath(int slot, const QString &path);

    // Makes a free slot visible and active; frees a slot (its tab hidden, caption cleared).
    void showSlot(int slot);
    void hideSlot(int slot);

    // The active document (or the given slot's).
    QString text(int slot = -1) const;
    // The whole text with '\n' breaks, as the file writer takes it.
    QString lineFeedText(int slot = -1) const;
    void setText(const QString &text, int slot = -1);
    DesignSelection selection() const;
    QString selectedText() const;
    void replaceSelection(const QString &text);
    // Applies `edit` to the active document (or the given slot's) as one undo step.
    void applyEdit(const workspace::DocumentEdit &edit, int slot = -1);
    bool isModified(int slot = -1) const;
    void setModified(bool modified, int slot = -1);

Q_SIGNALS:
    // The active slot changed, a slot was shown or hidden.
    void slotsChanged();
    // The caret, the selection or the modified flag of a document changed.
    void documentStateChanged();

private:
    int resolve(int slot) const { return slot < 0 ? activeSlot() : slot; }
    void updateVisibility();

    struct Slot {
        QWidget *page = nullptr;
        TDocumentEditor *editor = nullptr;
        QString caption;
        QString path;
        QString autosavePath;
    };
    QTabWidget *m_pageControl;
    QWidget *m_noDocumentPanel;
    std::array<Slot, workspace::SlotCount> m_slots;
};

} // namespace vm::app
