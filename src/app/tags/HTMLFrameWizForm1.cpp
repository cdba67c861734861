/*
 * Runs a two-page dialog that describes either a frameset or a single frame and leaves the making
 * of the tag to a callback. The tab shown decides m_mode, and the callback gets the dialog itself,
 * so it can ask for the mode and then for the matching values. Each number is held twice, in an
 * edit and in a spin box: the edit tells whether a value is given at all, the spin box what it is.
 * Showing the dialog resets the fields of the page it opens on.
 */
#include "app/tags/HTMLFrameWizForm1.h"

#include "app/common/DialogButtons.h"
#include "app/common/UserInteraction.h"
#include "app/common/WindowPlacement.h"
#include "core/shell/RelativeReference.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vm::app {

namespace {

// A number field: an edit the user may empty, with an up-down beside it that writes into it.
QHBoxLayout *numberField(QWidget *parent, QLineEdit *&edit, QSpinBox *&upDown, const char *name,
                         int maximum)
{
    edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name) + u"Edit"_s);
    upDown = new QSpinBox(parent);
    upDown->setObjectName(QString::fromLatin1(name) + u"UpDown"_s);
    // The lower limit comes from the first letter of the name: "Rows" and "Cols" start at 1,
    // "Height" and "Width" at 0. A new field whose name begins with R or C gets 1 as well.
    upDown->setRange(name[0] == 'R' || name[0] == 'C' ? 1 : 0, maximum);
    // The connections outlive this call, so they hold copies of the two pointers.
    QLineEdit *e = edit;
    QSpinBox *u = upDown;
    QObject::connect(u, &QSpinBox::valueChanged, e, [e](int v) { e->setText(QString::number(v)); });
    // Text that is not a whole number, the empty text included, leaves the spin box at its last
    // value.
    QObject::connect(e, &QLineEdit::textEdited, u, [u](const QString &t) {
        bool ok = false;
        const int v = t.toInt(&ok);
        if (ok) {
            // Without the blocker, valueChanged would write the number back into the edit while
            // the user types, turning "05" into "5". The spin box also clamps: 12 typed in Rows is
            // held as 10.
            const QSignalBlocker block(u);
            u->setValue(v);
        }
    });
    auto *row = new QHBoxLayout;
    row->addWidget(edit);
    row->addWidget(upDown);
    return row;
}

} // namespace

TFrameWizForm::TFrameWizForm(Mode mode, QString baseFolder,
                             std::function<void(TFrameWizForm &)> build, QWidget *parent)
    : QDialog(parent), m_mode(mode), m_baseFolder(std::move(baseFolder)), m_build(std::move(build))
{
    setObjectName(u"FrameWizForm"_s);
    setWindowTitle(u"Vellumark - Frames"_s);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(u"PageControl"_s);

    FramesetSheet = new QWidget(PageControl);
    auto *frameset = new QFormLayout(FramesetSheet);
    frameset->addRow(u"&Rows"_s, numberField(FramesetSheet, RowsEdit, RowsUpDown, "Rows", 10));
    frameset->addRow(u"&Columns"_s, numberField(FramesetSheet, ColsEdit, ColsUpDown, "Cols", 10));
    PageControl->addTab(FramesetSheet, u"Frame&set"_s);

    FrameSheet = new QWidget(PageControl);
    auto *frame = new QFormLayout(FrameSheet);
    NameEdit = new QLineEdit(FrameSheet);
    NameEdit->setObjectName(u"NameEdit"_s);
    frame->addRow(u"&Name"_s, NameEdit);
    URLEdit = new QLineEdit(FrameSheet);
    URLEdit->setObjectName(u"URLEdit"_s);
    BrowseButton = new QToolButton(FrameSheet);
    BrowseButton->setObjectName(u"BrowseButton"_s);
    BrowseButton->setText(u"..."_s);
    auto *url = new QHBoxLayout;
    url->addWidget(URLEdit);
    url->addWidget(BrowseButton);
    frame->addRow(u"&URL"_s, url);
    frame->addRow(u"Margin: &Height"_s,
                  numberField(FrameSheet, HeightEdit, HeightUpDown, "Height", 10000));
    frame->addRow(u"&Width"_s, numberField(FrameSheet, WidthEdit, WidthUpDown, "Width", 10000));
    ScrollingCombo = new QComboBox(FrameSheet);
    ScrollingCombo->setObjectName(u"ScrollingCombo"_s);
    for (const char *item : tags::FrameScrollingItems)
        ScrollingCombo->addItem(QString::fromLatin1(item));
    frame->addRow(u"Scr&olling"_s, ScrollingCombo);
    NoResizeCheck = new QCheckBox(u"No Resi&ze"_s, FrameSheet);
    NoResizeCheck->setObjectName(u"NoResizeCheck"_s);
    FrameBorderCheck = new QCheckBox(u"Frame &Border"_s, FrameSheet);
    FrameBorderCheck->setObjectName(u"FrameBorderCheck"_s);
    FrameBorderCheck->setChecked(true);
    // The start values of the frame page, for a wizard opened on the frameset page.
    ScrollingCombo->setCurrentText(u"AUTO"_s);
    // Setting the spin box to 1 writes "1" into the edit through valueChanged, so the edits are
    // cleared only afterwards. The order matters, since an empty edit is what stands for no
    // margin.
    HeightUpDown->setValue(1);
    WidthUpDown->setValue(1);
    HeightEdit->clear();
    WidthEdit->clear();
    frame->addRow(NoResizeCheck);
    frame->addRow(FrameBorderCheck);
    PageControl->addTab(FrameSheet, u"&Frame"_s);

    QDialogButtonBox *buttons = dialogButtons(this);
    CancelButton = addCancelButton(buttons);
    OKButton = addOkButton(buttons);
    ApplyButton =
        addDialogButton(buttons, u"&Apply"_s, u"ApplyButton"_s, QDialogButtonBox::ApplyRole);
    auto *column = new QVBoxLayout(this);
    column->addWidget(PageControl);
    column->addWidget(buttons);

    // Connected only after both tabs are in: adding the first tab makes it current, and the signal
    // would then replace the mode given to the constructor with FramesetMode.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int index) {
        m_mode = PageControl->widget(index) == FrameSheet ? FrameMode : FramesetMode;
    });
    connect(ApplyButton, &QPushButton::clicked, this, [this] { m_build(*this); });
    // Cuts every connection of the box's accepted signal, so that OK goes through the handler
    // below, which builds the tag first and closes the dialog after.
    disconnect(buttons, &QDialogButtonBox::accepted, nullptr, nullptr);
    connect(OKButton, &QPushButton::clicked, this, [this] {
        m_build(*this);
        accept();
    });
    connect(BrowseButton, &QToolButton::clicked, this, [this] {
        FileDialogRequest request;
        request.caption = u"Frame source"_s;
        request.folder = m_baseFolder;
        // A cancelled file dialog or an empty list of paths leaves the URL as it was.
        if (const auto answer = userInteraction().openFileDialog(request);
            answer && !answer->paths.isEmpty())
            URLEdit->setText(shell::relativeReference(answer->paths.front(), m_baseFolder));
    });
}

// Opens the page of m_mode and resets that page's fields. Switching the tab may run the
// currentChanged handler, which sets m_mode to the value it already has.
void TFrameWizForm::FormShow()
{
    if (m_mode == FramesetMode) {
        PageControl->setCurrentWidget(FramesetSheet);
        RowsUpDown->setValue(1);
        ColsUpDown->setValue(1);
        // The edits are filled by hand because a spin box already at 1 sends no valueChanged, and
        // they would stay empty on the first show.
        RowsEdit->setText(u"1"_s);
        ColsEdit->setText(u"1"_s);
    } else {
        PageControl->setCurrentWidget(FrameSheet);
        NameEdit->clear();
        URLEdit->clear();
        HeightUpDown->setValue(1);
        WidthUpDown->setValue(1);
        // Cleared after the spin boxes are set, as in the constructor, so no margin is given until
        // the user enters one or steps the value.
        HeightEdit->clear();
        WidthEdit->clear();
        ScrollingCombo->setCurrentText(u"AUTO"_s);
        NoResizeCheck->setChecked(false);
    }
}

tags::TagPair TFrameWizForm::framesetTags() const
{
    // An empty edit gives no value, even though the spin box still holds a number: with Rows
    // emptied and Columns at 3, the call below gets nothing and 3.
    auto value = [](QLineEdit *edit, QSpinBox *upDown) {
        return edit->text().isEmpty() ? std::nullopt : std::optional<int>(upDown->value());
    };
    return tags::framesetTags(value(RowsEdit, RowsUpDown), value(ColsEdit, ColsUpDown));
}

tags::FrameOptions TFrameWizForm::frameOptions() const
{
    tags::FrameOptions o;
    o.name = NameEdit->text();
    o.url = URLEdit->text();
    o.scrolling = ScrollingCombo->currentText();
    // The margins follow the same rule: the edit decides whether there is one, the spin box
    // supplies it.
    if (!HeightEdit->text().isEmpty())
        o.marginHeight = HeightUpDown->value();
    if (!WidthEdit->text().isEmpty())
        o.marginWidth = WidthUpDown->value();
    o.noResize = NoResizeCheck->isChecked();
    o.frameBorder = FrameBorderCheck->isChecked();
    return o;
}

void TFrameWizForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Values put into the opening page before the dialog is shown are overwritten here.
    FormShow();
    centreOnWorkArea(this, parentWidget() ? parentWidget()->window() : nullptr);
}

} // namespace vm::app
