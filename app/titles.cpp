/*
 * Cuts the product title at its last space until it fits in 40 characters.
 */
#include "app/titles.h"

#include "platform/system/app_error.h"

QString ShortTitleOf(const QString& productTitle) {
    QString title = productTitle;
    // A do-while, so a title already under 40 is still cut once: "Reelwright Converter Software"
    // gives "Reelwright Converter".
    do {
        const qsizetype space = title.lastIndexOf(QLatin1Char(' '));
        if (space < 0)
            throw AppError(ErrorNumber::General,
                           QStringLiteral("The title \"%1\" has no space to shorten it at.")
                               .arg(productTitle));
        title = title.left(space);
    } while (title.size() > 40);
    return title;
}
