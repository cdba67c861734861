#include "app/colouring/HTMLWaitForm.h"

#include "app/common/WindowPlacement.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

namespace vm::app {

namespace {

constexpr int iconSize = 32;
constexpr int frameWidth = 3; // the raised frame and the room inside it
constexpr int spacing = 6;

} // namespace

TWaitForm::TWaitForm(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("WaitForm"));
    // It only reports progress: showing it leaves the keyboard where it was.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(223, 37);

    auto *frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setGeometry(rect());

    IconImage = new QLabel(frame);
    IconImage->setObjectName(QStringLiteral("IconImage"));
    IconImage->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(iconSize, iconSize));
    IconImage->setFixedSize(iconSize, iconSize);

    MessageLabel = new QLabel(QStringLiteral("Colouring Tags - please wait..."), frame);
    MessageLabel->setObjectName(QStringLiteral("MessageLabel"));
    // The window keeps its size: a large system font is made smaller until the message fits.
    QFont bold = MessageLabel->font();
    bold.setBold(true);
    const int room = width() - 2 * frameWidth - iconSize - spacing - 4;
    const QString message = MessageLabel->text();
    while (bold.pointSizeF() > 6 && QFontMetrics(bold).horizontalAdvance(message) > room)
        bold.setPointSizeF(bold.pointSizeF() - 0.5);
    MessageLabel->setFont(bold);

    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(frameWidth, 2, frameWidth, 2);
    row->setSpacing(spacing);
    row->addWidget(IconImage);
    row->addWidget(MessageLabel, 1);
}

void TWaitForm::showCentred()
{
    centreOnWorkArea(this, parentWidget() ? parentWidget()->window() : nullptr);
    show();
    raise();
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace vm::app
