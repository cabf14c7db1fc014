// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/font_config_warm_up.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace calc {

FontConfigWarmUp::FontConfigWarmUp()
{
    try {
        // The library loads its configuration once per process, safely from any thread; the
        // toolkit's own call later finds it loaded.
        m_thread = std::thread([] { FcInit(); });
    } catch (const std::system_error &) {
        // No thread to spare: the toolkit loads the configuration itself, only later.
    }
}

FontConfigWarmUp::~FontConfigWarmUp()
{
    wait();
}

void FontConfigWarmUp::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace calc
