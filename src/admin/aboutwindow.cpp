/*
 * Builds the fixed-size about dialog: a bold heading, a version line worded by versionLine from an
 * optional file version, and an Ok button that accepts the dialog. Each time the dialog is shown
 * it is centred on the screen.
 */
#include "aboutwindow.h"

#include "platform/untitledwindow.h"
#include "platform/windowplacement.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Three cases: no value gives "< No Data Available >", an empty string gives "< No Version Info
// >", and any other text follows the prefix, so "1.2" gives "Program Version: 1.2".
QString versionLine(const std::optional<QString> &fileVersion)
{
    const QString prefix = QStringLiteral("Program Version: ");
    if (!fileVersion)
        return prefix + QStringLiteral("< No Data Available >");
    if (fileVersion->isEmpty())
        return prefix + QStringLiteral("< No Version Info >");
    return prefix + *fileVersion;
}

AboutWindow::AboutWindow(QWidget *parent, const std::optional<QString> &fileVersion)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QString());
    keepEmptyTitleEmpty(this);
    setFixedSize(303, 88);

    auto *heading = new QLabel(QStringLiteral("Planner"), this);
    heading->setObjectName(QStringLiteral("Label1"));
    QFont headingFont(QStringLiteral("Arial"));
    headingFont.setPixelSize(19);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    heading->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    auto *version = new QLabel(versionLine(fileVersion), this);
    version->setObjectName(QStringLiteral("VersionLabel1"));
    QFont versionFont(QStringLiteral("Arial"));
    versionFont.setPixelSize(13);
    version->setFont(versionFont);
    version->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);

    auto *ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(0);
    layout->addWidget(heading);
    layout->addWidget(version);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
}

void AboutWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centring runs on every show rather than once in the constructor, so a dialog shown again is
    // placed again.
    centreOnScreen(this);
}
