/*
 * Keeps an empty window title empty on X11. An event filter, owned by the window, watches for the
 * native window being made, the window being shown and the title changing; while the title is
 * empty, it writes zero-length _NET_WM_NAME and WM_NAME properties through XCB. The filter is
 * found again by its object name, so a second call adds nothing. With any platform plugin but xcb,
 * or before the native window exists, nothing is written.
 */
#include "untitledwindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <xcb/xcb.h>

namespace {

const char *const watcherName = "mirvoEmptyTitle";

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    // Interns the atom and waits for the reply; XCB allocates the reply, which is freed here, and
    // a failed request gives XCB_ATOM_NONE.
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, false, uint16_t(qstrlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

void emptyTitleProperties(QWidget *window)
{
    // Other platform plugins (offscreen among them) may answer for X11 without being on it.
    if (QGuiApplication::platformName() != QLatin1String("xcb")
        || !window->testAttribute(Qt::WA_WState_Created))
        return;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t netWmName = atom(connection, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(connection, "UTF8_STRING");
    // _NET_WM_NAME is written only when both atoms were found; WM_NAME and STRING are predefined
    // and need no lookup.
    if (netWmName != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE)
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, netWmName, utf8, 8, 0, nullptr);
    xcb_change_property(
        connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    // Flushing sends the queued property changes to the server now.
    xcb_flush(connection);
}

// Empties the title properties after each of Qt's own settings of them.
class EmptyTitleWatcher : public QObject
{
public:
    explicit EmptyTitleWatcher(QWidget *window)
        : QObject(window)
    {
        setObjectName(QLatin1StringView(watcherName));
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::WinIdChange:
        case QEvent::Show:
        case QEvent::WindowTitleChange: {
            auto *window = static_cast<QWidget *>(watched);
            if (window->windowTitle().isEmpty())
                emptyTitleProperties(window);
            break;
        }
        default:
            break;
        }
        return false;
    }
};

} // namespace

void keepEmptyTitleEmpty(QWidget *window)
{
    if (window->findChild<QObject *>(QLatin1StringView(watcherName), Qt::FindDirectChildrenOnly))
        return;
    window->installEventFilter(new EmptyTitleWatcher(window));
}
