/*
 * Builds the fixed-width right panel: three stacked month calendars above a group that holds the
 * resource picker and two paging buttons, all at fixed positions. On each resize, the panel height
 * alone decides through rightPanelVisibility() which of the second calendar, the third calendar
 * and the resource group stay visible; resizeEvent never hides the first calendar. startAt() marks
 * today on all three calendars and sets them to three consecutive months.
 */
#include "rightpanel.h"

#include "appointments/resourcelookup.h"
#include "commandbutton.h"
#include "platform/fonts.h"
#include "schedule/monthcalendar.h"

#include <QGroupBox>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>

RightPanelVisibility rightPanelVisibility(int height)
{
    // Each part has its own threshold: a height of 450 shows both lower calendars but hides the
    // resource group, which needs 525.
    return { height >= 290, height >= 430, height >= 525 };
}

RightPanel::RightPanel(const QLocale &locale, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AdvPanel2"));
    setFixedWidth(171);

    m_calendar1 = new MonthCalendar(locale, true, this);
    m_calendar1->setObjectName(QStringLiteral("Calender1"));
    m_calendar2 = new MonthCalendar(locale, false, this);
    m_calendar2->setObjectName(QStringLiteral("Calender2"));
    m_calendar3 = new MonthCalendar(locale, false, this);
    m_calendar3->setObjectName(QStringLiteral("Calender3"));
    // Of the three calendars, only the first shows its selected day.
    m_calendar2->setSelectionShown(false);
    m_calendar3->setSelectionShown(false);
    m_calendar1->setGeometry(2, -1, 167, 150);
    m_calendar2->setGeometry(2, 153, 167, 150);
    m_calendar3->setGeometry(2, 308, 167, 150);

    m_resourceGroup = new QGroupBox(this);
    m_resourceGroup->setObjectName(QStringLiteral("ResGroup"));
    m_resourceGroup->setFont(arial(8, true));
    m_resourceGroup->setGeometry(2, 460, 167, 75);
    m_resourcePicker = new ResourceLookup(m_resourceGroup);
    m_resourcePicker->setObjectName(QStringLiteral("DbMekLookUp"));
    m_resourcePicker->setFont(arial(8));
    m_resourcePicker->setGeometry(5, 19, 158, 22);
    m_previousResourcesButton = commandButton(m_resourceGroup, QStringLiteral("bMekTilbage"),
        QStringLiteral("Tilbage"), QRect(6, 44, 75, 25), arial(8, true));
    m_previousResourcesButton->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    m_nextResourcesButton = commandButton(m_resourceGroup, QStringLiteral("bMekFrem"), QStringLiteral("Frem"),
        QRect(88, 44, 75, 25), arial(8, true));
    m_nextResourcesButton->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    m_nextResourcesButton->setLayoutDirection(Qt::RightToLeft); // arrow on the right of the text
}

void RightPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const RightPanelVisibility visible = rightPanelVisibility(event->size().height());
    m_calendar2->setVisible(visible.calendar2);
    m_calendar3->setVisible(visible.calendar3);
    m_resourceGroup->setVisible(visible.resourceGroup);
}

void RightPanel::startAt(const QDate &today)
{
    for (MonthCalendar *c : { m_calendar1, m_calendar2, m_calendar3 })
        c->setToday(today);
    m_calendar1->setDate(today);
    // QDate::addMonths falls back to the last day of a shorter month, so a today of 31 January
    // still shows February and March.
    m_calendar2->setDate(today.addMonths(1));
    m_calendar3->setDate(today.addMonths(2));
}
