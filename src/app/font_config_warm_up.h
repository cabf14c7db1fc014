// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Loads the system's font configuration on a thread of its own while the toolkit connects to
// the display, so that the window's first font finds it ready. Parsing that configuration is
// about a third of the work before the window appears, and none of it needs the display.

#include <thread>

namespace calc {

class FontConfigWarmUp final {
public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();

    FontConfigWarmUp(const FontConfigWarmUp &) = delete;
    FontConfigWarmUp &operator=(const FontConfigWarmUp &) = delete;

    // Returns once the configuration is loaded; called before the first font is used.
    void wait();

private:
    std::thread m_thread;
};

} // namespace calc
