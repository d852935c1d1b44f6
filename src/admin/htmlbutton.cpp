/*
 * A push button whose caption is HTML. Setting the caption also gives QPushButton a plain version
 * as its text, which carries the mnemonic. Painting lets the style draw the frame with no text or
 * icon, then draws the HTML caption inside the contents rectangle, shifted as a pressed button's
 * label would be.
 */
#include "htmlbutton.h"

#include "platform/htmlcaption.h"

#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QStylePainter>

HtmlButton::HtmlButton(QWidget *parent)
    : QPushButton(parent)
{ }

HtmlButton::HtmlButton(const QString &htmlCaption, QWidget *parent)
    : QPushButton(parent)
{
    setHtmlCaption(htmlCaption);
}

void HtmlButton::setHtmlCaption(const QString &caption)
{
    m_htmlCaption = caption;
    // QAbstractButton takes its mnemonic shortcut from the plain text.
    setText(plainText(caption));
    update();
}

QString HtmlButton::plainText(const QString &htmlCaption)
{
    // Example: "<B>Om&amp;døb</B>" becomes "Om&&døb". Tags go first, so a decoded "&lt;b&gt;"
    // stays as text.
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString text = htmlCaption;
    text.remove(tag);
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&&"), Qt::CaseInsensitive);
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"), Qt::CaseInsensitive);
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"), Qt::CaseInsensitive);
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""), Qt::CaseInsensitive);
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "), Qt::CaseInsensitive);
    // Collapses whitespace, the spaces made from &nbsp; included.
    return text.simplified();
}

void HtmlButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style draws the frame and focus; the caption is ours.
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);

    QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // Keeps the caption 4 pixels off each side edge.
    contents.adjust(4, 0, -4, 0);
    // A pressed or checked button moves its caption by the style's shift.
    if (isDown() || isChecked()) {
        contents.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
            style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    }
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    // An alignment written in the caption wins over the centring around it.
    drawHtmlCaption(painter, contents,
        QStringLiteral("<div align=\"center\">") + m_htmlCaption + QStringLiteral("</div>"));
}
