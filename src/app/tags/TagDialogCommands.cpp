/*
 * Runs the tag commands whose markup comes from a dialog. The constructor registers them, and
 * placeButtons, which must follow because a button needs its command, puts them on the pages. A
 * command builds its form through make, turns the accepted options into text with a function of
 * the tags namespace and passes that text to TagCommands. The inline frame, body, meta and
 * body-removing frameset commands apply a finished edit through DocumentSlots instead, and the
 * last three then set the Repeat Last Tag fields themselves. The keys recorded in TagCommands are
 * shared state that some insertions follow and others ignore.
 */
#include "app/tags/TagDialogCommands.h"

#include "app/colouring/ColouringCommands.h"
#include "app/common/ButtonPageHost.h"
#include "app/common/CommandRegistry.h"
#include "app/common/UserInteraction.h"
#include "app/common/WaitCursor.h"
#include "app/imagemap/ImageMapCommandIds.h"
#include "app/tags/HTMLAppletForm.h"
#include "app/tags/HTMLBodyForm.h"
#include "app/tags/HTMLDivForm.h"
#include "app/tags/HTMLFontTag.h"
#include "app/tags/HTMLFormForm.h"
#include "app/tags/HTMLFrameWizForm1.h"
#include "app/tags/HTMLIFrame.h"
#include "app/tags/HTMLImage.h"
#include "app/tags/HTMLLink.h"
#include "app/tags/HTMLListForm.h"
#include "app/tags/HTMLMailToForm.h"
#include "app/tags/HTMLMeta.h"
#include "app/tags/HTMLRuleForm.h"
#include "app/tags/HTMLSelectForm.h"
#include "app/tags/HTMLSizeForm.h"
#include "app/tags/HTMLSoundForm.h"
#include "app/tags/TableCommands.h"
#include "app/tags/TagCommandIds.h"
#include "app/tags/TagCommands.h"
#include "app/workspace/documents/DocumentEditor.h"
#include "app/workspace/documents/DocumentSlots.h"
#include "core/common/VersionNo.h"
#include "core/shell/Registry.h"
#include "core/shell/RelativeReference.h"
#include "core/shell/SettingsKeys.h"
#include "core/tags/FrameTexts.h"
#include "core/tags/MetaTags.h"
#include "core/tags/TagDialogTexts.h"

#include <QDate>
#include <QDir>
#include <QToolButton>

#include <new>

using namespace Qt::StringLiterals;

namespace vm::app {

namespace {

// Page indexes handed to addButton. They must match the order of the host window's pages; 4 and 7
// are absent because no button in this table goes there.
enum Page { Common = 0, Layout = 1, Fonts = 2, Lists = 3, Forms = 5, Frames = 6, Style = 8 };

using tags::FieldKind;

inline constexpr char NotEnoughMemoryMessage[] =
    "Not enough memory to show this form.\r\nClose some windows and try again";

} // namespace

// Being the QObject parent, `tags` owns this object and deletes it. The other references are only
// borrowed and must outlive it.
TagDialogCommands::TagDialogCommands(TagCommands &tags, DocumentSlots &documentSlots,
                                     ColouringCommands &colouring, ButtonPageHost &window,
                                     CommandRegistry &commands)
    : QObject(&tags), m_tags(tags), m_slots(documentSlots), m_colouring(colouring),
      m_window(window), m_commands(commands)
{
    // Commands whose handler takes no argument. A new dialog needs a row here and, for a button,
    // another row in placeButtons with the same id.
    const struct {
        const char *id;
        const char *text;
        void (TagDialogCommands::*handler)();
    } entries[] = {
        {ids::TagsLinkButtonClick, "Hypertext link", &TagDialogCommands::LinkButtonClick},
        {ids::TagsMailToButtonClick, "Mailto address", &TagDialogCommands::MailToButtonClick},
        {ids::TagsImageButtonClick, "Insert image", &TagDialogCommands::ImageButtonClick},
        {ids::TagsRuleButtonClick, "Horizontal rule", &TagDialogCommands::RuleButtonClick},
        {ids::TagsDivButtonClick, "Division <DIV>", &TagDialogCommands::DivButtonClick},
        {ids::TagsFaceButtonClick, "Font", &TagDialogCommands::FaceButtonClick},
        {ids::TagsBaseFontButtonClick, "Base font", &TagDialogCommands::BaseFontButtonClick},
        {ids::TagsIFrameButtonClick, "Inline Frame <IFRAME>",
         &TagDialogCommands::IFrameButtonClick},
        {ids::TagsBodyButtonClick, "Body tags", &TagDialogCommands::BodyButtonClick},
        {ids::TagsMetaButtonClick, "Meta tags", &TagDialogCommands::MetaButtonClick},
        {ids::TagsFrameSetButtonClick, "Frameset", &TagDialogCommands::FrameSetButtonClick},
        {ids::TagsFrameButtonClick, "Frame", &TagDialogCommands::FrameButtonClick},
        {ids::TagsListButtonClick, "List", &TagDialogCommands::ListButtonClick},
        {ids::TagsFormButtonClick, "Form", &TagDialogCommands::FormButtonClick},
        {ids::TagsTextAreaButtonClick, "Text area", &TagDialogCommands::TextAreaButtonClick},
        {ids::TagsRadioButtonClick, "Radio button", &TagDialogCommands::RadioButtonClick},
        {ids::TagsCheckBoxButtonClick, "Check box", &TagDialogCommands::CheckBoxButtonClick},
        {ids::TagsSelectButtonClick, "Select list", &TagDialogCommands::SelectButtonClick},
        {ids::TagsSoundButtonClick, "Multimedia file", &TagDialogCommands::SoundButtonClick},
        {ids::TagsAppletButtonClick, "Applet or object", &TagDialogCommands::AppletButtonClick},
    };
    for (const auto &e : entries) {
        // Copied out of the row because the table is local to the constructor, while the
        // registered lambda runs long after it has returned.
        const auto handler = e.handler;
        m_commands.add({.id = QString::fromLatin1(e.id),
                        .text = QString::fromLatin1(e.text),
                        .handler = [this, handler] { (this->*handler)(); }});
    }
    // Field commands that share a handler and differ only in `kind`. The password command, for
    // example, calls TextButtonClick(FieldKind::Password), which reaches fieldDialog with that
    // kind and so selects both the form's layout argument and the tag written.
    const struct {
        const char *id;
        const char *text;
        FieldKind kind;
        void (TagDialogCommands::*handler)(FieldKind);
    } fields[] = {
        {ids::TagsTextButtonClick, "Text field", FieldKind::Text,
         &TagDialogCommands::TextButtonClick},
        {ids::TagsPasswordButtonClick, "Password field", FieldKind::Password,
         &TagDialogCommands::TextButtonClick},
        {ids::TagsHiddenButtonClick, "Hidden field", FieldKind::Hidden,
         &TagDialogCommands::TextButtonClick},
        {ids::TagsFileButtonClick, "File field", FieldKind::File,
         &TagDialogCommands::TextButtonClick},
        {ids::TagsImageFieldButtonClick, "Image field", FieldKind::Image,
         &TagDialogCommands::TextButtonClick},
        {ids::TagsSubmitButtonClick, "Submit button", FieldKind::Submit,
         &TagDialogCommands::SubmitButtonClick},
        {ids::TagsResetButtonClick, "Reset button", FieldKind::Reset,
         &TagDialogCommands::SubmitButtonClick},
        {ids::TagsButtonButtonClick, "Button", FieldKind::Button,
         &TagDialogCommands::SubmitButtonClick},
    };
    for (const auto &f : fields) {
        const auto handler = f.handler;
        // Captured by value for the same reason as the handler: the row is gone when the command
        // runs.
        const FieldKind kind = f.kind;
        m_commands.add({.id = QString::fromLatin1(f.id),
                        .text = QString::fromLatin1(f.text),
                        .handler = [this, handler, kind] { (this->*handler)(kind); }});
    }
}

// Adds the buttons in table order, so the order of rows for one page is the order in which that
// page receives them. The image map command is not registered by this class and must already be in
// the registry when this runs.
void TagDialogCommands::placeButtons()
{
    const struct {
        int page;
        const char *id;
        const char *caption;
        const char *hint;
        // True makes a press copy the keys held into LastClickShift, false makes it clear them. It
        // matters to the body and frame commands, which read those keys; insertWhole and
        // replaceWhole give the same result either way.
        bool records;
    } buttons[] = {
        {Common, ids::TagsLinkButtonClick, "A", "Hypertext link", false},
        {Common, ids::TagsImageButtonClick, "IMG", "Insert image", false},
        {Common, ids::ToolsImageMapButtonClick, "MAP", "ImageMap", false},
        {Common, ids::TagsMailToButtonClick, "@", "Mailto address", false},
        {Common, ids::TagsRuleButtonClick, "HR", "Horizontal rule", false},
        {Style, ids::TagsDivButtonClick, "DIV", "Division <DIV>", true},
        {Fonts, ids::TagsFaceButtonClick, "FACE", "Font", true},
        {Fonts, ids::TagsBaseFontButtonClick, "BASE", "Base font", true},
        {Layout, ids::TagsBodyButtonClick, "BODY", "Body tags", true},
        {Layout, ids::TagsMetaButtonClick, "META", "Meta tags", true},
        {Frames, ids::TagsFrameSetButtonClick, "FRSET", "Frameset", true},
        {Frames, ids::TagsFrameButtonClick, "FRAME", "Frame", true},
        {Frames, ids::TagsIFrameButtonClick, "IFRAME", "Inline Frame <IFRAME>", true},
        {Lists, ids::TagsListButtonClick, "LIST", "List", true},
        {Forms, ids::TagsFormButtonClick, "FORM", "Form", true},
        {Forms, ids::TagsTextButtonClick, "TEXT", "Text field", true},
        {Forms, ids::TagsPasswordButtonClick, "PASS", "Password field", true},
        {Forms, ids::TagsHiddenButtonClick, "HIDDEN", "Hidden field", true},
        {Forms, ids::TagsFileButtonClick, "FILE", "File field", true},
        {Forms, ids::TagsImageFieldButtonClick, "IMAGE", "Image field", true},
        {Forms, ids::TagsTextAreaButtonClick, "AREA", "Text area", true},
        {Forms, ids::TagsRadioButtonClick, "RADIO", "Radio button", true},
        {Forms, ids::TagsCheckBoxButtonClick, "CHECK", "Check box", true},
        {Forms, ids::TagsSubmitButtonClick, "SUBMIT", "Submit button", true},
        {Forms, ids::TagsResetButtonClick, "RESET", "Reset button", true},
        {Forms, ids::TagsButtonButtonClick, "BUTTON", "Button", true},
        {Forms, ids::TagsSelectButtonClick, "SELECT", "Select list", true},
        {Layout, ids::TagsSoundButtonClick, "EMBED", "Multimedia file", true},
        {Layout, ids::TagsAppletButtonClick, "APPLET", "Applet or object", true},
    };
    for (const auto &b : buttons) {
        // addButton returns null when the page or the command is missing. That row is then
        // skipped, and the remaining buttons are still placed.
        if (QToolButton *button = m_tags.addButton(b.page, QString::fromLatin1(b.id),
                                                   QString::fromLatin1(b.caption), b.records))
            button->setToolTip(QString::fromLatin1(b.hint));
    }
}

// Worked out afresh at each call, since both the active document's path and the current directory
// can change between two dialogs.
QString TagDialogCommands::documentFolder() const
{
    return shell::documentFolder(m_slots.filePath(), QDir::currentPath());
}

// Builds a dialog with the host window added as the last constructor argument, so a form used here
// must take its parent last. Returns null after telling the user when memory runs out; callers
// therefore test the pointer before exec. Other exceptions pass through.
template <typename Form, typename... Args>
std::unique_ptr<Form> TagDialogCommands::make(Args &&...args)
{
    try {
        // Lives only while the form is being built. It is destroyed on return, before exec, and
        // also during unwinding, before the handler below shows its message.
        const WaitCursor wait;
        // Optional hook, called inside the try block so that a bad_alloc thrown from it takes the
        // same path as one thrown by the form's constructor.
        if (beforeMakingDialog)
            beforeMakingDialog();
        return std::make_unique<Form>(std::forward<Args>(args)..., m_window.hostWindow());
    } catch (const std::bad_alloc &) {
        showMessage(QString::fromLatin1(NotEnoughMemoryMessage), MessageIcon::Error);
        return nullptr;
    }
}

// ---- Link -----------------------------------------------------------------------------------

void TagDialogCommands::insertWhole(const QString &startText, const QString &endText)
{
    // InsertTag leaves out the start or end text when Alt or Ctrl was recorded. Markup confirmed
    // in a dialog must go in complete, so the keys are cleared for this one call and put back
    // afterwards. The selection stays between the two texts, and InsertTag remembers the pair for
    // Repeat Last Tag.
    const tags::ClickModifiers recorded = m_tags.LastClickShift;
    m_tags.LastClickShift = {};
    m_tags.InsertTag(startText, endText, 0);
    m_tags.LastClickShift = recorded;
}

// Needs no saving of the recorded keys, because ReplaceSelection disregards them. The selection is
// lost, so `text` must already contain whatever should remain of it.
void TagDialogCommands::replaceWhole(const QString &text)
{
    m_tags.ReplaceSelection(text);
}

void TagDialogCommands::LinkButtonClick()
{
    // The editor may be null here: the dialog still opens, with an empty selection text, and its
    // result is dropped after OK.
    TDocumentEditor *editor = m_slots.SlotInUse() ? m_slots.GetEditor() : nullptr;
    const QString selected = editor ? editor->selectedText() : QString();
    const auto form = make<TLinkForm>(selected, documentFolder());
    // The order of the tests matters: a null form must stop before exec, and the editor is tested
    // last so that the dialog appears even without a document.
    if (!form || form->exec() != QDialog::Accepted || !editor)
        return;
    const tags::LinkOptions options = form->options();
    // When the kind replaces the selection only pair.start is used, so it has to hold the complete
    // element. Otherwise start and end go around the selection.
    const tags::TagPair pair = tags::linkTags(options);
    // Only the hypertext link and the anchor hold the selection; the style sheet and base
    // links go in before it.
    if (tags::linkReplacesSelection(options.kind))
        replaceWhole(pair.start);
    else
        insertWhole(pair.start, pair.end);
}

void TagDialogCommands::MailToButtonClick()
{
    TDocumentEditor *editor = m_slots.SlotInUse() ? m_slots.GetEditor() : nullptr;
    const auto form = make<TMailToForm>(editor ? editor->selectedText() : QString());
    if (!form || form->exec() != QDialog::Accepted || !editor)
        return;
    // The address element replaces the selected text that was offered to the form, so only the
    // start half of the pair is used and the end half is ignored.
    replaceWhole(tags::mailToTags(form->options()).start);
}

void TagDialogCommands::ImageButtonClick()
{
    const auto form = make<TImageForm>(documentFolder());
    if (!form || form->exec() != QDialog::Accepted)
        return;
    const tags::TagPair pair = tags::imageTags(form->options());
    insertWhole(pair.start, pair.end);
}

void TagDialogCommands::RuleButtonClick()
{
    const auto form = make<TRuleForm>();
    if (!form || form->exec() != QDialog::Accepted)
        return;
    const tags::TagPair pair = tags::ruleTags(form->options());
    insertWhole(pair.start, pair.end);
}

void TagDialogCommands::DivButtonClick()
{
    TDocumentEditor *editor = m_slots.SlotInUse() ? m_slots.GetEditor() : nullptr;
    // This form receives the whole document text, not just the selection, or an empty string when
    // no document is open.
    const auto form = make<TDivForm>(editor ? editor->text() : QString());
    if (!form || form->exec() != QDialog::Accepted)
        return;
    const tags::TagPair pair = tags::divTags(form->options());
    insertWhole(pair.start, pair.end);
}

void TagDialogCommands::FaceButtonClick()
{
    fontDialog(false);
}

void TagDialogCommands::BaseFontButtonClick()
{
    fontDialog(true);
}

// Shared by the font and base font commands. The flag goes only to the form; fontTags sees nothing
// but the options, so these must carry the difference between the two elements.
void TagDialogCommands::fontDialog(bool baseFont)
{
    const auto form = make<THTMLFontTagForm>(baseFont);
    if (!form || form->exec() != QDialog::Accepted)
        return;
    // With nothing chosen nothing goes in.
    if (const std::optional<tags::TagPair> pair = tags::fontTags(form->options()))
        insertWhole(pair->start, pair->end);
}

// ---- Lists, forms and their fields ----------------------------------------------------------

void TagDialogCommands::insertPair(const tags::TagPair &pair)
{
    insertWhole(pair.start, pair.end);
}

void TagDialogCommands::ListButtonClick()
{
    // Takes the indent from TableCommands, so lists and tables draw on one source for it.
    const auto form = make<TListForm>(TableCommands::indentText());
    if (!form || form->exec() != QDialog::Accepted)
        return;
    insertPair(tags::listTags(form->options()));
}

void TagDialogCommands::FormButtonClick()
{
    const auto form = make<TFormForm>();
    if (!form || form->exec() != QDialog::Accepted)
        return;
    insertPair(tags::formTags(form->options()));
}

// One form serves the field kinds, from text boxes to buttons. `kind` is passed twice, to the form
// and to fieldTags, and both must get the same value or the options would be read for another kind
// of field.
void TagDialogCommands::fieldDialog(FieldKind kind)
{
    const auto form = make<TSizeForm>(kind, documentFolder(), QDir::currentPath());
    if (!form || form->exec() != QDialog::Accepted)
        return;
    insertPair(tags::fieldTags(kind, form->options()));
}

void TagDialogCommands::TextButtonClick(FieldKind kind)
{
    fieldDialog(kind);
}

void TagDialogCommands::TextAreaButtonClick()
{
    fieldDialog(FieldKind::TextArea);
}

void TagDialogCommands::RadioButtonClick()
{
    fieldDialog(FieldKind::Radio);
}

void TagDialogCommands::CheckBoxButtonClick()
{
    fieldDialog(FieldKind::CheckBox);
}

void TagDialogCommands::SubmitButtonClick(FieldKind kind)
{
    fieldDialog(kind);
}

void TagDialogCommands::SelectButtonClick()
{
    const auto form = make<TSelectForm>();
    if (!form || form->exec() != QDialog::Accepted)
        return;
    insertPair(tags::selectTags(form->options()));
}

// ---- Multimedia and applets -----------------------------------------------------------------

void TagDialogCommands::SoundButtonClick()
{
    // The chooser starts in the file panel's folder; the file is written as the page sees it.
    const auto form = make<TSoundForm>(documentFolder(), QDir::currentPath());
    if (!form || form->exec() != QDialog::Accepted)
        return;
    insertPair(tags::soundTags(form->options()));
}

void TagDialogCommands::AppletButtonClick()
{
    const auto form = make<TAppletForm>();
    if (!form || form->exec() != QDialog::Accepted)
        return;
    insertPair(tags::appletTags(form->options()));
}

// ---- Inline frame ---------------------------------------------------------------------------

void TagDialogCommands::IFrameButtonClick()
{
    // The dialog opens with or without a document. The slot and the editor are checked only after
    // OK, and without them the result is discarded.
    const auto form = make<TIFrameForm>();
    if (!form || form->exec() != QDialog::Accepted || !m_slots.SlotInUse())
        return;
    TDocumentEditor *editor = m_slots.GetEditor();
    if (!editor)
        return;
    // Its own insertion: not coloured and not remembered for Repeat Last Tag.
    const tags::TagPair pair = tags::iframeTags(form->options());
    const DesignSelection sel = editor->selection();
    // The zero asks for no line breaks and the empty braces stand for no modifier keys, so both
    // halves go in even though a press on this button records the keys. The result is only a
    // description of the change; applyEdit carries it out.
    const tags::TagInsertion insertion =
        tags::insertTag(editor->selectedText(), std::nullopt, editor->length(), sel.start,
                        pair.start, pair.end, 0, {});
    m_slots.applyEdit(insertion.edit);
    editor->setFocus();
}

// ---- Body -----------------------------------------------------------------------------------

void TagDialogCommands::BodyButtonClick()
{
    const auto form = make<TBodyForm>(documentFolder());
    if (!form || form->exec() != QDialog::Accepted || !m_slots.SlotInUse())
        return;
    TDocumentEditor *editor = m_slots.GetEditor();
    if (!editor)
        return;
    // Created after the dialog has closed, so it covers just the edit and the recolouring, which
    // work on the whole document text.
    const WaitCursor wait;
    // The view and the selection are read before the edit, while their positions still belong to
    // the text handed to bodyEdit.
    const TDocumentEditor::ViewPlace view = editor->viewPlace();
    const DesignSelection sel = editor->selection();
    const tags::BodyOptions options = form->options();
    // Works on the complete text rather than through InsertTag. The recorded keys are passed on
    // here, unlike in insertWhole, so what was held at the button press can affect the result.
    const workspace::DocumentEdit edit =
        tags::bodyEdit(editor->text(), sel.start, sel.length, options, m_tags.LastClickShift);
    m_slots.applyEdit(edit);
    // The edit bypassed InsertTag, which would have remembered the pair, so the fields are set by
    // hand. The end tag is cleared to keep Repeat Last Tag from joining this start tag to the end
    // tag of an earlier command.
    m_tags.LastStartTag = tags::bodyStartTag(options);
    m_tags.LastEndTag.clear();
    m_tags.LastLineBreaks = 0;
    // Has to follow applyEdit so that the new tag is coloured too, and to precede restoreViewPlace
    // so that the view is set back last.
    if (m_colouring.UseTagColouring())
        m_colouring.ColourDocumentTags(true);
    editor->restoreViewPlace(view);
    editor->setFocus();
}

// ---- Meta -----------------------------------------------------------------------------------

void TagDialogCommands::MetaButtonClick()
{
    // Unlike the link and image dialogs this one is not shown without a document, because its
    // fields are filled from the document's text.
    TDocumentEditor *editor = m_slots.SlotInUse() ? m_slots.GetEditor() : nullptr;
    if (!editor)
        return;
    // Nothing is written back before OK: the dialog gets the text without the tags it holds.
    const QString text = editor->text();
    tags::MetaFields defaults;
    // The stored setting is the holder alone; the current year is joined on for display. With "Web
    // Team" stored, the default is "Web Team - " followed by the year, and a new year needs no
    // change to the setting.
    const QString holder = settings::read(keys::MetaCopyright);
    defaults.copyright =
        (holder.isEmpty() ? QString::fromLatin1(keys::MetaCopyrightUnsetName) : holder) + u" - "_s +
        QString::number(QDate::currentDate().year());
    defaults.replyTo = settings::read(keys::MetaEMail);
    // Yields the field values and, in `taken`, the position and length of each stretch of `text`
    // they came from.
    const tags::MetaReading reading = tags::readMetaTags(text, defaults);
    QString without = text;
    // Removes from the last stretch to the first, so the earlier positions stay valid; this relies
    // on `taken` being in ascending order. With stretches (10, 20) and (50, 30), removing the
    // first one first would move the second from 50 to 30. The index is signed, so an empty list
    // ends the loop at once.
    for (qsizetype i = reading.taken.size() - 1; i >= 0; --i)
        without.remove(reading.taken[i].first, reading.taken[i].second);
    const auto form = make<THTMLMetaForm>(reading.fields, without);
    if (!form || form->exec() != QDialog::Accepted)
        return;
    const tags::MetaFields fields = form->fields();
    // Undoes the joining above by cutting at the first " - ". For "Web Team - " plus a year the
    // index is 8, and left(8) stores "Web Team". A text without the separator is stored whole.
    const qsizetype dash = fields.copyright.indexOf(u" - "_s);
    settings::write(keys::MetaCopyright, dash < 0 ? fields.copyright : fields.copyright.left(dash));
    settings::write(keys::MetaEMail, fields.replyTo);
    // Gets the original text, not `without`, because the positions in `reading` refer to the
    // original. The dialog is modal, so the text read before it opened is still the one being
    // edited.
    const workspace::DocumentEdit edit =
        tags::metaEdit(text, reading, fields, version::versionText());
    m_slots.applyEdit(edit);
    // Set by hand, as applyEdit does not remember tags. Repeat Last Tag then inserts the complete
    // set of meta tags as a start text with no end text.
    m_tags.LastStartTag = tags::metaSet(fields, version::versionText());
    m_tags.LastEndTag.clear();
    m_tags.LastLineBreaks = 0;
    if (m_colouring.UseTagColouring())
        m_colouring.ColourDocumentTags(true);
    editor->setFocus();
}

// ---- Frames wizard --------------------------------------------------------------------------

void TagDialogCommands::FrameSetButtonClick()
{
    openFrameWizard(TFrameWizForm::FramesetMode);
}

void TagDialogCommands::FrameButtonClick()
{
    openFrameWizard(TFrameWizForm::FrameMode);
}

void TagDialogCommands::openFrameWizard(int mode)
{
    // With no document open the wizard asks nothing and inserts nothing.
    if (!m_slots.SlotInUse() || !m_slots.GetEditor())
        return;
    TDocumentEditor *editor = m_slots.GetEditor();
    // Handed to the wizard, which decides when to call it, so it may run while the wizard is still
    // open. It captures the editor found at opening, and the insertion goes to the active
    // document.
    auto build = [this, editor](TFrameWizForm &wizard) {
        // Asks the wizard for its mode at the time of the call instead of using the `mode` it was
        // opened with.
        if (wizard.mode() == TFrameWizForm::FrameMode) {
            // Calls InsertTag directly rather than insertWhole, so the keys recorded at the button
            // press still count for a frame tag.
            m_tags.InsertTag(tags::frameTag(wizard.frameOptions()), QString(), 0);
            return;
        }
        const tags::TagPair frameset = wizard.framesetTags();
        const QString text = editor->text();
        // Stays false when the document has no body tags; the question is asked only when there is
        // something to remove, and only Yes removes it.
        bool remove = false;
        if (tags::hasBodyTags(text))
            remove = ask(QString::fromLatin1(tags::RemoveBodyQuestion),
                         MessageButton::Yes | MessageButton::No,
                         MessageIcon::Question) == MessageButton::Yes;
        if (!remove) {
            // Body tags kept or absent: an ordinary insertion around the selection, which also
            // updates the Repeat Last Tag fields.
            m_tags.InsertTag(frameset.start, frameset.end, 0);
            return;
        }
        const DesignSelection sel = editor->selection();
        // Removing the body tags and inserting the frameset form a single edit. The selection is
        // read after the question has been answered, and the recorded keys are passed on as
        // InsertTag would have used them.
        m_slots.applyEdit(
            tags::framesetEdit(text, sel.start, sel.length, frameset, true, m_tags.LastClickShift));
        // Only this branch needs to store the pair itself, since the two branches above go through
        // InsertTag.
        m_tags.LastStartTag = frameset.start;
        m_tags.LastEndTag = frameset.end;
        m_tags.LastLineBreaks = 0;
    };
    const auto form = make<TFrameWizForm>(TFrameWizForm::Mode(mode), documentFolder(), build);
    if (!form)
        return;
    // Colouring waits until the wizard has closed with OK, so it takes in whatever `build` put
    // into the document. After Cancel nothing is recoloured here.
    if (form->exec() == QDialog::Accepted && m_colouring.UseTagColouring())
        m_colouring.ColourTags1Click();
}

} // namespace vm::app
