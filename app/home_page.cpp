/*
 * Opens the home page only when the services' draw answers 7.
 */
#include "app/home_page.h"

#include "app/form1.h"

#include <QUrl>

void MaybeOpenHomePage(Form1& form) {
    if (form.services().drawOneToHundred() == 7)
        form.services().openUrl(QUrl(HomePageAddress));
}
