#pragma once

#include <QObject>

#include <array>
#include <functional>

class QEvent;

namespace vm::app {

// The one route of an editor's events. The editor owns it and is the only one that watches its
// text widget; every other object that reacts to an editor's keys, clicks, drags and pop-up
// menu subscribes here, in this fixed order (a subscriber that handles an event keeps it from
// the later subscribers and from the editor itself):
//
//   1. Colouring   (typed characters and Backspace, before the editor takes them)
//   2. Tags        (where the mouse went down, and the keys held at a click)
//   3. FilePanel   (files dragged from the file list and dropped into the text)
//   4. Commands    (smart tabs after Enter, the status bar, the pop-up menu)
//
// Events carry positions in the coordinates of the editor's text area.
class EditorEvents : public QObject {
    Q_OBJECT
public:
    enum class Subscriber { Colouring, Tags, FilePanel, Commands };
    static constexpr int SubscriberCount = 4;
    // True: the event is handled.
    using Handler = std::function<bool(QEvent *event)>;

    explicit EditorEvents(QObject *parent = nullptr) : QObject(parent) {}

    // One handler per subscriber; a second one takes the place of the first.
    void subscribe(Subscriber who, Handler handler);
    // Hands `event` to the subscribers in order; true when one of them handled it.
    bool dispatch(QEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::array<Handler, SubscriberCount> m_handlers;
};

} // namespace vm::app
