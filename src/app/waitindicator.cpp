/*
 * Builds the modal wait dialog that DatabaseWait shows while a statement waits, and registers the
 * factory that makes it. install stores, per owner, a lambda that makes a new indicator over the
 * active window for each wait. The constructor shows the dialog at once. Cancel, Escape and the
 * close box only set the flag that cancelled() reports.
 */
#include "waitindicator.h"

#include "data/connectiontexts.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

WaitIndicator::WaitIndicator(
    const std::function<QString(int)> &lookupText, DatabaseWait::Reason reason, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("WaitIndicator"));
    setWindowTitle(lookupText(CaptionText));
    setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(this);
    // A lost connection shows the reconnecting text in place of the usual message; the caption and
    // the button stay the same.
    const int messageText
        = reason == DatabaseWait::Reason::ConnectionLost ? ConnectionTexts::Reconnecting : MessageText;
    auto *message = new QLabel(lookupText(messageText), this);
    message->setObjectName(QStringLiteral("WaitMessage"));
    message->setWordWrap(true);
    layout->addWidget(message);
    auto *cancel = new QPushButton(lookupText(CancelText), this);
    cancel->setObjectName(QStringLiteral("WaitCancel"));
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    connect(cancel, &QPushButton::clicked, this, &WaitIndicator::reject);
    setMinimumWidth(320);
    show();
}

void WaitIndicator::reject()
{
    // Escape and the close box cancel too; the window itself goes when the wait ends.
    m_cancelled = true;
}

void WaitIndicator::install(const void *owner, std::function<QString(int)> lookupText)
{
    DatabaseWait::setIndicator(owner, [lookupText = std::move(lookupText)](DatabaseWait::Reason reason) {
        // lookupText is moved into the lambda so every later indicator still has it. The parent is
        // the window active when the wait starts, not when install ran.
        return std::make_unique<WaitIndicator>(lookupText, reason, QApplication::activeWindow());
    });
}
