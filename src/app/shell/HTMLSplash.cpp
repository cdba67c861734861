/*
 * Paints the start-up splash and shows progress on it while the main window is being built. The
 * constructor lays three labels over and below a painted picture and registers the window as the
 * one a start-up message closes first. From then on setStatus() changes the status label, paints
 * it and records the text, while paintEvent() draws the picture anew on each call and keeps no
 * state.
 */
#include "app/shell/HTMLSplash.h"

#include "app/common/UserInteraction.h"
#include "app/common/WindowPlacement.h"
#include "core/common/VersionNo.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace vm::app {

namespace {

// StateLabel starts at this y as well, so a change here moves the picture's lower edge and the
// status text together.
constexpr int artworkHeight = 201;

QLabel *makeLabel(QWidget *parent, const QString &text, const QRect &geometry)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(geometry);
    return label;
}

} // namespace

TSplash::TSplash(shell::SplashMode mode)
    : QWidget(nullptr, mode == shell::SplashMode::Ordinary
                           ? Qt::Window | Qt::FramelessWindowHint // an ordinary window
                           : Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Splash"));
    // Closing hides the window but leaves the object alive, so a holder of the pointer can still
    // call setStatus() after a message has closed the splash.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(300, 242);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(pal);
    setAutoFillBackground(true);

    StateLabel = makeLabel(this, QStringLiteral("Loading - please wait..."),
                           QRect(0, artworkHeight, 300, 17));
    StateLabel->setObjectName(QStringLiteral("StateLabel"));
    QFont stateFont(QStringLiteral("Arial"));
    stateFont.setPixelSize(13);
    stateFont.setBold(true);
    StateLabel->setFont(stateFont);
    StateLabel->setStyleSheet(QStringLiteral("color: navy;"));
    auto *raised = new QGraphicsDropShadowEffect(StateLabel);
    raised->setBlurRadius(0);
    raised->setOffset(1, 1);
    raised->setColor(Qt::white);
    StateLabel->setGraphicsEffect(raised);

    VersionLabel = makeLabel(this, version::versionLabel(), QRect(200, 180, 96, 16));
    VersionLabel->setObjectName(QStringLiteral("VersionLabel"));
    VersionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // This label overlaps StateLabel between y 212 and 218. The leading line break pushes the
    // visible text into the lower half, clear of the status text.
    BottomLabel =
        makeLabel(this, QStringLiteral("\n--- Enjoy using Vellumark ---"), QRect(0, 212, 300, 30));
    BottomLabel->setObjectName(QStringLiteral("BottomLabel"));

    centreOnWorkArea(this);
    // A message or question of start-up closes the splash before it shows.
    setStartupSplash(this);
}

void TSplash::setStatus(const QString &text)
{
    StateLabel->setText(text);
    // repaint() draws immediately; update() would wait for the event loop, which may not run while
    // the windows are being created.
    StateLabel->repaint();
    m_history.append(text);
}

QString TSplash::status() const
{
    return StateLabel->text();
}

bool TSplash::staysOnTop() const
{
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void TSplash::paintEvent(QPaintEvent *)
{
    // The artwork: a sheet of vellum with a quill's stroke and the product name.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF art(0, 0, width(), artworkHeight);
    QLinearGradient sky(art.topLeft(), art.bottomRight());
    sky.setColorAt(0, QColor(0x1f, 0x3a, 0x68));
    sky.setColorAt(1, QColor(0x4f, 0x7c, 0xb8));
    p.fillRect(art, sky);

    const QRectF sheet(28, 22, 118, 156);
    p.setPen(QPen(QColor(0x8a, 0x74, 0x4f), 1.5));
    p.setBrush(QColor(0xf4, 0xe9, 0xd0));
    p.drawRoundedRect(sheet, 4, 4);
    p.setPen(QPen(QColor(0x9c, 0x8a, 0x6a), 2));
    for (int i = 0; i < 7; ++i) {
        // The seven lines run from y 48 to y 150, 17 apart. The i % 3 term makes a ragged right
        // margin: the lines end at x 132, 118 and 104 in turn.
        const qreal y = sheet.top() + 26 + i * 17;
        p.drawLine(QPointF(sheet.left() + 14, y), QPointF(sheet.right() - (i % 3) * 14 - 14, y));
    }
    QPainterPath quill;
    quill.moveTo(128, 168);
    quill.cubicTo(150, 120, 185, 60, 232, 26);
    // The second curve returns to the starting point, so the brush fills a closed shape.
    quill.cubicTo(214, 72, 182, 122, 128, 168);
    p.setPen(QPen(QColor(0xff, 0xff, 0xff), 1.2));
    p.setBrush(QColor(0xff, 0xff, 0xff, 200));
    p.drawPath(quill);

    QFont title(QStringLiteral("Arial"));
    title.setPixelSize(30);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRectF(150, 120, 146, 40), Qt::AlignCenter, version::productName());
}

} // namespace vm::app
