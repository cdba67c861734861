#pragma once

#include <QList>
#include <QWidget>

class QToolButton;

namespace vm::app {

// One page of the tag-button bar: its controls stand side by side from the left, under two
// shift arrows. When the page is narrower than its controls, the arrows move the controls by
// 24 pixels at a time and the controls that would lie under an arrow are hidden. A control's
// tag (addControl) of 1000 or more marks a control that a shift may hide but never shows: its
// owner shows it.
class TButtonPage : public QWidget {
    Q_OBJECT
public:
    explicit TButtonPage(QWidget *parent = nullptr);

    // Appends `control` after the last control (2 pixels apart), making it a child of the page.
    void addControl(QWidget *control, int tag = 0);
    QList<QWidget *> controls() const { return m_controls; }
    int tagOf(const QWidget *control) const;

    // Moves the controls by `step` pixels (negative: left; 0 re-evaluates) and sets which are
    // shown and which arrows are enabled.
    void shiftButtons(int step);
    // The largest left position among the controls, hidden ones included (0 with none).
    int largestControlLeft() const;

    QToolButton *LeftArrow = nullptr;
    QToolButton *RightArrow = nullptr;

    // The arrows' handlers: the left arrow brings back controls hidden on the left (the
    // controls move right), the right arrow those hidden on the right.
    void LeftScroll1Click();
    void RightScroll1Click();

Q_SIGNALS:
    void shifted();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<QWidget *> m_controls;
    QList<int> m_tags;
    int m_nextLeft = 0;
};

} // namespace vm::app
