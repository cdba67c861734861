/*
 * Builds the tabbed meta tag dialog, fills it from a tags::MetaFields and reads it back into one.
 * The constructor sets the widgets first and connects the signals afterwards, so filling the form
 * triggers no handler. Edits to the two date fields pass through dateChanged, which may rewrite
 * what was typed. The keyword list takes a path of its own: KeywordButtonClick counts the words of
 * the document text, shows them on an extra tab, and the buttons there pass the selected rows to
 * the keywords field or to the exclusion file. Date format choices and exclusions are stored at
 * once, independent of OK or Cancel.
 */
#include "app/tags/HTMLMeta.h"

#include "app/common/DialogButtons.h"
#include "app/common/UserInteraction.h"
#include "app/common/WindowPlacement.h"
#include "core/common/AppPaths.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vm::app {

namespace {

// Returns the widget with its own type, so that creating, naming and assigning it fit in one
// expression.
template <typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Only creates and places the button. The caller must connect it, because each page clears a
// different set of fields.
QPushButton *clearButton(QWidget *page, QLayout *layout)
{
    auto *b = new QPushButton(u"&Clear All"_s, page);
    b->setToolTip(u"Clear all entries on this page only"_s);
    layout->addWidget(b);
    return b;
}

} // namespace

// Takes its own copy of the document text, so later keyword counts work on the text as it was when
// the dialog was created. The fields in f are used only during construction.
THTMLMetaForm::THTMLMetaForm(const tags::MetaFields &f, QString documentText, QWidget *parent)
    : QDialog(parent), m_documentText(std::move(documentText))
{
    setObjectName(u"HTMLMetaForm"_s);
    setWindowTitle(u"Vellumark - Meta Tags"_s);
    PageControl = named(new QTabWidget(this), "PageControl");

    GeneralSheet = new QWidget(PageControl);
    auto *general = new QFormLayout(GeneralSheet);
    KeywordMemo = named(new QLineEdit(GeneralSheet), "KeywordMemo");

    general->addRow(u"&Keywords (separated by commas)"_s, KeywordMemo);
    DescriptionEdit = named(new QLineEdit(GeneralSheet), "DescriptionEdit");
    general->addRow(u"&Description"_s, DescriptionEdit);
    CounterLabel = named(new QLabel(GeneralSheet), "CounterLabel");
    general->addRow(u"Number of characters:"_s, CounterLabel);
    RatingEdit = named(new QLineEdit(GeneralSheet), "RatingEdit");
    general->addRow(u"&Rating"_s, RatingEdit);
    RevisitEdit = named(new QLineEdit(GeneralSheet), "RevisitEdit");
    general->addRow(u"Re&visit Interval"_s, RevisitEdit);
    ObjectTypeEdit = named(new QLineEdit(GeneralSheet), "ObjectTypeEdit");
    general->addRow(u"&Object Type"_s, ObjectTypeEdit);
    KeywordButton = named(new QPushButton(u"Keyword &list..."_s, GeneralSheet), "KeywordButton");
    auto *generalButtons = new QHBoxLayout;
    generalButtons->addWidget(KeywordButton);
    QPushButton *clearGeneral = clearButton(GeneralSheet, generalButtons);
    general->addRow(generalButtons);
    PageControl->addTab(GeneralSheet, u"&General"_s);

    AdvancedSheet = new QWidget(PageControl);
    auto *advanced = new QFormLayout(AdvancedSheet);
    ExpireEdit = named(new QLineEdit(AdvancedSheet), "ExpireEdit");
    advanced->addRow(u"Document &expiry date "_s, ExpireEdit);
    CreationEdit = named(new QLineEdit(AdvancedSheet), "CreationEdit");
    advanced->addRow(u"Document &creation date "_s, CreationEdit);
    advanced->addRow(new QLabel(u"Mon, 17 Jul, 1997 19:24:00 GMT"_s, AdvancedSheet));
    USDates = named(new QCheckBox(u"&U.S. date format"_s, AdvancedSheet), "USDates");
    ISOCheckBox = named(new QCheckBox(u"Swedish/ISO date format"_s, AdvancedSheet), "ISOCheckBox");
    auto *formats = new QHBoxLayout;
    formats->addWidget(USDates);
    formats->addWidget(ISOCheckBox);
    advanced->addRow(formats);
    ReplyToEdit = named(new QLineEdit(AdvancedSheet), "ReplyToEdit");
    advanced->addRow(u"Author's E-&Mail Address"_s, ReplyToEdit);
    ResourceTypeCombo = named(new QComboBox(AdvancedSheet), "ResourceTypeCombo");
    // Editable, so that a value from the document which is not among the suggestions can still be
    // shown and returned. The blank first entry lets the user choose no value.
    ResourceTypeCombo->setEditable(true);
    ResourceTypeCombo->addItems(
        {QString(), u"document"_s, u"catalog"_s, u"bibliography"_s, u"news release"_s});
    advanced->addRow(u"&Resource type"_s, ResourceTypeCombo);
    DistributionCombo = named(new QComboBox(AdvancedSheet), "DistributionCombo");
    DistributionCombo->setEditable(true);
    DistributionCombo->addItems({QString(), u"global"_s, u"domestic"_s, u"local"_s, u"private"_s});
    advanced->addRow(u"&Distribution"_s, DistributionCombo);
    CopyrightEdit = named(new QLineEdit(AdvancedSheet), "CopyrightEdit");
    advanced->addRow(u"C&opyright"_s, CopyrightEdit);
    DontIndexCheck =
        named(new QCheckBox(u"Don't inde&x this page"_s, AdvancedSheet), "DontIndexCheck");
    DontFollowCheck =
        named(new QCheckBox(u"Don't &follow links"_s, AdvancedSheet), "DontFollowCheck");
    advanced->addRow(DontIndexCheck);
    advanced->addRow(DontFollowCheck);
    TargetWindowEdit = named(new QLineEdit(AdvancedSheet), "TargetWindowEdit");
    advanced->addRow(u"&Target Window"_s, TargetWindowEdit);
    NoCacheCheck = named(new QCheckBox(u"Do &not cache"_s, AdvancedSheet), "NoCacheCheck");
    advanced->addRow(NoCacheCheck);
    auto *advancedButtons = new QHBoxLayout;
    QPushButton *clearAdvanced = clearButton(AdvancedSheet, advancedButtons);
    advanced->addRow(advancedButtons);
    PageControl->addTab(AdvancedSheet, u"&Advanced"_s);

    RedirectionSheet = new QWidget(PageControl);
    auto *redirection = new QFormLayout(RedirectionSheet);
    RedirectURLEdit = named(new QLineEdit(RedirectionSheet), "RedirectURLEdit");
    redirection->addRow(u"URL"_s, RedirectURLEdit);
    RedirectSecsEdit = named(new QLineEdit(RedirectionSheet), "RedirectSecsEdit");
    redirection->addRow(u"&After (secs)"_s, RedirectSecsEdit);
    auto *redirectionButtons = new QHBoxLayout;
    QPushButton *clearRedirection = clearButton(RedirectionSheet, redirectionButtons);
    redirection->addRow(redirectionButtons);
    PageControl->addTab(RedirectionSheet, u"&Redirection"_s);

    KeywordsSheet = new QWidget(this); // a page only once the keyword list fills it
    // The sheet is a child of the dialog but in no layout; left visible, it would be drawn over
    // the other controls when the dialog opens.
    KeywordsSheet->hide();
    auto *keywords = new QVBoxLayout(KeywordsSheet);
    KeyList = named(new QListWidget(KeywordsSheet), "KeyList");
    KeyList->setSelectionMode(QAbstractItemView::MultiSelection);
    QFont fixed(u"Monospace"_s);
    // Lets Qt fall back to another typewriter face where no family called Monospace is installed.
    fixed.setStyleHint(QFont::TypeWriter);
    KeyList->setFont(fixed);
    keywords->addWidget(KeyList);
    auto *keyButtons = new QHBoxLayout;
    AddKeyButton = named(new QPushButton(u"Add to Keywords"_s, KeywordsSheet), "AddKeyButton");
    AddExButton = named(new QPushButton(u"Add toExclude List"_s, KeywordsSheet), "AddExButton");
    UnselectButton = named(new QPushButton(u"&Unselect all"_s, KeywordsSheet), "Button2");
    keyButtons->addWidget(AddKeyButton);
    keyButtons->addWidget(AddExButton);
    keyButtons->addWidget(UnselectButton);
    keywords->addLayout(keyButtons);

    QDialogButtonBox *buttons = dialogButtons(this);
    OKButton = addOkButton(buttons);
    CancelButton = addCancelButton(buttons);
    auto *column = new QVBoxLayout(this);
    column->addWidget(PageControl);
    column->addWidget(buttons);

    // The fields as read; the date fields are not converted.
    KeywordMemo->setText(f.keywords);
    DescriptionEdit->setText(f.description);
    RatingEdit->setText(f.rating);
    RevisitEdit->setText(f.revisit);
    ObjectTypeEdit->setText(f.objectType);
    ExpireEdit->setText(f.expires);
    CreationEdit->setText(f.creation);
    ReplyToEdit->setText(f.replyTo);
    ResourceTypeCombo->setCurrentText(f.resourceType);
    DistributionCombo->setCurrentText(f.distribution);
    CopyrightEdit->setText(f.copyright);
    DontIndexCheck->setChecked(f.dontIndex);
    DontFollowCheck->setChecked(f.dontFollow);
    TargetWindowEdit->setText(f.targetWindow);
    NoCacheCheck->setChecked(f.noCache);
    RedirectURLEdit->setText(f.redirectUrl);
    RedirectSecsEdit->setText(f.redirectSecs);
    // These two boxes come from the stored settings, not from the document, and are therefore
    // absent from fields(). They are not exclusive: both can be checked, and dateChanged passes on
    // both states.
    USDates->setChecked(settings::read(keys::MetaUsDateFormat));
    ISOCheckBox->setChecked(settings::read(keys::MetaIsoDateFormat));
    // The counter is set by hand here because textChanged is not connected yet. The size counts
    // UTF-16 units, so "abc" gives 3 but a single emoji outside the basic plane gives 2.
    CounterLabel->setText(QString::number(DescriptionEdit->text().size()));

    connect(DescriptionEdit, &QLineEdit::textChanged, this,
            [this](const QString &t) { CounterLabel->setText(QString::number(t.size())); });
    // textEdited fires for the user's typing but not for setText or clear. With textChanged
    // instead, the setText in dateChanged would call the handler again, and Clear All would send
    // empty dates through the conversion.
    connect(ExpireEdit, &QLineEdit::textEdited, this, [this] { dateChanged(ExpireEdit); });
    connect(CreationEdit, &QLineEdit::textEdited, this, [this] { dateChanged(CreationEdit); });
    // clicked fires for the user's action and not for setChecked, so loading the setting above
    // does not write it back. Ticking a format does not convert dates already entered; it applies
    // from the next edit.
    connect(USDates, &QCheckBox::clicked, this,
            [](bool on) { settings::write(keys::MetaUsDateFormat, on); });
    connect(ISOCheckBox, &QCheckBox::clicked, this,
            [](bool on) { settings::write(keys::MetaIsoDateFormat, on); });
    connect(clearGeneral, &QPushButton::clicked, this, [this] {
        KeywordMemo->clear();
        // Clearing the description also emits textChanged, which brings the counter back to 0.
        for (QLineEdit *e : {DescriptionEdit, RatingEdit, RevisitEdit, ObjectTypeEdit})
            e->clear();
    });
    connect(clearAdvanced, &QPushButton::clicked, this, [this] {
        for (QLineEdit *e :
             {ExpireEdit, CreationEdit, ReplyToEdit, CopyrightEdit, TargetWindowEdit})
            e->clear();
        // Empties the edit text alone; clear() on a combo box would remove its suggestions as
        // well. The two date format boxes are left out of this reset because they are settings,
        // not page entries.
        ResourceTypeCombo->setCurrentText(QString());
        DistributionCombo->setCurrentText(QString());
        for (QCheckBox *c : {DontIndexCheck, DontFollowCheck, NoCacheCheck})
            c->setChecked(false);
    });
    connect(clearRedirection, &QPushButton::clicked, this, [this] {
        RedirectURLEdit->clear();
        RedirectSecsEdit->clear();
    });
    connect(KeywordButton, &QPushButton::clicked, this, &THTMLMetaForm::KeywordButtonClick);
    connect(AddKeyButton, &QPushButton::clicked, this, &THTMLMetaForm::AddKeyButtonClick);
    connect(AddExButton, &QPushButton::clicked, this, &THTMLMetaForm::AddExButtonClick);
    connect(UnselectButton, &QPushButton::clicked, this, &THTMLMetaForm::Button2Click);
}

// Mirrors the filling code in the constructor. A new meta field needs a line in both places, or a
// value read from the document would be lost on the way back.
tags::MetaFields THTMLMetaForm::fields() const
{
    tags::MetaFields f;
    f.keywords = KeywordMemo->text();
    f.description = DescriptionEdit->text();
    f.rating = RatingEdit->text();
    f.revisit = RevisitEdit->text();
    f.objectType = ObjectTypeEdit->text();
    f.expires = ExpireEdit->text();
    f.creation = CreationEdit->text();
    f.replyTo = ReplyToEdit->text();
    f.resourceType = ResourceTypeCombo->currentText();
    f.distribution = DistributionCombo->currentText();
    f.copyright = CopyrightEdit->text();
    f.dontIndex = DontIndexCheck->isChecked();
    f.dontFollow = DontFollowCheck->isChecked();
    f.targetWindow = TargetWindowEdit->text();
    f.noCache = NoCacheCheck->isChecked();
    f.redirectUrl = RedirectURLEdit->text();
    f.redirectSecs = RedirectSecsEdit->text();
    return f;
}

// Runs on each edit of a date field, with the text typed so far. An invalid result shows a message
// and leaves the text alone, so the user can correct it.
void THTMLMetaForm::dateChanged(QLineEdit *edit)
{
    const tags::DateConversion d =
        tags::convertMetaDate(edit->text(), USDates->isChecked(), ISOCheckBox->isChecked());
    if (d.invalid) {
        showMessage(tags::invalidDateMessage(edit->text()), MessageIcon::Error);
        return;
    }
    // setText moves the cursor to the end and clears the undo history, so it is skipped when the
    // conversion changed nothing.
    if (d.text != edit->text())
        edit->setText(d.text);
}

// The exclusion file is read again on each press, so words excluded meanwhile can take effect on
// the next count.
void THTMLMetaForm::KeywordButtonClick()
{
    const QString path = common::findDataFile(QString::fromLatin1(tags::ExclusionFileName));
    const Result<QStringList> exclusions = tags::readExclusionFile(path);
    if (!exclusions) {
        showMessage(exclusions.error().message, MessageIcon::Error);
        return;
    }
    const QList<tags::KeywordCount> counts = tags::keywordCounts(m_documentText, *exclusions);
    if (counts.isEmpty()) {
        showMessage(u"No words found"_s);
        return;
    }
    // Reached only when there are words to show, so a failed read or an empty count leaves an
    // earlier list in place. Clearing also drops the old selection.
    KeyList->clear();
    for (const tags::KeywordCount &c : counts)
        KeyList->addItem(tags::keywordLine(c));
    // indexOf gives -1 until the sheet has become a tab. The first successful count adds it, and
    // later ones refill the same tab.
    if (PageControl->indexOf(KeywordsSheet) < 0)
        PageControl->addTab(KeywordsSheet, u"Keywords"_s);
    PageControl->setCurrentWidget(KeywordsSheet);
}

// Gives the selected rows in list order, not in the order of clicking. Each is the full text made
// by tags::keywordLine, so the functions that receive these lines must understand that format.
QStringList THTMLMetaForm::selectedLines() const
{
    QStringList lines;
    for (int i = 0; i < KeyList->count(); ++i) {
        if (KeyList->item(i)->isSelected())
            lines.append(KeyList->item(i)->text());
    }
    return lines;
}

void THTMLMetaForm::AddKeyButtonClick()
{
    const QStringList lines = selectedLines();
    // Without a selection the keywords stay untouched and the Keywords tab stays in front.
    if (lines.isEmpty())
        return;
    KeywordMemo->setText(tags::addToKeywords(KeywordMemo->text(), lines));
    // Brings the General page forward, where the changed keywords field is.
    PageControl->setCurrentWidget(GeneralSheet);
}

// Merges the selected rows into the current exclusions and writes the combined list, not just the
// additions. The rows stay in KeyList; a new count has to be started to refresh it.
void THTMLMetaForm::AddExButtonClick()
{
    const QString name = QString::fromLatin1(tags::ExclusionFileName);
    const Result<QStringList> exclusions = tags::readExclusionFile(common::findDataFile(name));
    if (!exclusions) {
        showMessage(exclusions.error().message, MessageIcon::Error);
        return;
    }
    // Reading uses whichever file findDataFile locates, while writing goes to the userDataFile
    // path, so the two may differ. The whole list is written so that the target is complete by
    // itself.
    const QString target = common::userDataFile(name);
    // Writing a file does not create its folder, which may not exist before the first save.
    QDir().mkpath(QFileInfo(target).absolutePath());
    const Status written =
        tags::writeExclusionFile(target, tags::addToExclusions(*exclusions, selectedLines()));
    if (!written) {
        showMessage(written.error().message, MessageIcon::Error);
        return;
    }
    showMessage(u"Words successfully saved to exclude list"_s);
}

// Wired to the Unselect all button, whose object name is Button2. It drops the selection and keeps
// the rows.
void THTMLMetaForm::Button2Click()
{
    KeyList->clearSelection();
}

void THTMLMetaForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Placement follows the top-level window that contains the parent, since the parent itself may
    // be a nested widget.
    centreOnWorkArea(this, parentWidget() ? parentWidget()->window() : nullptr);
}

} // namespace vm::app
