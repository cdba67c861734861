/*
 * Lets the user pick one attribute of a tag and give it a value, and returns the finished
 * attribute text. ask() runs the whole exchange: it builds the form from the attribute table,
 * places it, waits for it to close and reads attributeText(). In between, a selection in the list
 * leads through selectionChanged() to choose(), which shows the editor fitting the attribute's
 * type. The list rows, m_names and m_types share one index, and m_chosenRow is the row that both
 * the editors and the result refer to.
 */
#include "app/tags/HTMLAttForm.h"

#include "app/common/DialogButtons.h"
#include "app/common/UserInteraction.h"
#include "core/tags/TagTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace vm::app {

namespace {

// Upper limit of the number editor; a spin box left alone would stop at 99.
constexpr int largestNumber = 99999;
// The gap the dialog keeps between its bottom and the bottom of the screen.
constexpr int bottomGap = 40;

} // namespace

// The window flags ask for a title bar without a system menu or close box, leaving the dialog's
// buttons and Escape as the ways out.
TAttForm::TAttForm(const tags::AttributeTable &table, const QString &tagName, bool upperCase,
                   QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_upperCase(upperCase)
{
    setObjectName(QStringLiteral("AttForm"));
    setWindowTitle(QStringLiteral("Attributes"));

    AttributeList = new QListWidget(this);
    AttributeList->setObjectName(QStringLiteral("AttributeList"));
    AttributeList->setSelectionMode(QAbstractItemView::SingleSelection);
    for (const QString &name : table.attributes(tagName)) {
        const tags::AttributeType type = tags::attributeType(table.typeCode(tagName, name));
        auto *item = new QListWidgetItem(name.toLower(), AttributeList);
        if (type.kind == tags::AttributeKind::Ignored) {
            // Listed like the others, but clicks and the arrow keys pass it by.
            item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
            // A disabled item would be drawn in the greyed text colour; the active text brush
            // keeps it looking like its neighbours.
            item->setForeground(AttributeList->palette().brush(QPalette::Active, QPalette::Text));
        }
        // Ignored attributes are appended too, so that a list row can be used directly as an index
        // here. Sorting the list or skipping a row would break that. The name is stored as the
        // table spells it, while the list shows it in lower case.
        m_names.append(name);
        m_types.append(type);
    }

    NumberEdit = new QSpinBox(this);
    NumberEdit->setObjectName(QStringLiteral("NumberEdit"));
    NumberEdit->setRange(0, largestNumber);
    PercentCheck = new QCheckBox(QStringLiteral("%"), this);
    PercentCheck->setObjectName(QStringLiteral("PercentCheck"));
    TextEdit = new QLineEdit(this);
    TextEdit->setObjectName(QStringLiteral("TextEdit"));
    ChoiceList = new QComboBox(this);
    ChoiceList->setObjectName(QStringLiteral("ChoiceList"));

    QDialogButtonBox *buttons = dialogButtons(this);
    OKButton = addOkButton(buttons);
    OKButton->setEnabled(false);
    CancelButton = addCancelButton(buttons);

    // The focus coming to the list makes its first row current without selecting it; only a
    // selection chooses, so that does not open an editor by itself.
    connect(AttributeList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TAttForm::selectionChanged);

    // The editors share one row under the list, which keeps its height when none is shown.
    auto *editors = new QGridLayout;
    // Number and percent box sit side by side, while the text and choice editors span both columns
    // of the same cells. This works because choose() shows just one of these groups at a time.
    editors->addWidget(NumberEdit, 0, 0);
    editors->addWidget(PercentCheck, 0, 1);
    editors->addWidget(TextEdit, 0, 0, 1, 2);
    editors->addWidget(ChoiceList, 0, 0, 1, 2);
    editors->setColumnStretch(0, 1);
    editors->setRowMinimumHeight(
        0, std::max({NumberEdit->sizeHint().height(), PercentCheck->sizeHint().height(),
                     TextEdit->sizeHint().height(), ChoiceList->sizeHint().height()}));

    auto *column = new QVBoxLayout(this);
    column->addWidget(AttributeList, 1);
    column->addLayout(editors);
    column->addWidget(buttons);

    // Hides the editors and marks no row as chosen. It has to come after the editors and the OK
    // button exist, since it touches them all.
    choose(-1);
    resize(220, 260);
    AttributeList->setFocus();
}

void TAttForm::selectionChanged()
{
    // Ctrl+click on the selected row, for example, empties the selection. Setting the current row
    // again selects it and re-enters this method, where the row equals m_chosenRow, so choose() is
    // not called and the value already entered survives.
    const QList<QListWidgetItem *> selected = AttributeList->selectedItems();
    if (selected.isEmpty()) {
        // Nothing takes the place of the attribute chosen: it stays chosen.
        if (m_chosenRow >= 0)
            AttributeList->setCurrentRow(m_chosenRow);
        return;
    }
    const int row = AttributeList->row(selected.front());
    if (row != m_chosenRow)
        choose(row);
}

void TAttForm::choose(int row)
{
    // Every editor is hidden and emptied first, so a value typed for one attribute does not carry
    // over to the next.
    NumberEdit->hide();
    NumberEdit->setValue(0);
    PercentCheck->hide();
    PercentCheck->setChecked(false);
    TextEdit->hide();
    TextEdit->clear();
    ChoiceList->hide();
    ChoiceList->clear();

    m_chosenRow = row;
    OKButton->setEnabled(row >= 0);
    if (row < 0)
        return;

    const tags::AttributeType &type = m_types.at(row);
    switch (type.kind) {
    case tags::AttributeKind::Ignored:
    case tags::AttributeKind::NoValue:
        break;
    case tags::AttributeKind::Colour:
        TextEdit->show();
        // The colour chooser opens as soon as the attribute is selected. If it returns nothing,
        // the text field stays empty and a colour can still be typed.
        if (const std::optional<quint32> colour = userInteraction().chooseColour(0))
            TextEdit->setText(tags::colourValue(*colour));
        break;
    case tags::AttributeKind::NumberOrPercent:
        // Shows the percent box, then falls through to show the number editor as well.
        PercentCheck->show();
        [[fallthrough]];
    case tags::AttributeKind::Number:
        NumberEdit->show();
        break;
    case tags::AttributeKind::Text:
        TextEdit->show();
        break;
    case tags::AttributeKind::Choice:
        ChoiceList->addItems(type.choices);
        ChoiceList->show();
        break;
    }
}

QString TAttForm::attributeText() const
{
    // Without a chosen row the result is empty, which ask() reports as no attribute.
    if (m_chosenRow < 0)
        return {};
    const tags::AttributeType &type = m_types.at(m_chosenRow);
    QString value;
    switch (type.kind) {
    case tags::AttributeKind::Number:
    case tags::AttributeKind::NumberOrPercent:
        // Digits only, with no group separators: 1500 gives "1500" whatever the locale.
        value = QString::number(NumberEdit->value());
        break;
    case tags::AttributeKind::Colour:
    case tags::AttributeKind::Text:
        value = TextEdit->text();
        break;
    case tags::AttributeKind::Choice:
        value = ChoiceList->currentText();
        break;
    case tags::AttributeKind::Ignored:
    case tags::AttributeKind::NoValue:
        break;
    }
    // The box counts only for a type that accepts percentages.
    const bool percent =
        type.kind == tags::AttributeKind::NumberOrPercent && PercentCheck->isChecked();
    return tags::attributeText(m_names.at(m_chosenRow), type, value, percent, m_upperCase);
}

void TAttForm::placeAt(QPoint at)
{
    // The point is remembered because the placing is repeated in showEvent(), when the window's
    // frame may have changed its size.
    m_place = at;
    applyPlace();
}

void TAttForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_place)
        applyPlace();
}

void TAttForm::applyPlace()
{
    // Needs m_place to be set; both callers see to that.
    const QPoint at = *m_place;
    // A point outside all screens yields null, and the dialog's own screen is used instead.
    QScreen *screen = QGuiApplication::screenAt(at);
    if (screen == nullptr)
        screen = this->screen();
    const QRect area = screen->geometry();
    layout()->activate(); // the size the dialog will have when shown
    const QSize size = frameGeometry().size();
    QPoint topLeft = at;
    // bottom() is the last row inside the screen, hence the + 1. On a screen 1080 high starting at
    // 0, a dialog 300 high may start no lower than 1080 - 40 - 300 = 740: a request for 900
    // becomes 740, and 500 stays.
    topLeft.setY(std::min(topLeft.y(), area.bottom() + 1 - bottomGap - size.height()));
    // The right edge has no gap: on a screen 1920 wide starting at 0, a dialog 220 wide starts at
    // 1700 at most.
    topLeft.setX(std::min(topLeft.x(), area.right() + 1 - size.width()));
    move(topLeft);
}

std::optional<QString> TAttForm::ask(QWidget *parent, QPoint at, const tags::AttributeTable &table,
                                     const QString &tagName, bool upperCase)
{
    TAttForm form(table, tagName, upperCase, parent);
    form.placeAt(at);
    // Cancelling and an empty attribute text both give nullopt, so the caller cannot tell them
    // apart and any text it receives is not empty.
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    QString text = form.attributeText();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace vm::app
