/*
 * Checks that InstallQtTranslations puts the texts Qt builds itself into a locale's language, as
 * seen on the Cancel button of a button box and the "Look in:" label of Qt's own file dialog.
 * German and French get a translator and translated texts. British English, the C locale and
 * Yoruba get none and keep the English texts.
 */
#include "app/qt_translations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

// qtTextsFollowTheLocale runs once for each row its _data slot adds.
class TestQtTranslations : public QObject {
    Q_OBJECT
private slots:
    void qtTextsFollowTheLocale_data();
    void qtTextsFollowTheLocale();
    void aLanguageQtHasNoTranslationForStaysEnglish();
};

void TestQtTranslations::qtTextsFollowTheLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("lookIn");
    QTest::newRow("German") << QStringLiteral("de_DE") << true << QStringLiteral("Abbrechen")
                            << QStringLiteral("Suchen in:");
    QTest::newRow("French") << QStringLiteral("fr_FR") << true << QStringLiteral("Annuler")
                            << QStringLiteral("Voir dans :");
    QTest::newRow("British English") << QStringLiteral("en_GB") << false << QStringLiteral("Cancel")
                                     << QStringLiteral("Look in:");
    QTest::newRow("C") << QStringLiteral("C") << false << QStringLiteral("Cancel")
                       << QStringLiteral("Look in:");
}

void TestQtTranslations::qtTextsFollowTheLocale() {
    QFETCH(QString, locale);
    QFETCH(bool, installed);
    QFETCH(QString, cancel);
    QFETCH(QString, lookIn);
    // The unique_ptr deletes the translator when the row ends, and a deleted QTranslator is taken
    // out of the application, so each row starts from English again.
    const std::unique_ptr<QTranslator> translator(
        InstallQtTranslations(*QCoreApplication::instance(), QLocale(locale)));
    QCOMPARE(translator != nullptr, installed);

    // The buttons of message boxes and the file dialog's own labels, as Qt makes them.
    const QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), cancel);
    QFileDialog dialog;
    // Only the dialog Qt draws itself has a child label named lookInLabel.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const auto* label = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    QVERIFY(label);
    QCOMPARE(label->text(), lookIn);
}

void TestQtTranslations::aLanguageQtHasNoTranslationForStaysEnglish() {
    // A null result means nothing was installed.
    QVERIFY(
        !InstallQtTranslations(*QCoreApplication::instance(), QLocale(QStringLiteral("yo_NG"))));
    const QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
}

QTEST_MAIN(TestQtTranslations)
#include "test_qt_translations.moc"
