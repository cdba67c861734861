/*
 * Builds a small window that stays on top, with an icon beside a wrapping label whose text is left
 * empty here, and centres it whenever showCentred is called.
 */
#include "app/publish/AnimPubForm.h"

#include "app/common/WindowPlacement.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

namespace vm::app {

using namespace Qt::StringLiterals;

TAnimPub::TAnimPub(QWidget *parent) : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(u"AnimPub"_s);
    setWindowTitle(u"Publishing"_s);
    auto *row = new QHBoxLayout(this);
    Picture = new QLabel(this);
    Picture->setObjectName(u"Picture"_s);
    Picture->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(48, 48));
    Label1 = new QLabel(this);
    Label1->setObjectName(u"Label1"_s);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label1->setMinimumWidth(280);
    row->addWidget(Picture);
    row->addWidget(Label1, 1);
    resize(380, 140);
}

void TAnimPub::showCentred()
{
    // Placed before show, so the window does not appear elsewhere first and then jump.
    centreOnWorkArea(this, parentWidget());
    show();
    raise();
}

} // namespace vm::app
