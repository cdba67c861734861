/*
 * Checks which picture the toolbar commands show: an icon of the desktop theme if it has a
 * suitable one, otherwise the drawing that belongs to the program. The tests write small themes
 * into a temporary folder, point QIcon at it, build a window and compare the icons of its actions
 * pixel by pixel. QIcon keeps its theme settings for the whole process, so they must be set before
 * the window is created. A separate test loads the drawings themselves without any window.
 */
#include "common/MainWindowFixture.h"

#include "app/common/CommandRegistry.h"
#include "app/common/ThemeIcons.h"
#include "app/workspace/mainwindow/ToolbarDocks.h"

#include <QAction>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

using namespace vm::app;
using namespace Qt::StringLiterals;

namespace {

// True when some pixel of `image` is not fully transparent.
bool drawsSomething(const QImage &image)
{
    // One known format makes the alpha value readable in the same way whatever the source was. An
    // empty image has no rows and so counts as drawing nothing.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(argb.pixel(x, y)) != 0)
                return true;
        }
    }
    return false;
}

// Brings every icon to the same size and pixel format, so that two results can be compared with ==
// as whole images.
QImage at16(const QIcon &icon)
{
    return icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Sets the icon theme for the next window: `name` looked up in `folder` alone, so that the
// machine's own themes and unthemed icons play no part.
void useIconTheme(const QString &folder, const QString &name)
{
    QIcon::setThemeSearchPaths({folder});
    QIcon::setFallbackSearchPaths({});
    // The fallback theme is named as well, so a lookup that misses in one cannot end up in a theme
    // of the machine.
    QIcon::setFallbackThemeName(name);
    QIcon::setThemeName(name);
}

// A theme of one folder of 16-pixel action icons, each a plain square.
void writeIconTheme(const QString &folder, const QString &name, const QStringList &icons)
{
    const QString root = folder + u'/' + name;
    QVERIFY(QDir().mkpath(root + u"/16x16/actions"_s));
    // QIcon needs an index.theme to treat the folder as a theme. The entry under Directories must
    // match both the section name and the real subfolder, or the icons in it are not found.
    TestFolders::write(root + u"/index.theme"_s,
                       "[Icon Theme]\nName=" + name.toUtf8() +
                           "\nDirectories=16x16/actions\n\n"
                           "[16x16/actions]\nSize=16\nContext=Actions\nType=Fixed\n");
    QImage square(16, 16, QImage::Format_ARGB32);
    // A solid colour, so that one pixel from the middle is enough to recognise an icon of this
    // theme.
    square.fill(Qt::magenta);
    for (const QString &icon : icons)
        QVERIFY(square.save(root + u"/16x16/actions/"_s + icon + u".png"_s));
}

QString iconNameOf(const QString &command)
{
    for (const ToolbarDocks::Face &face : ToolbarDocks::faces()) {
        if (QString::fromLatin1(face.command) == command)
            return QString::fromLatin1(face.iconName);
    }
    return {};
}

} // namespace

class TestToolbarFaces : public QObject {
    Q_OBJECT
private slots:
    void ownDrawings_existAndLoad();
    void withoutATheme_everyToolbarCommandShowsTheProgramsOwnDrawing();
    void aThemeIcon_takesThePlaceOfTheOwnDrawing_data();
    void aThemeIcon_takesThePlaceOfTheOwnDrawing();

private:
    // Removed with the test object. All the data rows write into it, each under its own theme
    // name.
    QTemporaryDir m_themes;
};

void TestToolbarFaces::ownDrawings_existAndLoad()
{
    // Without this check an empty list would skip the loop and the test would pass with nothing
    // tested.
    QVERIFY(!ToolbarDocks::faces().isEmpty());
    for (const ToolbarDocks::Face &face : ToolbarDocks::faces()) {
        const QString path = ownIconPath(QString::fromLatin1(face.iconName));
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
        for (const int side : {16, 22}) {
            // A new reader for each size, because read() uses up the file. The natural size is
            // asked for first, and the scaled size is set before reading so that the drawing is
            // rendered at 22 pixels too.
            QImageReader reader(path);
            QCOMPARE(reader.format(), QByteArray("svg"));
            QCOMPARE(reader.size(), QSize(16, 16));
            reader.setScaledSize(QSize(side, side));
            const QImage image = reader.read();
            QVERIFY2(!image.isNull(), qPrintable(path + u": "_s + reader.errorString()));
            QVERIFY2(drawsSomething(image), qPrintable(path));
        }
        QVERIFY2(!QIcon(path).isNull(), qPrintable(path));
    }
}

void TestToolbarFaces::withoutATheme_everyToolbarCommandShowsTheProgramsOwnDrawing()
{
    // No theme of this name is ever written, so each lookup fails and the fallback must be used.
    useIconTheme(m_themes.path(), u"absent"_s);
    MainWindowFixture w;
    int shown = 0;
    for (const char *name : {"StdToolbar", "EditToolbar"}) {
        auto *toolbar = w.form.findChild<QToolBar *>(QString::fromLatin1(name));
        QVERIFY(toolbar);
        for (QAction *action : toolbar->actions()) {
            if (action->isSeparator())
                continue;
            const QString command = action->text().remove(u'&');
            // A command's action is named after its id.
            const QString iconName = iconNameOf(action->objectName());
            QVERIFY2(!action->icon().isNull(), qPrintable(command));
            QVERIFY2(!iconName.isEmpty(), qPrintable(command + u" has no face"_s));
            const QImage own = at16(QIcon(ownIconPath(iconName)));
            QVERIFY2(drawsSomething(own), qPrintable(iconName));
            QVERIFY2(at16(action->icon()) == own, qPrintable(command));
            ++shown;
        }
    }
    // A face that neither toolbar shows would leave the count short.
    QCOMPARE(shown, ToolbarDocks::faces().size());
}

void TestToolbarFaces::aThemeIcon_takesThePlaceOfTheOwnDrawing_data()
{
    QTest::addColumn<QStringList>("themeIcons");
    QTest::addColumn<QString>("shownName"); // empty: the program's own drawing

    QTest::newRow("the standard name") << QStringList{u"edit-cut"_s} << u"edit-cut"_s;
    QTest::newRow("only its symbolic variant")
        << QStringList{u"edit-cut-symbolic"_s} << u"edit-cut-symbolic"_s;
    // When the theme has both, the plain name must win over the symbolic variant.
    QTest::newRow("both") << QStringList{u"edit-cut"_s, u"edit-cut-symbolic"_s} << u"edit-cut"_s;
    QTest::newRow("other icons only") << QStringList{u"edit-copy"_s} << QString();
}

void TestToolbarFaces::aThemeIcon_takesThePlaceOfTheOwnDrawing()
{
    QFETCH(QStringList, themeIcons);
    QFETCH(QString, shownName);
    // A theme of its own for each row: the icon lookups of a theme are kept.
    const QString theme =
        u"faces-"_s + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
    writeIconTheme(m_themes.path(), theme, themeIcons);
    useIconTheme(m_themes.path(), theme);
    MainWindowFixture w;
    const QIcon icon = w.form.commands().action(u"Edit.Cut"_s)->icon();
    QVERIFY(!icon.isNull());
    if (shownName.isEmpty()) {
        // An icon loaded from a file has no theme name, which tells the two sources apart even
        // before the pixels are compared.
        QVERIFY(icon.name().isEmpty());
        QVERIFY(at16(icon) == at16(QIcon(ownIconPath(u"edit-cut"_s))));
    } else {
        QCOMPARE(icon.name(), shownName);
        QCOMPARE(at16(icon).pixel(8, 8), QColor(Qt::magenta).rgba());
    }
}

QTEST_MAIN(TestToolbarFaces)
#include "tst_toolbarfaces.moc"
