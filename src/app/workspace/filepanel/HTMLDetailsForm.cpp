/*
 * Shows a list of property lines as a two-column table in a modal dialog. The static show builds
 * the form, whose constructor has linesHtml turn the lines into rich text for one selectable
 * label, and returns once the dialog is closed.
 */
#include "app/workspace/filepanel/HTMLDetailsForm.h"

#include "app/common/DialogButtons.h"
#include "app/common/WindowPlacement.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace vm::app {

TDetailsForm::TDetailsForm(const QList<workspace::PropertyLine> &lines, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DetailsForm"));
    setWindowTitle(QStringLiteral("Vellumark - File Properties"));
    REFile = new QLabel(linesHtml(lines), this);
    REFile->setObjectName(QStringLiteral("REFile"));
    REFile->setTextFormat(Qt::RichText);
    REFile->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A label normally lets its parent's background through; filling it with the Base role gives
    // it the look of a text field.
    REFile->setAutoFillBackground(true);
    REFile->setBackgroundRole(QPalette::Base);
    REFile->setFrameShape(QFrame::StyledPanel);
    REFile->setMargin(6);
    QDialogButtonBox *buttons = dialogButtons(this);
    OKBtn = addOkButton(buttons, QStringLiteral("OKBtn"));
    auto *column = new QVBoxLayout(this);
    column->addWidget(REFile);
    column->addWidget(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);
}

QString TDetailsForm::linesHtml(const QList<workspace::PropertyLine> &lines)
{
    QString html = QStringLiteral("<table cellspacing=0 cellpadding=1>");
    for (const workspace::PropertyLine &line : lines) {
        // A null value marks a spacer row and its label is dropped. An empty but non-null value
        // still gives a normal row with its label.
        if (line.value.isNull()) {
            html += QStringLiteral("<tr><td colspan=2>&nbsp;</td></tr>");
            continue;
        }
        const QString labelColour = line.grey ? QStringLiteral("gray") : QStringLiteral("blue");
        const QString valueColour = line.grey ? QStringLiteral("gray") : QStringLiteral("black");
        // Escaping keeps a value such as a&b from being read as markup. The four texts go into a
        // single arg call because chained calls would also replace markers inside inserted text: a
        // file named 50%4.html would be altered.
        html +=
            QStringLiteral("<tr><td style=\"color:%1\">%2</td><td style=\"color:%3\">%4</td></tr>")
                .arg(labelColour, line.label.toHtmlEscaped(), valueColour,
                     line.value.toHtmlEscaped());
    }
    return html + QStringLiteral("</table>");
}

void TDetailsForm::show(const QList<workspace::PropertyLine> &lines, QWidget *parent)
{
    TDetailsForm form(lines, parent);
    form.exec();
}

void TDetailsForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centreOnWorkArea(this, parentWidget() ? parentWidget()->window() : nullptr);
}

} // namespace vm::app
