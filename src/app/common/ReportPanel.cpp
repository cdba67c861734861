/*
 * Builds and runs a report view that takes the place of other widgets in its window. Writers empty
 * it with clearReport and fill it through appendLine; showReport hides the replaced widgets, and
 * closeReport brings them back and emits reportClosed. m_showing marks the time between those two
 * calls, while m_hasLines tells an emptied report from one that has lines. The buttons and the
 * context menu share handlers, which save, print or copy the document held by ReportForm.
 */
#include "app/common/ReportPanel.h"

#include "app/common/DocumentSave.h"
#include "app/common/UserInteraction.h"
#include "core/common/AtomicWrite.h"
#include "core/common/FileFilters.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace vm::app {

using namespace Qt::StringLiterals;
using tagcheck::LineKind;

namespace {

const QString saveFilter = u"HTML Files|*.htm;*.html|Text Files|*.txt|All files|*.*"_s;

void printWithDialog(QTextDocument &document, const QString &title, QWidget *parent)
{
    QPrinter printer;
    printer.setDocName(title);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(title);
    if (dialog.exec() == QDialog::Accepted)
        document.print(&printer);
}

// The defaults describe a plain black line in the view's own font size; sizeDelta counts points on
// top of that size, and colour is 0xRRGGBB.
struct KindStyle {
    bool bold = false;
    bool italic = false;
    int sizeDelta = 0;
    QRgb colour = 0x000000;
};

KindStyle styleOf(LineKind kind)
{
    switch (kind) {
    case LineKind::FileHeading:
        return {true, true, 2, 0x008000};
    case LineKind::SectionHeading:
        return {true, false, 0, 0x0000FF};
    case LineKind::ProblemHeading:
        return {true, true, 0, 0xFF0000};
    case LineKind::ProblemItem:
        return {false, false, 0, 0xFF0000};
    case LineKind::CommentedItem:
        return {false, false, 0, 0x808080};
    case LineKind::VerdictOk:
        return {true, false, 1, 0x0000FF};
    case LineKind::VerdictErrors:
        return {true, false, 1, 0xFF0000};
    case LineKind::Item:
    case LineKind::Plain:
        break;
    }
    return {};
}

} // namespace

TReportPanel::TReportPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"ReportPanel"_s);
    buildControls();
    buildMenu();
    printDocument = [this](QTextDocument &document, const QString &title) {
        printWithDialog(document, title, this);
    };
    hide();
}

TReportPanel::~TReportPanel() = default;

void TReportPanel::buildControls()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ReportTopPanel = new QWidget(this);
    ReportTopPanel->setObjectName(u"ReportTopPanel"_s);
    auto *strip = new QHBoxLayout(ReportTopPanel);
    strip->setContentsMargins(4, 2, 4, 2);
    const auto button = [this](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, ReportTopPanel);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    const auto label = [this](const QString &name) {
        auto *l = new QLabel(ReportTopPanel);
        l->setObjectName(name);
        return l;
    };
    ReportCloseButton = button(u"ReportCloseButton"_s, u"&Close"_s);
    SaveButton = button(u"SaveButton"_s, u"&Save"_s);
    PrintReportButton = button(u"PrintReportButton"_s, u"&Print"_s);
    ProgressBar = new QProgressBar(ReportTopPanel);
    ProgressBar->setObjectName(u"ProgressBar"_s);
    ProgressBar->setTextVisible(false);
    ProgressBar->setMaximumWidth(160);
    AbortButton = button(u"AbortButton"_s, u"Abort"_s);
    AbortLabel = label(u"AbortLabel"_s);
    AbortLabel->setText(u"Press to abort"_s);
    AbortLabel->setStyleSheet(u"color: #FF0000;"_s);
    FileLabel = label(u"FileLabel"_s);
    FilenamePanel = label(u"FilenamePanel"_s);
    ImagesLabel = label(u"ImagesLabel"_s);
    LinksLabel = label(u"LinksLabel"_s);
    for (QWidget *w : std::initializer_list<QWidget *>{ReportCloseButton, SaveButton,
                                                       PrintReportButton, ProgressBar, AbortButton,
                                                       AbortLabel, FileLabel, FilenamePanel})
        strip->addWidget(w);
    strip->addStretch(1);
    strip->addWidget(ImagesLabel);
    strip->addWidget(LinksLabel);
    column->addWidget(ReportTopPanel);

    ReportForm = new QTextEdit(this);
    ReportForm->setObjectName(u"ReportForm"_s);
    ReportForm->setAcceptRichText(false);
    ReportForm->setContextMenuPolicy(Qt::CustomContextMenu);
    column->addWidget(ReportForm, 1);
    setAbortVisible(false);

    connect(ReportCloseButton, &QPushButton::clicked, this, [this] { ReportCloseButtonClick(); });
    connect(SaveButton, &QPushButton::clicked, this, [this] { SaveReportClick(); });
    connect(PrintReportButton, &QPushButton::clicked, this, [this] { PrintReportButtonClick(); });
    connect(AbortButton, &QPushButton::clicked, this, [this] { AbortButtonClick(); });
    // The constructor calls buildMenu after this method, so the lambda must read ReportFormMenu
    // when the menu is requested, not when the connection is made.
    connect(ReportForm, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { ReportFormMenu->popup(ReportForm->mapToGlobal(at)); });
}

void TReportPanel::buildMenu()
{
    ReportFormMenu = new QMenu(this);
    ReportFormMenu->setObjectName(u"ReportFormMenu"_s);
    const auto item = [this](const QString &name, const QString &text, auto handler) {
        QAction *a = ReportFormMenu->addAction(text);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    item(u"Save1"_s, u"&Save"_s, [this] { SaveReportClick(); });
    item(u"Print1"_s, u"&Print"_s, [this] { PrintReportButtonClick(); });
    item(u"Copy1"_s, u"&Copy"_s, [this] { Copy1Click(); });
    QAction *selectAll = item(u"SelectAll1"_s, u"Select &All"_s, [this] { SelectAll1Click(); });
    // The context and the addAction call belong together: the action is tied to the panel, and the
    // shortcut acts while the focus is on the panel or one of its children.
    selectAll->setShortcut(QKeySequence(u"Ctrl+A"_s));
    selectAll->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(selectAll);
    item(u"Close1"_s, u"&Close"_s, [this] { closeReport(); });
    SelectFiles1 =
        item(u"SelectFiles1"_s, u"Select &Files"_s, [this] { Q_EMIT selectFilesRequested(); });
    SelectFiles1->setVisible(false);
}

// Holds QPointers, so a widget deleted in the meantime reads as null and is passed over. Change
// the list only while the view is closed, because m_replacedVisible matches it by position.
void TReportPanel::setReplacedWidgets(const QList<QWidget *> &widgets)
{
    m_replaced.clear();
    for (QWidget *w : widgets)
        m_replaced.append(w);
}

void TReportPanel::setDisabledWhileShown(const QList<QAction *> &actions)
{
    m_disabled.clear();
    for (QAction *a : actions)
        m_disabled.append(a);
}

void TReportPanel::setEnabledWhileShown(const QList<QAction *> &actions)
{
    m_taken.clear();
    for (QAction *a : actions)
        m_taken.append(a);
}

void TReportPanel::showReport()
{
    // Recorded on the first show only. A second call while showing would find the widgets already
    // hidden, and closeReport would then leave them hidden.
    if (!m_showing) {
        m_replacedVisible.clear();
        // isHidden reports an explicit hide, so a widget whose window is not on screen yet still
        // counts as shown. A deleted one counts as hidden, which keeps the positions aligned.
        for (const QPointer<QWidget> &w : m_replaced)
            m_replacedVisible.append(w && !w->isHidden());
    }
    for (const QPointer<QWidget> &w : m_replaced) {
        if (w)
            w->hide();
    }
    m_disabledNow.clear();
    for (const QPointer<QAction> &a : m_disabled) {
        if (a && a->isEnabled()) {
            a->setEnabled(false);
            m_disabledNow.append(a);
        }
    }
    // Runs after the disabling loop, so an action found in both lists ends up enabled.
    for (const QPointer<QAction> &a : m_taken) {
        if (a)
            a->setEnabled(true);
    }
    m_showing = true;
    show();
}

void TReportPanel::closeReport()
{
    if (!m_showing)
        return;
    m_showing = false;
    hide();
    for (qsizetype i = 0; i < m_replaced.size(); ++i) {
        if (m_replaced[i] && m_replacedVisible.value(i))
            m_replaced[i]->show();
    }
    for (const QPointer<QAction> &a : std::as_const(m_disabledNow)) {
        if (a)
            a->setEnabled(true);
    }
    m_disabledNow.clear();
    setAbortVisible(false);
    // Emitted last, when isShowing is already false and the widgets are back, so nothing in this
    // method overrides the action states a receiver sets.
    Q_EMIT reportClosed();
}

// An emptied document still has one paragraph. The indents go onto that one, and appendLine copies
// the block format to each further paragraph.
void TReportPanel::clearReport()
{
    ReportForm->clear();
    m_hasLines = false;
    QTextCursor cursor(ReportForm->document());
    QTextBlockFormat format;
    // Converts points to the document's pixels: at 96 dpi the factor is 1.333, so the first-line
    // indent of 20 points becomes about 26.7 and the left margin of 30 becomes 40.
    const qreal perPoint = logicalDpiY() / 72.0;
    format.setTextIndent(20 * perPoint);
    format.setLeftMargin(30 * perPoint);
    format.setRightMargin(5 * perPoint);
    cursor.setBlockFormat(format);
}

void TReportPanel::appendLine(LineKind kind, const QString &text)
{
    const KindStyle style = styleOf(kind);
    QTextCharFormat format;
    format.setFontWeight(style.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(style.italic);
    const qreal size = ReportForm->font().pointSizeF();
    // pointSizeF is -1 for a font set in pixels; then no size is set and sizeDelta has no effect.
    // With a 10 point font a FileHeading gets 12 points.
    if (size > 0)
        format.setFontPointSize(size + style.sizeDelta);
    format.setForeground(QColor(style.colour));
    QTextDocument *document = ReportForm->document();
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    // The first line fills the paragraph clearReport left; starting a new block there would leave
    // an empty line on top. Later lines copy the current block format and so keep the indents.
    if (m_hasLines)
        cursor.insertBlock(cursor.blockFormat(), format);
    else
        cursor.setBlockCharFormat(format);
    m_hasLines = true;
    cursor.insertText(text, format);
}

void TReportPanel::appendLines(const QList<tagcheck::ReportLine> &lines)
{
    for (const tagcheck::ReportLine &line : lines)
        appendLine(line.kind, line.text);
}

void TReportPanel::focusReport()
{
    ReportForm->setFocus();
}

QStringList TReportPanel::lines() const
{
    QStringList result;
    const QTextDocument *document = ReportForm->document();
    // An empty document still has one block, which would come out as one empty line. Once a line
    // was appended, even an empty one is kept, and text typed by the user counts as well.
    if (!m_hasLines && document->isEmpty())
        return result;
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next())
        result.append(block.text());
    return result;
}

void TReportPanel::setAbortVisible(bool visible)
{
    AbortButton->setVisible(visible);
    AbortLabel->setVisible(visible);
}

bool TReportPanel::SaveReportClick()
{
    FileDialogRequest request;
    request.caption = u"Save Report"_s;
    request.fileName = u"report.htm"_s;
    request.filters = common::qtFileFilters(saveFilter);
    request.defaultSuffix = u"htm"_s;
    const std::optional<FileDialogAnswer> answer = userInteraction().saveFileDialog(request);
    if (!answer || answer->paths.isEmpty())
        return false;
    const QString path = answer->paths.first();
    // The file name alone picks the format, in either letter case: report.TXT is written as plain
    // text, a name with another ending as HTML. The filter chosen in the dialog is not looked at.
    const bool plain = path.endsWith(u".txt"_s, Qt::CaseInsensitive);
    const QByteArray bytes =
        plain ? ReportForm->toPlainText().toUtf8() : ReportForm->document()->toHtml().toUtf8();
    const Status written = common::writeFileAtomically(path, bytes);
    if (!written) {
        userInteraction().message(
            {errorText(written.error()), u"Vellumark"_s, MessageIcon::Error, MessageButton::Ok});
        return false;
    }
    return true;
}

void TReportPanel::PrintReportButtonClick()
{
    // Without a print function the button does nothing; calling an empty std::function would
    // throw.
    if (printDocument)
        printDocument(*ReportForm->document(), m_printTitle);
}

// Only raises the flag. The running command has to see it through abortRequested, and it stays up
// until resetAbort, also across closeReport.
void TReportPanel::AbortButtonClick()
{
    m_abort = true;
}

void TReportPanel::Copy1Click()
{
    ReportForm->copy();
}

void TReportPanel::SelectAll1Click()
{
    if (m_showing)
        ReportForm->selectAll();
}

} // namespace vm::app
