/*
 * Shows a short text with an OK button, placed over a given widget or centred on the work area.
 * The static show builds the form, records the widget with placeOver and runs the dialog. place()
 * does the positioning and runs twice, before the show and again from showEvent.
 */
#include "app/workspace/filepanel/HTMLMessageForm.h"

#include "app/common/DialogButtons.h"
#include "app/common/WindowPlacement.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace vm::app {

TMessageForm::TMessageForm(const QString &text, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MessageForm"));
    setWindowTitle(QStringLiteral("Vellumark"));

    MessageLabel = new QLabel(text, this);
    MessageLabel->setObjectName(QStringLiteral("MessageLabel"));
    // Without this a text containing tags could be taken for rich text and lose characters.
    MessageLabel->setTextFormat(Qt::PlainText);
    MessageLabel->setAlignment(Qt::AlignCenter);

    QDialogButtonBox *buttons = dialogButtons(this);
    buttons->setCenterButtons(true);
    OKButton = addOkButton(buttons);

    // A fixed-size layout: the label is not wrapped, so the window follows the text's width.
    auto *column = new QVBoxLayout(this);
    column->addWidget(MessageLabel);
    column->addWidget(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->activate();

    OKButton->setFocus();
}

void TMessageForm::placeOver(const QWidget *fileList)
{
    placedOver = fileList;
    place();
}

void TMessageForm::show(QWidget *parent, const QString &text, const QWidget *fileList)
{
    TMessageForm form(text, parent);
    form.placeOver(fileList);
    form.exec();
}

void TMessageForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    place();
    activateWindow();
}

void TMessageForm::place()
{
    // Brings the size up to date first, because the centring below depends on it.
    layout()->activate();
    const QWidget *over = placedOver.data();
    if (over == nullptr) {
        centreOnWorkArea(this, parentWidget() ? parentWidget()->window() : nullptr);
        return;
    }
    const QSize frame = frameGeometry().size().expandedTo(size());
    const QPoint overTopLeft = over->mapToGlobal(QPoint(0, 0));
    // A list at x = 100 that is 200 wide and a window 300 wide give 100 + (200 - 300) / 2 = 50, so
    // the window sticks out equally on both sides.
    QPoint topLeft(overTopLeft.x() + (over->width() - frame.width()) / 2, overTopLeft.y());
    // A narrow list at the screen's edge must not push the window off the screen.
    if (const QScreen *screen = over->screen()) {
        const QRect area = screen->availableGeometry();
        // QRect::right() is the last pixel inside, hence the + 1. The inner max keeps the upper
        // bound from falling below the lower one, which std::clamp requires; a window wider than
        // the screen starts at its left edge.
        topLeft.setX(std::clamp(topLeft.x(), area.left(),
                                std::max(area.left(), area.right() + 1 - frame.width())));
        topLeft.setY(std::clamp(topLeft.y(), area.top(),
                                std::max(area.top(), area.bottom() + 1 - frame.height())));
    }
    move(topLeft);
}

} // namespace vm::app
