/*
 * Keeps a fixed set of editors on the pages of a tab widget, all built up front, so that opening
 * or closing a document only shows or hides a tab. The tab's visibility is the one record of a
 * slot being in use; lookups, counts and the choice between the tabs and the empty panel derive
 * from it. Text operations go through GetEditor, whose null for a free slot makes reads come back
 * empty and edits do nothing. The caption and path setters, showSlot and hideSlot index directly
 * and need a real slot number, not -1.
 */
#include "app/workspace/documents/DocumentSlots.h"

#include "core/common/LineBreaks.h"

#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vm::app {

namespace {

// A caption as the tab shows it: an "&" in a file name is not a mnemonic.
QString tabText(const QString &caption)
{
    // Works on a copy because replace changes the string in place; "a&b" becomes "a&&b" on the tab
    // while the slot keeps the plain caption.
    QString text = caption;
    return text.replace(u'&', QLatin1String("&&"));
}

} // namespace

DocumentSlots::DocumentSlots(QTabWidget *pageControl, QWidget *noDocumentPanel, QObject *parent)
    : QObject(parent), m_pageControl(pageControl), m_noDocumentPanel(noDocumentPanel)
{
    // Slot i and tab i are the same number throughout this class, so the tab widget must come in
    // without pages and its tabs must not be reordered.
    for (int i = 0; i < workspace::SlotCount; ++i) {
        Slot &s = m_slots[i];
        s.page = new QWidget(m_pageControl);
        s.page->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));
        auto *layout = new QVBoxLayout(s.page);
        layout->setContentsMargins(0, 0, 0, 0);
        s.editor = new TDocumentEditor(s.page);
        s.editor->setObjectName(QStringLiteral("Memo%1").arg(i + 1));
        layout->addWidget(s.editor);
        m_pageControl->addTab(s.page, QString());
        m_pageControl->setTabVisible(i, false);
        connect(s.editor, &TDocumentEditor::caretMoved, this, &DocumentSlots::documentStateChanged);
        connect(s.editor, &TDocumentEditor::modificationChanged, this,
                &DocumentSlots::documentStateChanged);
    }
    // Connected after the loop, so adding and hiding the tabs above does not emit slotsChanged.
    connect(m_pageControl, &QTabWidget::currentChanged, this, [this] {
        updateVisibility();
        Q_EMIT slotsChanged();
    });
    updateVisibility();
}

TDocumentEditor *DocumentSlots::GetEditor(int slot) const
{
    // With no active slot, -1 stays -1 here and the range check below turns it away.
    slot = resolve(slot);
    if (slot < 0 || slot >= workspace::SlotCount || !SlotInUse(slot))
        return nullptr;
    return m_slots[slot].editor;
}

bool DocumentSlots::SlotInUse(int slot) const
{
    slot = resolve(slot);
    return slot >= 0 && slot < workspace::SlotCount && m_pageControl->isTabVisible(slot);
}

int DocumentSlots::activeSlot() const
{
    const int current = m_pageControl->currentIndex();
    return current >= 0 && m_pageControl->isTabVisible(current) ? current : -1;
}

void DocumentSlots::activate(int slot)
{
    if (!SlotInUse(slot))
        return;
    m_pageControl->setCurrentIndex(slot);
}

workspace::SlotUse DocumentSlots::use() const
{
    workspace::SlotUse inUse{};
    for (int i = 0; i < workspace::SlotCount; ++i)
        inUse[i] = SlotInUse(i);
    return inUse;
}

int DocumentSlots::openCount() const
{
    int n = 0;
    for (int i = 0; i < workspace::SlotCount; ++i)
        n += SlotInUse(i) ? 1 : 0;
    return n;
}

int DocumentSlots::modifiedCount() const
{
    int n = 0;
    // A hidden slot's editor may still carry a modified flag, so only slots in use count.
    for (int i = 0; i < workspace::SlotCount; ++i)
        n += SlotInUse(i) && m_slots[i].editor->isModified() ? 1 : 0;
    return n;
}

QString DocumentSlots::caption(int slot) const
{
    // Only a missing active slot is handled here: a free slot may be asked too.
    slot = resolve(slot);
    return slot < 0 ? QString() : m_slots[slot].caption;
}

void DocumentSlots::setCaption(int slot, const QString &caption)
{
    m_slots[slot].caption = caption;
    m_pageControl->setTabText(slot, tabText(caption));
}

QString DocumentSlots::filePath(int slot) const
{
    slot = resolve(slot);
    return slot < 0 ? QString() : m_slots[slot].path;
}

void DocumentSlots::setFilePath(int slot, const QString &path)
{
    m_slots[slot].path = path;
}

QString DocumentSlots::autosavePath(int slot) const
{
    return m_slots[slot].autosavePath;
}

void DocumentSlots::setAutosavePath(int slot, const QString &path)
{
    m_slots[slot].autosavePath = path;
}

void DocumentSlots::showSlot(int slot)
{
    // Showing a tab and making it current can each emit currentChanged. With the signals blocked,
    // listeners get one slotsChanged, sent once the tabs and panel are in their final state.
    const QSignalBlocker block(m_pageControl);
    m_pageControl->setTabVisible(slot, true);
    m_pageControl->setCurrentIndex(slot);
    updateVisibility();
    Q_EMIT slotsChanged();
}

void DocumentSlots::hideSlot(int slot)
{
    {
        const QSignalBlocker block(m_pageControl);
        m_pageControl->setTabVisible(slot, false);
    }
    // Only the caption is cleared: the editor's text, the path and the autosave path stay in the
    // slot.
    setCaption(slot, QString());
    updateVisibility();
    Q_EMIT slotsChanged();
}

void DocumentSlots::updateVisibility()
{
    // Counts each tab's own visible flag, which hiding the whole tab widget does not change, so
    // the widget can be shown again later.
    const bool any = openCount() > 0;
    m_pageControl->setVisible(any);
    if (m_noDocumentPanel)
        m_noDocumentPanel->setVisible(!any);
}

QString DocumentSlots::text(int slot) const
{
    const TDocumentEditor *editor = GetEditor(slot);
    return editor ? editor->text() : QString();
}

QString DocumentSlots::lineFeedText(int slot) const
{
    const TDocumentEditor *editor = GetEditor(slot);
    return editor ? editor->lineFeedText() : QString();
}

void DocumentSlots::applyEdit(const workspace::DocumentEdit &edit, int slot)
{
    if (TDocumentEditor *editor = GetEditor(slot))
        editor->applyEdit(edit);
}

void DocumentSlots::setText(const QString &text, int slot)
{
    // Replaces everything as one edit, which, unlike loadText, can be undone, and leaves the caret
    // at the start.
    if (TDocumentEditor *editor = GetEditor(slot))
        editor->applyEdit(
            workspace::TextEdit{0, editor->length(), common::withCrLfBreaksFromAny(text), 0, 0});
}

DesignSelection DocumentSlots::selection() const
{
    const TDocumentEditor *editor = GetEditor();
    return editor ? editor->selection() : DesignSelection{};
}

QString DocumentSlots::selectedText() const
{
    const TDocumentEditor *editor = GetEditor();
    return editor ? editor->selectedText() : QString();
}

void DocumentSlots::replaceSelection(const QString &text)
{
    TDocumentEditor *editor = GetEditor();
    if (!editor)
        return;
    const DesignSelection sel = editor->selection();
    // Breaks are converted before the size is taken, since the caret goes behind the text as
    // inserted: "a\nb" put over a selection starting at 10 becomes four characters and the caret
    // lands at 14.
    const QString inserted = common::withCrLfBreaksFromAny(text);
    editor->applyEdit(
        workspace::TextEdit{sel.start, sel.length, inserted, sel.start + int(inserted.size()), 0});
}

bool DocumentSlots::isModified(int slot) const
{
    const TDocumentEditor *editor = GetEditor(slot);
    return editor && editor->isModified();
}

void DocumentSlots::setModified(bool modified, int slot)
{
    if (TDocumentEditor *editor = GetEditor(slot))
        editor->setModified(modified);
}

} // namespace vm::app
