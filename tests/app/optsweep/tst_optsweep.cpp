// Optsweep against real settings trees in a private configuration folder: what each answer
// leaves on disk, and the window the user answers in.

#include "core/shell/SettingsKeys.h"
#include "optsweep/SettingsRemoval.h"
#include "optsweep/Unit1.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using vm::optsweep::TForm1;

namespace {

// Every entry below a folder: relative path to content, folders with a trailing '/'.
using Snapshot = QMap<QString, QByteArray>;

// Two company folders with two trees each. The removal may take only the first entry, so the other
// three show whether anything beside it was touched.
const QStringList standardLayout{"Orlwick/Vellumark.conf", "Orlwick/Sketchpad.conf",
                                 "Brenholt/Quillset95.conf", "Brenholt/CSSWizard.conf"};

// The tree "Software\X\Y" as the settings store writes it into "X/Y.conf", with sub-keys.
QByteArray treeText(const QString &relativePath)
{
    // For "Orlwick/Vellumark.conf" section() keeps the part before the first dot,
    // "Orlwick/Vellumark", and the slash becomes a backslash: "Software\Orlwick\Vellumark". A
    // relative path with a dot in a folder name would be cut too early.
    const QString tree =
        QStringLiteral("Software\\") + relativePath.section(u'.', 0, 0).replace(u'/', u'\\');
    QByteArray text = QByteArray(vm::keys::TreeFileHeader) + "\n\n";
    text += "[" + tree.toUtf8() + "]\n\"SplashScreen\"=\"2\"\n\"Office97Style\"=dword:00000000\n\n";
    text += "[" + tree.toUtf8() + "\\Form State]\n\"Maximized\"=dword:00000001\n\n";
    text += "[" + tree.toUtf8() + "\\Publish]\n\"Autosave\"=dword:00000005\n\n";
    text += "[" + tree.toUtf8() + "\\Publish\\Tags]\n\"Bold\"=\"<b>\"\n";
    return text;
}

// The map is sorted by path, so two snapshots compare equal whatever order the folders are read
// in. Folders have entries of their own, so one that is removed or newly made shows up even when
// it holds no files.
Snapshot snapshot(const QString &root)
{
    Snapshot entries;
    const QDir base(root);
    // Hidden and system entries are listed as well, so that a lock file or a leftover with a
    // leading dot counts as a difference too.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = base.relativeFilePath(path);
        if (it.fileInfo().isDir()) {
            entries.insert(relative + u'/', {});
        } else {
            QFile file(path);
            // A file that cannot be opened gets the content "?", which keeps it apart from an
            // empty file and still records that it exists.
            entries.insert(relative, file.open(QIODevice::ReadOnly) ? file.readAll() : "?");
        }
    }
    return entries;
}

} // namespace

// Checks the question window and what each answer does to the settings files. The test library
// calls init() before each test and each data row, so all of them work on a folder of their own.
// createFiles() fills that folder, respond() plays the user, and snapshots taken before and after
// are compared.
class TstOptsweep : public QObject {
    Q_OBJECT

private slots:
    void init();
    void window();
    void controls_data();
    void controls();
    void answers_data();
    void answers();
    void removal_data();
    void removal();
    void unattended_answersYesAndWritesTheQuestion();

private:
    QString configFolder() const { return m_home->filePath(QStringLiteral("config")); }
    // Writes each file (a folder when it ends in '/') below the configuration folder.
    void createFiles(const QStringList &files);
    // Shows a fresh window, waits until it is active, applies `input` (space-separated keys sent
    // to the focused widget, or "click:<button>") and checks that the window closes (a mnemonic
    // clicks its button with a short animation) or stays open. Fails when any other window shows
    // up meanwhile.
    void respond(const QString &input, bool closes);

    // Owns the folder of the running test; replacing it in init() deletes the one before with all
    // its content.
    std::unique_ptr<QTemporaryDir> m_home;
};

void TstOptsweep::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    // Left uncreated: each test makes what it needs.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configFolder()));
}

// The files are written directly rather than through the settings code, so the tests decide the
// exact names on disk, including their case.
void TstOptsweep::createFiles(const QStringList &files)
{
    for (const QString &relative : files) {
        const QString path = configFolder() + u'/' + relative;
        if (relative.endsWith(u'/')) {
            QVERIFY(QDir().mkpath(path));
            continue;
        }
        // Opening a file for writing does not create missing folders, so the parent folder is made
        // first.
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The text is never empty, so "> 0" rules out a write error (-1) as well. The file is
        // closed at the end of each round, which puts the content on disk before a snapshot reads
        // it.
        QVERIFY(file.write(treeText(relative)) > 0);
    }
}

void TstOptsweep::respond(const QString &input, bool closes)
{
    TForm1 form;
    form.show();
    form.activateWindow(); // without a window manager (bare Xvfb) nobody else activates it
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto *yes = form.findChild<QPushButton *>(QStringLiteral("YesButton"));
    QVERIFY(yes);
    // The keyboard rows of answers_data() count on this start: a bare Return means Yes and a
    // single Tab leads to No.
    QCOMPARE(QApplication::focusWidget(), yes);

    // Anything else that appears (a message box would run its own event loop) is recorded and
    // closed again so that the test goes on.
    QStringList others;
    // A timer also fires inside the nested event loop of a modal dialog, where the code below
    // would be stuck. The lambda refers to the form and the list, both declared before the timer
    // and so destroyed after it.
    QTimer watchdog;
    connect(&watchdog, &QTimer::timeout, this, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w != &form && w->isVisible()) {
                others << QString::fromLatin1(w->metaObject()->className());
                w->close();
            }
        }
    });
    watchdog.start(20);

    for (const QString &step : input.split(u' ', Qt::SkipEmptyParts)) {
        // Input left over after the window has closed means an earlier step already answered; the
        // step is named instead of being sent to a hidden window.
        QVERIFY2(form.isVisible(), qPrintable(QStringLiteral("window closed before ") + step));
        if (step.startsWith(u"click:")) {
            // "click:" has six characters, so "click:YesButton" gives the object name "YesButton".
            auto *button = form.findChild<QPushButton *>(step.mid(6));
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            // "Alt+Y" parses to one combination of key Y and the Alt modifier. A count other than
            // 1 reveals a step that is not a single key press.
            const QKeySequence sequence(step);
            QCOMPARE(sequence.count(), 1);
            // The focus is looked up anew for each step because Tab moves it: in "Tab Return" the
            // Return must go to the button that Tab reached.
            QWidget *focused = QApplication::focusWidget();
            QVERIFY(focused);
            QTest::keyClick(focused, sequence[0].key(), sequence[0].keyboardModifiers());
        }
    }
    if (closes) {
        QTRY_VERIFY(!form.isVisible());
    } else {
        // Events still queued are handled first, so that a close already on its way is noticed
        // before the window counts as open.
        QCoreApplication::processEvents();
        QVERIFY(form.isVisible());
    }
    watchdog.stop();

    // One last look for a window that came up after the timer's last tick.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != &form && w->isVisible())
            others << QString::fromLatin1(w->metaObject()->className());
    }
    QVERIFY2(others.isEmpty(), qPrintable(QStringLiteral("other windows: ") + others.join(u", ")));
}

void TstOptsweep::window()
{
    TForm1 form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Vellumark Uninstall"));
    QCOMPARE(form.windowType(), Qt::Window);
    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    // Each of these hints would add a button or menu to the title bar. Without them the title bar
    // offers no way out, which leaves the two answers.
    for (Qt::WindowType button :
         {Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
          Qt::WindowCloseButtonHint, Qt::WindowContextHelpButtonHint})
        QVERIFY2(!flags.testFlag(button), qPrintable(QString::number(button, 16)));

    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.size(), QSize(355, 179));
    // A fixed size means that asking for a larger one changes nothing; the same size is expected
    // again below.
    form.resize(500, 300);
    QCOMPARE(form.size(), QSize(355, 179));

    auto *picture = form.findChild<QLabel *>(QStringLiteral("Image1"));
    QVERIFY(picture);
    const QImage image = picture->pixmap().toImage();
    QCOMPARE(image.size(), QSize(64, 64));
    // Counts the pixels that are not fully transparent. More than 1024 of the 4096 must be drawn,
    // so a picture that is there but blank fails.
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            drawn += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    }
    QVERIFY2(drawn > 64 * 64 / 4, "the picture is mostly empty");

    auto *question = form.findChild<QLabel *>(QStringLiteral("QuestionLabel"));
    QVERIFY(question);
    QVERIFY(question->wordWrap());
    // The whole question is readable in its fixed area.
    QVERIFY2(question->heightForWidth(question->width()) <= question->height(),
             qPrintable(QString::number(question->heightForWidth(question->width()))));
}

// The picture label has no text, so its row expects an empty one. The blank at the end of the
// question belongs to the expected text, and so do the "&" signs that mark the Alt keys used in
// answers_data().
void TstOptsweep::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("geometry");

    QTest::newRow("picture") << "Image1"
                             << "" << QRect(12, 24, 64, 64);
    QTest::newRow("question")
        << "QuestionLabel"
        << "Do you also want to remove the options you have set for Vellumark? It is recommended "
           "that you choose NO if you are going to install a newer version of Vellumark. "
        << QRect(88, 4, 257, 57);
    QTest::newRow("yes") << "YesButton"
                         << "&Yes" << QRect(100, 144, 75, 25);
    QTest::newRow("no") << "NoButton"
                        << "&No" << QRect(180, 144, 75, 25);
}

void TstOptsweep::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QRect, geometry);

    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *control = form.findChild<QWidget *>(name);
    QVERIFY(control);
    // A geometry is relative to the parent widget, so the expected numbers are only window
    // coordinates if the window itself is the parent.
    QCOMPARE(control->parentWidget(), &form);
    QVERIFY(control->isVisible());
    QCOMPARE(control->geometry(), geometry);
    // Read as a property, the text is available from labels and buttons alike, so one test serves
    // all rows.
    QCOMPARE(control->property("text").toString(), text);
}

// Removing and closing are separate columns because Escape does neither, while No closes without
// removing.
void TstOptsweep::answers_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("removes");
    QTest::addColumn<bool>("closes");

    QTest::newRow("click Yes") << "click:YesButton" << true << true;
    QTest::newRow("click No") << "click:NoButton" << false << true;
    QTest::newRow("Return at start") << "Return" << true << true;
    QTest::newRow("keypad Enter at start") << "Enter" << true << true;
    QTest::newRow("Space at start") << "Space" << true << true;
    QTest::newRow("Alt+Y") << "Alt+Y" << true << true;
    QTest::newRow("Alt+N") << "Alt+N" << false << true;
    // Enter goes to the focused button: there is no fixed default button.
    QTest::newRow("Tab, Return") << "Tab Return" << false << true;
    // The two buttons form the whole tab ring, so the second Tab comes back to Yes.
    QTest::newRow("Tab, Tab, Return") << "Tab Tab Return" << true << true;
    QTest::newRow("Escape") << "Esc" << false << false;
}

void TstOptsweep::answers()
{
    QFETCH(QString, input);
    QFETCH(bool, removes);
    QFETCH(bool, closes);

    createFiles(standardLayout);
    // Taken from the top of the private folder, not just the configuration folder, so a file
    // written beside it is noticed too. When the answer is Yes, remove() must return 1, which
    // proves that the tree was there to begin with.
    Snapshot expected = snapshot(m_home->path());
    if (removes)
        QCOMPARE(expected.remove(QStringLiteral("config/Orlwick/Vellumark.conf")), 1);

    respond(input, closes);
    // A failed check inside respond() only leaves respond(). Without this return the test would go
    // on and report a second, misleading difference.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(snapshot(m_home->path()), expected);
}

void TstOptsweep::removal_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("removed");

    const QStringList legacy{"Brenholt/Quillset95.conf", "Brenholt/CSSWizard.conf"};
    QTest::newRow("tree beside the legacy trees, company folder left empty")
        << (QStringList{"Orlwick/Vellumark.conf"} + legacy)
        << QStringList{"Orlwick/Vellumark.conf"};
    QTest::newRow("names in another case") << (QStringList{"orlwick/vellumark.conf"} + legacy)
                                           << QStringList{"orlwick/vellumark.conf"};
    // "VellumarkPlus" begins with the name of the removed tree, so this row fails if names are
    // matched by their beginning.
    QTest::newRow("other trees of the company")
        << QStringList{"Orlwick/Sketchpad.conf", "Orlwick/Vellumark.conf",
                       "Orlwick/VellumarkPlus.conf"}
        << QStringList{"Orlwick/Vellumark.conf"};
    QTest::newRow("no company folder") << legacy << QStringList{};
    QTest::newRow("company folder without the tree")
        << QStringList{"Orlwick/Sketchpad.conf", "Orlwick/Empty/"} << QStringList{};
    // With no files the configuration folder does not exist either, and the snapshots also show if
    // answering Yes creates it.
    QTest::newRow("no configuration folder") << QStringList{} << QStringList{};
}

void TstOptsweep::removal()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, removed);

    createFiles(files);
    // The entry "config/Orlwick/" stays in the expected snapshot, so the company folder must
    // remain even when its last tree is gone.
    Snapshot expected = snapshot(m_home->path());
    for (const QString &file : removed)
        QCOMPARE(expected.remove(QStringLiteral("config/") + file), 1);

    // The uninstaller may run more than once; answering Yes again finds nothing to do.
    for (int run = 1; run <= 2; ++run) {
        respond(QStringLiteral("click:YesButton"), true);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(snapshot(m_home->path()), expected);
    }
    // With nothing left to remove, the function still reports success.
    QVERIFY(vm::optsweep::removeVellumarkSettings());
    QCOMPARE(snapshot(m_home->path()), expected);
}

void TstOptsweep::unattended_answersYesAndWritesTheQuestion()
{
    createFiles(standardLayout);
    Snapshot expected = snapshot(m_home->path());
    QCOMPARE(expected.remove(QStringLiteral("config/Orlwick/Vellumark.conf")), 1);

    // A process of its own is needed to see the exit code, the error output and whether the
    // program ends without any input.
    QProcess optsweep;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configFolder());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VELLUMARK_AUTO_ANSWER"), QStringLiteral("1"));
    // Qt's own warnings are marked, so that they are told apart from the program's message.
    env.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("qt: %{message}"));
    optsweep.setProcessEnvironment(env);
    optsweep.start(QStringLiteral(OPTSWEEP_BIN), {});
    QVERIFY(optsweep.waitForStarted());
    const bool finished = optsweep.waitForFinished(30000);
    if (!finished) {
        optsweep.kill();
        optsweep.waitForFinished();
    }
    QVERIFY2(finished, "optsweep waited for an answer");
    // An exit code only has a meaning after a normal exit, so that is checked first.
    QCOMPARE(optsweep.exitStatus(), QProcess::NormalExit);
    QCOMPARE(optsweep.exitCode(), 0);

    // Splitting "message: ...\n" at the line break gives the message and an empty string after it,
    // which is why the expected list ends with an empty entry.
    QStringList written;
    for (const QString &line : QString::fromUtf8(optsweep.readAllStandardError()).split(u'\n')) {
        if (!line.startsWith(u"qt: "))
            written.append(line);
    }
    QCOMPARE(written,
             (QStringList{QStringLiteral("message: Vellumark Uninstall: Do you also want to remove "
                                         "the options you have set for Vellumark? It is "
                                         "recommended that you choose NO if you are going to "
                                         "install a newer version of Vellumark. "),
                          QString()}));
    QCOMPARE(snapshot(m_home->path()), expected);
}

QTEST_MAIN(TstOptsweep)
#include "tst_optsweep.moc"
