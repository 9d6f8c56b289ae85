#pragma once

#include <QDBusConnection>
#include <functional>
#include <memory>

class DesktopSession;

// The program's desktop session on the given system and session buses, each connected at its
// first use: the user's own, or a test's.
std::shared_ptr<DesktopSession> ProgramDesktopSession(std::function<QDBusConnection()> systemBus,
                                                      std::function<QDBusConnection()> sessionBus);
