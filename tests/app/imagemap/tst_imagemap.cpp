/*
 * Works the image map editor the way a user would and compares the HTML it writes, character by
 * character, with what is expected. A typical run starts from a page beside a small picture, opens
 * the image dialog, goes on to the drawing window, draws areas with simulated mouse events,
 * creates the code and accepts it. These windows are modal, so the code that works a window has to
 * be scheduled before the call that opens it, and nested windows are scheduled from inside the
 * answer to the outer one. The document, its selection and its undo state are checked after the
 * windows have gone.
 */
#include "common/DialogAnswers.h"
#include "common/MainWindowFixture.h"

#include "app/common/CommandRegistry.h"
#include "app/imagemap/IMSelectImage.h"
#include "app/imagemap/IMSelectImageMain.h"
#include "app/imagemap/ImageMapCommandIds.h"
#include "app/imagemap/ImageMapURL.h"
#include "app/imagemap/commands/ImageMapCommands.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

using namespace vm::app;
using namespace Qt::StringLiterals;

namespace {

// Works the next window of type Form once it is the active modal one (a dialog may already be
// open below it); anything else that stays up is closed, so a fault fails instead of hanging.
template <typename Form> void answerWindow(std::function<void(Form &)> answer)
{
    // The zero timer fires once an event loop runs, which is the loop of the modal window the
    // caller opens next. Scheduling after that call would be too late, because the call does not
    // return while the window is up. The answer is captured by value, so it outlives the caller's
    // temporary.
    QTimer::singleShot(0, qApp, [answer] {
        const bool up = QTest::qWaitFor(
            [] { return qobject_cast<Form *>(QApplication::activeModalWidget()) != nullptr; });
        if (!up) {
            if (QWidget *other = QApplication::activeModalWidget())
                other->close();
            // This leaves just the lambda. The test is marked as failed, which the enclosing
            // answerWindow sees below and uses to reject its own window.
            QFAIL(QByteArray("no ") + Form::staticMetaObject.className() + " came up");
        }
        auto *form = qobject_cast<Form *>(QApplication::activeModalWidget());
        QVERIFY(QTest::qWaitForWindowExposed(form));
        answer(*form);
        // A failed check leaves the window open: it goes, so the test ends.
        if (QTest::currentTestFailed() && form->isVisible())
            form->reject();
    });
}

// A picture of `size` at `path`, made by ImageMagick where it is at hand.
void makePicture(const QString &path, QSize size)
{
    // Neither ImageMagick nor QImage creates missing folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString convert = QStandardPaths::findExecutable(u"convert"_s);
    if (!convert.isEmpty() &&
        QProcess::execute(convert, {u"-size"_s, u"%1x%2"_s.arg(size.width()).arg(size.height()),
                                    u"xc:white"_s, path}) == 0)
        return;
    // Reached when convert is missing or fails. The file format follows from the suffix of the
    // path, so the same call makes PNG and JPEG.
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QVERIFY(picture.save(path));
}

// The mouse on the surface at a picture point.
QPoint at(int x, int y)
{
    // The picture starts Offset pixels in from the surface's top left corner on both axes, so
    // tests can speak in picture coordinates, negative ones included.
    return {x + TMapSurface::Offset, y + TMapSurface::Offset};
}

// The mouse moved over the surface with no button held, to a picture point and half a pixel
// more, as a scaled screen may report it: the point is rounded down.
void hover(TMapSurface *surface, int x, int y)
{
    // For picture point (15, 25) the event carries 15.5 and 25.5 plus the offset. Rounding to the
    // nearest would report 16 and 26, while the tests expect 15 and 25.
    const QPointF position(x + TMapSurface::Offset + 0.5, y + TMapSurface::Offset + 0.5);
    QMouseEvent move(QEvent::MouseMove, position, surface->mapToGlobal(position), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // Delivered before the call returns, so the status line can be read right after.
    QCoreApplication::sendEvent(surface, &move);
}

// Both ends are picture points and may lie outside the picture. A stop halfway makes it a real
// movement: from (20, 30) to (5, 10) it passes (12, 20), the halves rounded down.
void drag(TMapSurface *surface, QPoint from, QPoint to)
{
    QTest::mousePress(surface, Qt::LeftButton, {}, at(from.x(), from.y()));
    QTest::mouseMove(surface, at((from.x() + to.x()) / 2, (from.y() + to.y()) / 2));
    QTest::mouseMove(surface, at(to.x(), to.y()));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, at(to.x(), to.y()));
}

// The editor's context menu command `run` at a picture point.
void atPoint(TIMMainForm &w, QPoint p, void (TIMMainForm::*run)())
{
    // The commands take no point as an argument, so the right click is what tells the form where
    // they apply. The menu is closed again before the command runs, because the command may open a
    // modal window.
    QTest::mousePress(w.PaintBox1, Qt::RightButton, {}, at(p.x(), p.y()));
    QTest::mouseRelease(w.PaintBox1, Qt::RightButton, {}, at(p.x(), p.y()));
    w.PopupMenu1->close();
    (w.*run)();
}

// The folder and the page path that tests build picture paths and expected messages from.
struct Site {
    QString folder;
    QString page;
};

// A document saved as site/page.htm beside its picture site/pics/pic.png (40 by 30).
Site sitePage(MainWindowFixture &f, const QString &text)
{
    Site s;
    s.folder = f.folders.home() + u"/site"_s;
    s.page = s.folder + u"/page.htm"_s;
    makePicture(s.folder + u"/pics/pic.png"_s, {40, 30});
    f.loadDocument(text);
    // With this path the document has a folder, against which a reference such as pics/pic.png is
    // resolved. It is set after loading because it applies to the active slot.
    f.ds.setFilePath(f.ds.activeSlot(), s.page);
    return s;
}

// Opens the editor on `picture` and works it with `inEditor`.
void runEditor(MainWindowFixture &f, const QString &picture,
               const std::function<void(TIMMainForm &)> &inEditor)
{
    answerWindow<TImageSelectForm>([picture, inEditor](TImageSelectForm &d) {
        // A null string leaves the dialog's own suggestion in the box.
        if (!picture.isNull())
            d.ImageEdit->setText(picture);
        // Scheduled before OK is clicked, since that click opens the editor and stays inside it
        // until it closes.
        answerWindow<TIMMainForm>(inEditor);
        click(d.OKButton);
    });
    f.form.imageMaps().ImageMapButtonClick();
}

} // namespace

// Each test builds its own main window fixture, so documents, queued answers and recorded messages
// are not shared between tests.
class TestImageMap : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theCommand_isOnTheToolsMenuAndBesideTheImageButton();
    void drawing_givesExactCoordsInPicturePixels();
    void circleAndPolygon_giveExactCoords();
    void newMap_hasThePicturesSize_andBrowseWritesItsReference();
    void areaAndDefaultUrl_areWrittenAsTyped();
    void deleteAll_askedNo_keepsTheAreas_yes_clearsThem();
    void ok_onASelectedMap_replacesItInPlace_oneUndoRestoresIt();
    void cancelAndClose_leaveTheDocumentAsItWas_data();
    void cancelAndClose_leaveTheDocumentAsItWas();
    void aPictureThatCannotBeRead_keepsTheDialogOpen();
    void aMapWithoutItsImage_isLeftAsItWas();
};

void TestImageMap::theCommand_isOnTheToolsMenuAndBesideTheImageButton()
{
    MainWindowFixture f;
    QAction *action = f.form.findChild<CommandRegistry *>()->action(ids::ToolsImageMapButtonClick);
    QVERIFY(action);
    QCOMPARE(action->text(), u"&Image Map..."_s);
    QVERIFY(!action->isEnabled());
    auto *image = f.form.findChild<QToolButton *>(u"ImageButtonClick"_s);
    auto *button = f.form.findChild<QToolButton *>(u"ImageMapButtonClick"_s);
    QVERIFY(image && button);
    QCOMPARE(button->toolTip(), u"ImageMap"_s);
    QCOMPARE(button->parentWidget(), image->parentWidget());
    QVERIFY(button->x() > image->x());
    // The gap between the right edge of the image button and the left edge of this one, in pixels.
    QVERIFY(button->x() - image->geometry().right() < 8);
    f.loadDocument(u"x"_s);
    // Waits, as the command's state may follow the new document only after events have run.
    QTRY_VERIFY(action->isEnabled());
    QVERIFY(button->isEnabled());
}

void TestImageMap::drawing_givesExactCoordsInPicturePixels()
{
    MainWindowFixture f;
    const Site s = sitePage(f, u"<P>x</P>"_s);
    runEditor(f, u"pics/pic.png"_s, [](TIMMainForm &w) {
        TMapSurface *surface = w.PaintBox1;
        QCOMPARE(surface->pictureSize(), QSize(40, 30));
        // Each missing digit is made up by two spaces: a one-digit number has six in front and a
        // two-digit one four, besides the space after the colon. That is why 15 and 6 are padded
        // differently further down.
        QCOMPARE(w.StatusLabel->text(), u"      0 :       0    URL: "_s);
        // A click adds nothing; a drag from (20, 30) to (5, 10) gives 5,10,20,30.
        QTest::mouseClick(surface, Qt::LeftButton, {}, at(12, 12));
        QVERIFY(surface->areas().isEmpty());
        drag(surface, {20, 30}, {5, 10});
        // Beyond the picture the corners stop at its edges.
        drag(surface, {30, 20}, {100, 90});
        // The negative corner is moved to (0, 0), giving 0,0,2,3.
        drag(surface, {-9, -9}, {2, 3});
        QCOMPARE(surface->areas().size(), 3);
        // Where two areas overlap, the later one answers.
        atPoint(w, {15, 25}, &TIMMainForm::PopupMenu1Popup);
        // The point (15, 25) lies in the first area, 5 to 20 across and 10 to 30 down, so there is
        // an area to link.
        QVERIFY(w.LinkURL1->isEnabled());
        answerWindow<TIMURLForm>([](TIMURLForm &u) {
            QCOMPARE(u.CoordsPanel->text(), u" 5,10,20,30"_s);
            u.URLEdit->setText(u"a.htm"_s);
            click(u.OKButton);
        });
        atPoint(w, {15, 25}, &TIMMainForm::LinkURL1Click);
        answerWindow<TIMURLForm>([](TIMURLForm &u) {
            QCOMPARE(u.CoordsPanel->text(), u" 0,0,2,3"_s);
            u.URLEdit->setText(u"corner.htm"_s);
            click(u.OKButton);
        });
        atPoint(w, {1, 1}, &TIMMainForm::LinkURL1Click);
        // This fourth area also covers (15, 25). It has no URL yet, so the empty URL in the status
        // line shows that it answers and not the first area with a.htm.
        drag(surface, {10, 20}, {25, 28});
        hover(surface, 15, 25);
        QCOMPARE(w.StatusLabel->text(), u"    15 :     25    URL: "_s);
        // The point (6, 12) is in the first area but left of and above the fourth one.
        hover(surface, 6, 12);
        QCOMPARE(w.StatusLabel->text(), u"      6 :     12    URL: a.htm"_s);
        QCOMPARE(surface->highlighted(), 0);
        // Takes away the topmost area at the point, the fourth, so the three earlier ones are left
        // for the code.
        atPoint(w, {15, 25}, &TIMMainForm::Delete1Click);
        QCOMPARE(surface->areas().size(), 3);
        click(w.CreateCodeButton);
        QVERIFY(w.CodePanel->isVisible());
        QVERIFY(!w.MapPanel->isVisible());
        click(w.OKButton);
    });
    // The areas come out in the order they were drawn, with an empty HREF where no URL was given,
    // and the code goes in at the caret, ahead of the existing paragraph.
    QCOMPARE(f.ds.text(),
             u"<IMG SRC=\"pics/pic.png\" WIDTH=\"40\" HEIGHT=\"30\" USEMAP=\"#imagemap\">\r\n\r\n"
             "<MAP NAME=\"imagemap\">\r\n"
             "\t<AREA SHAPE=\"RECT\" COORDS=\"5,10,20,30\" HREF=\"a.htm\" BORDER=1>\r\n"
             "\t<AREA SHAPE=\"RECT\" COORDS=\"30,20,40,30\" HREF=\"\" BORDER=1>\r\n"
             "\t<AREA SHAPE=\"RECT\" COORDS=\"0,0,2,3\" HREF=\"corner.htm\" BORDER=1>\r\n"
             "</MAP>\r\n<P>x</P>"_s);
    Q_UNUSED(s)
}

void TestImageMap::circleAndPolygon_giveExactCoords()
{
    MainWindowFixture f;
    sitePage(f, QString());
    runEditor(f, u"pics/pic.png"_s, [](TIMMainForm &w) {
        TMapSurface *surface = w.PaintBox1;
        w.ShapeCombo->setCurrentIndex(w.ShapeCombo->findText(u"Circle"_s));
        // Dragged from its centre; the radius rounded down and kept on the picture.
        drag(surface, {20, 15}, {26, 23});
        // The distance dragged is 26, but the centre is 4 pixels from the left edge and 5 from the
        // bottom, so the radius is cut to 4.
        drag(surface, {4, 25}, {30, 25});
        w.ShapeCombo->setCurrentIndex(w.ShapeCombo->findText(u"Polygon"_s));
        QTest::mouseClick(surface, Qt::LeftButton, {}, at(5, 5));
        QTest::mouseClick(surface, Qt::LeftButton, {}, at(30, 5));
        // A double click: its first click sets the last corner, the second closes.
        QTest::mouseClick(surface, Qt::LeftButton, {}, at(20, 25));
        QTest::mouseDClick(surface, Qt::LeftButton, {}, at(20, 25));
        // Two circles and one polygon. The double click must not add a corner of its own: the
        // polygon is written with just 5,5, 30,5 and 20,25.
        QCOMPARE(surface->areas().size(), 3);
        // Enter closes one with three corners or more; Escape drops one.
        QTest::mouseClick(surface, Qt::LeftButton, {}, at(1, 1));
        // Beyond the right edge, so the corner is set at (40, 1).
        QTest::mouseClick(surface, Qt::LeftButton, {}, at(90, 1));
        // With two corners Enter neither closes the polygon nor the window. The same key completes
        // it once the third corner is set.
        QTest::keyClick(&w, Qt::Key_Return);
        QVERIFY(surface->drawingPolygon());
        QTest::mouseClick(surface, Qt::LeftButton, {}, at(2, 9));
        QTest::keyClick(&w, Qt::Key_Return);
        QTest::mouseClick(surface, Qt::LeftButton, {}, at(7, 7));
        QTest::mouseClick(surface, Qt::LeftButton, {}, at(8, 8));
        // While a polygon is being drawn, Escape gives up the polygon and leaves the window open.
        // With none in progress it cancels the editor, as the cancel test relies on.
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!surface->drawingPolygon());
        QVERIFY(w.isVisible());
        // The polygon is hit inside and on its edges.
        hover(surface, 25, 15);
        // The point (25, 15) is exactly on the polygon's edge from (30, 5) to (20, 25). It is also
        // inside the first circle, 5 from its centre, so index 2 shows both that the edge counts
        // and that the later area wins.
        QCOMPARE(surface->highlighted(), 2);
        click(w.CreateCodeButton);
        click(w.OKButton);
    });
    QCOMPARE(f.ds.text(),
             u"<IMG SRC=\"pics/pic.png\" WIDTH=\"40\" HEIGHT=\"30\" USEMAP=\"#imagemap\">\r\n\r\n"
             "<MAP NAME=\"imagemap\">\r\n"
             "\t<AREA SHAPE=\"CIRCLE\" COORDS=\"20,15,10\" HREF=\"\" BORDER=1>\r\n"
             "\t<AREA SHAPE=\"CIRCLE\" COORDS=\"4,25,4\" HREF=\"\" BORDER=1>\r\n"
             "\t<AREA SHAPE=\"POLY\" COORDS=\"5,5,30,5,20,25\" HREF=\"\" BORDER=1>\r\n"
             "\t<AREA SHAPE=\"POLY\" COORDS=\"1,1,40,1,2,9\" HREF=\"\" BORDER=1>\r\n"
             "</MAP>\r\n"_s);
}

void TestImageMap::newMap_hasThePicturesSize_andBrowseWritesItsReference()
{
    MainWindowFixture f;
    const Site s = sitePage(f, u"<P>x</P>"_s);
    makePicture(s.folder + u"/pics/wide.jpg"_s, {300, 7});
    const QString panel = f.folders.home() + u"/elsewhere"_s;
    QDir().mkpath(panel);
    // The current folder is deliberately not the page's. The file dialog must start in the current
    // folder, while the reference written must be relative to the page.
    QVERIFY(QDir::setCurrent(panel));
    f.ui.fileAnswers.enqueue({s.folder + u"/pics/wide.jpg"_s});
    answerWindow<TImageSelectForm>([](TImageSelectForm &d) {
        QCOMPARE(d.windowTitle(), u"Image Map"_s);
        QCOMPARE(d.MapNameEdit->text(), u"imagemap"_s);
        QTest::mouseClick(d.BrowseButton, Qt::LeftButton);
        QCOMPARE(d.ImageEdit->text(), u"./pics/wide.jpg"_s);
        // A name with quotes, which must appear as &quot; in both USEMAP and NAME so that the
        // attributes stay whole and still match.
        d.MapNameEdit->setText(u"say \"x\""_s);
        answerWindow<TIMMainForm>([](TIMMainForm &w) {
            QCOMPARE(w.windowTitle(), u"DIZEzo"_s);
            QCOMPARE(w.PaintBox1->pictureSize(), QSize(300, 7));
            click(w.CreateCodeButton);
            click(w.OKButton);
        });
        click(d.OKButton);
    });
    f.form.imageMaps().ImageMapButtonClick();
    QCOMPARE(f.ui.fileRequests.size(), 1);
    QCOMPARE(f.ui.fileRequests[0].folder, QDir::currentPath());
    QVERIFY(f.ui.fileRequests[0].filters.join(u' ').contains(u"*.png"_s));
    QVERIFY(f.ui.fileRequests[0].filters.join(u' ').contains(u"*.jpeg"_s));
    // Without areas the map is still written, with nothing between its tags, and the image has the
    // size read from the picture, 300 by 7.
    QCOMPARE(f.ds.text(), u"<IMG SRC=\"./pics/wide.jpg\" WIDTH=\"300\" HEIGHT=\"7\" "
                          "USEMAP=\"#say &quot;x&quot;\">\r\n\r\n<MAP NAME=\"say &quot;x&quot;\">"
                          "\r\n</MAP>\r\n<P>x</P>"_s);
}

void TestImageMap::areaAndDefaultUrl_areWrittenAsTyped()
{
    MainWindowFixture f;
    sitePage(f, QString());
    runEditor(f, u"pics/pic.png"_s, [](TIMMainForm &w) {
        drag(w.PaintBox1, {1, 2}, {11, 12});
        answerWindow<TIMURLForm>([](TIMURLForm &u) {
            QCOMPARE(u.windowTitle(), u"Image Map"_s);
            // A new area is offered this prefix, although its HREF stays empty until a URL is
            // accepted.
            QCOMPARE(u.URLEdit->text(), u"http://"_s);
            QVERIFY(u.AltEdit->isEnabled());
            u.URLEdit->setText(u"index.htm"_s);
            u.AltEdit->setText(u"Home"_s);
            click(u.OKButton);
        });
        atPoint(w, {5, 5}, &TIMMainForm::LinkURL1Click);
        // Cancel changes nothing.
        answerWindow<TIMURLForm>([](TIMURLForm &u) {
            QCOMPARE(u.URLEdit->text(), u"index.htm"_s);
            QCOMPARE(u.AltEdit->text(), u"Home"_s);
            // Typed and then cancelled. The code compared at the end has no TARGET, so the value
            // was dropped.
            u.TargetEdit->setText(u"_top"_s);
            click(u.CancelButton);
        });
        atPoint(w, {5, 5}, &TIMMainForm::LinkURL1Click);
        answerWindow<TIMURLForm>([](TIMURLForm &u) {
            // The default URL uses the same window but has no shape: the coordinates are blank,
            // the asterisk stands in for the URL and the alternative text is switched off.
            QCOMPARE(u.CoordsPanel->text(), u" "_s);
            QCOMPARE(u.URLEdit->text(), u"*"_s);
            QVERIFY(!u.AltEdit->isEnabled());
            // An empty default URL is written as NOHREF instead of an empty HREF.
            u.URLEdit->clear();
            click(u.OKButton);
        });
        atPoint(w, {30, 25}, &TIMMainForm::PopupMenu1Popup);
        // The point (30, 25) is outside the single area 1,2,11,12, so the two commands that need
        // an area are off. The other two apply to the whole map and stay on.
        QVERIFY(!w.Delete1->isEnabled());
        QVERIFY(!w.LinkURL1->isEnabled());
        QVERIFY(w.DefaultURL1->isEnabled() && w.DeleteAll1->isEnabled());
        w.DefaultURL1Click();
        click(w.CreateCodeButton);
        // The one alternative text fills both ALT and TITLE.
        QCOMPARE(w.codeText(), u"<IMG SRC=\"pics/pic.png\" WIDTH=\"40\" HEIGHT=\"30\" "
                               "USEMAP=\"#imagemap\">\r\n\r\n<MAP NAME=\"imagemap\">\r\n"
                               "\t<AREA SHAPE=\"RECT\" COORDS=\"1,2,11,12\" HREF=\"index.htm\" "
                               "ALT=\"Home\" TITLE=\"Home\" BORDER=1>\r\n"
                               "<AREA SHAPE=\"DEFAULT\" NOHREF>\r\n</MAP>\r\n"_s);
        // "To Map" and "Create Code" again make the code afresh.
        w.Memo->setPlainText(u"edited"_s);
        click(w.ToMapButton);
        QVERIFY(w.MapPanel->isVisible());
        click(w.CreateCodeButton);
        QVERIFY(w.codeText().startsWith(u"<IMG"_s));
        click(w.CancelButton);
    });
}

void TestImageMap::deleteAll_askedNo_keepsTheAreas_yes_clearsThem()
{
    MainWindowFixture f;
    sitePage(f, QString());
    runEditor(f, u"pics/pic.png"_s, [&f](TIMMainForm &w) {
        drag(w.PaintBox1, {1, 2}, {11, 12});
        drag(w.PaintBox1, {20, 2}, {31, 12});
        // The answer must be waiting before the command runs, because the question is answered
        // within the call.
        f.ui.answers.enqueue(MessageButton::No);
        w.DeleteAll1Click();
        QCOMPARE(w.PaintBox1->areas().size(), 2);
        QCOMPARE(f.ui.messages.size(), 1);
        // This refers into the message list, which the second question adds to, so it is read
        // before then.
        const Message &m = f.ui.messages[0];
        QCOMPARE(m.text, u"This will clear all the selected areas from the\r\nimage map. Are you "
                         "sure you want to continue?"_s);
        QCOMPARE(m.caption, u"DIZEzo"_s);
        QCOMPARE(m.icon, MessageIcon::Error);
        QCOMPARE(m.buttons, MessageButton::Yes | MessageButton::No);
        f.ui.answers.enqueue(MessageButton::Yes);
        w.DeleteAll1Click();
        QVERIFY(w.PaintBox1->areas().isEmpty());
        click(w.CreateCodeButton);
        // The map tags remain with no AREA lines between them.
        QCOMPARE(w.codeText(), u"<IMG SRC=\"pics/pic.png\" WIDTH=\"40\" HEIGHT=\"30\" "
                               "USEMAP=\"#imagemap\">\r\n\r\n<MAP NAME=\"imagemap\">\r\n"
                               "</MAP>\r\n"_s);
        click(w.CancelButton);
    });
}

void TestImageMap::ok_onASelectedMap_replacesItInPlace_oneUndoRestoresIt()
{
    MainWindowFixture f;
    // A map as written by hand: spaces around the equals sign, an unquoted name, a comment, an
    // area without SHAPE, one with unreadable coordinates and a default area.
    const QString map = u"<map name = nav id=n>\r\n<!-- top -->\r\n\t<AREA COORDS=\"1,1,9,9\" "
                        "HREF=\"a.htm\">\r\n\t<AREA SHAPE=RECT COORDS=\"x\" HREF=\"b.htm\">\r\n"
                        "<AREA SHAPE=DEFAULT HREF=\"d.htm\">\r\n</map>"_s;
    // The link to #nav comes before the image and has the same target, so looking for the name
    // alone would find the wrong tag.
    const QString page = u"<A HREF=\"#nav\">skip</A><IMG SRC=\"pics/pic.png\" USEMAP=\"#nav\">"
                         "\r\n"_s +
                         map + u"\r\n<P>after</P>"_s;
    sitePage(f, page);
    TDocumentEditor *editor = f.ds.GetEditor();
    editor->select(int(page.indexOf(u"<map"_s)), int(map.size()));
    answerWindow<TImageSelectForm>([](TImageSelectForm &d) {
        QCOMPARE(d.ImageEdit->text(), u"pics/pic.png"_s);
        QCOMPARE(d.MapNameEdit->text(), u"nav"_s);
        answerWindow<TIMMainForm>([](TIMMainForm &w) {
            // The area without SHAPE is taken as a rectangle. The one with COORDS "x" cannot be
            // drawn, and the default area is kept apart as a URL, which leaves one.
            QCOMPARE(w.PaintBox1->areas().size(), 1);
            QCOMPARE(w.defaultUrl(), u"d.htm"_s);
            drag(w.PaintBox1, {20, 20}, {30, 25});
            click(w.CreateCodeButton);
            click(w.OKButton);
        });
        click(d.OKButton);
    });
    f.form.imageMaps().ImageMapButtonClick();
    // The opening tag, the comment and the unreadable area keep their own spelling. The readable
    // area is written afresh, and the new one goes after the old ones and before the default. The
    // blank line comes from the new line break after </MAP> meeting the one already there.
    QCOMPARE(f.ds.text(), u"<A HREF=\"#nav\">skip</A><IMG SRC=\"pics/pic.png\" USEMAP=\"#nav\">"
                          "\r\n<map name = nav id=n>\r\n<!-- top -->\r\n"
                          "\t<AREA SHAPE=\"RECT\" COORDS=\"1,1,9,9\" HREF=\"a.htm\" BORDER=1>\r\n"
                          "<AREA SHAPE=RECT COORDS=\"x\" HREF=\"b.htm\">\r\n"
                          "\t<AREA SHAPE=\"RECT\" COORDS=\"20,20,30,25\" HREF=\"\" BORDER=1>\r\n"
                          "<AREA SHAPE=\"DEFAULT\" HREF=\"d.htm\">\r\n</MAP>\r\n\r\n"
                          "<P>after</P>"_s);
    QVERIFY(f.ds.isModified());
    editor->undo();
    QCOMPARE(f.ds.text(), page);
    // Nothing is left to undo, so the whole replacement was a single step.
    QVERIFY(!editor->canUndo());
}

void TestImageMap::cancelAndClose_leaveTheDocumentAsItWas_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("the editor's Cancel") << 0;
    QTest::newRow("the editor's title-bar close") << 1;
    QTest::newRow("Escape in the editor") << 2;
    QTest::newRow("the image dialog's Cancel") << 3;
}

void TestImageMap::cancelAndClose_leaveTheDocumentAsItWas()
{
    QFETCH(int, how);
    MainWindowFixture f;
    const QString page = u"<IMG SRC=\"pics/pic.png\" USEMAP=\"#m\"><MAP NAME=\"m\"></MAP> x"_s;
    sitePage(f, page);
    TDocumentEditor *editor = f.ds.GetEditor();
    // The selection runs from the opening MAP tag up to the space before x, which is 20
    // characters.
    editor->select(int(page.indexOf(u"<MAP"_s)),
                   int(page.indexOf(u" x"_s) - page.indexOf(u"<MAP"_s)));
    const DesignSelection before = editor->selection();
    answerWindow<TImageSelectForm>([how](TImageSelectForm &d) {
        // The editor does not open in this case, so no answer is scheduled for it. One would wait
        // for a window that does not come and fail the test.
        if (how == 3) {
            click(d.CancelButton);
            return;
        }
        answerWindow<TIMMainForm>([how](TIMMainForm &w) {
            // An area is drawn and the code created first, so that there is real work to throw
            // away.
            drag(w.PaintBox1, {1, 2}, {11, 12});
            click(w.CreateCodeButton);
            if (how == 0)
                click(w.CancelButton);
            else if (how == 1)
                w.close();
            else
                QTest::keyClick(&w, Qt::Key_Escape);
        });
        click(d.OKButton);
    });
    f.form.imageMaps().ImageMapButtonClick();
    // Nothing in the answers closes the image dialog after the editor is cancelled, so it has to
    // go away by itself.
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(f.ds.text(), page);
    QVERIFY(!f.ds.isModified());
    // Comparing the text is not enough: a change made and taken back would still leave an undo
    // step.
    QVERIFY(!editor->canUndo());
    QCOMPARE(editor->selection().start, before.start);
    QCOMPARE(editor->selection().length, before.length);
}

void TestImageMap::aPictureThatCannotBeRead_keepsTheDialogOpen()
{
    MainWindowFixture f;
    const Site s = sitePage(f, u"x"_s);
    TestFolders::write(s.folder + u"/pics/bad.png"_s, "not a picture");
    answerWindow<TImageSelectForm>([&f, s](TImageSelectForm &d) {
        d.ImageEdit->setText(u"pics/none.png"_s);
        click(d.OKButton);
        // The path in the message is the one resolved against the page's folder, in the platform's
        // own separators.
        QCOMPARE(f.ui.texts(), {u"Cannot find the image file "_s +
                                QDir::toNativeSeparators(s.folder + u"/pics/none.png"_s)});
        QVERIFY(d.isVisible());
        d.ImageEdit->setText(u"pics/bad.png"_s);
        click(d.OKButton);
        QCOMPARE(f.ui.messages.size(), 2);
        const QString prefix = u"Cannot read the picture "_s +
                               QDir::toNativeSeparators(s.folder + u"/pics/bad.png"_s) + u": "_s;
        // The reason after the prefix is not compared word for word. It is enough that there is
        // one.
        QVERIFY2(f.ui.messages[1].text.startsWith(prefix) &&
                     f.ui.messages[1].text.size() > prefix.size(),
                 qPrintable(f.ui.messages[1].text));
        QVERIFY(d.isVisible());
        // An empty box ends the dialog as cancelled.
        d.ImageEdit->clear();
        click(d.OKButton);
    });
    f.form.imageMaps().ImageMapButtonClick();
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(f.ds.text(), u"x"_s);
    QVERIFY(!f.ds.isModified());
}

void TestImageMap::aMapWithoutItsImage_isLeftAsItWas()
{
    MainWindowFixture f;
    const QString page = u"<A HREF=\"#nav\">x</A><MAP NAME=\"nav\"></MAP>"_s;
    sitePage(f, page);
    // The length of the whole map element: 16 for the opening tag and 6 for the closing one. The
    // link to #nav does not count as an image using the map.
    f.ds.GetEditor()->select(int(page.indexOf(u"<MAP"_s)), 22);
    // No window is scheduled here, because the command stops with its message before opening one.
    f.form.imageMaps().ImageMapButtonClick();
    QCOMPARE(f.ui.texts(), {u"Cannot find related image tag"_s});
    QCOMPARE(f.ui.messages[0].icon, MessageIcon::None);
    QCOMPARE(f.ds.text(), page);
    QVERIFY(!f.ds.isModified());
    QCOMPARE(f.ds.GetEditor()->selection().length, 22);
}

QTEST_MAIN(TestImageMap)
#include "tst_imagemap.moc"
