#pragma once

#include <QString>

class Form1;

// The publisher's home page.
inline const QString HomePageAddress = QStringLiteral("https://www.brindleco.com/");

// On a draw of 7 out of 1 to 100, opens the home page in the desktop's browser.
void MaybeOpenHomePage(Form1& form);
