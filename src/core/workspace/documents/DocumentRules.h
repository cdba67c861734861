#pragma once

// Room core/workspace/documents: the document files (DocumentFile), the rules of the document
// life cycle (DocumentRules), the document settings (DocumentSettings) and the lists kept as
// numbered settings values (NumberedList). It may include core/shell and core/common (the
// table: cmake/Rooms.txt).

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace vm::workspace {

// The number of document slots of the main window.
inline constexpr int SlotCount = 20;

// ---- Paths ----------------------------------------------------------------------------------
// A document path as it is stored and compared: lower-cased where the file system ignores case
// (Windows), kept as it is where case matters.
QString storedPath(const QString &path);
// True when two stored paths name the same file under the file system's case rules.
bool samePath(const QString &a, const QString &b);
// The file name of a path without its folder ("/" or "\" separated).
QString fileNameOf(const QString &path);
// The folder of a path, without the final separator ("" when the path has none).
QString folderOf(const QString &path);

// ---- Text files -----------------------------------------------------------------------------
// True when the lower-cased extension of `fileName` (from its last dot, dot included) occurs
// in `types` ("".htm .html .shtml .txt .htt ""). A name without a dot never is a text file.
bool isTextFile(const QString &fileName, const QString &types);
// The text-file types text: every entry followed by one blank.
QString textFileTypesText(const QStringList &entries);

// ---- Slots ----------------------------------------------------------------------------------
using SlotUse = std::array<bool, SlotCount>;
// The lowest free slot, or -1 when every slot is in use.
int chooseFreeSlot(const SlotUse &inUse);
// The slot that becomes active when `closed` closes (its entry in `inUse` already false): the
// nearest in use below it, else the nearest above, else -1.
int slotAfterClose(int closed, const SlotUse &inUse);
// The next (step +1) or previous (step -1) slot in use from `current`, wrapping 19 <-> 0;
// `current` itself when it is the only one.
int neighbourSlot(int current, int step, const SlotUse &inUse);

// ---- Names and captions ---------------------------------------------------------------------
// "[untitled" + n + "]".
QString untitledCaption(int number);
inline constexpr char UntitledPath[] = "[untitled]";
bool isUntitledCaption(const QString &caption); // begins with "[untitled"
// The name the save dialog suggests: for a caption beginning "[" the caption without its first
// and last characters + "." + default extension; otherwise the caption. For a template the
// name is cut at its first dot and given ".htt".
QString suggestedSaveName(const QString &caption, const QString &defaultExtension, bool asTemplate);
// A chosen path with no "." at all gets "." + the default extension.
QString withDefaultExtension(const QString &path, const QString &defaultExtension);
// A path whose lower-cased form contains ".htm" or ".shtm" goes on the recent-files list.
bool belongsOnRecentList(const QString &path);
// The caption an autosave file ("ht~1a2b.htmtmp") loads under: its file name cut at the first
// dot, followed by ".html".
QString autosaveDocumentName(const QString &path);
inline constexpr char AutosaveExtension[] = ".htmtmp";
bool isAutosaveFile(const QString &path); // extension ".htmtmp", any case

// ---- Messages -------------------------------------------------------------------------------
// "Sorry, can't open more than 20 files at a time." (from an open) or
// "... files open at a time." (from a new document).
QString slotsFullMessage(bool fromOpen);
QString savePrompt(const QString &caption); // caption + " has changed. Save it?"
QString autosaveRecoveryQuestion();
QString crashLeftoverQuestion(const QString &fileName);
// The first autosaved copy gets the long question, each further one the short one.
QString autosavedCopyQuestion(const QString &fileName, bool first);
QString frameworkSaveQuestion(const QString &frameworkPath);
inline constexpr char RevertQuestion[] = "Revert to saved version?";
inline constexpr char DropRefusedMessage[] = "Can only open HTML and text files in Vellumark";
inline constexpr char TreatAsTextQuestion[] =
    "May not be able to display this file. Treat it as a text file?";

// ---- Framework document ---------------------------------------------------------------------
inline constexpr char FrameworkFileName[] = "framewk.htm";
inline constexpr qint64 FrameworkReadLimit = 1025; // bytes
struct FrameworkParts {
    QString head; // start text, ends with CR LF
    QString tail; // end text
};
// Splits the framework text (the first 1025 bytes of the file, decoded; nothing when there is
// no file) at the first ">" at or after "<BODY" (compared in upper case). Without a file or a
// body tag the built-in framework with `indent` before the title tags is used.
FrameworkParts frameworkParts(const std::optional<QString> &fileText, const QString &indent);

// ---- Preferences ----------------------------------------------------------------------------
// The leading decimal number of a text (an optional "-" and digits; leading blanks skipped);
// 0 when there is none.
int leadingNumber(const QString &text);
// The typing limit a stored "MaxEditSize" text gives: nothing (no limit) when the text is empty,
// -1 or any value of 0 or less, which all stand for the editor's own limit; else the number.
std::optional<int> typingLimit(const QString &maxEditSize);
// A default extension as typed: a leading "." removed; nothing when the text is empty.
std::optional<QString> normalisedDefaultExtension(const QString &typed);

// ---- Autosave index -------------------------------------------------------------------------
inline constexpr char AutosaveIndexName[] = "htmtmp.idx";
inline constexpr char AutosavePrefix[] = "ht~";
// What the index says of one autosave copy: the document's caption and its own file (empty
// when the document has none: an untitled document, or a line without one).
struct AutosaveEntry {
    QString caption;
    QString path;
    friend bool operator==(const AutosaveEntry &, const AutosaveEntry &) = default;
};
// One line of the index: autosave path + "=" + caption + Tab + document path. A "%", "=",
// Tab, CR or LF inside a part is written "%25", "%3D", "%09", "%0D" or "%0A", so that other
// paths read as they are. `documentPath` is left empty when it is not an absolute path.
QString autosaveIndexLine(const QString &autosavePath, const QString &caption,
                          const QString &documentPath);
// The entries of an index by autosave file name (reduced to its file name, compared under the
// file system's case rules via storedPath). Lines of the form without a document path
// (autosave path + "=" + caption, taken as they are) give an entry without a path; their
// autosave part ends at the first "=" after ".htmtmp", else at the first "=".
QHash<QString, AutosaveEntry> parseAutosaveIndex(const QString &indexText);
// The file a document is saved to without asking: its path when it has a caption of its own
// and an absolute path; empty for an untitled document and one recovered without its path.
QString ownFilePath(const QString &caption, const QString &path);

// ---- Status bar -----------------------------------------------------------------------------
// Panel 0 with line numbers: "Line: " + line right-aligned in 4 + ": " + column right-aligned
// in 4 (1-based both).
QString linePanelText(int line, int column);
// Panel 0 without: "Char: " + offset + 1.
QString charPanelText(int offset);
// Panel 5: "1 file open / No files modified", "No files open/None modified" with no document.
QString countsPanelText(int open, int modified);

} // namespace vm::workspace
