#include "platform/font_warm_up.h"

#include <fontconfig/fontconfig.h>

// Qt's font database starts with FcInit too, which then finds the configuration already loaded.
FontWarmUp::FontWarmUp() : m_reader([] { FcInit(); }) {}

FontWarmUp::~FontWarmUp() {
    wait();
}

void FontWarmUp::wait() {
    if (m_reader.joinable())
        m_reader.join();
}
