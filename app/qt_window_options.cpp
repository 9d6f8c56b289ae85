/*
 * Recognises the window options that Qt's own argument parsing takes, and strips them and their
 * values from an argument list. QtWindowOptionLength matches the name after one or two dashes
 * against three tables: options whose value follows as the next argument, options that stand
 * alone, and prefixes whose value is joined by "=". WithoutQtWindowOptions walks the list using
 * those lengths until it reaches "--".
 */
#include "app/qt_window_options.h"

#include <array>

namespace {
// Those of Qt's own options and of its X11 platform's that take a value.
constexpr std::array<QByteArrayView, 16> WithValue = {"platform",
                                                      "platformpluginpath",
                                                      "platformtheme",
                                                      "plugin",
                                                      "qwindowgeometry",
                                                      "geometry",
                                                      "qwindowicon",
                                                      "icon",
                                                      "qwindowtitle",
                                                      "title",
                                                      "session",
                                                      "display",
                                                      "name",
                                                      "visual",
                                                      "style",
                                                      "stylesheet"};
constexpr std::array<QByteArrayView, 5> Alone = {"reverse", "widgetcount", "testability", "nograb",
                                                 "dograb"};
constexpr std::array<QByteArrayView, 3> WithAttachedValue = {
    "qmljsdebugger=", "style=", "stylesheet="};
} // namespace

int QtWindowOptionLength(QByteArrayView argument) {
    if (!argument.startsWith('-'))
        return 0;
    // One dash or two: both -style and --style reduce to the same name.
    QByteArrayView name = argument.sliced(1);
    if (name.startsWith('-'))
        name = name.sliced(1);
    for (QByteArrayView option : WithValue)
        if (name == option)
            return 2;
    for (QByteArrayView option : Alone)
        if (name == option)
            return 1;
    // A prefix match, so -style=fusion counts as one argument, while a bare -style is taken as two
    // by the exact match above.
    for (QByteArrayView prefix : WithAttachedValue)
        if (name.startsWith(prefix))
            return 1;
    return 0;
}

QStringList WithoutQtWindowOptions(const QStringList& arguments) {
    QStringList kept;
    qsizetype i = 0;
    while (i < arguments.size() && arguments[i] != QLatin1String("--")) {
        const int length = QtWindowOptionLength(arguments[i].toUtf8());
        if (length == 0)
            kept.append(arguments[i]);
        // An unknown argument moves the walk on by one place. An option taking a value also skips
        // that value, so -style fusion clip.mp4 keeps only clip.mp4.
        i += qMax(length, 1);
    }
    // The "--" itself and everything after it are kept unchanged.
    kept.append(arguments.mid(i));
    return kept;
}
