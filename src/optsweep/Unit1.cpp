#include "Unit1.h"

#include "SettingsRemoval.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>
#include <QPolygonF>
#include <QPushButton>

namespace vm::optsweep {

namespace {

// A sheet of settings with an eraser wiping its lower lines away.
QPixmap sweepPicture()
{
    QPixmap picture(64, 64);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);

    // The sheet with a folded corner.
    QPainterPath sheet;
    sheet.moveTo(10, 4);
    sheet.lineTo(40, 4);
    sheet.lineTo(52, 16);
    sheet.lineTo(52, 60);
    sheet.lineTo(10, 60);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(70, 70, 90), 1.5));
    p.setBrush(QColor(250, 250, 245));
    p.drawPath(sheet);
    p.setBrush(QColor(215, 215, 225));
    p.drawPolygon(QPolygonF({QPointF(40, 4), QPointF(40, 16), QPointF(52, 16)}));

    // Option lines: a tick box and a line of text each; the lower ones are being wiped out.
    for (int row = 0; row < 5; ++row) {
        const qreal y = 14 + row * 9;
        const int fade = row < 2 ? 255 : 255 - (row - 1) * 70;
        p.setPen(QPen(QColor(60, 90, 160, fade), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(15, y, 5, 5));
        p.setPen(QPen(QColor(90, 90, 110, fade), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(24, y + 2.5), QPointF(row == 0 ? 36 : 46, y + 2.5));
    }

    // The eraser, tilted, with its sweep marks.
    p.save();
    p.translate(44, 47);
    p.rotate(-35);
    p.setPen(QPen(QColor(110, 40, 40), 1.2));
    p.setBrush(QColor(230, 90, 90));
    p.drawRoundedRect(QRectF(-14, -7, 20, 14), 2.5, 2.5);
    p.setBrush(QColor(90, 130, 210));
    p.drawRoundedRect(QRectF(6, -7, 10, 14), 2.5, 2.5);
    p.restore();
    p.setPen(QPen(QColor(150, 150, 160), 1.2, Qt::DashLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 56), QPointF(30, 56));
    p.drawLine(QPointF(20, 52), QPointF(32, 52));
    return picture;
}

// Shrinks the label's font until its whole text fits into the label's fixed area, so that a large
// system font does not cut off the end of the question.
void fitTextIntoArea(QLabel *label)
{
    QFont font = label->font();
    while (label->heightForWidth(label->width()) > label->height() && font.pointSizeF() > 6) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        label->setFont(font);
    }
}

QPushButton *answerButton(const QString &text, const QString &name, int left, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(left, 144, 75, 25);
    // Not the default button: Enter goes to whichever button has the focus.
    button->setDefault(false);
    button->setAutoDefault(true);
    return button;
}

} // namespace

TForm1::TForm1(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Vellumark Uninstall"));
    setFixedSize(355, 179);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(12, 24, 64, 64);
    Image1->setPixmap(sweepPicture());

    QuestionLabel = new QLabel(this);
    QuestionLabel->setObjectName(QStringLiteral("QuestionLabel"));
    QuestionLabel->setGeometry(88, 4, 257, 57);
    QuestionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QuestionLabel->setWordWrap(true);
    QuestionLabel->setText(
        QStringLiteral("Do you also want to remove the options you have set for Vellumark? It is "
                       "recommended that you choose NO if you are going to install a newer "
                       "version of Vellumark. "));
    fitTextIntoArea(QuestionLabel);

    YesButton = answerButton(QStringLiteral("&Yes"), QStringLiteral("YesButton"), 100, this);
    NoButton = answerButton(QStringLiteral("&No"), QStringLiteral("NoButton"), 180, this);
    connect(YesButton, &QPushButton::clicked, this, &TForm1::YesButtonClick);
    connect(NoButton, &QPushButton::clicked, this, &TForm1::NoButtonClick);

    setTabOrder(YesButton, NoButton);
    YesButton->setFocus();
}

void TForm1::answerUnattended(std::FILE *out)
{
    std::fprintf(out, "message: %s: %s\n", qUtf8Printable(windowTitle()),
                 qUtf8Printable(QuestionLabel->text()));
    std::fflush(out);
    YesButtonClick();
}

void TForm1::YesButtonClick()
{
    // Nothing is reported: a tree that is already gone, or one that cannot be removed, ends
    // the program just the same.
    removeVellumarkSettings();
    close();
}

void TForm1::NoButtonClick()
{
    close();
}

} // namespace vm::optsweep
