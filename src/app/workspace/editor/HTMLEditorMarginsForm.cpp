/*
 * Builds a modal dialog with three spin boxes and a read-only sample paragraph that is laid out
 * again whenever one of the values changes. The spin boxes hold the only copy of the settings: the
 * constructor fills them from the caller's margins, and both the sample and the dialog's result
 * are read back from them through margins(). Callers can use ask(), which runs the whole exchange
 * and hands back a value only when the dialog is accepted.
 */
#include "app/workspace/editor/HTMLEditorMarginsForm.h"

#include "app/common/DialogButtons.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace vm::app {

namespace {

// Upper limit of all three fields in points, and, negated, the lower limit of the left indent.
constexpr int largestMargin = 500;
constexpr int sampleRepeats = 3;

// The range has to be set before the value, because a spin box clamps to the range it has at that
// moment, 0 to 99 by default. A value of 600 passed in here shows as 500.
QSpinBox *marginEdit(const QString &name, int minimum, int value, QWidget *parent)
{
    auto *edit = new QSpinBox(parent);
    edit->setObjectName(name);
    edit->setRange(minimum, largestMargin);
    edit->setValue(value);
    edit->setMinimumWidth(80);
    return edit;
}

} // namespace

TEditorMarginsForm::TEditorMarginsForm(const EditorMargins &current, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("EditorMarginsForm"));
    setWindowTitle(QStringLiteral("Vellumark - Margins"));

    LeftMarginLabel = new QLabel(QStringLiteral("Left margin"), this);
    LeftMarginEdit = marginEdit(QStringLiteral("LeftMarginEdit"), 0, current.leftMargin, this);
    LeftMarginLabel->setBuddy(LeftMarginEdit);
    LeftIndentLabel = new QLabel(QStringLiteral("Left indent"), this);
    // The one field that may go below zero: a negative indent starts the following lines to the
    // left of the first.
    LeftIndentEdit =
        marginEdit(QStringLiteral("LeftIndentEdit"), -largestMargin, current.leftIndent, this);
    LeftIndentLabel->setBuddy(LeftIndentEdit);
    RightMarginLabel = new QLabel(QStringLiteral("Right margin"), this);
    RightMarginEdit = marginEdit(QStringLiteral("RightMarginEdit"), 0, current.rightMargin, this);
    RightMarginLabel->setBuddy(RightMarginEdit);

    SampleText = new QTextEdit(this);
    SampleText->setObjectName(QStringLiteral("SampleText"));
    SampleText->setReadOnly(true);
    SampleText->setFocusPolicy(Qt::NoFocus);
    SampleText->setLineWrapMode(QTextEdit::WidgetWidth);
    SampleText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SampleText->setMinimumSize(320, 110);
    const QString sentence =
        QStringLiteral("This is an example of how the current settings will look.");
    QStringList sample;
    for (int i = 0; i < sampleRepeats; ++i)
        sample.append(sentence);
    // Joined with spaces, not line breaks, so the text stays one paragraph and its wrapped lines
    // can show the left indent.
    SampleText->setPlainText(sample.join(QLatin1Char(' ')));

    ExplanationLabel = new QLabel(
        QStringLiteral("The LEFT INDENT setting determines how much the second and subsequent "
                       "lines of a paragraph will be indented in relation to the left margin."),
        this);
    ExplanationLabel->setObjectName(QStringLiteral("ExplanationLabel"));
    ExplanationLabel->setWordWrap(true);

    QDialogButtonBox *buttons = dialogButtons(this);
    OKButton = addOkButton(buttons);
    CancelButton = addCancelButton(buttons);

    // Connected after the fields got their starting values, so those do not trigger it; the
    // constructor makes the first call itself once everything exists.
    for (QSpinBox *edit : {LeftMarginEdit, LeftIndentEdit, RightMarginEdit})
        connect(edit, &QSpinBox::valueChanged, this, &TEditorMarginsForm::updateSample);

    auto *fields = new QFormLayout;
    fields->addRow(LeftMarginLabel, LeftMarginEdit);
    fields->addRow(LeftIndentLabel, LeftIndentEdit);
    fields->addRow(RightMarginLabel, RightMarginEdit);

    auto *top = new QHBoxLayout;
    top->addLayout(fields);
    top->addWidget(SampleText, 1);

    auto *column = new QVBoxLayout(this);
    column->addLayout(top, 1);
    column->addWidget(ExplanationLabel);
    column->addWidget(buttons);
    setMinimumWidth(520);

    setTabOrder(LeftMarginEdit, LeftIndentEdit);
    setTabOrder(LeftIndentEdit, RightMarginEdit);
    setTabOrder(RightMarginEdit, OKButton);
    setTabOrder(OKButton, CancelButton);

    updateSample();
    LeftMarginEdit->setFocus();
}

EditorMargins TEditorMarginsForm::margins() const
{
    // The order must match the members of EditorMargins; all are int, so a swap would still
    // compile.
    return {LeftMarginEdit->value(), LeftIndentEdit->value(), RightMarginEdit->value()};
}

void TEditorMarginsForm::updateSample()
{
    // As the editors lay out a paragraph: its first line at the left margin, the following
    // lines a left indent further in; points to pixels of the screen the sample paints on.
    const EditorMargins m = margins();
    const qreal perPoint = SampleText->logicalDpiX() / 72.0;
    QTextBlockFormat format;
    // The block margin places the wrapped lines, and the negative text indent pulls the first line
    // back. With margin 10 and indent 20 at 96 dpi, the block starts at 40 pixels and the first
    // line at about 13.3, which is 10 points.
    format.setLeftMargin((m.leftMargin + m.leftIndent) * perPoint);
    format.setTextIndent(-m.leftIndent * perPoint);
    format.setRightMargin(m.rightMargin * perPoint);
    QTextCursor cursor(SampleText->document());
    cursor.select(QTextCursor::Document);
    cursor.setBlockFormat(format);
}

std::optional<EditorMargins> TEditorMarginsForm::ask(QWidget *parent, EditorMargins current)
{
    TEditorMarginsForm form(current, parent);
    // Any result but Accepted counts as cancelled, and the edited values are dropped with the
    // form.
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.margins();
}

} // namespace vm::app
