#pragma once

#include "platform/desktop/session.h"

#include <memory>

// The user's own desktop session, as the system offers one.
std::shared_ptr<DesktopSession> OpenUserDesktopSession(const SessionIdentity& identity);
