/*
 * Shows web pages and previewed documents inside the main window, with a bar for moving about and
 * a history of addresses. The Qt WebEngine objects are made together by the first call of view();
 * before that, settings such as the offline state are only remembered and the bar's buttons do
 * nothing. A preview needs setPreviewedPage before navigate: the load then reaches
 * PreviewSchemeHandler, which picks the built file or a file on disk. The view has no layout of
 * its own, so applySize places it whenever the panel, the target width or the mode changes.
 */
#include "app/preview/InternalBrowser.h"

#include "app/common/ErrorReporting.h"
#include "app/preview/BrowserStartup.h"
#include "core/preview/BrowserSize.h"
#include "core/preview/PreviewPage.h"

#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QMutex>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

namespace vm::app {

using namespace Qt::StringLiterals;

// Gives the built page for the previewed page's own path and the file for any other.
class PreviewSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    // Both paths change under one lock, and requestStarted reads both under the same lock, so a
    // request cannot pair the path of one page with the built file of another.
    void setPage(const QString &pagePath, const QString &builtFile)
    {
        QMutexLocker lock(&m_mutex);
        m_pagePath = pagePath;
        m_builtFile = builtFile;
    }

    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        QString source;
        bool builtPage = false;
        {
            QMutexLocker lock(&m_mutex);
            source = preview::previewSourceFor(job->requestUrl().path(), m_pagePath, m_builtFile);
            // The test for an empty m_builtFile matters before a page is set: an empty source
            // would otherwise equal it and be taken for the built page.
            builtPage = !m_builtFile.isEmpty() && source == m_builtFile;
        }
        // The job is the file's parent, so the file stays open while the reply is read from it and
        // is deleted together with the job. This also covers the early return below.
        auto *file = new QFile(source, job);
        if (!file->open(QIODevice::ReadOnly)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        // The previewed page is a page whatever its name ends in; other files go by theirs.
        const QByteArray type = builtPage
                                    ? QByteArray("text/html")
                                    : QMimeDatabase()
                                          .mimeTypeForFile(source, QMimeDatabase::MatchExtension)
                                          .name()
                                          .toUtf8();
        job->reply(type, file);
    }

private:
    QMutex m_mutex;
    QString m_pagePath;
    QString m_builtFile;
};

// Lets only local files and the preview's own pages load while working offline.
class OfflineInterceptor : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void setOffline(bool offline) { m_offline = offline; }

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        if (!m_offline)
            return;
        const QString scheme = info.requestUrl().scheme();
        const bool local = scheme == u"file"_s || scheme == QLatin1StringView(PreviewScheme) ||
                           scheme == u"data"_s || scheme == u"blob"_s || scheme == u"about"_s;
        // Decides by scheme alone: offline, an https request is blocked, while a file or data
        // request goes through. Pictures and scripts inside a page come here as well, so a local
        // page may load without its remote parts.
        info.block(!local);
    }

private:
    // Atomic, so that setOffline and interceptRequest need not run on the same thread.
    std::atomic<bool> m_offline = false;
};

namespace {

QToolButton *barButton(QWidget *parent, const QString &name, const QString &text,
                       const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    // Without focus of its own, a clicked button leaves the keyboard where it was, in the page or
    // in the address box.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

TIntBrowserArea::TIntBrowserArea(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"BrowserArea"_s);
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *bar = new QWidget(this);
    bar->setObjectName(u"IntBrowserBar"_s);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(2, 2, 2, 2);
    IntBrowserStopButton = barButton(bar, u"IntBrowserStopButton"_s, u"Stop"_s, u"Stop"_s);
    IntBrowserStopButton->setEnabled(false);
    IntBrowserBackButton = barButton(bar, u"IntBrowserBackButton"_s, u"Back"_s, u"Back"_s);
    IntBrowserFwdButton = barButton(bar, u"IntBrowserFwdButton"_s, u"Forward"_s, u"Forward"_s);
    IntBrowserRefreshButton =
        barButton(bar, u"IntBrowserRefreshButton"_s, u"Refresh"_s, u"Refresh"_s);
    IntBrowserCombo = new QComboBox(bar);
    IntBrowserCombo->setObjectName(u"IntBrowserCombo"_s);
    IntBrowserCombo->setEditable(true);
    // The combo box must not insert typed text by itself, because addAddress alone keeps the
    // history in order and free of duplicates.
    IntBrowserCombo->setInsertPolicy(QComboBox::NoInsert);
    IntBrowserCombo->setMaxCount(AddressHistoryMax);
    IntBrowserCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    IntBrowserCombo->lineEdit()->installEventFilter(this);
    TitleLabel = new QLabel(bar);
    TitleLabel->setObjectName(u"IntBrowserTitle"_s);
    for (QWidget *w :
         {static_cast<QWidget *>(IntBrowserStopButton),
          static_cast<QWidget *>(IntBrowserBackButton), static_cast<QWidget *>(IntBrowserFwdButton),
          static_cast<QWidget *>(IntBrowserRefreshButton), static_cast<QWidget *>(IntBrowserCombo)})
        row->addWidget(w);
    row->addWidget(TitleLabel, 1);
    column->addWidget(bar);
    SizeLabel = new QLabel(this);
    SizeLabel->setObjectName(u"BrowserSizeLabel"_s);
    SizeLabel->setAlignment(Qt::AlignCenter);
    SizeLabel->hide();
    column->addWidget(SizeLabel);
    BrowserPanel = new QWidget(this);
    BrowserPanel->setObjectName(u"BrowserPanel"_s);
    // The panel has no layout, so its Resize events are watched in eventFilter, which has
    // applySize fit the view again.
    BrowserPanel->installEventFilter(this);
    column->addWidget(BrowserPanel, 1);

    connect(IntBrowserStopButton, &QToolButton::clicked, this,
            [this] { runGuarded([this] { IntBrowserStopButtonClick(); }); });
    connect(IntBrowserBackButton, &QToolButton::clicked, this,
            [this] { runGuarded([this] { IntBrowserBackButtonClick(); }); });
    connect(IntBrowserFwdButton, &QToolButton::clicked, this,
            [this] { runGuarded([this] { IntBrowserFwdButtonClick(); }); });
    connect(IntBrowserRefreshButton, &QToolButton::clicked, this,
            [this] { runGuarded([this] { IntBrowserRefreshButtonClick(); }); });
    // QComboBox sends activated only for a choice by the user. The setCurrentIndex call in
    // addAddress does not send it, so recording an address starts no second load.
    connect(IntBrowserCombo, &QComboBox::activated, this,
            [this] { runGuarded([this] { IntBrowserComboClick(); }); });
}

TIntBrowserArea::~TIntBrowserArea()
{
    // The page goes before its profile.
    delete m_view;
    m_view = nullptr;
}

// Makes the profile, the scheme handler and the interceptor before the page, so that the first
// request already goes through them. Later calls return the same view; code that must not create
// one tests m_view or hasView instead.
QWebEngineView *TIntBrowserArea::view()
{
    if (m_view)
        return m_view;
    // No storage name: off the record, nothing kept in the home folder.
    m_profile = new QWebEngineProfile(this);
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    m_scheme = new PreviewSchemeHandler(this);
    m_profile->installUrlSchemeHandler(PreviewScheme, m_scheme);
    m_interceptor = new OfflineInterceptor(this);
    // setWorkOffline may have been called before there was an interceptor, so the remembered state
    // is handed over here.
    m_interceptor->setOffline(m_offline);
    m_profile->setUrlRequestInterceptor(m_interceptor);
    connect(m_profile, &QWebEngineProfile::downloadRequested, this,
            [](QWebEngineDownloadRequest *download) { download->cancel(); });
    m_view = new QWebEngineView(BrowserPanel);
    m_view->setObjectName(u"IntBrowser"_s);
    // The page belongs to the view and goes with it, whereas the profile belongs to the area; this
    // lets the destructor end the page first by deleting the view.
    m_view->setPage(new QWebEnginePage(m_profile, m_view));
    QWebEnginePage *page = m_view->page();
    connect(page, &QWebEnginePage::linkHovered, this, &TIntBrowserArea::statusTextChanged);
    connect(page, &QWebEnginePage::titleChanged, TitleLabel, &QLabel::setText);
    connect(page, &QWebEnginePage::loadStarted, this,
            [this] { IntBrowserStopButton->setEnabled(true); });
    connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        IntBrowserStopButton->setEnabled(false);
        Q_EMIT loadFinished(ok);
    });
    connect(page, &QWebEnginePage::urlChanged, this, [this](const QUrl &url) {
        if (url.scheme() == QLatin1StringView(PreviewScheme) || url.isLocalFile())
            return; // the address of a previewed page is the one it was shown with
        if (url.isValid() && !url.isEmpty() && url.scheme() != u"about"_s)
            addAddress(url.toString());
    });
    // The panel may have had its last Resize event before the view existed, so the view is given
    // its place now.
    applySize();
    m_view->show();
    return m_view;
}

void TIntBrowserArea::focusView()
{
    view()->setFocus();
}

void TIntBrowserArea::setPreviewedPage(const QString &pagePath, const QString &builtFile)
{
    // Called for its side effect: m_scheme is null until the view has been made.
    view();
    m_scheme->setPage(pagePath, builtFile);
}

QUrl TIntBrowserArea::previewUrl(const QString &path)
{
    QUrl url;
    url.setScheme(QString::fromLatin1(PreviewScheme));
    // setPath takes decoded text, so a '#' or '?' in a file name stays part of the path, and the
    // scheme handler gets the same name back from path().
    url.setPath(path);
    return url;
}

void TIntBrowserArea::navigate(const QUrl &url, const QString &address)
{
    addAddress(address);
    view()->load(url);
}

void TIntBrowserArea::clear()
{
    // Only the page is emptied. The view, its profile and the address history stay for the next
    // opening.
    if (m_view) {
        m_view->stop();
        m_view->setHtml(QString());
    }
    TitleLabel->clear();
}

QStringList TIntBrowserArea::addresses() const
{
    QStringList list;
    for (int i = 0; i < IntBrowserCombo->count(); ++i)
        list.append(IntBrowserCombo->itemText(i));
    return list;
}

// Moves a known address to the top instead of listing it twice; letter case counts in the
// comparison. With 25 addresses kept and a new one given, the entry at index 24, the oldest, is
// removed before the new one goes in at index 0.
void TIntBrowserArea::addAddress(const QString &address)
{
    if (address.isEmpty())
        return;
    const int at =
        IntBrowserCombo->findText(address, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (at >= 0)
        IntBrowserCombo->removeItem(at);
    while (IntBrowserCombo->count() >= AddressHistoryMax)
        IntBrowserCombo->removeItem(IntBrowserCombo->count() - 1);
    IntBrowserCombo->insertItem(0, address);
    IntBrowserCombo->setCurrentIndex(0);
}

void TIntBrowserArea::setTargetWidth(int width)
{
    m_targetWidth = width;
    applySize();
}

void TIntBrowserArea::setFullPanel(bool fullPanel)
{
    m_fullPanel = fullPanel;
    applySize();
}

int TIntBrowserArea::screenWidth() const
{
    // A width given through setScreenWidth wins when it is above zero. Without one, and with no
    // screen, the result is 0, which browserLayout then receives.
    if (m_screenWidth > 0)
        return m_screenWidth;
    const QScreen *s = screen();
    return s ? s->geometry().width() : 0;
}

// Showing or hiding SizeLabel changes the height left to BrowserPanel, whose Resize event then
// runs this again with the new size. A width from setScreenWidth takes effect at the next run,
// since that setter does not call this.
void TIntBrowserArea::applySize()
{
    const preview::BrowserLayout layout =
        preview::browserLayout(BrowserPanel->size(), screenWidth(), m_targetWidth, m_fullPanel);
    SizeLabel->setText(layout.label);
    SizeLabel->setVisible(!layout.label.isEmpty());
    if (m_view)
        m_view->setGeometry(layout.view);
}

void TIntBrowserArea::setWorkOffline(bool offline)
{
    // Kept even when there is an interceptor, since view() reads it when it makes one. The change
    // holds for later requests; a page already shown is not loaded again.
    m_offline = offline;
    if (m_interceptor)
        m_interceptor->setOffline(offline);
}

void TIntBrowserArea::IntBrowserStopButtonClick()
{
    if (m_view)
        m_view->stop();
}

void TIntBrowserArea::IntBrowserBackButtonClick()
{
    if (m_view)
        m_view->back();
}

void TIntBrowserArea::IntBrowserFwdButtonClick()
{
    if (m_view)
        m_view->forward();
}

void TIntBrowserArea::IntBrowserRefreshButtonClick()
{
    if (m_view)
        m_view->reload();
}

void TIntBrowserArea::IntBrowserComboClick()
{
    const QString address = IntBrowserCombo->currentText().trimmed();
    if (address.isEmpty())
        return;
    // fromUserInput turns a bare host name into an http address and an absolute path into a file
    // address. The latter is sent through the preview's scheme, so typing the previewed page's
    // path shows its built form, while the history keeps the text as typed.
    QUrl url = QUrl::fromUserInput(address);
    if (url.isLocalFile())
        url = previewUrl(url.toLocalFile());
    navigate(url, address);
}

bool TIntBrowserArea::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == BrowserPanel && event->type() == QEvent::Resize)
        applySize();
    if (IntBrowserCombo && watched == IntBrowserCombo->lineEdit() &&
        event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            runGuarded([this] { IntBrowserComboClick(); });
            // The key is kept from the line edit, so one press of Enter starts one load.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vm::app
