/*
 * Runs a modal folder chooser that hands its result on through the PublishTo setting. The
 * constructor fills the box from the folder history and that setting, and the folder button
 * changes only the box. Accepting the dialog stores the box's text and updates the history. The
 * setup path instead passes the text to the publisher window and stores the folder that window
 * holds once it closes.
 */
#include "app/publish/HTMLPublishTo.h"

#include "app/common/DialogButtons.h"
#include "app/common/UserInteraction.h"
#include "app/common/WindowPlacement.h"
#include "app/publish/Sendwell95Main.h"
#include "core/publish/FolderHistory.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"
#include "core/workspace/documents/DocumentRules.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vm::app {

using namespace Qt::StringLiterals;

THTMLPublishToForm::THTMLPublishToForm(std::function<TSendwell95Form &()> publisher,
                                       bool documentOpen, const QString &fileName, QWidget *parent)
    : QDialog(parent), m_publisher(std::move(publisher)), m_documentOpen(documentOpen),
      m_fileName(fileName)
{
    setObjectName(u"HTMLPublishToForm"_s);
    setWindowTitle(u"Vellumark - Publishing Folder"_s);
    auto *column = new QVBoxLayout(this);
    auto *label = new QLabel(u"Folder to publish to"_s, this);
    column->addWidget(label);
    auto *row = new QHBoxLayout;
    PublishTo = new QComboBox(this);
    PublishTo->setObjectName(u"PublishTo"_s);
    PublishTo->setEditable(true);
    // Typed text does not become a list entry by itself, so the stored history changes only
    // through OKButtonClick.
    PublishTo->setInsertPolicy(QComboBox::NoInsert);
    PublishTo->setMaxVisibleItems(20);
    PublishTo->setMinimumWidth(360);
    label->setBuddy(PublishTo);
    PubFileNameButton = new QToolButton(this);
    PubFileNameButton->setObjectName(u"PubFileNameButton"_s);
    PubFileNameButton->setText(u"..."_s);
    row->addWidget(PublishTo);
    row->addWidget(PubFileNameButton);
    column->addLayout(row);

    QDialogButtonBox *closing = dialogButtons(this);
    OKButton = addOkButton(closing);
    SetupButton = addDialogButton(closing, u"&Advanced Setup"_s, u"SetupButton"_s,
                                  QDialogButtonBox::ActionRole);
    CancelButton = addCancelButton(closing);
    column->addWidget(closing);

    PublishTo->addItems(publish::readPublishFolders(keys::ChooserFoldersMax));
    // Set after the items, because Qt selects the first item added to an empty box; done earlier,
    // that entry would replace the stored folder.
    PublishTo->setCurrentText(settings::read(keys::PublishTo));
    connect(PubFileNameButton, &QToolButton::clicked, this, [this] { PubFileNameButtonClick(); });
    connect(SetupButton, &QPushButton::clicked, this, [this] { SetupButtonClick(); });
}

void THTMLPublishToForm::PubFileNameButtonClick()
{
    const QString start = PublishTo->currentText();
    const std::optional<QString> folder =
        userInteraction().chooseFolder(u"Publish to"_s, start.isEmpty() ? QDir::homePath() : start);
    if (!folder)
        return;
    const QString chosen = workspace::storedPath(*folder);
    bool known = false;
    for (int i = 0; i < PublishTo->count(); ++i)
        known = known || workspace::samePath(PublishTo->itemText(i), chosen);
    // Compared as paths, not as plain text, so a folder already listed gets no second entry. The
    // insertion touches only this box.
    if (!known)
        PublishTo->insertItem(0, chosen);
    PublishTo->setCurrentText(chosen);
}

void THTMLPublishToForm::OKButtonClick()
{
    const QString folder = PublishTo->currentText();
    settings::write(keys::PublishTo, folder);
    // The history as stored decides what is new (a folder the button put in the box is).
    publish::rememberPublishFolder(folder, keys::ChooserFoldersMax, keys::ChooserFoldersMax);
    // Qualified on purpose: a plain accept() would call the override below, which calls this
    // method again without end.
    QDialog::accept();
}

void THTMLPublishToForm::accept()
{
    OKButtonClick();
}

void THTMLPublishToForm::SetupButtonClick()
{
    TSendwell95Form &form = m_publisher();
    form.PubFileName->setCurrentText(m_documentOpen ? m_fileName : QString());
    form.PublishTo->setCurrentText(PublishTo->currentText());
    form.QuietMode = false;
    form.AutoPublish = false;
    // Qt applies a change of modality only when a window is next shown, so a visible publisher
    // must be hidden before exec().
    if (form.isVisible())
        form.hide();
    form.ensurePolished();
    form.adjustSize();
    centreOnWorkArea(&form, parentWidget());
    form.exec();
    // The publisher's folder is the one chosen.
    settings::write(keys::PublishTo, form.PublishTo->currentText());
    // Ends the dialog without going through accept(), which would overwrite the setting just
    // stored with this box's own text.
    QDialog::done(QDialog::Accepted);
}

} // namespace vm::app
