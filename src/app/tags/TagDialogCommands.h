#pragma once

#include "core/tags/TagDialogTexts.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace vm::app {

class ButtonPageHost;
class ColouringCommands;
class CommandRegistry;
class DocumentSlots;
class TagCommands;

// The commands of the tag dialogs that build one element (link, list, form and its fields,
// inline frame, multimedia, applet, body tag), the meta dialog and the frames wizard. A cancelled
// dialog changes nothing; what OK writes is one undo step, whatever modifier keys were recorded.
class TagDialogCommands : public QObject {
    Q_OBJECT
public:
    TagDialogCommands(TagCommands &tags, DocumentSlots &documentSlots, ColouringCommands &colouring,
                      ButtonPageHost &window, CommandRegistry &commands);

    void placeButtons();

    void LinkButtonClick();
    void MailToButtonClick();
    void ImageButtonClick();
    void RuleButtonClick();
    void DivButtonClick();
    void FaceButtonClick();
    void BaseFontButtonClick();
    void IFrameButtonClick();
    void BodyButtonClick();
    void MetaButtonClick();
    void FrameSetButtonClick();
    void FrameButtonClick();
    void ListButtonClick();
    void FormButtonClick();
    // The text, password, hidden, file and image fields.
    void TextButtonClick(tags::FieldKind kind);
    void TextAreaButtonClick();
    void RadioButtonClick();
    void CheckBoxButtonClick();
    // The submit, reset and plain buttons.
    void SubmitButtonClick(tags::FieldKind kind);
    void SelectButtonClick();
    void SoundButtonClick();
    void AppletButtonClick();

    // The folder references are written from: the active document's, or the file panel's for a
    // document never saved.
    QString documentFolder() const;

    // Runs before each dialog is made; tests make it throw std::bad_alloc.
    std::function<void()> beforeMakingDialog;

private:
    template <typename Form, typename... Args> std::unique_ptr<Form> make(Args &&...args);
    void openFrameWizard(int mode);
    void fontDialog(bool baseFont);
    void fieldDialog(tags::FieldKind kind);
    // Writes what an accepted dialog built, whole.
    void insertPair(const tags::TagPair &pair);
    // InsertTag with the recorded modifiers left out for this one call.
    void insertWhole(const QString &startText, const QString &endText);
    // The link text holds the selection: the link takes its place, whatever was recorded.
    void replaceWhole(const QString &text);

    TagCommands &m_tags;
    DocumentSlots &m_slots;
    ColouringCommands &m_colouring;
    ButtonPageHost &m_window;
    CommandRegistry &m_commands;
};

} // namespace vm::app
