/*
 * Gives the tag commands their id texts in two ways: as constants for commands named one by one,
 * and through small functions that build an id from a prefix and a handler name or a number. The
 * code that registers a command and the code that places its button both take the id from here, so
 * the same text reaches the registry from both sides. A misspelt constant fails to compile, while
 * a misspelt handler name still yields a well-formed id that finds no command.
 */
#pragma once

#include <QString>

// The ids of the tag commands. The fixed pairs, the entities and the user buttons are named by
// `tagCommandId` and `userButtonCommandId`. The texts are what settings and tests know the
// commands by: they never change.
namespace vm::app::ids {

// Two ids insert a paragraph. This one has the Ctrl+Return shortcuts and inserts at once; the next
// belongs to the toolbar button, which can open the alignment list first. The part after the dot
// also becomes the button's object name, so a renamed id renames the widget too.
inline constexpr char TagsParaButtonClick[] = "Tags.ParaButtonClick";
inline constexpr char TagsParaButton[] = "Tags.ParaButton";
inline constexpr char TagsHeadingsButtonClick[] = "Tags.HeadingsButtonClick";
inline constexpr char TagsOtherFontButtonClick[] = "Tags.OtherFontButtonClick";
inline constexpr char TagsDoctypeButtonClick[] = "Tags.DoctypeButtonClick";
inline constexpr char TagsScriptButtonClick[] = "Tags.ScriptButtonClick";
inline constexpr char TagsSSIButtonClick[] = "Tags.SSIButtonClick";
inline constexpr char TagsOtherCharButtonClick[] = "Tags.OtherCharButtonClick";
inline constexpr char TagsCharMapButtonClick[] = "Tags.CharMapButtonClick";
inline constexpr char TagsColourButtonClick[] = "Tags.ColourButtonClick";
inline constexpr char TagsFieldsetButtonClick[] = "Tags.FieldsetButtonClick";
inline constexpr char TagsDateButtonClick[] = "Tags.DateButtonClick";
inline constexpr char TagsTimeButtonClick[] = "Tags.TimeButtonClick";
inline constexpr char TagsMiscButtonClick[] = "Tags.MiscButtonClick";
// Apart from the entity command behind the nbsp button: this one carries Ctrl+Space and has no
// button of its own.
inline constexpr char TagsNonBreakingSpace[] = "Tags.NonBreakingSpace";
inline constexpr char TagsMakeTableButtonClick[] = "Tags.MakeTableButtonClick";
inline constexpr char TagsTHButtonClick[] = "Tags.THButtonClick";
inline constexpr char TagsTRButtonClick[] = "Tags.TRButtonClick";
inline constexpr char TagsTDButtonClick[] = "Tags.TDButtonClick";
inline constexpr char TagsColgroupButtonClick[] = "Tags.ColgroupButtonClick";
inline constexpr char TagsTableFromTextButtonClick[] = "Tags.TableFromTextButtonClick";
inline constexpr char TagsLinkButtonClick[] = "Tags.LinkButtonClick";
inline constexpr char TagsMailToButtonClick[] = "Tags.MailToButtonClick";
inline constexpr char TagsImageButtonClick[] = "Tags.ImageButtonClick";
inline constexpr char TagsRuleButtonClick[] = "Tags.RuleButtonClick";
inline constexpr char TagsDivButtonClick[] = "Tags.DivButtonClick";
inline constexpr char TagsFaceButtonClick[] = "Tags.FaceButtonClick";
inline constexpr char TagsBaseFontButtonClick[] = "Tags.BaseFontButtonClick";
inline constexpr char TagsIFrameButtonClick[] = "Tags.IFrameButtonClick";
inline constexpr char TagsBodyButtonClick[] = "Tags.BodyButtonClick";
inline constexpr char TagsMetaButtonClick[] = "Tags.MetaButtonClick";
inline constexpr char TagsFrameSetButtonClick[] = "Tags.FrameSetButtonClick";
inline constexpr char TagsFrameButtonClick[] = "Tags.FrameButtonClick";
inline constexpr char TagsListButtonClick[] = "Tags.ListButtonClick";
inline constexpr char TagsFormButtonClick[] = "Tags.FormButtonClick";
// The text-like fields share TextButtonClick, the submit, reset and plain buttons
// SubmitButtonClick; each button has a command of its own.
inline constexpr char TagsTextButtonClick[] = "Tags.TextButtonClick";
inline constexpr char TagsPasswordButtonClick[] = "Tags.PasswordButtonClick";
inline constexpr char TagsHiddenButtonClick[] = "Tags.HiddenButtonClick";
inline constexpr char TagsFileButtonClick[] = "Tags.FileButtonClick";
inline constexpr char TagsImageFieldButtonClick[] = "Tags.ImageFieldButtonClick";
inline constexpr char TagsTextAreaButtonClick[] = "Tags.TextAreaButtonClick";
inline constexpr char TagsRadioButtonClick[] = "Tags.RadioButtonClick";
inline constexpr char TagsCheckBoxButtonClick[] = "Tags.CheckBoxButtonClick";
inline constexpr char TagsSubmitButtonClick[] = "Tags.SubmitButtonClick";
inline constexpr char TagsResetButtonClick[] = "Tags.ResetButtonClick";
inline constexpr char TagsButtonButtonClick[] = "Tags.ButtonButtonClick";
inline constexpr char TagsSelectButtonClick[] = "Tags.SelectButtonClick";
inline constexpr char TagsSoundButtonClick[] = "Tags.SoundButtonClick";
inline constexpr char TagsAppletButtonClick[] = "Tags.AppletButtonClick";
// These three have prefixes of their own, so `tagCommandId` cannot build them. They are also the
// ones TagCommands puts into the shared menus.
inline constexpr char EditRepeatLastTag[] = "Edit.RepeatLastTag";
inline constexpr char PopupAttributes[] = "Popup.Attributes";
inline constexpr char PreferencesDoubleParaTags[] = "Preferences.DoubleParaTags";

// The commands made from the tag tables are "Tags." and the handler name of their table row.
inline constexpr char TagsPrefix[] = "Tags.";

// "BoldButtonClick" gives "Tags.BoldButtonClick". Nothing here checks that such a command was
// registered.
inline QString tagCommandId(QStringView handler)
{
    return QLatin1String(TagsPrefix) + handler.toString();
}

// Takes the handler as the tables hold it, as char text, and reads it as Latin-1, one character
// for each byte.
inline QString tagCommandId(const char *handler)
{
    return tagCommandId(QString::fromLatin1(handler));
}

// The user buttons 1 to 16: "Tags.User1" to "Tags.User16".
inline QString userButtonCommandId(int number)
{
    // The number goes in without padding: 3 gives "Tags.User3", not "Tags.User03". The range is
    // the caller's to keep.
    return QLatin1String(TagsPrefix) + QStringLiteral("User%1").arg(number);
}

} // namespace vm::app::ids
