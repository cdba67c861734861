/*
 * Checks the shipped help data in the source tree: every context number, command, keyword, tag and
 * link must lead to something that exists. The tests read the ini files, walk their keys and pass
 * the targets to resolves(), which looks for the page and its anchor. Numbers and tags go through
 * the program's own lookup functions, so data and lookup are tested together. The loops mostly use
 * EXPECT with the entry's name, so one run lists many broken entries.
 */
#include "core/common/IniFile.h"
#include "core/help/HelpTopics.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using vm::common::IniFile;

namespace {

const QString dataFolder = QStringLiteral(VELLUMARK_SOURCE_DIR "/data");
// Built from dataFolder, so it must stay below it: constants in one source file are initialized in
// the order they stand.
const QString helpFolder = dataFolder + QStringLiteral("/help");

QString readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// Whether `link` ("page.html#anchor", relative to `from`'s folder) names a page that exists
// and, when it has one, an anchor in it.
bool resolves(const QString &folder, const QString &link)
{
    // "file.html#save" has its "#" at 9, which gives the page "file.html" and the anchor "save".
    // Without a "#" the page's existence is enough.
    const qsizetype hash = link.indexOf(u'#');
    const QString file = QDir(folder).filePath(hash < 0 ? link : link.left(hash));
    if (!QFile::exists(file))
        return false;
    if (hash < 0)
        return true;
    const QString anchor = link.mid(hash + 1);
    // The closing quote is part of the search, so "save" isn't satisfied by an anchor "saveas".
    // Case is ignored, and an anchor set by an ID attribute doesn't count.
    return readAll(file).contains(QStringLiteral("NAME=\"%1\"").arg(anchor), Qt::CaseInsensitive);
}

TEST(HelpFiles, EveryTopicOfAContextNumberOrACommandResolves)
{
    const IniFile contexts(helpFolder + QStringLiteral("/contexts.ini"));
    ASSERT_TRUE(contexts.loadError().isEmpty());
    const QStringList numbers = contexts.keys(QStringLiteral("Contexts"));
    // Without this check an empty or renamed section would let the loop below pass with nothing
    // tested.
    ASSERT_FALSE(numbers.isEmpty());
    for (const QString &number : numbers) {
        const vm::help::Topic topic = vm::help::topicOf(contexts, number.toInt());
        // A popup number has its text in the ini file itself, so there is no page to look for, and
        // the text must just not be empty.
        if (vm::help::isPopupContext(number.toInt()))
            EXPECT_FALSE(topic.popup.isEmpty()) << qPrintable(number);
        else
            EXPECT_TRUE(resolves(helpFolder, topic.page)) << qPrintable(number);
    }
    for (const QString &id : contexts.keys(QStringLiteral("Commands")))
        EXPECT_TRUE(resolves(helpFolder, contexts.readString(QStringLiteral("Commands"), id)))
            << qPrintable(id);
}

TEST(HelpFiles, EveryKeywordAndJumpOfTheReferenceResolves)
{
    const QString reference = helpFolder + QStringLiteral("/html40");
    const IniFile keywords(reference + QStringLiteral("/keywords.ini"));
    const QStringList names = keywords.keys(QStringLiteral("Keywords"));
    ASSERT_FALSE(names.isEmpty());
    // Keyword targets are relative to the reference's own folder, not to the help folder above it.
    for (const QString &name : names)
        EXPECT_TRUE(resolves(reference, keywords.readString(QStringLiteral("Keywords"), name)))
            << qPrintable(name);
    const IniFile jumps(dataFolder + QStringLiteral("/WDGJump.ini"));
    const QStringList tags = jumps.keys(QStringLiteral("Jumps"));
    ASSERT_FALSE(tags.isEmpty());
    // A jump names a keyword, not a page. The loop above has shown that each keyword resolves, so
    // finding the keyword here completes the way from tag to page.
    for (const QString &tag : tags)
        EXPECT_TRUE(
            keywords.valueExists(QStringLiteral("Keywords"), vm::help::jumpKeyword(jumps, tag)))
            << qPrintable(tag);
    // The reference's own pages are found under the tag names the finder gives.
    for (const char *tag : {"TD", "TABLE", "A", "BR", "!--", "!DOCTYPE", "H1"})
        EXPECT_TRUE(keywords.valueExists(QStringLiteral("Keywords"),
                                         vm::help::jumpKeyword(jumps, QString::fromLatin1(tag))))
            << tag;
}

TEST(HelpFiles, EveryElementOfTheAttributeFileHasItsReferencePage)
{
    const QString reference = helpFolder + QStringLiteral("/html40");
    const IniFile keywords(reference + QStringLiteral("/keywords.ini"));
    const IniFile jumps(dataFolder + QStringLiteral("/WDGJump.ini"));
    const IniFile attributes(dataFolder + QStringLiteral("/html40.att"));
    const QStringList elements = attributes.sections();
    // A lower bound rather than an exact count: it catches an attribute file that failed to load
    // or lost much of its content, and leaves room for changes.
    ASSERT_GT(elements.size(), 80);
    const QString index = readAll(reference + QStringLiteral("/index.html"));
    for (const QString &element : elements) {
        // Help on <TAG> finds its page by the keyword it jumps to, and the page names it.
        const QString keyword = vm::help::jumpKeyword(jumps, element);
        const QString page = keywords.readString(QStringLiteral("Keywords"), keyword);
        // An ASSERT, because the checks after it read this page and mean nothing without one.
        ASSERT_FALSE(page.isEmpty()) << qPrintable(element);
        ASSERT_TRUE(resolves(reference, page)) << qPrintable(element);
        const QString text = readAll(QDir(reference).filePath(page));
        const auto title =
            QRegularExpression(QStringLiteral("<TITLE>([^:<]*):")).match(text).captured(1);
        // The title lists its elements before the first colon. "TD, TH: Table cells", for
        // instance, splits into "TD" and "TH". Whole names are compared, so "T" wouldn't match
        // "TD", and a page without such a title fails.
        EXPECT_TRUE(title.split(QStringLiteral(", ")).contains(element)) << qPrintable(element);
        // Every attribute the dialog offers is named on the page.
        for (const QString &attribute : attributes.keys(element))
            EXPECT_TRUE(text.contains(attribute)) << qPrintable(element + u' ' + attribute);
        // The reference's index must link to the page with exactly the target the keyword file
        // gives.
        EXPECT_TRUE(index.contains(QStringLiteral("HREF=\"%1\"").arg(page))) << qPrintable(element);
    }
}

TEST(HelpFiles, EveryLinkOfTheHelpPagesResolves)
{
    const QRegularExpression href(QStringLiteral("HREF=\"([^\"]*)\""),
                                  QRegularExpression::CaseInsensitiveOption);
    QDirIterator pages(helpFolder, {QStringLiteral("*.html")}, QDir::Files,
                       QDirIterator::Subdirectories);
    int checked = 0;
    while (pages.hasNext()) {
        const QString page = pages.next();
        // Links are relative to the page they stand on, so a page in a subfolder is checked from
        // that subfolder.
        const QString folder = QFileInfo(page).absolutePath();
        auto links = href.globalMatch(readAll(page));
        while (links.hasNext()) {
            const QString link = links.next().captured(1);
            if (link.contains(u':'))
                continue; // leaves the help
            ++checked;
            EXPECT_TRUE(resolves(folder, link)) << qPrintable(page) << " " << qPrintable(link);
        }
    }
    // Guards against a pass without work, should the folder or the pattern find next to nothing.
    EXPECT_GT(checked, 10);
}

} // namespace
