#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace vm::workspace {

// The texts of the file commands.
inline constexpr char NoNewFilenameMessage[] = "You have not given a new filename!";
inline constexpr char CopyAsCaption[] = "Copy As...";
inline constexpr char CopyToTitle[] = "Copy to";
inline constexpr char MoveToTitle[] = "Move to";
inline constexpr char LocationTitle[] = "Location";
inline constexpr char DeletionFailedCaption[] = "Deletion Failed";
inline constexpr char CurrentFolderMessage[] =
    "Cannot delete current folder.\r\nPlease change to another one";

// "File \"" + path + "\" already exists. Overwrite it?"
QString overwriteQuestion(const QString &path);
// The question before `count` files are deleted: to the trash or for good.
QString deleteQuestion(int count, bool toTrash);
// "Delete folder " + path + "?\r\nNOTE: This action cannot be undone."
QString deleteFolderQuestion(const QString &path);
// The labels of the small input dialog of Copy As, Rename and New Folder.
QString copyAsLabel(const QString &name);
QString renameLabel(const QString &name);
QString newFolderLabel(const QString &folder);

// The new name of Change Filename Case: a name whose first character sorts below "a" as a
// signed byte (upper-case letters, digits, most signs and every character of code 128 or above)
// is lower-cased, any other upper-cased; then everything after the first "." is lower case.
QString changedCaseName(const QString &name);

// Where Copy As writes: the edit text itself when it holds a folder part (relative to
// `folder` when it is not absolute), otherwise `folder` and the text. Nothing when the text has
// no file name part (empty, or ending in a separator).
std::optional<QString> copyAsDestination(const QString &editText, const QString &folder);
// The new path of Rename: the edit text itself when it holds a folder part (relative to the
// file's folder when it is not absolute), otherwise the file's folder and the text. Nothing
// when the text has no file name part.
std::optional<QString> renameDestination(const QString &editText, const QString &fileFolder);
// The edit text after the browse button of Copy As: the chosen folder, a separator and the file
// name part of the text.
QString browsedCopyAsText(const QString &chosenFolder, const QString &editText);

// The name a copy gets beside a file it must not replace: "name (2).ext", "name (3).ext", ...
// the first for which `taken` is false.
QString unusedCopyName(const QString &path, const std::function<bool(const QString &)> &taken);

} // namespace vm::workspace
