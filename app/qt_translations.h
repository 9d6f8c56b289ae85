#pragma once

class QCoreApplication;
class QLocale;
class QTranslator;

// Installs Qt's own translation for the locale, so that Qt's dialogs and standard buttons speak
// the user's language; the program's own texts stay as they are. Nothing is looked up for an
// English or C locale. Answers the installed translator, owned by the application, or null when
// none was installed (English, or no translation for that language).
QTranslator* InstallQtTranslations(QCoreApplication& application, const QLocale& locale);
