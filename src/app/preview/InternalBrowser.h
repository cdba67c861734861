#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <atomic>

class QComboBox;
class QLabel;
class QToolButton;
class QWebEngineProfile;
class QWebEngineView;

namespace vm::app {

class PreviewSchemeHandler;
class OfflineInterceptor;

// The internal browser's area: the browser bar (stop, back, forward, refresh, the address box
// IntBrowserCombo and the page title), the size label and the panel the view stands in. The
// view is made on first use, over a profile of its own that keeps nothing on disk and refuses
// downloads; previewed pages come through the preview's scheme, everything else as the view
// finds it, and while working offline only local files and the preview's pages load.
class TIntBrowserArea : public QWidget {
    Q_OBJECT
public:
    explicit TIntBrowserArea(QWidget *parent = nullptr);
    ~TIntBrowserArea() override;

    // The view, made now if it was not yet.
    QWebEngineView *view();
    bool hasView() const { return m_view != nullptr; }
    // The keyboard to the view.
    void focusView();

    // What the scheme gives for the page's own path (the built page); other paths are files.
    void setPreviewedPage(const QString &pagePath, const QString &builtFile);
    // The address of a file through the preview's scheme.
    static QUrl previewUrl(const QString &path);

    // Shows `url`, with `address` put at the top of the address box's history.
    void navigate(const QUrl &url, const QString &address);
    // Leaves the page shown for an empty one (the browser is closed).
    void clear();
    // The address box's history, most recent first (at most AddressHistoryMax).
    QStringList addresses() const;
    static constexpr int AddressHistoryMax = 25;
    // `address` at the top of the history.
    void addAddress(const QString &address);

    // Where the view stands: see preview::browserLayout.
    void setTargetWidth(int width);
    int targetWidth() const { return m_targetWidth; }
    void setFullPanel(bool fullPanel);
    bool fullPanel() const { return m_fullPanel; }
    void applySize();
    // The screen width the sizes are measured against; the screen's own unless set.
    void setScreenWidth(int width) { m_screenWidth = width; }
    int screenWidth() const;

    void setWorkOffline(bool offline);

    // Handlers of the bar.
    void IntBrowserStopButtonClick();
    void IntBrowserBackButtonClick();
    void IntBrowserFwdButtonClick();
    void IntBrowserRefreshButtonClick();
    void IntBrowserComboClick();

    QToolButton *IntBrowserStopButton = nullptr;
    QToolButton *IntBrowserBackButton = nullptr;
    QToolButton *IntBrowserFwdButton = nullptr;
    QToolButton *IntBrowserRefreshButton = nullptr;
    QComboBox *IntBrowserCombo = nullptr;
    QLabel *TitleLabel = nullptr;
    QLabel *SizeLabel = nullptr;
    QWidget *BrowserPanel = nullptr;

Q_SIGNALS:
    // A link under the mouse, or none (empty).
    void statusTextChanged(const QString &text);
    // A page finished loading: the internal browser button may be used again.
    void loadFinished(bool ok);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWebEngineProfile *m_profile = nullptr;
    QWebEngineView *m_view = nullptr;
    PreviewSchemeHandler *m_scheme = nullptr;
    OfflineInterceptor *m_interceptor = nullptr;
    int m_targetWidth = 0;
    bool m_fullPanel = false;
    int m_screenWidth = 0;
    bool m_offline = false;
};

} // namespace vm::app
