/*
 * Holds the strings under which the text transforms are registered, looked up and placed in menus;
 * for a page button the part after the first dot becomes its object name, so "Scripts.PerlComment"
 * gives "PerlComment".
 */
#pragma once

// The ids of the text transform commands; their texts never change.
namespace vm::app::ids {

inline constexpr char EditChangeCase[] = "Edit.ChangeCase";
inline constexpr char EditTagCase[] = "Edit.TagCase";
inline constexpr char EditTagCaseUpper[] = "Edit.TagCase.Upper";
inline constexpr char EditTagCaseLower[] = "Edit.TagCase.Lower";
inline constexpr char EditRemoveLinespaces[] = "Edit.RemoveLinespaces";
inline constexpr char EditRemoveComments[] = "Edit.RemoveComments";
inline constexpr char EditRemoveIndents[] = "Edit.RemoveIndents";
inline constexpr char ScriptsPerlComment[] = "Scripts.PerlComment";
inline constexpr char ScriptsPerlUncomment[] = "Scripts.PerlUncomment";
inline constexpr char ViewTextOnly[] = "View.TextOnly";

} // namespace vm::app::ids
