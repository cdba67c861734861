/*
 * Keeps a glossary as an INI index that maps each title to the path of a text file. load reads the
 * index into two parallel lists, after trying to build a missing one from a registry key, and
 * moves an unreadable one aside. Lookups answer from these lists, while save and remove change
 * only the disk, so load must run again before lookups show the change. When a bad index cannot be
 * moved, load records a reason that makes save and remove refuse until load runs again.
 */
#include "core/glossary/GlossaryStore.h"

#include "core/common/AtomicWrite.h"
#include "core/common/IniFile.h"
#include "core/common/LineBreaks.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace vm::glossary {

namespace {

Error fileError(const QString &path, const QString &reason)
{
    return Error{QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason), path};
}

// Both lists must have the same length. Titles go in unescaped, so they must have passed
// isValidTitle.
QString iniText(const QStringList &titles, const QStringList &values)
{
    const QString lineEnd = QStringLiteral("\r\n");
    QString text = u'[' + QString::fromLatin1(SectionName) + u']' + lineEnd;
    for (qsizetype i = 0; i < titles.size(); ++i)
        text += titles[i] + u'=' + values[i] + lineEnd;
    return text;
}

} // namespace

// Each refused sign would change how an index line reads: "a=b" would end its key at "a", a line
// break would split the entry, and a leading ";" or "[" starts a comment or a section. Trim first,
// since " ;x" passes as it stands. An empty title passes too, so migrate tests for that itself.
bool isValidTitle(const QString &title)
{
    return !title.contains(u'=') && !title.contains(u'\n') && !title.contains(u'\r') &&
           !title.startsWith(u';') && !title.startsWith(u'[');
}

QByteArray itemFileBytes(const QString &text, common::TextEncoding encoding)
{
    // A text that is not empty gets one closing line break, which itemFileText takes off again:
    // "a" is stored as "a\r\n" and comes back as "a".
    QString withBreaks = common::withCrLfBreaks(text);
    if (!text.isEmpty())
        withBreaks += u"\r\n";
    // When the wanted encoding yields no bytes, the text is written as UTF-8 instead, so a save
    // can change a file's encoding.
    if (std::optional<QByteArray> bytes = common::encodeText(withBreaks, encoding))
        return *bytes;
    return *common::encodeText(withBreaks, common::TextEncoding::Utf8);
}

std::optional<ItemText> itemFileText(const QByteArray &bytes)
{
    // A NUL byte marks the file as no text. This also turns away UTF-16 files with Latin letters,
    // where every such letter has a zero byte.
    if (bytes.contains('\0'))
        return std::nullopt;
    common::DecodedText decoded = common::decodeText(bytes);
    QString &text = decoded.text;
    text = common::withLfBreaks(common::withCrLfBreaksFromAny(std::move(text)));
    // Only one break goes, the one itemFileBytes added, so blank lines at the end of the text
    // survive a save and a read.
    if (text.endsWith(u'\n'))
        text.chop(1);
    return ItemText{std::move(text), decoded.encoding};
}

GlossaryStore::GlossaryStore(QString indexPath, QString templateFolder,
                             settings::SettingsBackend &backend)
    : m_indexPath(std::move(indexPath)), m_templateFolder(std::move(templateFolder)),
      m_backend(backend)
{}

std::optional<QString> GlossaryStore::load()
{
    // Cleared first, so a failed loading shows no old entries and a repeated one can lift the
    // lock.
    m_titles.clear();
    m_values.clear();
    m_lockedReason.clear();
    // A missing index is no error: nullopt then stands for an empty glossary. A returned string is
    // a message about a damaged index.
    if (!QFileInfo::exists(m_indexPath)) {
        (void)migrate(); // a failed migration keeps the legacy key for the next loading
        if (!QFileInfo::exists(m_indexPath))
            return std::nullopt;
    }
    QFile file(m_indexPath);
    QString problem;
    QByteArray bytes;
    if (!file.open(QIODevice::ReadOnly)) {
        problem = file.errorString();
    } else {
        bytes = file.readAll();
        // readAll returns whatever it got before a failure, so only error() tells a cut-off read
        // from a complete one.
        if (file.error() != QFileDevice::NoError)
            problem = file.errorString();
        else if (bytes.contains('\0'))
            problem = QStringLiteral("it holds a NUL byte");
        // Closed before the renaming below, which Windows can refuse while the file is open.
        file.close();
    }
    if (problem.isEmpty()) {
        const common::IniFile ini = common::IniFile::fromBytes(bytes, m_indexPath);
        const QString section = QString::fromLatin1(SectionName);
        // The values are appended in the order of the titles; lookups use one index for both
        // lists.
        m_titles = ini.keys(section);
        for (const QString &title : std::as_const(m_titles))
            m_values.append(ini.readString(section, title));
        return std::nullopt;
    }
    const QString aside = m_indexPath + QStringLiteral(".corrupt-") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // QFile::rename does not overwrite, so an aside file with the same time stamp makes it fail
    // too. The bad index then stays in place, and the recorded reason keeps save and remove from
    // writing over it.
    if (!QFile::rename(m_indexPath, aside)) {
        m_lockedReason = problem;
        return QString::fromLatin1(CorruptIndexMessage)
            .arg(QDir::toNativeSeparators(m_indexPath), problem,
                 QDir::toNativeSeparators(m_indexPath));
    }
    return QString::fromLatin1(CorruptIndexMessage)
        .arg(QDir::toNativeSeparators(m_indexPath), problem, QDir::toNativeSeparators(aside));
}

Status GlossaryStore::migrate()
{
    settings::Registry registry(m_backend);
    const QString legacy = settings::keyText(keys::GlossaryKey);
    if (!registry.keyExists(legacy))
        return Status::success();
    QStringList titles;
    QStringList values;
    if (registry.openKey(legacy, false)) {
        for (const QString &name : registry.getValueNames()) {
            const QString value = registry.readString(name);
            // An entry is taken over only with a value and a trimmed name that the index can hold.
            if (!value.isEmpty() && isValidTitle(name.trimmed()) && !name.trimmed().isEmpty()) {
                titles.append(name.trimmed());
                values.append(value);
            }
        }
        registry.closeKey();
    }
    if (!titles.isEmpty()) {
        // The result is not checked: without the folder the write below fails and reports it.
        QDir().mkpath(QFileInfo(m_indexPath).absolutePath());
        // All entries in one write; the key goes only when they are all on the disk.
        const Status written =
            common::writeFileAtomically(m_indexPath, iniText(titles, values).toUtf8());
        if (!written)
            return written;
    }
    // The key is deleted through its parent. A key that stays behind is not read again while the
    // index exists, as load migrates only when that is missing.
    if (registry.openKey(settings::keyText(keys::MainKey), true)) {
        registry.deleteKey(settings::keyText(keys::GlossarySubKey));
        registry.closeKey();
    }
    return Status::success();
}

// A title with an empty path is not offered, though storedTitle still finds it.
QStringList GlossaryStore::offeredTitles() const
{
    QStringList offered;
    for (qsizetype i = 0; i < m_titles.size(); ++i) {
        if (!m_values[i].isEmpty())
            offered.append(m_titles[i]);
    }
    return offered;
}

std::optional<QString> GlossaryStore::storedTitle(const QString &title) const
{
    for (const QString &stored : m_titles) {
        if (stored.compare(title, Qt::CaseInsensitive) == 0)
            return stored;
    }
    return std::nullopt;
}

// Empty both for an unknown title and for an entry without a path; save treats the two alike and
// makes a new file.
QString GlossaryStore::pathOf(const QString &title) const
{
    for (qsizetype i = 0; i < m_titles.size(); ++i) {
        if (m_titles[i].compare(title, Qt::CaseInsensitive) == 0)
            return m_values[i];
    }
    return {};
}

// Works from the path alone. The encoding comes back with the text so that save can write the file
// in it again.
Result<ItemText> GlossaryStore::readItem(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return fileError(path, QStringLiteral("the file does not exist"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fileError(path, file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fileError(path, file.errorString());
    std::optional<ItemText> text = itemFileText(bytes);
    if (!text)
        return fileError(path, QStringLiteral("it is not a text file"));
    return std::move(*text);
}

Status GlossaryStore::save(const QString &rawTitle, const QString &text)
{
    const QString title = rawTitle.trimmed();
    if (!m_lockedReason.isEmpty())
        return fileError(m_indexPath, m_lockedReason);
    QString path = pathOf(title);
    common::TextEncoding encoding = common::TextEncoding::Utf8;
    bool fresh = true;
    if (!path.isEmpty()) {
        // An item whose file cannot be read as text is saved to a new file. Its entry is then
        // pointed there, and the old file is left as it is.
        if (const Result<ItemText> old = readItem(path)) {
            encoding = old->encoding;
            fresh = false;
        }
    }
    if (fresh) {
        // A name of its own, made exclusively, so no other item's file is ever taken.
        QTemporaryFile reserved(QDir(m_templateFolder).filePath(QStringLiteral("htmXXXXXX.glos")));
        // Otherwise the file would be deleted when `reserved` goes out of scope, before the text
        // is written to its name.
        reserved.setAutoRemove(false);
        if (!reserved.open())
            return Error{
                QString::fromLatin1(NewFileMessage)
                    .arg(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(m_templateFolder),
                                                      reserved.errorString())),
                m_templateFolder};
        path = QDir::toNativeSeparators(QFileInfo(reserved.fileName()).absoluteFilePath());
        reserved.close();
    }
    // Undoes the reservation after a failure. The file of an existing item is never removed, as
    // `fresh` is false for it.
    const auto dropReserved = [&] {
        if (fresh)
            QFile::remove(path);
    };
    // The text is written before the index, so a new entry points to a file that already has its
    // content. An existing item needs no index change, as its path stays the same.
    if (const Status written = common::writeFileAtomically(path, itemFileBytes(text, encoding));
        !written) {
        dropReserved();
        return written;
    }
    if (fresh) {
        QDir().mkpath(QFileInfo(m_indexPath).absolutePath());
        common::IniFile ini(m_indexPath);
        // The index is read from the disk again. Writing after a failed reading could lose the
        // entries it holds.
        if (!ini.loadError().isEmpty()) {
            dropReserved();
            return fileError(m_indexPath, ini.loadError());
        }
        // Reuses the stored spelling when the title differs only in case, so saving "Foo" over
        // "foo" adds no second entry.
        const QString key = storedTitle(title).value_or(title);
        if (const Status indexed = ini.writeString(QString::fromLatin1(SectionName), key, path);
            !indexed) {
            dropReserved();
            return indexed;
        }
    }
    return Status::success();
}

// Deletes only the index entry; the item's file stays on the disk. An unknown title, or one
// without a path, counts as success and changes nothing.
Status GlossaryStore::remove(const QString &title)
{
    if (!m_lockedReason.isEmpty())
        return fileError(m_indexPath, m_lockedReason);
    const std::optional<QString> stored = storedTitle(title.trimmed());
    if (!stored || pathOf(*stored).isEmpty())
        return Status::success();
    common::IniFile ini(m_indexPath);
    if (!ini.loadError().isEmpty())
        return fileError(m_indexPath, ini.loadError());
    return ini.deleteKey(QString::fromLatin1(SectionName), *stored);
}

} // namespace vm::glossary
