/*
 * Tests the dialog that edits one user-defined button: its texts, its hint and the picture it
 * shows. A definition goes in through the constructor, is changed by clicks and typing, and is
 * read back with definition(), while the preview button shows the effect at once. Picking a
 * picture takes two steps: browsing lists the images of a file, and clicking one writes a 16 by 16
 * bitmap named after the button's number and puts its path in the definition. File and message
 * dialogs are answered by ScriptedInteraction, which must get its file answers before the browse
 * button is clicked. TestFolders supplies the folders for the source files.
 */
#include "common/DialogAnswers.h"
#include "common/ScriptedInteraction.h"
#include "common/TestFolders.h"

#include "app/tags/UserDefForm.h"
#include "core/common/AppPaths.h"

#include <QApplication>
#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

using namespace vm::app;

// Makes the type known to QVariant, so that a definition can be a column of test data and be
// fetched again.
Q_DECLARE_METATYPE(vm::app::UserButtonDefinition)

namespace vm::app {
// How a failed comparison shows a definition.
char *toString(const UserButtonDefinition &d)
{
    const QStringList parts{d.before, d.after, d.hint, d.text, d.glyph};
    // The string is allocated for the caller, and QCOMPARE frees it with delete[] after printing.
    // QCOMPARE finds this function by argument type, so it has to stay in the namespace of the
    // definition.
    return QTest::toString(u'{' + parts.join(QStringLiteral(" | ")) + u'}');
}
} // namespace vm::app

namespace {

// The base that the tests copy and change. The before and after texts span lines, so they also
// check that line breaks survive the edit fields; the glyph is empty, so a test that needs one
// sets it on its copy.
const UserButtonDefinition sample{
    QStringLiteral("<DIV CLASS=\"note\">\n<P>"),
    QStringLiteral("</P>\n</DIV>"),
    QStringLiteral("Note block"),
    QStringLiteral("Note"),
    QString(),
};

// A single flat colour lets a test tell by one pixel which image was used, even after scaling.
QImage filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format has to be named here, because a buffer has no file suffix to take it from.
    QImageWriter(&buffer, "png").write(image);
    return bytes;
}

// An icon file holding `images` as PNG entries: a 6-byte header, one 16-byte entry per image,
// then the images.
QByteArray icoBytes(const QList<QImage> &images)
{
    // The images are encoded first, since the directory entries written before them need their
    // sizes in bytes.
    QList<QByteArray> pngs;
    for (const QImage &image : images)
        pngs.append(pngBytes(image));
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Icon files store their numbers with the low byte first, while QDataStream writes the high
    // byte first unless told otherwise.
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(images.size());
    // The first image begins right after the directory: with three images that is 6 + 48 = 54.
    quint32 offset = 6 + 16 * quint32(images.size());
    for (qsizetype i = 0; i < images.size(); ++i) {
        // Width and height have one byte each, and the format stores 256 as 0, which the remainder
        // gives; 48 stays 48.
        out << quint8(images[i].width() % 256) << quint8(images[i].height() % 256) << quint8(0)
            << quint8(0) << quint16(1) << quint16(32) << quint32(pngs[i].size()) << offset;
        // The next image follows directly, so the order of the entries must match the order in
        // which the data is written below.
        offset += quint32(pngs[i].size());
    }
    // Raw writing is needed because streaming a QByteArray would put its length in front and shift
    // every offset.
    for (const QByteArray &png : pngs)
        out.writeRawData(png.constData(), int(png.size()));
    return bytes;
}

// The path where the form is expected to write the bitmap for a button number, so number 3 gives
// userbmp3.bmp in the user data folder.
QString glyphFile(int number)
{
    return vm::common::userDataFile(QStringLiteral("userbmp%1.bmp").arg(number));
}

// Clicks an item as a user would. The list has to be laid out first, so the callers show the form
// and wait before they use this. A failed QVERIFY leaves only this helper, not the calling test.
void clickItem(QListWidget *list, int row)
{
    QListWidgetItem *item = list->item(row);
    QVERIFY(item);
    // Scrolling comes before asking for the rectangle, which is relative to the viewport and may
    // lie outside it for a row out of view.
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

} // namespace

class TestUserDefForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsTheDefinitionItIsGiven();
    void previewShowsGlyphElseTextElseNumber_data();
    void previewShowsGlyphElseTextElseNumber();
    void buttonTextKeepsSevenCharacters_data();
    void buttonTextKeepsSevenCharacters();
    void deleteButtonsEmptyTheirFields_data();
    void deleteButtonsEmptyTheirFields();
    void choosingAnImageWritesTheButtonBitmap_data();
    void choosingAnImageWritesTheButtonBitmap();
    void fileWithoutPictureIsReportedAndKeepsTheGlyph_data();
    void fileWithoutPictureIsReportedAndKeepsTheGlyph();
    void bitmapThatCannotBeWrittenIsReportedAndKeepsTheGlyph();
    void askReturnsTheDefinitionOnOKAndNothingOnCancel_data();
    void askReturnsTheDefinitionOnOKAndNothingOnCancel();
};

void TestUserDefForm::showsTheDefinitionItIsGiven()
{
    TQuillsetUserDefForm form(5, sample);
    QCOMPARE(form.windowTitle(), QStringLiteral("Vellumark - User Definition"));
    QCOMPARE(form.BeforeEdit->toPlainText(), sample.before);
    QCOMPARE(form.AfterEdit->toPlainText(), sample.after);
    QCOMPARE(form.HintEdit->text(), sample.hint);
    QCOMPARE(form.ButtonTextEdit->text(), sample.text);
    QVERIFY(form.GlyphEdit->isReadOnly());
    // The round trip: a form that nobody touched gives back an equal definition.
    QCOMPARE(form.definition(), sample);
}

void TestUserDefForm::previewShowsGlyphElseTextElseNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("glyphExists");
    QTest::addColumn<bool>("glyphNamed");
    QTest::addColumn<QString>("shown"); // empty: the picture

    QTest::newRow("text") << "Nt" << false << false << "Nt";
    // Without text or glyph the preview falls back to the button's number, which the test sets to
    // 12.
    QTest::newRow("no text shows the number") << "" << false << false << "12";
    QTest::newRow("glyph before text") << "Nt" << true << true << "";
    QTest::newRow("glyph before number") << "" << true << true << "";
    // The glyph is named but its file is never made, so the preview must fall back to the text,
    // not show an empty button.
    QTest::newRow("missing glyph file shows the text") << "Nt" << false << true << "Nt";
}

void TestUserDefForm::previewShowsGlyphElseTextElseNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, glyphExists);
    QFETCH(bool, glyphNamed);
    QFETCH(QString, shown);
    TestFolders folders;
    const QString glyph = folders.temp() + QStringLiteral("/glyph.bmp");
    if (glyphExists)
        QVERIFY(filled(16, 16, Qt::red).save(glyph, "bmp"));

    UserButtonDefinition d = sample;
    d.text = text;
    d.glyph = glyphNamed ? glyph : QString();
    TQuillsetUserDefForm form(12, d);
    QCOMPARE(form.PreviewButton->text(), shown);
    // Text and picture exclude each other: the icon is null exactly when some text is expected.
    QCOMPARE(form.PreviewButton->icon().isNull(), !shown.isEmpty());
}

void TestUserDefForm::buttonTextKeepsSevenCharacters_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");

    QTest::newRow("typed") << ""
                           << "ABCDEFGHIJ"
                           << "ABCDEFG";
    // Three given characters leave room for four more, so the typed 5 is dropped.
    QTest::newRow("typed after given") << "Tag"
                                       << "12345"
                                       << "Tag1234";
    // The limit also holds for a text passed in, not just for typing: eight characters come back
    // as seven.
    QTest::newRow("given") << "LONGTEXT"
                           << ""
                           << "LONGTEX";
}

void TestUserDefForm::buttonTextKeepsSevenCharacters()
{
    QFETCH(QString, given);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    UserButtonDefinition d = sample;
    d.text = given;
    TQuillsetUserDefForm form(1, d);
    // Puts the cursor behind the given text without selecting it, so that the typed characters are
    // added at the end.
    form.ButtonTextEdit->end(false);
    QTest::keyClicks(form.ButtonTextEdit, typed);
    QCOMPARE(form.definition().text, kept);
    QCOMPARE(form.PreviewButton->text(), kept);
}

void TestUserDefForm::deleteButtonsEmptyTheirFields_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<UserButtonDefinition>("expected");

    // Delete empties both texts, the button text and the glyph but keeps the hint.
    UserButtonDefinition hintOnly;
    hintOnly.hint = sample.hint;
    QTest::newRow("Delete") << "DeleteButton" << hintOnly;
    // The sample has no glyph, so an unchanged copy is what must remain once the icon is deleted.
    UserButtonDefinition noGlyph = sample;
    QTest::newRow("Delete icon") << "DeleteIconButton" << noGlyph;
}

void TestUserDefForm::deleteButtonsEmptyTheirFields()
{
    QFETCH(QString, button);
    QFETCH(UserButtonDefinition, expected);
    TestFolders folders;
    const QString glyph = folders.temp() + QStringLiteral("/glyph.bmp");
    QVERIFY(filled(16, 16, Qt::red).save(glyph, "bmp"));
    UserButtonDefinition d = sample;
    d.glyph = glyph;
    TQuillsetUserDefForm form(4, d);
    // The icon must be there first, or the check that it is gone after the click would prove
    // nothing.
    QVERIFY(!form.PreviewButton->icon().isNull());

    auto *pushButton = form.findChild<QPushButton *>(button);
    QVERIFY(pushButton);
    QTest::mouseClick(pushButton, Qt::LeftButton);
    QCOMPARE(form.definition(), expected);
    QVERIFY(form.PreviewButton->icon().isNull());
    // After Delete there is no text left either, so the preview shows the number 4; after Delete
    // icon it shows the sample's text.
    QCOMPARE(form.PreviewButton->text(),
             expected.text.isEmpty() ? QStringLiteral("4") : expected.text);
}

void TestUserDefForm::choosingAnImageWritesTheButtonBitmap_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("images");
    QTest::addColumn<int>("row");
    QTest::addColumn<QColor>("colour"); // in the middle of the bitmap

    // A different colour for each size, so the colour of the written bitmap tells which entry was
    // taken.
    const QByteArray icon =
        icoBytes({filled(16, 16, Qt::red), filled(32, 32, Qt::blue), filled(48, 48, Qt::green)});
    QTest::newRow("icon, first image") << "tags.ico" << icon << 3 << 0 << QColor(Qt::red);
    QTest::newRow("icon, larger image scaled down")
        << "tags.ico" << icon << 3 << 1 << QColor(Qt::blue);
    QTest::newRow("picture") << "tag.png" << pngBytes(filled(48, 48, Qt::magenta)) << 1 << 0
                             << QColor(Qt::magenta);
    // Keeping its proportions, 64 by 16 shrinks to 16 by 4. Centred in the bitmap that fills rows
    // 6 to 9, which takes in the pixel at (8, 8) that the test reads.
    QTest::newRow("wide picture keeps its shape")
        << "wide.png" << pngBytes(filled(64, 16, Qt::cyan)) << 1 << 0 << QColor(Qt::cyan);
}

void TestUserDefForm::choosingAnImageWritesTheButtonBitmap()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(int, images);
    QFETCH(int, row);
    QFETCH(QColor, colour);
    TestFolders folders;
    ScriptedInteraction ui;
    const QString source = folders.temp() + u'/' + fileName;
    TestFolders::write(source, bytes);
    ui.fileAnswers.enqueue({source});

    UserButtonDefinition d = sample;
    // A path unlike the one the form will write, so the checks can tell whether the old glyph is
    // still set or has been replaced.
    d.glyph = QStringLiteral("/elsewhere/old.bmp");
    TQuillsetUserDefForm form(3, d);
    form.show();
    // The list needs its real layout before an item in it can be clicked.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(form.GlyphBrowseButton, Qt::LeftButton);

    QCOMPARE(ui.fileRequests.size(), 1);
    QCOMPARE(ui.fileRequests[0].caption, QStringLiteral("Choose a glyph"));
    QCOMPARE(ui.fileRequests[0].filters,
             QStringList({QStringLiteral("Icon and picture files (*.ico *.png *.svg *.xpm *.bmp)"),
                          QStringLiteral("All files (*)")}));
    QCOMPARE(form.GlyphList->count(), images);
    QCOMPARE(form.GlyphEdit->text(), d.glyph); // listing alone changes nothing
    // Browsing only lists the images; the bitmap is written when one of them is clicked.
    QVERIFY(!QFileInfo::exists(glyphFile(3)));

    clickItem(form.GlyphList, row);
    QCOMPARE(ui.texts(), QStringList());
    QCOMPARE(form.GlyphEdit->text(), glyphFile(3));
    QCOMPARE(form.definition().glyph, glyphFile(3));
    QImageReader reader(glyphFile(3));
    // The format is asked for before read(), because the reader gives an empty format once the
    // image has been read.
    QCOMPARE(reader.format(), QByteArray("bmp"));
    const QImage written = reader.read();
    QCOMPARE(written.size(), QSize(16, 16));
    QCOMPARE(written.pixelColor(8, 8), colour);
    QVERIFY(!form.PreviewButton->icon().isNull());
    // The definition still has its button text, but the picture takes its place in the preview.
    QCOMPARE(form.PreviewButton->text(), QString());
}

void TestUserDefForm::fileWithoutPictureIsReportedAndKeepsTheGlyph_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("text named as a picture") << "notes.png" << QByteArray("not a picture\n");
    QTest::newRow("empty icon file") << "empty.ico" << QByteArray();
    // One image needs 6 + 16 = 22 bytes of header and directory. Cutting at 30 leaves just the
    // 8-byte PNG signature, so the directory is whole but its image cannot be decoded.
    QByteArray cut = icoBytes({filled(16, 16, Qt::red)});
    cut.truncate(30);
    QTest::newRow("icon cut short") << "cut.ico" << cut;
}

void TestUserDefForm::fileWithoutPictureIsReportedAndKeepsTheGlyph()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    TestFolders folders;
    ScriptedInteraction ui;
    const QString source = folders.temp() + u'/' + fileName;
    TestFolders::write(source, bytes);
    ui.fileAnswers.enqueue({source});

    UserButtonDefinition d = sample;
    d.glyph = QStringLiteral("/elsewhere/old.bmp");
    TQuillsetUserDefForm form(3, d);
    QTest::mouseClick(form.GlyphBrowseButton, Qt::LeftButton);

    // The message names the file with the platform's own separators, so the expected path is
    // converted as well.
    QCOMPARE(ui.texts(), QStringList(QStringLiteral("No picture could be read from ") +
                                     QDir::toNativeSeparators(source)));
    QCOMPARE(form.GlyphList->count(), 0);
    // The whole definition is compared, so the failed choice may not change the old glyph or any
    // other field.
    QCOMPARE(form.definition(), d);
    QVERIFY(!QFileInfo::exists(glyphFile(3)));
}

void TestUserDefForm::bitmapThatCannotBeWrittenIsReportedAndKeepsTheGlyph()
{
    TestFolders folders;
    ScriptedInteraction ui;
    const QString source = folders.temp() + QStringLiteral("/tag.png");
    TestFolders::write(source, pngBytes(filled(16, 16, Qt::red)));
    // The user data folder's place is taken by a file.
    TestFolders::write(folders.home(), "in the way");
    ui.fileAnswers.enqueue({source});

    UserButtonDefinition d = sample;
    d.glyph = QStringLiteral("/elsewhere/old.bmp");
    TQuillsetUserDefForm form(3, d);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(form.GlyphBrowseButton, Qt::LeftButton);
    // The picture itself can be read and listed; the failure comes only now, when the bitmap is to
    // be written.
    clickItem(form.GlyphList, 0);

    QCOMPARE(ui.messages.size(), 1);
    // Only the path and the line break after it are fixed. The rest of the message is left open
    // and printed if the check fails.
    QVERIFY2(ui.messages[0].text.startsWith(QDir::toNativeSeparators(glyphFile(3)) + u'\n'),
             qPrintable(ui.messages[0].text));
    QCOMPARE(ui.messages[0].icon, MessageIcon::Error);
    QCOMPARE(form.definition(), d);
}

void TestUserDefForm::askReturnsTheDefinitionOnOKAndNothingOnCancel_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

void TestUserDefForm::askReturnsTheDefinitionOnOKAndNothingOnCancel()
{
    QFETCH(bool, ok);
    // Prepared before ask(), which returns only after the dialog has been closed.
    answerNextDialog<TQuillsetUserDefForm>([ok](TQuillsetUserDefForm &form) {
        QCOMPARE(form.number(), 7);
        form.HintEdit->setText(QStringLiteral("Changed"));
        // The blank line in the middle must come back unchanged.
        form.AfterEdit->setPlainText(QStringLiteral("</P>\n\n</DIV>"));
        QTest::mouseClick(ok ? form.OKButton : form.CancelButton, Qt::LeftButton);
    });
    const std::optional<UserButtonDefinition> answer =
        TQuillsetUserDefForm::ask(nullptr, 7, sample);
    if (!ok) {
        // Cancel gives an empty optional although fields were edited, so the edits are dropped.
        // The test stops here because there is no value to compare.
        QVERIFY(!answer);
        return;
    }
    UserButtonDefinition expected = sample;
    expected.hint = QStringLiteral("Changed");
    expected.after = QStringLiteral("</P>\n\n</DIV>");
    // Checked before the next line reads the value out of the optional.
    QVERIFY(answer);
    QCOMPARE(*answer, expected);
}

QTEST_MAIN(TestUserDefForm)
#include "tst_userdefform.moc"
