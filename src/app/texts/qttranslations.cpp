/*
 * Picks Qt's own translation catalogues for an interface language code and installs at most one of
 * them on the application. The installed translator carries a fixed object name, so a later call
 * can find it and replace it. Locales are tried in the order qtTranslationLocales gives them, and
 * the first catalogue that loads and is not empty wins.
 */
#include "qttranslations.h"

#include <QCoreApplication>
#include <QTranslator>
#include <memory>

namespace {
const QString translatorName = QStringLiteral("mirvoQtTranslations");
}

QStringList qtTranslationLocales(const QString &languageCode)
{
    if (languageCode == QLatin1StringView("DK"))
        return { QStringLiteral("da") };
    if (languageCode == QLatin1StringView("S"))
        return { QStringLiteral("sv") };
    if (languageCode == QLatin1StringView("N"))
        return { QStringLiteral("nb"), QStringLiteral("nn") };
    return {};
}

bool installQtTranslations(const QString &languageCode, const QString &folder)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    // Only direct children are searched; every translator installed here has the application as
    // its parent.
    if (auto *previous = app->findChild<QTranslator *>(translatorName, Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(previous);
        delete previous;
    }
    for (const QString &locale : qtTranslationLocales(languageCode)) {
        // "qt_<locale>" names Qt's catalogues of every module (qtbase and the rest) at once.
        auto translator = std::make_unique<QTranslator>(app);
        if (translator->load(QStringLiteral("qt_") + locale, folder) && !translator->isEmpty()) {
            translator->setObjectName(translatorName);
            QCoreApplication::installTranslator(translator.release());
            return true;
        }
    }
    return false;
}
