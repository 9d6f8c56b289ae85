#include "app/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QTranslator* InstallQtTranslations(QCoreApplication& application, const QLocale& locale) {
    // Qt's texts are English already: an English start reads no file at all.
    if (locale.language() == QLocale::English || locale.language() == QLocale::C)
        return nullptr;
    // Only the base module: the dialogs and buttons are there, and the other modules' catalogues
    // would only cost start-up time.
    auto* translator = new QTranslator(&application);
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}
