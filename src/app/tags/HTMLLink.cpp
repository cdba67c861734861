/*
 * Builds the link dialog and turns its widgets into a tags::LinkOptions. The constructor creates
 * and wires the controls, kindChanged greys out the fields that the checked radio does not use,
 * and options reads the widgets at the moment it is called. Besides the widgets, the form keeps
 * just the document folder: browsing starts there, and the chosen file's reference is written
 * relative to it.
 */
#include "app/tags/HTMLLink.h"

#include "app/common/DialogButtons.h"
#include "app/common/UserInteraction.h"
#include "app/common/WindowPlacement.h"
#include "core/shell/RelativeReference.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vm::app {

TLinkForm::TLinkForm(const QString &selectedText, QString documentFolder, QWidget *parent)
    : QDialog(parent), m_folder(std::move(documentFolder))
{
    setObjectName(u"LinkForm"_s);
    setWindowTitle(u"Vellumark - Insert Hypertext Link"_s);
    auto *kinds = new QGroupBox(this);
    auto *kindRow = new QHBoxLayout(kinds);
    auto radio = [&](const QString &text, const char *name) {
        auto *r = new QRadioButton(text, kinds);
        r->setObjectName(QString::fromLatin1(name));
        kindRow->addWidget(r);
        connect(r, &QRadioButton::toggled, this, &TLinkForm::kindChanged);
        return r;
    };
    HypertextRadio = radio(u"&Hypertext Link"_s, "HypertextRadio");
    AnchorRadio = radio(u"&Anchor"_s, "AnchorRadio");
    StyleSheetRadio = radio(u"&Style sheet link"_s, "StyleSheetRadio");
    BaseRadio = radio(u"&Base Link"_s, "BaseRadio");

    auto *fields = new QFormLayout;
    URLEdit = new QLineEdit(u"http://"_s, this);
    URLEdit->setObjectName(u"URLEdit"_s);
    BrowseButton = new QToolButton(this);
    BrowseButton->setObjectName(u"BrowseButton"_s);
    BrowseButton->setText(u"..."_s);
    auto *url = new QHBoxLayout;
    url->addWidget(URLEdit);
    url->addWidget(BrowseButton);
    fields->addRow(u"&URL"_s, url);
    LinkTextEdit = new QLineEdit(selectedText, this);
    LinkTextEdit->setObjectName(u"LinkTextEdit"_s);
    fields->addRow(u"Link &Text"_s, LinkTextEdit);
    TargetEdit = new QLineEdit(this);
    TargetEdit->setObjectName(u"TargetEdit"_s);
    fields->addRow(u"&Target Window"_s, TargetEdit);

    QDialogButtonBox *buttons = dialogButtons(this);
    OKButton = addOkButton(buttons);
    CancelButton = addCancelButton(buttons);
    auto *column = new QVBoxLayout(this);
    column->addWidget(kinds);
    column->addLayout(fields);
    column->addWidget(buttons);
    // Emits toggled and so makes the first kindChanged call, which uses LinkTextEdit and
    // TargetEdit. Checking a radio before those two exist would dereference null pointers.
    HypertextRadio->setChecked(true);

    connect(BrowseButton, &QToolButton::clicked, this, [this] {
        FileDialogRequest request;
        request.caption = u"Link to"_s;
        request.folder = m_folder;
        if (const auto answer = userInteraction().openFileDialog(request);
            answer && !answer->paths.isEmpty())
            URLEdit->setText(shell::relativeReference(answer->paths.front(), m_folder));
    });
}

// Switching kinds turns one radio off and another on, so this runs twice per switch. It reads the
// radios afresh each time, so the last call settles the state.
void TLinkForm::kindChanged()
{
    const bool sheet = StyleSheetRadio->isChecked();
    const bool base = BaseRadio->isChecked();
    LinkTextEdit->setEnabled(!sheet && !base);
    TargetEdit->setEnabled(!sheet);
}

// Disabled fields are copied too: link text typed before switching to Base still comes back in
// o.text beside LinkKind::Base.
tags::LinkOptions TLinkForm::options() const
{
    tags::LinkOptions o;
    o.kind = AnchorRadio->isChecked()       ? tags::LinkKind::Anchor
             : StyleSheetRadio->isChecked() ? tags::LinkKind::StyleSheet
             : BaseRadio->isChecked()       ? tags::LinkKind::Base
                                            : tags::LinkKind::Hypertext;
    o.url = URLEdit->text();
    o.text = LinkTextEdit->text();
    o.target = TargetEdit->text();
    return o;
}

void TLinkForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog without a parent has no window to centre on and passes null.
    centreOnWorkArea(this, parentWidget() ? parentWidget()->window() : nullptr);
}

} // namespace vm::app
