#pragma once

#include "core/publish/PublishPasses.h"
#include "core/shell/SettingsBackend.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vm::publish {

// What a publish run does to each page and where it writes it.
struct PublishOptions {
    QString publishTo;   // the publish folder, as given
    QString matchFolder; // the folder the codes and name changes match; empty: publishTo
    QStringList copyTo;  // folders that get a copy of every source file of the run
    bool removeComments = false;
    TagCase tagCase = TagCase::Upper;
    bool removeBlankLines = false;
    bool compact = false;
    bool wrap = false; // only with compact
    int lineLength = 80;
    QList<ReplaceCode> codes;
    bool previewMode = false;
    QDateTime now; // the local date-time of every code; invalid: the clock's
    QLocale locale = QLocale::system();
};

// The name of the replace code that holds the name-change rules instead of a replacement.
inline constexpr char NameChangeRules[] = "globalnamechange";

// The stored "Publish" options and the replace codes, as the publisher window reads them
// (no copy-to folders: the caller chooses those). The line length is 80 unless the stored text
// is a number from 25 to 200.
PublishOptions
storedPublishOptions(settings::SettingsBackend &backend = settings::defaultBackend());
inline constexpr int MinLineLength = 25;
inline constexpr int MaxLineLength = 200;
inline constexpr int DefaultLineLength = 80;
int lineLengthFromText(const QString &text);

// One page rewritten by every pass in order, from its text in the engine's form.
struct PublishedText {
    QString text;
    QString fileName;                 // after the name changes
    std::optional<QString> codeError; // the run ends: nothing of this page is written
    bool unclosedCondition = false;
};
PublishedText publishText(QString text, const QString &fileName, const QString &folder,
                          const PublishOptions &options);

// The target of a page: the folder, "/" unless it ends in one, and the name.
QString targetPath(const QString &folder, const QString &fileName);

struct PublishedFile {
    QString source; // as given
    QString target;
};
struct CopiedFile {
    QString source;
    QString copy;
};

enum class FailureKind {
    Unreadable,        // a page could not be read: the run ends
    CodeError,         // an unclosed or endless "{{": the run ends
    WriteFailed,       // a target refused or not written: the run ends
    CopyFailed,        // a copy refused or not written: the other copies go on
    UnclosedCondition, // a warning: the code gave nothing and the run goes on
    IsSource,          // a target or copy would replace its own source: skipped, the run goes on
};
struct PublishFailure {
    FailureKind kind;
    QString path; // the page, or the target or copy that was not written
    QString message;
    QString source = {}; // the page it is about, as given
};

// What a caller hears while a run goes on; every member may be empty.
struct PublishEvents {
    std::function<void(const PublishedFile &)> published;
    std::function<void(const CopiedFile &)> copied;
    std::function<void(const PublishFailure &)> failed;
    // Asked once per copy-to folder before its copies; empty: yes.
    std::function<bool(const QString &folder)> confirmCopy;
};

struct PublishOutcome {
    QList<PublishedFile> published;
    QList<CopiedFile> copies;
    QList<PublishFailure> failures;
    bool ended = false; // stopped before its end by a failure
};

// One page of a run made ready to be written: read as the editor reads it, rewritten by every
// pass and encoded in its own encoding. No bytes when it is not to be written: its failures
// say why, and `ends` when the failure ends the run. Nothing is written.
struct PreparedPage {
    QString source;
    QString target;
    std::optional<QByteArray> bytes;
    QList<PublishFailure> failures; // in the order they arose, warnings too
    bool ends = false;
};
PreparedPage preparePage(const QString &source, const PublishOptions &options);

// Publishes `files` in order into the publish folder, then copies every one of them into each
// copy-to folder. Targets and copies are written atomically (common::DurableWrites), the events
// told in the order of the files; one that is the source file itself is skipped (not written)
// and the run goes on.
PublishOutcome publishFiles(const QStringList &files, const PublishOptions &options,
                            const PublishEvents &events = {});

// The messages of a run.
inline constexpr char IsSourceSkipping[] = " is the source file - skipping";
QString isSourceMessage(const QString &source);
inline constexpr char CopyFailedMessage[] = "COPY FAILED";
inline constexpr char NoPublishFolderMessage[] = "No folder has been selected to publish to";

} // namespace vm::publish
