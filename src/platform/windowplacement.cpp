#include "windowplacement.h"

#include <QDialog>
#include <QFrame>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

namespace {

// Waits on a window's native window for the window manager's frame, then fits the window into
// the frame size once.
class FrameFitter : public QObject
{
public:
    FrameFitter(QWidget *window, const QSize &frameSize)
        : QObject(window)
        , m_window(window)
        , m_frameSize(frameSize)
    { }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Shown on the screen: the window manager has framed and placed it.
        const QEvent::Type type = event->type();
        if ((type != QEvent::Expose && type != QEvent::Move && type != QEvent::Resize)
            || !m_window->windowHandle()->isExposed())
            return false;
        const QMargins frame = m_window->windowHandle()->frameMargins();
        // While the window manager builds its frame the margins can read as nothing or as less.
        if (frame.isNull() || frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0)
            return false;
        watched->removeEventFilter(this);
        deleteLater();
        // Placed inside the frame as counted here, not as Qt's records of the frame have it yet.
        if (const QScreen *screen = m_window->screen()) {
            QRect outer(QPoint(), m_frameSize);
            outer.moveCenter(screen->availableGeometry().center());
            m_window->setGeometry(outer - frame);
        }
        return false;
    }

private:
    QWidget *m_window;
    QSize m_frameSize;
};

} // namespace

void centreOnScreen(QWidget *window)
{
    if (const QScreen *screen = window->screen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
}

void fitFrameWhenFramed(QWidget *window, const QSize &frameSize)
{
    if (QWindow *native = window->windowHandle())
        native->installEventFilter(new FrameFitter(window, frameSize));
}

QPushButton *addCloseStrip(QDialog *dialog, int top, int width)
{
    auto *strip = new QFrame(dialog);
    strip->setFrameStyle(QFrame::Panel | QFrame::Raised);
    strip->setGeometry(0, top, width, 33);
    auto *close = new QPushButton(QStringLiteral("&Luk"), strip);
    close->setObjectName(QStringLiteral("BitBtn1"));
    close->setGeometry(width - 91, 4, 83, 25);
    close->setAutoDefault(false);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::close);
    return close;
}
