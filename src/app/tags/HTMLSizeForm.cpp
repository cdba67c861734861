/*
 * Builds one dialog that serves several kinds of form field. The kind given to the constructor
 * picks the captions, the combo entries and the rows that are visible, and options() later applies
 * matching tests to decide what it reads. Widgets exist for the hidden rows too, so the other
 * methods need no null checks. A change to what a kind offers has to be made both in the
 * constructor and in options().
 */
#include "app/tags/HTMLSizeForm.h"

#include "app/common/DialogButtons.h"
#include "app/common/UserInteraction.h"
#include "app/common/WindowPlacement.h"
#include "core/shell/RelativeReference.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vm::app {

using tags::FieldKind;

namespace {

// Kinds whose size is a single number. The constructor uses this to show the size row and
// options() to read it, which keeps the two in step; a text area is added separately in both
// places.
bool isTextLike(FieldKind kind)
{
    return kind == FieldKind::Text || kind == FieldKind::Password || kind == FieldKind::Hidden ||
           kind == FieldKind::File || kind == FieldKind::Image;
}

} // namespace

TSizeForm::TSizeForm(FieldKind kind, QString documentFolder, QString startFolder, QWidget *parent)
    : QDialog(parent), m_kind(kind), m_documentFolder(std::move(documentFolder)),
      m_startFolder(std::move(startFolder))
{
    setObjectName(u"SizeForm"_s);
    const tags::FieldPrefill prefill = tags::fieldPrefill(kind);
    setWindowTitle(prefill.caption);
    auto edit = [this](const char *name, bool number) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        // The validator belongs to its edit and is deleted with it. It limits typing to 0 to 99999
        // but lets the field stay empty, so a number can still come back as blank text.
        if (number)
            e->setValidator(new QIntValidator(0, 99999, e));
        return e;
    };
    NameEdit = edit("NameEdit", false);
    NameEdit->setText(prefill.name);
    ValueEdit = edit("ValueEdit", false);
    SizeEdit = edit("SizeEdit", true);
    SizeUpDown = new QSpinBox(this);
    SizeUpDown->setObjectName(u"SizeUpDown"_s);
    SizeUpDown->setRange(0, 999);
    // Set before the connection below is made, so 30 is not written into SizeEdit: the field
    // starts blank, and the first step up writes "31".
    SizeUpDown->setValue(30);
    connect(SizeUpDown, &QSpinBox::valueChanged, SizeEdit,
            [this](int v) { SizeEdit->setText(QString::number(v)); });
    MaxLengthEdit = edit("MaxLengthEdit", true);
    RowsEdit = edit("RowsEdit", true);
    FileNameEdit = edit("FileNameEdit", false);
    FileButton = new QToolButton(this);
    FileButton->setObjectName(u"FileButton"_s);
    FileButton->setText(u"..."_s);
    AlignCombo = new QComboBox(this);
    AlignCombo->setObjectName(u"AlignCombo"_s);
    const bool textArea = kind == FieldKind::TextArea;
    if (textArea) {
        // The same combo holds the wrap mode for a text area and the alignment for the other
        // kinds; options() tells them apart by m_kind.
        AlignCombo->addItems({QString(), u"OFF"_s, u"HARD"_s, u"SOFT"_s});
        AlignCombo->setCurrentText(u"SOFT"_s);
    } else {
        // There is no blank entry here, so the combo starts on LEFT and rightAligned stays false
        // until the user picks RIGHT.
        AlignCombo->addItems({u"LEFT"_s, u"RIGHT"_s});
    }
    // For radio buttons and check boxes the one check box means "Checked"; for other kinds that
    // show it, it means "Disabled".
    const bool choosesState = kind == FieldKind::Radio || kind == FieldKind::CheckBox;
    DisabledCheck = new QCheckBox(choosesState ? u"Checked"_s : u"Disabled"_s, this);
    DisabledCheck->setObjectName(u"DisabledCheck"_s);
    SizeLabel = new QLabel(textArea ? u"Cols"_s : u"Size"_s, this);
    AlignLabel = new QLabel(textArea ? u"Wrap"_s : u"Align"_s, this);

    auto *fields = new QFormLayout;
    fields->addRow(u"Name"_s, NameEdit);
    fields->addRow(u"Value"_s, ValueEdit);
    auto *size = new QHBoxLayout;
    size->addWidget(SizeEdit);
    size->addWidget(SizeUpDown);
    fields->addRow(SizeLabel, size);
    fields->addRow(u"Max. length"_s, MaxLengthEdit);
    fields->addRow(u"Rows"_s, RowsEdit);
    auto *file = new QHBoxLayout;
    file->addWidget(FileNameEdit);
    file->addWidget(FileButton);
    fields->addRow(u"Filename"_s, file);
    fields->addRow(AlignLabel, AlignCombo);
    fields->addRow(DisabledCheck);
    // Each kind shows the fields its tag writes.
    fields->setRowVisible(size, isTextLike(kind) || textArea);
    // Hiding a row takes its label along but leaves the widgets and their contents in place, which
    // is why options() tests the kind again.
    fields->setRowVisible(MaxLengthEdit, tags::fieldHasMaxLength(kind));
    fields->setRowVisible(RowsEdit, textArea);
    fields->setRowVisible(file, kind == FieldKind::Image);
    fields->setRowVisible(AlignCombo, textArea || choosesState);
    fields->setRowVisible(DisabledCheck, tags::fieldHasDisabled(kind));

    QDialogButtonBox *buttons = dialogButtons(this);
    OKButton = addOkButton(buttons);
    CancelButton = addCancelButton(buttons);
    auto *column = new QVBoxLayout(this);
    column->addLayout(fields);
    column->addWidget(buttons);

    // The folders are read at the click, from the members, because the constructor's parameters
    // have been moved from and are gone by then.
    connect(FileButton, &QToolButton::clicked, this, [this] {
        FileDialogRequest request;
        request.caption = u"Image"_s;
        request.folder = m_startFolder;
        request.filters = {u"Pictures (*.gif *.jpg *.jpeg *.png *.bmp)"_s, u"All files (*)"_s};
        // A cancelled chooser or an empty list of paths leaves the present file name as it was. If
        // several paths came back, the first is used.
        if (const auto answer = userInteraction().openFileDialog(request);
            answer && !answer->paths.isEmpty())
            FileNameEdit->setText(
                shell::relativeReference(answer->paths.front(), m_documentFolder));
    });
}

tags::FieldOptions TSizeForm::options() const
{
    tags::FieldOptions o;
    o.name = NameEdit->text();
    o.value = ValueEdit->text();
    const bool textArea = m_kind == FieldKind::TextArea;
    // Fields that the kind does not use keep the defaults of tags::FieldOptions, even if their
    // hidden widgets hold text.
    if (isTextLike(m_kind) || textArea)
        o.size = SizeEdit->text();
    if (tags::fieldHasMaxLength(m_kind))
        o.maxLength = MaxLengthEdit->text();
    if (textArea) {
        o.rows = RowsEdit->text();
        o.wrap = AlignCombo->currentText();
    }
    if (m_kind == FieldKind::Image)
        o.source = FileNameEdit->text();
    // No kind test is needed: the text area's entries do not include RIGHT, and a hidden combo
    // stays on LEFT.
    o.rightAligned = AlignCombo->currentText() == u"RIGHT"_s;
    // One flag carries both meanings of the check box, so whoever reads it has to look at the kind
    // to know whether it stands for checked or disabled.
    o.checked = tags::fieldHasDisabled(m_kind) && DisabledCheck->isChecked();
    return o;
}

void TSizeForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centreOnWorkArea(this, parentWidget() ? parentWidget()->window() : nullptr);
}

} // namespace vm::app
