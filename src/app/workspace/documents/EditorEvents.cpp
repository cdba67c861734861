/*
 * Passes an event through the handler slots in index order until one reports it handled, which
 * also keeps it from the watched object.
 */
#include "app/workspace/documents/EditorEvents.h"

#include <QEvent>

namespace vm::app {

void EditorEvents::subscribe(Subscriber who, Handler handler)
{
    // An empty handler clears the slot, which dispatch then skips.
    m_handlers[size_t(who)] = std::move(handler);
}

bool EditorEvents::dispatch(QEvent *event)
{
    for (const Handler &handler : m_handlers) {
        if (handler && handler(event))
            return true;
    }
    return false;
}

bool EditorEvents::eventFilter(QObject *watched, QEvent *event)
{
    if (dispatch(event))
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace vm::app
