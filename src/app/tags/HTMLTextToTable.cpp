/*
 * Builds the options form for turning text into a table and reads its widgets back into a
 * tags::TextToTableOptions. The constructor takes the starting values from a default-constructed
 * options object, and options() builds another one to fall back on, so a field left alone and a
 * field cleared give the same character. The widgets themselves hold the state, so the caller must
 * read options() while the form still exists.
 */
#include "app/tags/HTMLTextToTable.h"

#include "app/common/DialogButtons.h"
#include "app/common/WindowPlacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vm::app {

namespace {

// Limits the field to one character, so its text is either that character or empty; options() has
// to deal with the empty case.
QLineEdit *characterField(QWidget *parent, const char *name, QChar initial)
{
    auto *edit = new QLineEdit(QString(initial), parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(1);
    edit->setMaximumWidth(40);
    return edit;
}

// The buddy link lets the & mnemonic in the label move the focus to the field: Alt+L for
// "&Left-align column separator" lands in ColSepEdit.
void addLabelled(QFormLayout *form, QWidget *parent, const QString &text, QWidget *field)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(field);
    form->addRow(label, field);
}

} // namespace

TTextToTableForm::TTextToTableForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"TextToTableForm"_s);
    setWindowTitle(u"Vellumark - Text to Table"_s);
    const tags::TextToTableOptions defaults;
    ColSepEdit = characterField(this, "ColSepEdit", defaults.left);
    RAColSepEdit = characterField(this, "RAColSepEdit", defaults.right);
    CAColSepEdit = characterField(this, "CAColSepEdit", defaults.centre);
    VertAlignCombo = new QComboBox(this);
    VertAlignCombo->setObjectName(u"VertAlignCombo"_s);
    VertAlignCombo->addItems(tags::textTableVAlignments());
    // Comes after addItems because setCurrentText on a combo box that is not editable can only
    // select an item already in the list.
    VertAlignCombo->setCurrentText(defaults.valign);
    NoBreakSymbolEdit = characterField(this, "NoBreakSymbolEdit", defaults.noBreak);
    HeaderCheck = new QCheckBox(u"Top row of table is &header"_s, this);
    HeaderCheck->setObjectName(u"HeaderCheck"_s);
    TopIsTemplateCheck = new QCheckBox(u"Use top row as &pattern"_s, this);
    TopIsTemplateCheck->setObjectName(u"TopIsTemplateCheck"_s);
    CompactFormatCheck = new QCheckBox(u"C&ompact format"_s, this);
    CompactFormatCheck->setObjectName(u"CompactFormatCheck"_s);
    CompactFormatCheck->setChecked(defaults.compact);

    auto *form = new QFormLayout;
    addLabelled(form, this, u"&Left-align column separator"_s, ColSepEdit);
    addLabelled(form, this, u"&Right-align column separator"_s, RAColSepEdit);
    addLabelled(form, this, u"&Centre-align column separator"_s, CAColSepEdit);
    addLabelled(form, this, u"&Vertical alignment"_s, VertAlignCombo);
    addLabelled(form, this, u"&Non-breaking symbol"_s, NoBreakSymbolEdit);
    form->addRow(HeaderCheck);
    form->addRow(TopIsTemplateCheck);
    form->addRow(CompactFormatCheck);

    QDialogButtonBox *buttons = dialogButtons(this);
    OKButton = addOkButton(buttons);
    CancelButton = addCancelButton(buttons);
    auto *column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(buttons);

    // With a pattern line on top, the header is the row after it.
    connect(TopIsTemplateCheck, &QCheckBox::toggled, this, [this](bool pattern) {
        // Only the caption changes; the check state stays, and switching the pattern off brings
        // the first caption back.
        HeaderCheck->setText(pattern ? u"2nd row is &header"_s : u"Top row of table is &header"_s);
    });
}

tags::TextToTableOptions TTextToTableForm::options() const
{
    const tags::TextToTableOptions defaults;
    tags::TextToTableOptions o;
    // Each character is paired with the default of its own field, so clearing ColSepEdit yields
    // defaults.left and leaves the other separators as typed.
    o.left = tags::optionCharacter(ColSepEdit->text(), defaults.left);
    o.right = tags::optionCharacter(RAColSepEdit->text(), defaults.right);
    o.centre = tags::optionCharacter(CAColSepEdit->text(), defaults.centre);
    o.valign = VertAlignCombo->currentText();
    o.noBreak = tags::optionCharacter(NoBreakSymbolEdit->text(), defaults.noBreak);
    o.header = HeaderCheck->isChecked();
    o.pattern = TopIsTemplateCheck->isChecked();
    o.compact = CompactFormatCheck->isChecked();
    return o;
}

void TTextToTableForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Passes the parent's top-level window, since the parent may be a widget nested inside it;
    // without a parent it passes null.
    centreOnWorkArea(this, parentWidget() ? parentWidget()->window() : nullptr);
}

} // namespace vm::app
