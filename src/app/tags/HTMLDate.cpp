/*
 * Builds a date or time text in two forms at once: the text as it reads now and the code that is
 * converted on publishing. The item buttons, the delete buttons and the zone buttons read both
 * forms, change them through functions of the tags namespace and write them back with setTexts().
 * The two combo boxes hold matching rows, filled by setUpPage() for the current tab, and row i of
 * one belongs to row i of the other. On the user page, definitions are kept in the registry, and
 * an enabled Save button marks one that is still pending. ask() runs the dialog and returns the
 * form picked by the radio buttons.
 */
#include "app/tags/HTMLDate.h"

#include "app/common/DialogButtons.h"
#include "app/common/UserInteraction.h"
#include "app/common/WindowPlacement.h"
#include "core/common/DateFormat.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace vm::app {

using namespace Qt::StringLiterals;

namespace {

// Printing as the tag checker prints: the print dialog, then the lines as plain text.
void printWithDialog(const QStringList &lines, QWidget *parent)
{
    QPrinter printer;
    printer.setDocName(u"Publishing Codes"_s);
    QPrintDialog dialog(&printer, parent);
    // Cancelling the print dialog ends here, before a document is built.
    if (dialog.exec() != QDialog::Accepted)
        return;
    QTextDocument document;
    document.setPlainText(lines.join(u'\n'));
    document.print(&printer);
}

settings::Registry openReplaceCodes()
{
    // Loading, saving and deleting definitions all come through here, so they work on the same
    // key. The open object is returned by value and belongs to the caller for one operation.
    settings::Registry registry;
    registry.openKey(settings::keyText(keys::ReplaceCodesKey), true);
    return registry;
}

// The radio buttons' captions on each page.
struct RadioCaptions {
    QString actual;
    QString published;
};
RadioCaptions radioCaptions(int page)
{
    switch (page) {
    case TDateForm::DatePage:
        return {u"Actual Date"_s, u"Published Date"_s};
    case TDateForm::TimePage:
        return {u"Actual Time"_s, u"Published Time"_s};
    default:
        return {u"Actual Insert"_s, u"Published Insert"_s};
    }
}

void placeCaretAtEnd(QComboBox *box)
{
    // A combo box has a line edit only while it is editable, hence the test.
    if (QLineEdit *line = box->lineEdit())
        line->setCursorPosition(int(line->text().size()));
}

} // namespace

// The clock and the locale are set before the body runs because the closing call to setUpPage()
// already needs them to fill the lists.
TDateForm::TDateForm(Page page, const QString &fileName, const QString &fullPath, QWidget *parent)
    : QDialog(parent), m_now([] { return QDateTime::currentDateTime(); }),
      m_locale(QLocale::system()), m_fileName(fileName), m_fullPath(fullPath)
{
    setObjectName(u"DateForm"_s);
    setWindowTitle(u"Insert Date/Time"_s);
    // Printing goes through a function object, so PrintButtonClick() hands over finished lines and
    // does not depend on the print dialog.
    printCodes = [this](const QStringList &lines) { printWithDialog(lines, this); };

    ActualButton = new QRadioButton(this);
    ActualButton->setObjectName(u"ActualButton"_s);
    ActualButton->setToolTip(u"Inserts the actual date/time"_s);
    PubButton = new QRadioButton(this);
    PubButton->setObjectName(u"PubButton"_s);
    PubButton->setToolTip(
        u"Inserts code which will be converted to the current date/time when document is Published"_s);
    PubButton->setChecked(true);

    ActualEdit = new QComboBox(this);
    ActualEdit->setObjectName(u"ActualEdit"_s);
    ActualEdit->setEditable(true);
    // Enter must not add the typed text as a new row here: one list would grow without the other
    // and the rows would no longer match.
    ActualEdit->setInsertPolicy(QComboBox::NoInsert);
    ActualEdit->setMinimumContentsLength(30);
    PubEdit = new QComboBox(this);
    PubEdit->setObjectName(u"PubEdit"_s);
    PubEdit->setEditable(true);
    PubEdit->setInsertPolicy(QComboBox::NoInsert);
    PubEdit->setMinimumContentsLength(30);
    ActualMemo = new QPlainTextEdit(this);
    ActualMemo->setObjectName(u"ActualMemo"_s);
    // Tab leaves the memo for the next widget instead of typing a tab into the text.
    ActualMemo->setTabChangesFocus(true);
    // The explicit hide keeps the memo out of sight when the dialog shows its children. Its hidden
    // state also decides where actualText() reads from.
    ActualMemo->hide();
    ExpandButton = new QToolButton(this);
    ExpandButton->setObjectName(u"ExpandButton"_s);
    ExpandButton->setText(u"..."_s);
    ExpandButton->setToolTip(u"Expand/Reduce edit box"_s);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(u"PageControl"_s);

    // Date page.
    auto *datePage = new QWidget;
    auto *dateGrid = new QGridLayout(datePage);
    // Captions here are fixed samples. With no shown text given, a click formats the code in the
    // last argument with the current clock and locale.
    Day1Button = itemButton("Day1Button", u"Mon"_s, u"3-letter Day"_s, u"ddd"_s);
    SpeedButton2 = itemButton("SpeedButton2", u"Monday"_s, u"Full Day"_s, u"dddd"_s);
    SpeedButton3 = itemButton("SpeedButton3", u"05"_s, u"Leading Zero"_s, u"dd"_s);
    SpeedButton4 = itemButton("SpeedButton4", u"5"_s, u"No Leading Zero"_s, u"d"_s);
    // In these codes the letter m stands for the month; the minutes on the time page use n, so the
    // two cannot be confused in a combined text.
    SpeedButton5 = itemButton("SpeedButton5", u"06"_s, u"Leading Zero"_s, u"mm"_s);
    SpeedButton7 = itemButton("SpeedButton7", u"6"_s, u"No Leading Zero"_s, u"m"_s);
    SpeedButton8 = itemButton("SpeedButton8", u"Jun"_s, u"3 Letters"_s, u"mmm"_s);
    SpeedButton6 = itemButton("SpeedButton6", u"June"_s, u"Full Month"_s, u"mmmm"_s);
    SpeedButton9 = itemButton("SpeedButton9", u"00"_s, u"Two Figures"_s, u"yy"_s);
    SpeedButton10 = itemButton("SpeedButton10", u"2000"_s, u"Four Figures"_s, u"yyyy"_s);
    // Literal text needs both forms: the code carries it in quotation marks, while the shown text
    // is the bare dash. The stroke, Hrs and at buttons work the same way.
    DashButton = itemButton("DashButton", u"-"_s, u"Dash"_s, u"\"-\""_s, u"-"_s);
    StrokeButton = itemButton("StrokeButton", u"/"_s, u"Stroke"_s, u"\"/\""_s, u"/"_s);
    DeleteButton = new QToolButton;
    DeleteButton->setObjectName(u"DeleteButton"_s);
    DeleteButton->setText(u"Delete last"_s);
    DeleteButton->setToolTip(u"Delete last"_s);
    dateGrid->addWidget(Day1Button, 0, 0);
    dateGrid->addWidget(SpeedButton2, 0, 1);
    dateGrid->addWidget(SpeedButton3, 1, 0);
    dateGrid->addWidget(SpeedButton4, 1, 1);
    dateGrid->addWidget(SpeedButton5, 2, 0);
    dateGrid->addWidget(SpeedButton7, 2, 1);
    dateGrid->addWidget(SpeedButton8, 2, 2);
    dateGrid->addWidget(SpeedButton6, 2, 3);
    dateGrid->addWidget(SpeedButton9, 3, 0);
    dateGrid->addWidget(SpeedButton10, 3, 1);
    dateGrid->addWidget(DashButton, 4, 0);
    dateGrid->addWidget(StrokeButton, 4, 1);
    dateGrid->addWidget(DeleteButton, 4, 3);
    PageControl->addTab(datePage, u"Date"_s);

    // Time page.
    auto *timePage = new QWidget;
    auto *timeGrid = new QGridLayout(timePage);
    Hour0Button = itemButton("Hour0Button", u"09"_s, u"Hour, leading zero"_s, u"hh"_s);
    HourNo0Button = itemButton("HourNo0Button", u"9"_s, u"Hour, no leading zero"_s, u"h"_s);
    Min0Button = itemButton("Min0Button", u"05"_s, u"Minutes, leading zero"_s, u"nn"_s);
    MinNo0Button = itemButton("MinNo0Button", u"5"_s, u"Minutes, no leading zero"_s, u"n"_s);
    Sec0Button = itemButton("Sec0Button", u"07"_s, u"Seconds, leading zero"_s, u"ss"_s);
    SecNo0Button = itemButton("SecNo0Button", u"7"_s, u"Seconds, no leading zero"_s, u"s"_s);
    AMPMButton = itemButton("AMPMButton", u"am/pm"_s, u"AM/PM"_s, u"am/pm"_s);
    HrsButton = itemButton("HrsButton", u"Hrs"_s, u"Hrs"_s, u" \"Hrs\""_s, u"Hrs"_s);
    AtButton = itemButton("AtButton", u"at"_s, u"At"_s, u"\"at\""_s, u"at"_s);
    LocalTimeButton = new QToolButton;
    LocalTimeButton->setObjectName(u"LocalTimeButton"_s);
    LocalTimeButton->setToolTip(u"Local time zone"_s);
    // The zone is asked for at the click, not when the button is made, so a clock set later
    // through setClock() is respected. The code gets the name in quotation marks with a space on
    // either side; the shown text gets the name alone.
    connect(LocalTimeButton, &QToolButton::clicked, this,
            [this] { addItem(u" \""_s + zone() + u"\" "_s, zone()); });
    GMTButton = new QToolButton;
    GMTButton->setObjectName(u"GMTButton"_s);
    GMTButton->setText(u"GMT/BST"_s);
    GMTButton->setToolTip(u"GMT/BST"_s);
    TrueGMTButton = new QToolButton;
    TrueGMTButton->setObjectName(u"TrueGMTButton"_s);
    TrueGMTButton->setText(u"To GMT"_s);
    TrueGMTButton->setToolTip(u"Convert local times to GMT"_s);
    Delete2Button = new QToolButton;
    Delete2Button->setObjectName(u"Delete2Button"_s);
    Delete2Button->setText(u"Delete last"_s);
    Delete2Button->setToolTip(u"Delete last"_s);
    timeGrid->addWidget(Hour0Button, 0, 0);
    timeGrid->addWidget(HourNo0Button, 0, 1);
    timeGrid->addWidget(Min0Button, 1, 0);
    timeGrid->addWidget(MinNo0Button, 1, 1);
    timeGrid->addWidget(Sec0Button, 2, 0);
    timeGrid->addWidget(SecNo0Button, 2, 1);
    timeGrid->addWidget(AMPMButton, 0, 2);
    timeGrid->addWidget(HrsButton, 1, 2);
    timeGrid->addWidget(AtButton, 2, 2);
    timeGrid->addWidget(LocalTimeButton, 0, 3);
    timeGrid->addWidget(GMTButton, 1, 3);
    timeGrid->addWidget(TrueGMTButton, 2, 3);
    timeGrid->addWidget(Delete2Button, 3, 3);
    PageControl->addTab(timePage, u"Time"_s);

    // User Definitions page.
    auto *userPage = new QWidget;
    auto *userRow = new QHBoxLayout(userPage);
    NewButton = new QPushButton(u"&New"_s);
    NewButton->setObjectName(u"NewButton"_s);
    NewButton->setToolTip(u"Add new entry"_s);
    DelButton = new QPushButton(u"&Delete"_s);
    DelButton->setObjectName(u"DelButton"_s);
    DelButton->setToolTip(u"Delete current entry"_s);
    SaveButton = new QPushButton(u"&Save"_s);
    SaveButton->setObjectName(u"SaveButton"_s);
    SaveButton->setToolTip(u"Save new entry"_s);
    // Save stays disabled until New is pressed, and its enabled state is the dialog's only record
    // of a pending definition. The list handlers and OKButtonClick() test it.
    SaveButton->setEnabled(false);
    PrintButton = new QPushButton(u"&Print"_s);
    PrintButton->setObjectName(u"PrintButton"_s);
    PrintButton->setToolTip(u"Print codes"_s);
    for (QPushButton *b : {NewButton, DelButton, SaveButton, PrintButton}) {
        // Push buttons in a dialog are auto-default and would take over Enter when focused; with
        // this off, Enter is left to the dialog's default button.
        b->setAutoDefault(false);
        userRow->addWidget(b);
    }
    userRow->addStretch(1);
    PageControl->addTab(userPage, u"User Definitions"_s);

    QDialogButtonBox *closing = dialogButtons(this);
    OKButton = addOkButton(closing);
    CancelButton = addCancelButton(closing);
    // OK first asks about a pending definition and trims the texts.
    disconnect(closing, &QDialogButtonBox::accepted, this, nullptr);
    // accept() is now reached through OKButtonClick() alone, after the texts have been trimmed.
    connect(closing, &QDialogButtonBox::accepted, this, &TDateForm::OKButtonClick);

    connect(DeleteButton, &QToolButton::clicked, this, &TDateForm::Delete2ButtonClick);
    connect(Delete2Button, &QToolButton::clicked, this, &TDateForm::Delete2ButtonClick);
    connect(GMTButton, &QToolButton::clicked, this, &TDateForm::GMTButtonClick);
    connect(TrueGMTButton, &QToolButton::clicked, this, &TDateForm::TrueGMTButtonClick);
    connect(ExpandButton, &QToolButton::clicked, this, &TDateForm::ExpandButtonClick);
    connect(NewButton, &QPushButton::clicked, this, &TDateForm::NewButtonClick);
    connect(SaveButton, &QPushButton::clicked, this, &TDateForm::SaveButtonClick);
    connect(DelButton, &QPushButton::clicked, this, &TDateForm::DelButtonClick);
    connect(PrintButton, &QPushButton::clicked, this, &TDateForm::PrintButtonClick);
    // Picking in one list picks the same place in the other, unless a definition is pending.
    connect(ActualEdit, &QComboBox::activated, this, [this](int index) {
        if (!SaveButton->isEnabled())
            PubEdit->setCurrentIndex(index);
    });
    // The activated signal comes from a user's pick and not from setCurrentIndex(), so the two
    // handlers cannot set each other off in a loop.
    connect(PubEdit, &QComboBox::activated, this, [this](int index) {
        if (!SaveButton->isEnabled())
            ActualEdit->setCurrentIndex(index);
    });
    // Connected after the tabs were added, because adding the first tab already changes the
    // current page and would run setUpPage() too early.
    connect(PageControl, &QTabWidget::currentChanged, this, &TDateForm::setUpPage);

    auto *radios = new QHBoxLayout;
    radios->addWidget(ActualButton);
    radios->addWidget(PubButton);
    radios->addStretch(1);
    auto *edits = new QGridLayout;
    edits->addWidget(ActualEdit, 0, 0);
    edits->addWidget(ExpandButton, 0, 1);
    edits->addWidget(ActualMemo, 1, 0, 1, 2);
    edits->addWidget(PubEdit, 2, 0);
    edits->setColumnStretch(0, 1);
    auto *column = new QVBoxLayout(this);
    column->addWidget(PageControl);
    column->addLayout(radios);
    column->addLayout(edits);
    column->addWidget(closing);

    {
        // Selecting a page other than the first would emit currentChanged and load it, while
        // selecting the first would emit nothing. Blocking the signal and calling setUpPage()
        // below loads the page exactly once in both cases. The tabs must stay in the order of the
        // Page values, as the value serves as the tab index.
        const QSignalBlocker blocker(PageControl);
        PageControl->setCurrentIndex(page);
    }
    setUpPage(page);
}

std::optional<QString> TDateForm::ask(QWidget *parent, Page page, const QString &fileName,
                                      const QString &fullPath)
{
    TDateForm form(page, fileName, fullPath, parent);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    const QString text = form.chosenText();
    // An empty text counts as no answer on the user page. On the date and time pages it is
    // returned as an empty string, which a caller can tell from Cancel.
    if (form.PageControl->currentIndex() == UserPage && text.isEmpty())
        return std::nullopt;
    return text;
}

QString TDateForm::chosenText() const
{
    return ActualButton->isChecked() ? actualText() : PubEdit->currentText();
}

void TDateForm::setClock(std::function<QDateTime()> now, const QLocale &locale)
{
    m_now = std::move(now);
    m_locale = locale;
    // The rows were formatted with the former clock, so the page is filled again. This also
    // empties both edit texts.
    setUpPage(PageControl->currentIndex());
}

tags::DateTexts TDateForm::texts() const
{
    return {actualText(), PubEdit->currentText()};
}

void TDateForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centreOnWorkArea(this, parentWidget() ? parentWidget()->window() : nullptr);
}

// Makes a button that appends one item to both texts. The item is the code; an empty shown text
// means that the code is formatted to get it.
QToolButton *TDateForm::itemButton(const char *name, const QString &caption, const QString &hint,
                                   const QString &item, const QString &shown)
{
    auto *b = new QToolButton;
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setToolTip(hint);
    // The button takes no focus, so the caret stays in the text being edited.
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QToolButton::clicked, this, [this, item, shown] {
        // Formatting happens at the click, so the actual text follows the clock at that time
        // rather than when the dialog was built.
        addItem(item, shown.isEmpty() ? common::formatDateTime(item, m_now(), m_locale) : shown);
    });
    return b;
}

QString TDateForm::zone() const
{
    return common::zoneName(m_now());
}

QString TDateForm::actualText() const
{
    // While the memo is open it holds the newer text, and its line breaks are reduced to the form
    // used in the single-line edit. isHidden() asks about the memo's own state, which holds even
    // before the dialog is on screen, when isVisible() would be false.
    return !ActualMemo->isHidden() ? tags::reducedLineBreaks(ActualMemo->toPlainText())
                                   : ActualEdit->currentText();
}

// Writes both forms back after a change. An open memo is updated along with the disabled edit,
// since actualText() would otherwise go on returning the old memo text.
void TDateForm::setTexts(const tags::DateTexts &texts)
{
    if (!ActualMemo->isHidden())
        ActualMemo->setPlainText(tags::expandedLineBreaks(texts.actual));
    ActualEdit->setEditText(texts.actual);
    PubEdit->setEditText(texts.code);
    placeCaretAtEnd(ActualEdit);
    placeCaretAtEnd(PubEdit);
}

void TDateForm::addItem(const QString &item, const QString &shown)
{
    setTexts(tags::addDateItem(texts(), shown, item));
}

void TDateForm::Delete2ButtonClick()
{
    // One handler serves the delete buttons of the date and time pages, because both work on the
    // same pair of texts.
    setTexts(tags::deleteLastItem(texts()));
}

void TDateForm::GMTButtonClick()
{
    setTexts(tags::addZone(texts(), zone()));
}

void TDateForm::TrueGMTButtonClick()
{
    // Only the code changes here; the actual text is passed through as it stands.
    setTexts({actualText(), tags::addConvertToGmt(PubEdit->currentText())});
}

void TDateForm::ExpandButtonClick()
{
    if (ActualMemo->isHidden()) {
        // The memo is filled before it is shown, because from then on actualText() reads it. The
        // edit is disabled meanwhile so that the text has one place to be typed in.
        ActualMemo->setPlainText(tags::expandedLineBreaks(ActualEdit->currentText()));
        ActualMemo->show();
        ActualEdit->setEnabled(false);
    } else {
        // The way back: the memo's text is reduced to the single-line form and put in the edit
        // before the memo is hidden and the edit becomes the source again.
        ActualEdit->setEditText(tags::reducedLineBreaks(ActualMemo->toPlainText()));
        ActualMemo->hide();
        ActualEdit->setEnabled(true);
    }
}

void TDateForm::loadPairs(const QList<tags::DatePair> &pairs)
{
    ActualEdit->clear();
    PubEdit->clear();
    for (const tags::DatePair &pair : pairs) {
        // Both lists get a row for every pair, which keeps their indexes matched for picking,
        // saving, deleting and printing.
        ActualEdit->addItem(pair.shown);
        PubEdit->addItem(pair.code);
    }
    // The first row added to an empty combo box becomes current and fills its edit, so both texts
    // are cleared once the rows are in.
    setTexts({});
}

// Runs at the opening, on a change of tab and after setClock(). It sets the radio captions and
// replaces the rows of both lists, which also clears the texts.
void TDateForm::setUpPage(int page)
{
    const RadioCaptions captions = radioCaptions(page);
    ActualButton->setText(captions.actual);
    PubButton->setText(captions.published);
    // The clock is read once so that all the rows of a page are formatted from the same moment.
    const QDateTime now = m_now();
    switch (page) {
    case DatePage:
        loadPairs(tags::datePagePairs(now, m_locale));
        break;
    case TimePage:
        loadPairs(tags::timePagePairs(now, m_locale));
        LocalTimeButton->setText(zone());
        break;
    default: {
        // The user page always starts with the published form chosen; the other two pages keep the
        // radio choice as it was.
        PubButton->setChecked(true);
        QList<tags::ReplaceCode> codes;
        const settings::Registry registry = openReplaceCodes();
        // Each registry value is one definition: its name is the code's name and its string the
        // replacement text.
        for (const QString &name : registry.getValueNames())
            codes.append({name, registry.readString(name)});
        loadPairs(tags::userDefinitionPairs(m_fileName, m_fullPath, codes));
        break;
    }
    }
}

void TDateForm::NewButtonClick()
{
    setTexts({});
    // From here until a successful save the definition is pending, and a pick in one list no
    // longer changes the other, so the two texts can be set separately.
    SaveButton->setEnabled(true);
}

void TDateForm::SaveButtonClick()
{
    const QString code = PubEdit->currentText();
    const QString name = tags::replaceCodeName(code);
    const QString value = actualText();
    settings::Registry registry = openReplaceCodes();
    // Refusing the replacement returns with the texts and the lists untouched and Save still
    // enabled, so the definition remains pending.
    if (registry.valueExists(name) &&
        app::ask(u"An entry already exists for \""_s + name + u"\".\r\nReplace it?"_s,
                 MessageButton::Yes | MessageButton::No) != MessageButton::Yes)
        return;
    // The lists are changed only after the write has succeeded, so a failure leaves them showing
    // what they showed before.
    if (!registry.writeString(name, value)) {
        showMessage(u"The entry \""_s + name + u"\" could not be saved."_s, MessageIcon::Error);
        return;
    }
    // Lists show a definition in double braces, so the name logo is looked for as {{logo}}. The
    // comparison ignores case: an existing row {{LOGO}} is rewritten in place instead of a second
    // one being added.
    const QString listed = u"{{"_s + name + u"}}"_s;
    int index = -1;
    for (int i = 0; i < PubEdit->count(); ++i) {
        if (PubEdit->itemText(i).compare(listed, Qt::CaseInsensitive) == 0)
            index = i;
    }
    // Both branches change the two lists together at the same position, which keeps their rows
    // matched.
    if (index < 0) {
        ActualEdit->addItem(value);
        PubEdit->addItem(listed);
    } else {
        ActualEdit->setItemText(index, value);
        PubEdit->setItemText(index, listed);
    }
    // Changing a list can alter the text in its edit, as when the current row is rewritten, so the
    // value and code read at the start are put back.
    setTexts({value, code});
    SaveButton->setEnabled(false);
}

void TDateForm::DelButtonClick()
{
    const QString name = tags::replaceCodeName(PubEdit->currentText());
    settings::Registry registry = openReplaceCodes();
    registry.deleteValue(name);
    const QString listed = u"{{"_s + name + u"}}"_s;
    // The loop runs backwards because removing a row moves the later ones up. It stops at index 4,
    // so the first four rows stay in the lists whatever name is given.
    for (int i = PubEdit->count() - 1; i >= 4; --i) {
        if (PubEdit->itemText(i).compare(listed, Qt::CaseInsensitive) == 0) {
            ActualEdit->removeItem(i);
            PubEdit->removeItem(i);
        }
    }
    setTexts({});
}

void TDateForm::PrintButtonClick()
{
    // The pairs are taken from the lists rather than the registry, so the printout has the rows of
    // the page as they stand, without text that has been typed but not saved.
    QList<tags::DatePair> pairs;
    for (int i = 0; i < PubEdit->count(); ++i)
        pairs.append({ActualEdit->itemText(i), PubEdit->itemText(i)});
    printCodes(tags::replaceCodesPrintout(pairs, 80));
}

void TDateForm::OKButtonClick()
{
    // The question comes before the trimming, so a definition saved here keeps its text as typed.
    if (SaveButton->isEnabled() &&
        app::ask(u"Save new definition?"_s, MessageButton::Yes | MessageButton::No) ==
            MessageButton::Yes)
        SaveButtonClick();
    // The trimmed texts are written back to the widgets because ask() reads them from there after
    // exec() returns; accept() therefore comes last.
    setTexts(tags::trimmedForInsertion(texts()));
    accept();
}

} // namespace vm::app
