/*
 * Checks how editor settings, text file types, the template folder and the recent files list are
 * kept in a file-based settings store. A test puts values in through settings::write, storeList or
 * the module's own write functions, then compares what the read functions give back. Where it
 * matters that values reached the files, a second backend is created after the writes and read
 * instead of the fixture's. Lists are stored as values named "1", "2" and so on, and much of the
 * checking is about gaps, leftovers and limits in that numbering.
 */
#include "TempConfig.h"

#include "core/shell/FileSettingsBackend.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"
#include "core/workspace/documents/DocumentSettings.h"

#include <gtest/gtest.h>

using namespace vm::workspace;
using namespace Qt::StringLiterals;
namespace keys = vm::keys;
namespace settings = vm::settings;

namespace {

// GoogleTest builds a new fixture object for each test, so a test must store what it needs itself
// and can start by checking the state with nothing stored.
class DocumentSettingsTest : public ::testing::Test {
protected:
    // Writes the numbered values of a list key directly, as another copy of the program would.
    void storeList(const char *key, const QList<std::pair<int, QString>> &values)
    {
        // The Registry works on the fixture's own backend, so the read functions called with that
        // backend see these values. A failing ASSERT only leaves this helper; the calling test
        // goes on.
        settings::Registry reg(backend);
        ASSERT_TRUE(reg.openKey(settings::keyText(key), true));
        // Nothing is deleted first and numbers are stored as given, so a caller can leave gaps:
        // {{1, a}, {4, b}} gives the names "1" and "4". A second call for the same key only
        // overwrites the numbers it lists.
        for (const auto &[number, value] : values)
            ASSERT_TRUE(reg.writeString(QString::number(number), value));
    }
    // Gives the names, not the values, which shows leftovers that a read stopping at a gap would
    // hide.
    QStringList valueNames(const char *key) { return backend.valueNames(settings::keyText(key)); }

    // Declared before backend so that it is constructed first and destroyed last; the backend
    // never outlives it.
    TempConfig config;
    settings::FileSettingsBackend backend;
};

// The built-in list in the form readTextFileTypes returns, so that the two can be compared
// directly.
QStringList defaultTextFileTypes()
{
    QStringList types;
    for (const char *type : keys::DefaultTextFileTypes)
        types << QString::fromUtf8(type);
    return types;
}

// Both ends are included: (1, 3) gives page1, page2 and page3. The list is empty when first is
// greater than last.
QStringList numberedPaths(int first, int last)
{
    QStringList paths;
    for (int n = first; n <= last; ++n)
        paths << u"/site/page%1.htm"_s.arg(n);
    return paths;
}

} // namespace

// ---- Editor settings ------------------------------------------------------------------------

TEST_F(DocumentSettingsTest, editorSettings_defaultsWhenNothingIsStored_andNoKeyIsCreated)
{
    // Expected values come from the key definitions, not from literals, so changing a default
    // there needs no change here.
    const EditorSettings s = readEditorSettings(backend);
    EXPECT_EQ(s.fontName, QString::fromUtf8(keys::FontName.defaultValue));
    EXPECT_EQ(s.fontSize, keys::FontSize.defaultValue);
    EXPECT_EQ(s.bold, keys::FontStyleBold.defaultValue);
    EXPECT_EQ(s.italic, keys::FontStyleItalic.defaultValue);
    EXPECT_EQ(s.underline, keys::FontStyleUnderline.defaultValue);
    EXPECT_EQ(s.colour, keys::FontColour.defaultValue);
    EXPECT_EQ(s.tabWidth, keys::TabWidth.defaultValue);
    EXPECT_EQ(s.leftMargin, keys::LeftMargin.defaultValue);
    EXPECT_EQ(s.leftIndent, keys::LeftIndent.defaultValue);
    EXPECT_EQ(s.rightMargin, keys::RightMargin.defaultValue);
    EXPECT_EQ(s.wordWrap, keys::WordWrap.defaultValue);
    EXPECT_EQ(s.typingLimit, std::nullopt);

    // Reading must leave no trace: a default is returned, not stored.
    EXPECT_FALSE(backend.keyExists(settings::keyText(keys::FontKey)));
    EXPECT_FALSE(backend.keyExists(settings::keyText(keys::MainKey)));
    EXPECT_FALSE(config.exists(u"Orlwick"_s));
}

TEST_F(DocumentSettingsTest, editorSettings_readEveryStoredValue)
{
    // The name has to be longer than FontNameMaxLength. left() returns a shorter name whole, so
    // the size check further down is what proves that a cut took place.
    const QString longName = u"A Font Name Much Longer Than The Editor Takes"_s;
    ASSERT_TRUE(settings::write(keys::FontName, longName, backend));
    ASSERT_TRUE(settings::write(keys::FontSize, 14, backend));
    ASSERT_TRUE(settings::write(keys::FontStyleBold, true, backend));
    ASSERT_TRUE(settings::write(keys::FontStyleItalic, true, backend));
    ASSERT_TRUE(settings::write(keys::FontStyleUnderline, true, backend));
    ASSERT_TRUE(settings::write(keys::FontColour, 0x00123456u, backend));
    ASSERT_TRUE(settings::write(keys::TabWidth, 20, backend));
    ASSERT_TRUE(settings::write(keys::LeftMargin, 3, backend));
    ASSERT_TRUE(settings::write(keys::LeftIndent, 24, backend));
    ASSERT_TRUE(settings::write(keys::RightMargin, 7, backend));
    ASSERT_TRUE(settings::write(keys::WordWrap, false, backend));
    // This limit is stored as text but read back as a number, "30000" becoming 30000.
    ASSERT_TRUE(settings::write(keys::MaxEditSize, u"30000"_s, backend));

    settings::FileSettingsBackend fresh; // reads what reached the files
    const EditorSettings s = readEditorSettings(fresh);
    EXPECT_EQ(s.fontName, longName.left(keys::FontNameMaxLength));
    EXPECT_EQ(s.fontName.size(), keys::FontNameMaxLength);
    EXPECT_EQ(s.fontSize, 14);
    EXPECT_TRUE(s.bold);
    EXPECT_TRUE(s.italic);
    EXPECT_TRUE(s.underline);
    EXPECT_EQ(s.colour, 0x00123456u);
    EXPECT_EQ(s.tabWidth, 20);
    EXPECT_EQ(s.leftMargin, 3);
    EXPECT_EQ(s.leftIndent, 24);
    EXPECT_EQ(s.rightMargin, 7);
    EXPECT_FALSE(s.wordWrap);
    EXPECT_EQ(s.typingLimit, 30000);
}

TEST_F(DocumentSettingsTest, editorSettings_storedOwnLimitMeansNoTypingLimit)
{
    // Each round overwrites the value of the one before, so nothing needs clearing in between. The
    // streamed text tells which stored value failed.
    for (const QString &stored : {QString::fromLatin1(keys::MaxEditSizeOwnLimit), u"0"_s, u""_s}) {
        ASSERT_TRUE(settings::write(keys::MaxEditSize, stored, backend));
        EXPECT_EQ(readEditorSettings(backend).typingLimit, std::nullopt) << stored.toStdString();
    }
}

// ---- Text file types ------------------------------------------------------------------------

TEST_F(DocumentSettingsTest, textFileTypes_defaultListWhenKeyMissingOrGivesNothing)
{
    // The steps build on each other: no key, then a key without values, then a key holding only
    // "2". The first one has to run before createKey.
    EXPECT_EQ(readTextFileTypes(backend), defaultTextFileTypes());
    EXPECT_FALSE(backend.keyExists(settings::keyText(keys::TextFilesKey)));

    ASSERT_TRUE(backend.createKey(settings::keyText(keys::TextFilesKey)));
    EXPECT_EQ(readTextFileTypes(backend), defaultTextFileTypes());

    // A list that does not start at "1" gives no entries.
    storeList(keys::TextFilesKey, {{2, u".txt"_s}});
    EXPECT_EQ(readTextFileTypes(backend), defaultTextFileTypes());
}

TEST_F(DocumentSettingsTest, textFileTypes_readStopsAtTheFirstMissingNumber)
{
    // With 3 missing, the read ends after 2 and never gets to ".js" under 4.
    storeList(keys::TextFilesKey, {{1, u".htm"_s}, {2, u".css"_s}, {4, u".js"_s}});
    EXPECT_EQ(readTextFileTypes(backend), (QStringList{u".htm"_s, u".css"_s}));
}

TEST_F(DocumentSettingsTest, textFileTypes_writeReplacesTheWholeList)
{
    // The longer list goes first on purpose. If the second write only overwrote "1" and "2", the
    // old "3" and "4" would remain and the read would return .txt, .php, .css and .js.
    ASSERT_TRUE(writeTextFileTypes({u".htm"_s, u".html"_s, u".css"_s, u".js"_s}, backend));
    ASSERT_TRUE(writeTextFileTypes({u".txt"_s, u".php"_s}, backend));

    settings::FileSettingsBackend fresh;
    EXPECT_EQ(readTextFileTypes(fresh), (QStringList{u".txt"_s, u".php"_s}));
    EXPECT_EQ(valueNames(keys::TextFilesKey), (QStringList{u"1"_s, u"2"_s}));
}

// ---- Template folder ------------------------------------------------------------------------

TEST_F(DocumentSettingsTest, templateFolder_storedElseHome)
{
    // Has to come before the write, while no folder is stored.
    EXPECT_EQ(templateFolder(backend), QDir::homePath());
    const QString stored = config.path(u"templates"_s);
    ASSERT_TRUE(settings::write(keys::TemplateFolder, stored, backend));
    EXPECT_EQ(templateFolder(backend), stored);
}

// ---- Recent files ---------------------------------------------------------------------------

TEST_F(DocumentSettingsTest, recentFiles_readStopsAtTheFirstMissing_andAtTheMaximum)
{
    EXPECT_TRUE(RecentFiles::read(backend).items().isEmpty());

    storeList(keys::MruItemsKey, {{1, u"/a.htm"_s}, {2, u"/b.htm"_s}, {4, u"/d.htm"_s}});
    EXPECT_EQ(RecentFiles::read(backend).items(), (QStringList{u"/a.htm"_s, u"/b.htm"_s}));

    // Two more paths than the maximum are stored, numbered without a gap, so only the limit can
    // end the read. They overwrite 1, 2 and 4 from above and fill the missing 3.
    QList<std::pair<int, QString>> many;
    const QStringList paths = numberedPaths(1, keys::RecentFilesMax + 2);
    for (int i = 0; i < paths.size(); ++i)
        many.append({i + 1, paths[i]});
    storeList(keys::MruItemsKey, many);
    EXPECT_EQ(RecentFiles::read(backend).items(), paths.first(keys::RecentFilesMax));
}

TEST_F(DocumentSettingsTest, recentFiles_addPutsAtTheTop_withoutDuplicates_andKeepsTheMaximum)
{
    RecentFiles recent;
    // Each path goes on top, so adding page1 to page12 leaves the list in reverse order, with
    // page12 first.
    for (const QString &path : numberedPaths(1, keys::RecentFilesMax))
        recent.add(path);
    EXPECT_EQ(recent.items().first(), u"/site/page12.htm");
    EXPECT_EQ(recent.items().last(), u"/site/page1.htm");

    recent.add(u"/site/page5.htm"_s); // already listed: moves up
    ASSERT_EQ(recent.items().size(), keys::RecentFilesMax);
    EXPECT_EQ(recent.items().first(), u"/site/page5.htm");
    EXPECT_EQ(recent.items().count(u"/site/page5.htm"_s), 1);
    EXPECT_EQ(recent.items().last(), u"/site/page1.htm");

    recent.add(u"/site/new.htm"_s); // the oldest drops off
    ASSERT_EQ(recent.items().size(), keys::RecentFilesMax);
    EXPECT_EQ(recent.items().first(), u"/site/new.htm");
    EXPECT_EQ(recent.items().last(), u"/site/page2.htm");

    // Only the first call takes something away. Removing an unlisted path changes nothing, so 12
    // entries become 11.
    recent.remove(u"/site/page2.htm"_s);
    recent.remove(u"/site/not-listed.htm"_s);
    EXPECT_EQ(recent.items().size(), keys::RecentFilesMax - 1);
    EXPECT_FALSE(recent.items().contains(u"/site/page2.htm"_s));
}

TEST_F(DocumentSettingsTest, recentFiles_pathsDifferingInCaseFollowTheFileSystem)
{
    RecentFiles recent;
    // The two spellings differ in slashes as well as in case. On Windows they name one file, and
    // the later spelling replaces the earlier; elsewhere both stay, the newer first.
    recent.add(u"C:/Site/Index.htm"_s);
    recent.add(u"c:\\site\\index.HTM"_s);
#ifdef Q_OS_WIN
    EXPECT_EQ(recent.items(), (QStringList{u"c:\\site\\index.HTM"_s}));
#else
    EXPECT_EQ(recent.items(), (QStringList{u"c:\\site\\index.HTM"_s, u"C:/Site/Index.htm"_s}));
#endif
}

TEST_F(DocumentSettingsTest, recentFiles_writeReplacesTheStoredList)
{
    RecentFiles recent;
    for (const QString &path : numberedPaths(1, 5))
        recent.add(path);
    ASSERT_TRUE(recent.write(backend));
    EXPECT_EQ(RecentFiles::read(backend).items(), recent.items());

    // The stored order is page5, page4, page3, page2, page1. After the removals three paths take
    // the numbers 1 to 3; if "4" and "5" were left behind, the read would return page2 twice and
    // bring page1 back.
    recent.remove(u"/site/page1.htm"_s);
    recent.remove(u"/site/page3.htm"_s);
    ASSERT_TRUE(recent.write(backend));

    settings::FileSettingsBackend fresh;
    EXPECT_EQ(RecentFiles::read(fresh).items(),
              (QStringList{u"/site/page5.htm"_s, u"/site/page4.htm"_s, u"/site/page2.htm"_s}));
    EXPECT_EQ(valueNames(keys::MruItemsKey), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
}
