/*
 * Lets the user pick one name from a sorted list that is kept in the settings under consecutive
 * numbers. The constructor builds the widgets, restores the stored place and fills the list
 * through readNames. From then on the list widget holds the state: an add or a delete changes it
 * first and then has writeNames store the whole list again. Names are trimmed on entry and
 * compared in lower case. NoneEntry is a row like the others, so code that counts, stores or
 * deletes names has to step round it.
 */
#include "app/preview/HTMLISPSelect.h"

#include "app/common/DialogButtons.h"
#include "app/common/ErrorReporting.h"
#include "app/common/UserInteraction.h"
#include "app/common/WindowPlacement.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vm::app {

using namespace Qt::StringLiterals;

namespace {

// Tells the numbered values from others under the same key, so that writeNames deletes "12" and
// leaves "Name12" alone.
bool isNumberName(const QString &name)
{
    bool number = false;
    name.toInt(&number);
    return number;
}

} // namespace

TISPSelectForm::TISPSelectForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"ISPSelectForm"_s);
    setWindowTitle(u"Select ISP"_s);
    auto *column = new QVBoxLayout(this);
    auto *prompt = new QLabel(u"Select ISP to Publish For"_s, this);
    prompt->setObjectName(u"PromptLabel"_s);
    column->addWidget(prompt);
    ISPList = new QListWidget(this);
    ISPList->setObjectName(u"ISPList"_s);
    ISPList->setSortingEnabled(true);
    column->addWidget(ISPList, 1);
    ISPEdit = new QLineEdit(this);
    ISPEdit->setObjectName(u"ISPEdit"_s);
    column->addWidget(ISPEdit);
    QDialogButtonBox *box = dialogButtons(this);
    OKButton = addOkButton(box);
    AddButton = addDialogButton(box, u"&Add"_s, u"AddButton"_s, QDialogButtonBox::ActionRole);
    CancelButton = addCancelButton(box);
    DelButton = addDialogButton(box, u"&Del"_s, u"DelButton"_s, QDialogButtonBox::ActionRole);
    column->addWidget(box);
    connect(AddButton, &QPushButton::clicked, this,
            [this] { runGuarded([this] { AddButtonClick(); }); });
    connect(DelButton, &QPushButton::clicked, this,
            [this] { runGuarded([this] { DelButtonClick(); }); });
    resize(260, 300);

    const qint32 width = settings::read(keys::IspSelectWidth);
    const qint32 height = settings::read(keys::IspSelectHeight);
    // A stored size counts only when both parts are above zero. The stored position is then used
    // too, and m_placed keeps choose from centring the window over it.
    if (width > 0 && height > 0) {
        resize(width, height);
        move(settings::read(keys::IspSelectLeft), settings::read(keys::IspSelectTop));
        m_placed = true;
    }
    readNames();
}

void TISPSelectForm::readNames()
{
    ISPList->clear();
    ISPList->addItem(QString::fromLatin1(NoneEntry));
    settings::Registry registry;
    if (!registry.openKey(settings::keyText(keys::IspFoldersKey), false))
        return;
    // Reading ends at the first missing number: with the first and third stored, only the first
    // name is read. writeNames must therefore number without gaps.
    for (int i = 0; i < keys::IspNamesMax; ++i) {
        const QString name = QString::number(keys::IspNamesFirstNumber + i);
        if (!registry.valueExists(name))
            break;
        const QString value = registry.readString(name).toLower();
        if (!value.isEmpty() && value != QLatin1StringView(NoneEntry) &&
            ISPList->findItems(value, Qt::MatchFixedString | Qt::MatchCaseSensitive).isEmpty())
            ISPList->addItem(value);
    }
}

QStringList TISPSelectForm::names() const
{
    QStringList list;
    for (int i = 0; i < ISPList->count(); ++i)
        list.append(ISPList->item(i)->text());
    return list;
}

void TISPSelectForm::writeNames() const
{
    settings::Registry registry;
    if (!registry.openKey(settings::keyText(keys::IspFoldersKey), true))
        return;
    // The old numbers go before the new ones are written. Otherwise, after the last of five names
    // was deleted, the fifth value would stay and readNames would bring the name back.
    for (const QString &name : registry.getValueNames())
        if (isNumberName(name))
            registry.deleteValue(name);
    int number = keys::IspNamesFirstNumber;
    for (const QString &name : names())
        if (name != QLatin1StringView(NoneEntry))
            registry.writeString(QString::number(number++), name);
}

void TISPSelectForm::AddButtonClick()
{
    const QString name = ISPEdit->text().trimmed().toLower();
    if (name.isEmpty() || name == QLatin1StringView(NoneEntry) ||
        !ISPList->findItems(name, Qt::MatchFixedString | Qt::MatchCaseSensitive).isEmpty())
        return;
    // The row of NoneEntry is taken off the count before it is held against the limit.
    if (ISPList->count() - 1 >= keys::IspNamesMax) {
        userInteraction().beep();
        return;
    }
    ISPList->addItem(name);
    writeNames();
    // Sorting can put the new row anywhere, so it is looked up again before it is selected.
    const QList<QListWidgetItem *> added =
        ISPList->findItems(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (!added.isEmpty())
        ISPList->setCurrentItem(added.first());
    ISPEdit->clear();
}

void TISPSelectForm::DelButtonClick()
{
    QListWidgetItem *item = ISPList->currentItem();
    if (!item || item->text() == QLatin1StringView(NoneEntry))
        return;
    // Deleting an item also takes it out of its QListWidget, so writeNames sees the shorter list.
    delete item;
    writeNames();
}

std::optional<QString> TISPSelectForm::choose()
{
    if (!ISPList->currentItem() && ISPList->count() > 0)
        ISPList->setCurrentRow(0);
    if (!m_placed) {
        centreOnWorkArea(this, parentWidget());
        m_placed = true;
    }
    // Cancel gives nullopt and NoneEntry gives an empty string; callers must keep the two apart.
    if (exec() != QDialog::Accepted || !ISPList->currentItem())
        return std::nullopt;
    const QString chosen = ISPList->currentItem()->text();
    return chosen == QLatin1StringView(NoneEntry) ? QString() : chosen;
}

void TISPSelectForm::storePlacement() const
{
    settings::write(keys::IspSelectLeft, x());
    settings::write(keys::IspSelectTop, y());
    settings::write(keys::IspSelectHeight, height());
    settings::write(keys::IspSelectWidth, width());
}

void TISPSelectForm::done(int result)
{
    // Accepting, rejecting and closing the dialog all pass through done, so the place is stored
    // whichever way it ends.
    storePlacement();
    QDialog::done(result);
}

} // namespace vm::app
