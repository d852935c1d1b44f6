/*
 * Draws the heading-corner button as a small calendar page, a coloured top band over the stored
 * date's day number, on the style's tool-button frame. The button owns one QAction and uses it as
 * its default action, so a click and the window-wide shortcut fire the same action; the caption
 * lives in that action's text and tooltip.
 */
#include "todaybutton.h"

#include "gridpainter.h"
#include "platform/fonts.h"

#include <QAction>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>

TodayButton::TodayButton(QWidget *parent)
    : QToolButton(parent)
    , m_action(new QAction(this))
{
    setObjectName(QStringLiteral("bToday"));
    m_action->setShortcut(key());
    m_action->setShortcutContext(Qt::WindowShortcut);
    setDefaultAction(m_action);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setCaption(QStringLiteral("Gå til i dag"));
    resize(sizeHint());
}

QKeySequence TodayButton::key()
{
    return QKeySequence(Qt::CTRL | Qt::Key_T);
}

QString TodayButton::caption() const
{
    return m_action->text();
}

void TodayButton::setCaption(const QString &caption)
{
    m_action->setText(caption);
    // The tooltip adds the shortcut in the platform's native spelling, so it is rebuilt on every
    // caption change.
    m_action->setToolTip(QStringLiteral("%1 (%2)").arg(caption, key().toString(QKeySequence::NativeText)));
}

void TodayButton::setDate(const QDate &date)
{
    if (date == m_date)
        return;
    m_date = date;
    update();
}

QSize TodayButton::sizeHint() const
{
    return QSize(22, 30);
}

void TodayButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // The frame and the raised look from the style; the face is the page drawn below.
    option.text.clear();
    option.icon = QIcon();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);

    // A 16×18 page centred in the button; at the 22×30 size hint it sits 3 pixels in from each
    // side and 6 from top and bottom.
    const QRectF page
        = QRectF(QPointF(0, 0), QSizeF(16, 18)).translated((width() - 16) / 2.0, (height() - 18) / 2.0);
    const QRectF top(page.left(), page.top(), page.width(), 5);
    painter.fillRect(page, Qt::white);
    painter.fillRect(top, GridLook::nowLine);
    painter.setPen(QPen(QColor(0x60, 0x60, 0x60), 0));
    // Inset by half a pixel so the zero-width cosmetic pen lands on whole pixels inside the page.
    painter.drawRect(page.adjusted(0.5, 0.5, -0.5, -0.5));
    // An invalid date leaves a blank page without a number.
    if (!m_date.isValid())
        return;
    painter.setPen(Qt::black);
    painter.setFont(pixelFont(QStringLiteral("Arial"), 10, true));
    painter.drawText(QRectF(page.left(), top.bottom(), page.width(), page.bottom() - top.bottom()),
        Qt::AlignCenter, QString::number(m_date.day()));
}
