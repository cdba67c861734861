/*
 * Shows local help pages in a window of its own, beside a keyword list that can be filtered. Pages
 * are given relative to the help folder, and showPage turns them into file addresses for the text
 * browser, which keeps the history behind Back and Forward. Links do not load by themselves:
 * linkClicked decides between this window and the desktop's browser. Showing a page or the index
 * also brings the window to the front.
 */
#include "app/help/HTMLHelpForm.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace vm::app {

using namespace Qt::StringLiterals;

THelpForm::THelpForm(QString helpFolder, QList<std::pair<QString, QString>> keywords,
                     QWidget *parent)
    : QWidget(parent, Qt::Window), m_folder(std::move(helpFolder))
{
    setObjectName(u"HelpForm"_s);
    setWindowTitle(u"Vellumark Help"_s);
    resize(760, 560);
    auto *column = new QVBoxLayout(this);
    auto *buttons = new QHBoxLayout;
    ContentsButton = new QPushButton(u"&Contents"_s, this);
    BackButton = new QPushButton(u"&Back"_s, this);
    ForwardButton = new QPushButton(u"&Forward"_s, this);
    OpenInBrowserButton = new QPushButton(u"Open in &Browser"_s, this);
    for (QPushButton *b : {ContentsButton, BackButton, ForwardButton, OpenInBrowserButton})
        buttons->addWidget(b);
    buttons->addStretch(1);
    column->addLayout(buttons);

    auto *split = new QSplitter(Qt::Horizontal, this);
    auto *indexSide = new QWidget(split);
    auto *indexColumn = new QVBoxLayout(indexSide);
    indexColumn->setContentsMargins(0, 0, 0, 0);
    IndexFilter = new QLineEdit(indexSide);
    IndexFilter->setObjectName(u"IndexFilter"_s);
    IndexFilter->setPlaceholderText(u"Type a keyword"_s);
    IndexList = new QListWidget(indexSide);
    IndexList->setObjectName(u"IndexList"_s);
    // Each row carries its page as item data, so sorting and hiding rows cannot separate a keyword
    // from its page.
    for (const auto &[keyword, page] : keywords) {
        auto *item = new QListWidgetItem(keyword, IndexList);
        item->setData(Qt::UserRole, page);
    }
    IndexList->sortItems();
    indexColumn->addWidget(IndexFilter);
    indexColumn->addWidget(IndexList);
    Browser = new QTextBrowser(split);
    Browser->setObjectName(u"HelpBrowser"_s);
    // Stops the browser from following links itself; anchorClicked is still sent, and linkClicked
    // sorts the links.
    Browser->setOpenLinks(false);
    Browser->setSearchPaths({m_folder});
    split->addWidget(indexSide);
    split->addWidget(Browser);
    split->setStretchFactor(1, 1);
    column->addWidget(split, 1);

    // There is no history yet, and the two signals below report changes only, so the starting
    // state is set by hand.
    BackButton->setEnabled(false);
    ForwardButton->setEnabled(false);
    connect(Browser, &QTextBrowser::backwardAvailable, BackButton, &QWidget::setEnabled);
    connect(Browser, &QTextBrowser::forwardAvailable, ForwardButton, &QWidget::setEnabled);
    connect(BackButton, &QPushButton::clicked, Browser, &QTextBrowser::backward);
    connect(ForwardButton, &QPushButton::clicked, Browser, &QTextBrowser::forward);
    connect(ContentsButton, &QPushButton::clicked, this, [this] { showPage(u"index.html"_s); });
    connect(OpenInBrowserButton, &QPushButton::clicked, this,
            [this] { QDesktopServices::openUrl(Browser->source()); });
    connect(Browser, &QTextBrowser::anchorClicked, this, &THelpForm::linkClicked);
    connect(IndexFilter, &QLineEdit::textChanged, this, &THelpForm::filterChanged);
    connect(IndexList, &QListWidget::itemActivated, this, &THelpForm::itemChosen);
}

// show() alone does not lift a window that is already open behind others, so it is also raised and
// activated.
void THelpForm::bringUp()
{
    show();
    raise();
    activateWindow();
}

void THelpForm::showPage(const QString &page)
{
    // The part after '#' must be split off first, since fromLocalFile would take the '#' as part
    // of the file name. "windows.html#tabs" has it at 12, giving the file "windows.html" and the
    // fragment "tabs".
    const qsizetype hash = page.indexOf(u'#');
    QUrl url = QUrl::fromLocalFile(QDir(m_folder).filePath(hash < 0 ? page : page.left(hash)));
    if (hash >= 0)
        url.setFragment(page.mid(hash + 1));
    Browser->setSource(url);
    bringUp();
}

void THelpForm::showIndex(const QString &text)
{
    IndexFilter->setText(text);
    // setText sends textChanged only when the text differs, so the filter is applied directly to
    // cover the case of equal text.
    filterChanged(text);
    bringUp();
}

QUrl THelpForm::source() const
{
    return Browser->source();
}

QString THelpForm::filterText() const
{
    return IndexFilter->text();
}

QStringList THelpForm::shownKeywords() const
{
    QStringList shown;
    for (int i = 0; i < IndexList->count(); ++i)
        if (!IndexList->item(i)->isHidden())
            shown << IndexList->item(i)->text();
    return shown;
}

void THelpForm::linkClicked(const QUrl &url)
{
    // A relative link is resolved against the page now shown, so it works from subfolders too.
    const QUrl target = Browser->source().resolved(url);
    // The closing slash keeps out neighbours with the same beginning: a file in "/x/helpers" does
    // not start with "/x/help/".
    const QString folder = QFileInfo(m_folder).absoluteFilePath() + u'/';
    if (target.isLocalFile() && target.toLocalFile().startsWith(folder))
        Browser->setSource(target);
    else
        QDesktopServices::openUrl(target); // a link that leaves the help
}

void THelpForm::filterChanged(const QString &text)
{
    for (int i = 0; i < IndexList->count(); ++i) {
        QListWidgetItem *item = IndexList->item(i);
        // Rows are hidden, not removed, so their order stays and a shorter filter brings them
        // back. Every keyword contains the empty text, so a blank filter shows the whole list.
        item->setHidden(!item->text().contains(text.trimmed(), Qt::CaseInsensitive));
    }
}

void THelpForm::itemChosen(QListWidgetItem *item)
{
    if (item)
        showPage(item->data(Qt::UserRole).toString());
}

} // namespace vm::app
