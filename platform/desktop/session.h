#pragma once

#include <QString>

// How the program names itself to the session.
struct SessionIdentity {
    // Shown with a notification, and given as the one who holds the system awake.
    QString name;
    // The icon's name in the icon theme.
    QString icon;
    // The desktop entry's id without ".desktop", which lets the desktop group the notification
    // with the program.
    QString desktopEntry;
};

// What the window asks of the user's desktop session around a long piece of work. Every request
// goes out without waiting for an answer; where there is no bus or no service to take it,
// nothing happens and nothing is said.
class DesktopSession {
public:
    virtual ~DesktopSession() = default;

    // Asks the system not to suspend until allowSleep(); asking again while asked changes nothing.
    virtual void preventSleep(const QString& why) = 0;
    // Lets the system suspend again, also when the request is still on its way: a lock granted
    // after this is let go as it arrives.
    virtual void allowSleep() = 0;
    // Shows a desktop notification with a one-line summary and a body.
    virtual void notify(const QString& summary, const QString& body) = 0;
};
