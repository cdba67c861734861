// The script generators' markup run in a real browser: the pages are written with their pictures
// into a folder of their own and loaded by file URL into a QWebEngineView, offscreen.

#include "core/common/AppPaths.h"
#include "core/scripts/ScriptPlacement.h"
#include "core/scripts/ScriptTexts.h"

#include <QDate>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <memory>

using namespace vm::scripts;
using namespace Qt::StringLiterals;

namespace {

// How long a page may take to load or to answer a script.
constexpr int pageTimeoutMs = 20000;

// A page that keeps what its scripts write to the console and the windows they open.
class ConsolePage : public QWebEnginePage {
public:
    // The profile is borrowed and has to outlive the page; cleanup() keeps to that order.
    explicit ConsolePage(QWebEngineProfile *profile, QObject *parent = nullptr)
        : QWebEnginePage(profile, parent)
    {}

    // Holds messages of error level only, each as "source:line: message". The list grows over all
    // loads of the page, so an empty list at the end of a test covers everything since init().
    QStringList errors;
    // Guarded pointers, so that a window's page that has since been destroyed reads as null
    // instead of dangling.
    QList<QPointer<ConsolePage>> opened;

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                  int line, const QString &source) override
    {
        if (level == ErrorMessageLevel)
            errors.append(u"%1:%2: %3"_s.arg(source).arg(line).arg(message));
    }
    // The base class returns null here, which drops the request for a window. Handing back a page
    // lets the load go ahead, and as a child on the same profile it goes when its opener does.
    // Errors in the new page are collected in its own list.
    QWebEnginePage *createWindow(WebWindowType) override
    {
        auto *page = new ConsolePage(profile(), this);
        opened.append(page);
        return page;
    }
};

// Waits until `done` holds, as QTRY_VERIFY waits, at most a page's time; false when it never did.
// (QTest::qWaitFor hands the busy browser whole stretches of its time before it looks again.)
template <typename Predicate> bool waitUntil(Predicate done)
{
    const QDeadlineTimer deadline(pageTimeoutMs);
    // The condition is tested before the deadline, so an answer that arrives during the last wait
    // still counts. The short qWait runs the event loop, without which load signals and script
    // answers would not be delivered.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

// Builds the edited text in one pass. The positions all refer to the text before the edit, so the
// replacements must come in ascending order without overlapping; otherwise the length passed to
// sliced() would be negative. With "abcd" and one replacement at 1 that removes 2 and inserts "X",
// the result is "a" + "X" + "d". An empty list gives the text back unchanged.
QString apply(QStringView text, const vm::workspace::DocumentEdit &edit)
{
    QString out;
    qsizetype at = 0;
    for (const auto &r : edit.replacements) {
        out += text.sliced(at, r.start - at);
        out += r.inserted;
        at = r.start + r.removed;
    }
    out += text.sliced(at);
    return out;
}

// The page the commands write into; "@" marks where the caret stands.
const QString basePage = u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
                         u"<HTML>\r\n<HEAD><TITLE>Scripts</TITLE></HEAD>\r\n<BODY>\r\n"
                         u"<P>before</P>\r\n@\r\n<P id=\"after\">after</P>\r\n</BODY>\r\n"
                         u"</HTML>\r\n"_s;

// The commands' markup put one after another where the caret stands.
class Page {
public:
    // The caret is the index of the marker, and removing the marker then leaves the caret exactly
    // where it stood, on the empty line between the two paragraphs.
    Page() : m_text(basePage), m_caret(int(basePage.indexOf(u'@'))) { m_text.remove(m_caret, 1); }

    const QString &text() const { return m_text; }
    // Runs `plan` at the caret, which then stands after its markup.
    template <typename Planner> void add(Planner planner)
    {
        // The planner sees a view of m_text, so m_text may only be replaced once the plan has been
        // made.
        const ScriptPlan plan = planner(QStringView(m_text), m_caret);
        // A plan without an edit is a refusal, and its message becomes the failure text. The check
        // returns from add() only, leaving text and caret as they were.
        QVERIFY2(plan.edit, qPrintable(plan.message));
        m_text = apply(m_text, *plan.edit);
        // The position comes from the plan, counted in the edited text. Adding the inserted length
        // to the old caret would go wrong as soon as the edit also changed something in front of
        // it.
        m_caret = plan.markupStart + plan.markupLength;
    }
    // Inserts at the caret without a planner and moves behind it, so that a following add() lands
    // inside an element opened here.
    void addMarkup(const QString &markup)
    {
        m_text.insert(m_caret, markup);
        m_caret += int(markup.size());
    }

private:
    QString m_text;
    int m_caret;
};

// A typed text that a script string or an attribute must carry whole.
const QString awkwardText = u"it's \"q\" \\ </script> <!-- & end"_s;

} // namespace

// Qt Test calls init() and cleanup() around each test, so every test has its own folder, profile
// and page, with no errors or opened windows left from the one before.
class TestScriptBrowser : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void dropDownMenusReachTheChosenPage();
    void timeLimitedImageShowsOnlyWithinItsPeriod();
    void lastModifiedDateIsTheFilesDate();
    void mouseOverButtonsSwapTheirPictures();

private:
    // Writes `text` as `name` in the site and shows it; false when it did not load.
    bool show(const QString &text, const QString &name = u"page.htm"_s);
    QVariant js(const QString &script);
    QString site(const QString &name) const { return QDir(m_dir->path()).filePath(name); }
    void writeFile(const QString &name, const QByteArray &bytes);

    // The order of these members matters: they are destroyed in reverse, so the view with its page
    // goes before the profile even without cleanup().
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QWebEngineProfile> m_profile;
    std::unique_ptr<QWebEngineView> m_view;
    // Not owned here: it is a child of m_view and goes with it, which is why cleanup() sets it to
    // null.
    ConsolePage *m_page = nullptr;
};

void TestScriptBrowser::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The pictures beside the pages, as the mouse-over command copies them.
    for (const char *kind : {"up", "dn", "on"}) {
        // Gives psbtn1up.gif, psbtn1dn.gif and psbtn1on.gif. The markup names them without a
        // folder, so they must lie beside the page that is loaded.
        const QString name = u"psbtn1"_s + QLatin1String(kind) + u".gif"_s;
        QVERIFY2(QFile::copy(vm::common::findDataFile(name), site(name)), qPrintable(name));
    }
    // The targets of the drop-down menus. Their titles, "Page A" and "Page B", tell a test which
    // entry was followed.
    for (const char *letter : {"a", "b"})
        writeFile(QLatin1String(letter) + u".htm"_s, "<HTML><HEAD><TITLE>Page " +
                                                         QByteArray(letter).toUpper() +
                                                         "</TITLE></HEAD><BODY></BODY></HTML>");
    m_profile = std::make_unique<QWebEngineProfile>(); // off the record
    m_view = std::make_unique<QWebEngineView>();
    m_page = new ConsolePage(m_profile.get(), m_view.get());
    m_view->setPage(m_page);
    m_view->resize(800, 600);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void TestScriptBrowser::cleanup()
{
    m_view.reset(); // the pages go before their profile
    m_page = nullptr;
    m_profile.reset();
    m_dir.reset();
}

// The file is closed when this returns, so a load started afterwards reads it whole. An existing
// file of the same name is overwritten.
void TestScriptBrowser::writeFile(const QString &name, const QByteArray &bytes)
{
    QFile f(site(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

bool TestScriptBrowser::show(const QString &text, const QString &name)
{
    writeFile(name, text.toUtf8());
    // The spy is connected before the load starts, so the signal cannot slip by. Its argument says
    // whether the load succeeded, and the last one is taken should there be several.
    QSignalSpy loaded(m_page, &QWebEnginePage::loadFinished);
    m_page->load(QUrl::fromLocalFile(site(name)));
    if (!waitUntil([&] { return !loaded.isEmpty(); }))
        return false;
    return loaded.last().at(0).toBool();
}

// Makes the browser's asynchronous answer look like a plain call: the callback fills the locals
// while waitUntil keeps the event loop running. When no answer comes there is a warning and an
// invalid value, which reads as 0, false or an empty string in the comparisons.
QVariant TestScriptBrowser::js(const QString &script)
{
    QVariant result;
    bool done = false;
    m_page->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    if (!waitUntil([&] { return done; }))
        qWarning("no answer from the page to %s", qPrintable(script));
    return result;
}

void TestScriptBrowser::dropDownMenusReachTheChosenPage()
{
    // One menu for each way of following an entry, and one into a new window.
    struct Menu {
        DropTrigger trigger;
        bool newWindow;
        const char *follow; // the script that follows the menu's second entry
    };
    // The order of the rows fixes the numbers in the scripts: the first menu added becomes
    // FormList1 and LinkList1, the fifth FormList5. Index 1 is the second entry, b.htm. Setting
    // selectedIndex from a script fires no change event, so the menu that acts on selection has to
    // be sent one.
    const Menu menus[] = {
        {DropTrigger::Button, false,
         "document.FormList1.LinkList1.selectedIndex = 1;"
         "document.FormList1.querySelector('input').click();"},
        {DropTrigger::Text, false,
         "document.FormList2.LinkList2.selectedIndex = 1;"
         "document.querySelector('a[onclick*=FormList2]').click();"},
        {DropTrigger::Selection, false,
         "document.FormList3.LinkList3.selectedIndex = 1;"
         "document.FormList3.LinkList3.dispatchEvent(new Event('change'));"},
        {DropTrigger::Image, false,
         "document.FormList4.LinkList4.selectedIndex = 1;"
         "document.querySelector('a[onclick*=FormList4] img').click();"},
        {DropTrigger::Button, true,
         "document.FormList5.LinkList5.selectedIndex = 1;"
         "document.FormList5.querySelector('input').click();"},
    };
    Page page;
    for (const Menu &m : menus) {
        page.add([&](QStringView text, int caret) {
            // The names are worked out from the page as it stands, with the earlier menus already
            // in it, so each menu gets a form and a list of its own.
            const DropLinkNames names = dropLinkNames(text);
            DropLinkOptions o;
            o.trigger = m.trigger;
            o.menuName = names.menuName;
            o.formName = names.formName;
            o.newWindow = m.newWindow;
            // Set for the fifth menu only, so both values of the border option end up on the page.
            o.border = m.newWindow;
            o.imageTag = makeImageTag(u"psbtn1up.gif", u"", 80, 24);
            o.entries = {{u"Page &amp; A"_s, u"a.htm"_s}, {u"<B>Page B</B>"_s, u"b.htm"_s}};
            return planDropLinkMenu(text, caret, 0, o);
        });
    }
    // The page is loaded afresh for each menu, because following an entry in the same window has
    // left it for b.htm.
    for (const Menu &m : menus) {
        QVERIFY(show(page.text()));
        QCOMPARE(js(u"document.forms.length"_s).toInt(), 5);
        // The option texts are markup as typed: the tag is gone, the rest is whole.
        QCOMPARE(js(u"document.FormList1.LinkList1.options[0].text"_s).toString(), u"Page & A"_s);
        QCOMPARE(js(u"document.FormList1.LinkList1.options[1].text"_s).toString(), u"Page B"_s);
        QCOMPARE(js(u"document.querySelector('#after').textContent"_s).toString(), u"after"_s);
        js(QString::fromLatin1(m.follow));
        if (m.newWindow) {
            // The window opens some time after the click. One is the right count for the whole
            // test, as only the last menu opens any.
            QTRY_COMPARE_WITH_TIMEOUT(m_page->opened.size(), 1, pageTimeoutMs);
            QPointer<ConsolePage> opened = m_page->opened.first();
            // A new page has an empty address until its load gets going, hence the retry; a page
            // that is already gone reads as an empty name too.
            QTRY_COMPARE_WITH_TIMEOUT(opened ? opened->url().fileName() : QString(), u"b.htm"_s,
                                      pageTimeoutMs);
            // The opener must have stayed where it was; otherwise the entry was followed in both
            // windows.
            QCOMPARE(m_page->url().fileName(), u"page.htm"_s);
            QVERIFY2(opened->errors.isEmpty(), qPrintable(opened->errors.join(u'\n')));
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(m_page->title(), u"Page B"_s, pageTimeoutMs);
        }
        QVERIFY2(m_page->errors.isEmpty(), qPrintable(m_page->errors.join(u'\n')));
    }
}

void TestScriptBrowser::timeLimitedImageShowsOnlyWithinItsPeriod()
{
    struct Call {
        const char *id;
        int daysAgo;
        int period;
        bool shown;
    };
    // The period runs from the first day's midnight: whole days clear of its end either way.
    const Call calls[] = {
        {"today", 0, 30, true},
        {"within", 28, 30, true},
        {"over", 32, 30, false},
        {"short", 2, 1, false},
    };
    Page page;
    for (const Call &c : calls) {
        // Each call gets a paragraph of its own, closed after the planned markup, so the checks
        // can look at one image without seeing the others.
        page.addMarkup(u"<P id=\""_s + QLatin1String(c.id) + u"\">"_s);
        page.add([&](QStringView text, int caret) {
            TimeLimitedOptions o;
            o.from = QDate::currentDate().addDays(-c.daysAgo);
            o.period = c.period;
            o.source = u"psbtn1up.gif"_s;
            o.width = 80;
            o.height = 24;
            // The alternative text is given as plain text and must be escaped by the planner,
            // whereas the additional text is markup and is escaped here. Both have to come back as
            // the same characters in the page.
            o.altText = awkwardText;
            o.additionalText = u"<B>New</B> "_s + awkwardText.toHtmlEscaped();
            return planTimeLimitedImage(text, caret, 0, o);
        });
        page.addMarkup(u"</P>\r\n"_s);
    }
    QVERIFY(show(page.text()));
    for (const Call &c : calls) {
        const QString at = u"document.getElementById('"_s + QLatin1String(c.id) + u"')"_s;
        QCOMPARE(js(at + u".querySelectorAll('img').length"_s).toInt(), c.shown ? 1 : 0);
        if (!c.shown) {
            // Past its period the call leaves nothing at all, neither the picture nor the
            // additional text.
            QCOMPARE(js(at + u".innerText"_s).toString(), QString());
            continue;
        }
        const QString img = at + u".querySelector('img')"_s;
        QCOMPARE(js(img + u".alt"_s).toString(), awkwardText);
        // The width is known only once the picture has been loaded, and one that could not be
        // found would report 0 instead of 80.
        QTRY_COMPARE_WITH_TIMEOUT(js(img + u".complete"_s).toBool(), true, pageTimeoutMs);
        QCOMPARE(js(img + u".naturalWidth"_s).toInt(), 80);
        QCOMPARE(js(at + u".querySelector('b').textContent"_s).toString(), u"New"_s);
        QCOMPARE(js(at + u".innerText"_s).toString(), u"New "_s + awkwardText);
    }
    // The awkward text contains "</script>" and "<!--". If either took effect, the markup behind
    // it could be cut short or swallowed, and this paragraph with it.
    QCOMPARE(js(u"document.querySelector('#after').textContent"_s).toString(), u"after"_s);
    QVERIFY2(m_page->errors.isEmpty(), qPrintable(m_page->errors.join(u'\n')));
}

void TestScriptBrowser::lastModifiedDateIsTheFilesDate()
{
    Page page;
    page.add([](QStringView text, int caret) {
        // The text is markup as typed; the script string carries its quotes and backslash.
        return planLastModifiedDate(text, caret, 0, u"Changed \"on\" \\ <B>it's</B>");
    });
    page.addMarkup(u"\r\n<P id=\"end\">end</P>"_s);
    // Written and loaded by hand instead of through show(), because the file's date has to be set
    // between the two steps.
    writeFile(u"page.htm"_s, page.text().toUtf8());
    {
        QFile f(site(u"page.htm"_s));
        // Setting the time needs an open file; ReadWrite opens it without emptying it, which
        // WriteOnly would do.
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Noon local time is well clear of midnight, so the day shown is the 9th.
        QVERIFY(f.setFileTime(QDateTime(QDate(2021, 3, 9), QTime(12, 0)),
                              QFileDevice::FileModificationTime));
    }
    QSignalSpy loaded(m_page, &QWebEnginePage::loadFinished);
    m_page->load(QUrl::fromLocalFile(site(u"page.htm"_s)));
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), pageTimeoutMs);
    QVERIFY(loaded.last().at(0).toBool());
    QVERIFY2(m_page->errors.isEmpty(), qPrintable(m_page->errors.join(u'\n')));
    const QString body = js(u"document.body.innerText"_s).toString();
    // The date comes from the file's time set above, and 9 March 2021 was a Tuesday. The B tags
    // act as markup and vanish, while the quotes and the backslash show up as typed.
    QVERIFY2(body.contains(u"Changed \"on\" \\ it's Tuesday 9 March, 2021."_s), qPrintable(body));
    QCOMPARE(js(u"document.getElementById('end').textContent"_s).toString(), u"end"_s);
}

void TestScriptBrowser::mouseOverButtonsSwapTheirPictures()
{
    Page page;
    // Two buttons with the same options, which the planner has to keep apart: the images are
    // expected as abut1 and abut2, in the order they were added.
    for (int k = 1; k <= 2; ++k) {
        page.add([&](QStringView text, int caret) {
            MouseOverOptions o;
            o.up = u"psbtn1up.gif"_s;
            o.down = u"psbtn1dn.gif"_s;
            o.on = u"psbtn1on.gif"_s;
            o.imageTag = makeImageTag(o.up, awkwardText, 80, 24);
            o.linkText = u"Home"_s;
            return planMouseOverButton(text, caret, 0, o);
        });
    }
    QVERIFY(show(page.text()));
    for (int k = 1; k <= 2; ++k) {
        const QString img = u"document.images['abut%1']"_s.arg(k);
        // Only the file name is compared, as the browser reports src as a full address that
        // includes the temporary folder. It asks the page anew at each call, so it shows the state
        // after the last event.
        const auto src = [&] { return QUrl(js(img + u".src"_s).toString()).fileName(); };
        QTRY_COMPARE_WITH_TIMEOUT(js(img + u".complete"_s).toBool(), true, pageTimeoutMs);
        QCOMPARE(js(img + u".naturalWidth"_s).toInt(), 80);
        QCOMPARE(js(img + u".alt"_s).toString(), awkwardText);
        // For the second button this also shows that the first one, left in its clicked state, did
        // not affect it.
        QCOMPARE(src(), u"psbtn1up.gif"_s);
        // The event bubbles, so a handler on an element around the image gets it just as one on
        // the image itself does.
        const auto dispatch = [&](const char *event) {
            js(img + u".dispatchEvent(new MouseEvent('"_s + QLatin1String(event) +
               u"', {bubbles: true}))"_s);
        };
        dispatch("mouseover");
        QCOMPARE(src(), u"psbtn1dn.gif"_s);
        dispatch("mouseout");
        QCOMPARE(src(), u"psbtn1up.gif"_s);
        // A click makes the button stick at its clicked picture, the mouse on it or not.
        js(img + u".click()"_s);
        QCOMPARE(src(), u"psbtn1on.gif"_s);
        dispatch("mouseout");
        QCOMPARE(src(), u"psbtn1on.gif"_s);
        dispatch("mouseover");
        QCOMPARE(src(), u"psbtn1on.gif"_s);
    }
    QCOMPARE(js(u"document.querySelector('#after').textContent"_s).toString(), u"after"_s);
    QVERIFY2(m_page->errors.isEmpty(), qPrintable(m_page->errors.join(u'\n')));
}

QTEST_MAIN(TestScriptBrowser)
#include "tst_scriptbrowser.moc"
