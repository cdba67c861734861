#pragma once

#include <QString>

namespace vm::shell {

// The folder references in generated markup are written relative to: the folder of the active
// document's file, or, for a document never saved (no path, or a caption beginning
// "[untitled"), the file panel's current folder. Native paths; the result has no final
// separator unless it is a root.
QString documentFolder(const QString &documentPath, const QString &filePanelFolder);

// The reference to the file `target` as seen from the folder `base`, with "/" separators.
// - A target without a folder part comes back unchanged.
// - An empty base stands for `activeDocumentFolder` (the folder of the active document's
//   file); when that is empty too or names an untitled document, the target's own folder, so
//   the result is the bare file name.
// - The leading folders the two have in common (whole names, compared under the file system's
//   case rules) are dropped; what is left of the base becomes one "../" per folder, and a target
//   below the base gets "./" before the rest of its folder. The same folder gives the bare name.
// - Paths with no leading folder in common (another drive) give the target itself, with "/"
//   separators: an absolute reference rather than an unusable "../c:/..." one.
// Never fails and shows nothing.
QString relativeReference(const QString &target, const QString &base,
                          const QString &activeDocumentFolder = {});

} // namespace vm::shell
