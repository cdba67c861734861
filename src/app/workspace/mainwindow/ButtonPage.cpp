/*
 * Keeps a row of controls that can be shifted sideways beneath two arrow buttons. shiftButtons is
 * the centre of it: adding a control, resizing the page and clicking an arrow all end there. It
 * copies the controls' places into plain records, lets workspace::shiftControls decide on
 * positions, visibility and arrow states, and applies the result. m_controls and m_tags run in
 * parallel, so one index serves both.
 */
#include "app/workspace/mainwindow/ButtonPage.h"

#include "core/workspace/mainwindow/ButtonShift.h"

#include <QResizeEvent>
#include <QToolButton>

namespace vm::app {

using workspace::ButtonShiftStep;
using workspace::ShiftArrowWidth;

namespace {

constexpr int controlGap = 2;
constexpr int controlTop = 2;

QToolButton *makeArrow(QWidget *parent, Qt::ArrowType arrow, const char *name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setArrowType(arrow);
    button->setFixedWidth(ShiftArrowWidth);
    button->setFocusPolicy(Qt::NoFocus);
    button->setEnabled(false);
    return button;
}

} // namespace

TButtonPage::TButtonPage(QWidget *parent) : QWidget(parent)
{
    LeftArrow = makeArrow(this, Qt::LeftArrow, "LeftArrow");
    RightArrow = makeArrow(this, Qt::RightArrow, "RightArrow");
    LeftArrow->setToolTip(QStringLiteral("Shift Buttons Right"));
    RightArrow->setToolTip(QStringLiteral("Shift Buttons Left"));
    connect(LeftArrow, &QToolButton::clicked, this, [this] { LeftScroll1Click(); });
    connect(RightArrow, &QToolButton::clicked, this, [this] { RightScroll1Click(); });
    m_nextLeft = ShiftArrowWidth;
}

void TButtonPage::addControl(QWidget *control, int tag)
{
    control->setParent(this);
    // The size hint is raised to at least one shift step each way, but the control's own minimum
    // and maximum are applied after that and win.
    const QSize size = control->sizeHint()
                           .expandedTo(QSize(ButtonShiftStep, ButtonShiftStep))
                           .expandedTo(control->minimumSize())
                           .boundedTo(control->maximumSize());
    control->setGeometry(m_nextLeft, controlTop, size.width(), size.height());
    // A control 30 pixels wide moves the next place on by 32.
    m_nextLeft += size.width() + controlGap;
    m_controls.append(control);
    m_tags.append(tag);
    // setParent leaves a widget hidden, so it is shown here; a control with a higher tag waits for
    // its owner. The shift by 0 below then hides what does not fit.
    if (tag < workspace::ShiftNeverShowsTag)
        control->show();
    shiftButtons(0);
}

// An unknown control gives 0, the same as a control added without a tag.
int TButtonPage::tagOf(const QWidget *control) const
{
    const qsizetype index = m_controls.indexOf(const_cast<QWidget *>(control));
    return index < 0 ? 0 : m_tags.at(index);
}

void TButtonPage::shiftButtons(int step)
{
    QList<workspace::ShiftedControl> places;
    places.reserve(m_controls.size());
    // isHidden is the control's own state. isVisible would be false for all controls of a page
    // whose tab is not in front.
    for (qsizetype i = 0; i < m_controls.size(); ++i)
        places.append({m_controls.at(i)->x(), m_tags.at(i), !m_controls.at(i)->isHidden()});
    const workspace::ShiftArrows arrows = workspace::shiftControls(places, width(), step);
    for (qsizetype i = 0; i < m_controls.size(); ++i) {
        QWidget *control = m_controls.at(i);
        control->move(places.at(i).left, control->y());
        control->setVisible(places.at(i).visible);
    }
    // The next free place moves with the controls, so one added after a shift still lands behind
    // the last.
    m_nextLeft += step;
    const int arrowHeight = std::max(ButtonShiftStep, height() - 2 * controlTop);
    LeftArrow->setGeometry(arrows.leftArrowLeft, controlTop, ShiftArrowWidth, arrowHeight);
    RightArrow->setGeometry(arrows.rightArrowLeft, controlTop, ShiftArrowWidth, arrowHeight);
    LeftArrow->setEnabled(arrows.leftEnabled);
    RightArrow->setEnabled(arrows.rightEnabled);
    // Controls added later would otherwise be stacked above the arrows.
    LeftArrow->raise();
    RightArrow->raise();
    // A re-evaluation with step 0, as after a resize, sends no signal.
    if (step != 0)
        Q_EMIT shifted();
}

int TButtonPage::largestControlLeft() const
{
    int largest = 0;
    for (const QWidget *control : m_controls)
        largest = std::max(largest, control->x());
    return largest;
}

void TButtonPage::LeftScroll1Click()
{
    shiftButtons(ButtonShiftStep);
}

void TButtonPage::RightScroll1Click()
{
    shiftButtons(-ButtonShiftStep);
}

void TButtonPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    shiftButtons(0);
}

} // namespace vm::app
