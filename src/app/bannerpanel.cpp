/*
 * Paints the planner's top bar as a horizontal gradient with an HTML caption on it, and lays out
 * the bar's buttons. The three command buttons sit at fixed places from the left edge. The two
 * zoom tool buttons are placed again on every resize so that they keep to the right edge. Owners
 * reach all five buttons through the accessors and connect them.
 */
#include "bannerpanel.h"

#include "commandbutton.h"
#include "platform/fonts.h"
#include "platform/htmlcaption.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>

BannerPanel::BannerPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AdvPanel3"));
    // The tool buttons are 33 high and placed at y 4, so 4 + 33 + 4 gives this height of 41.
    setFixedHeight(41);
    setCaption(QStringLiteral(
        "<P align=\"center\"><FONT  size=\"18\"    face=\"Comic Sans MS\"><B>Mirvo</B></FONT></P>"));

    const QFont buttonFont = arial(10, true);
    // Fixed geometry: x 8, 180 and 334, leaving a gap of 3 or 4 pixels between the buttons.
    m_createEditButton = commandButton(this, QStringLiteral("bOpretRet"),
        QStringLiteral("&Opret / ret aftale"), QRect(8, 8, 169, 25), buttonFont);
    m_deleteButton = commandButton(
        this, QStringLiteral("Button1"), QStringLiteral("Slet"), QRect(180, 8, 150, 25), buttonFont);
    m_rereadButton = commandButton(
        this, QStringLiteral("bMultiUser"), QStringLiteral("O&pdater"), QRect(334, 8, 150, 25), buttonFont);

    m_unzoomButton = new QToolButton(this);
    m_unzoomButton->setObjectName(QStringLiteral("SpeedButton2"));
    m_unzoomButton->setText(QStringLiteral("−")); // narrow the zoomed column again
    m_zoomButton = new QToolButton(this);
    m_zoomButton->setObjectName(QStringLiteral("SpeedButton1"));
    m_zoomButton->setText(QStringLiteral("+")); // widen the selected column
    // Only their size is set here; their position depends on the width, so resizeEvent sets it.
    for (QToolButton *b : { m_zoomButton, m_unzoomButton }) {
        b->setFont(arial(14, true));
        b->setAutoRaise(true);
        b->resize(41, 33);
    }
}

void BannerPanel::setCaption(const QString &caption)
{
    m_caption = caption;
    // Schedules a repaint so that the new caption shows.
    update();
}

void BannerPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The gradient spans 0 to the current width, so it stretches with the bar.
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0, QColor(166, 202, 240)); // sky blue
    gradient.setColorAt(1, QColor(160, 160, 164)); // medium grey
    painter.fillRect(rect(), gradient);
    painter.setPen(Qt::black);
    // Drawn after the fill so it lies on the gradient; the child buttons paint over both.
    drawHtmlCaption(painter, rect(), m_caption);
}

void BannerPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int width = event->size().width();
    // Worked example for a width of 800: unzoom covers 712 to 753 and zoom covers 755 to 796, a
    // 2-pixel gap and a 4-pixel right margin.
    m_unzoomButton->move(width - 88, 4);
    m_zoomButton->move(width - 45, 4);
}
