// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Runs event handlers so that no error ever unwinds through the toolkit's own frames: an
// error that escapes a handler ends that handler and is passed to handleException.

#include "base/exception.h"

#include <exception>
#include <new>
#include <utility>

namespace calc {

class EventGuard {
public:
    virtual ~EventGuard() = default;

    template<typename Handler> void run(Handler &&handler) noexcept
    {
        try {
            std::forward<Handler>(handler)();
        } catch (const Exception &error) {
            reportSafely(error);
        } catch (const std::bad_alloc &) {
            // The one standard error a handler can meet: a field too large to copy.
            reportSafely(StandardError("Out of memory"));
        } catch (const std::exception &error) {
            reportSafely(StandardError(error.what()));
        }
    }

protected:
    EventGuard() = default;
    virtual void handleException(const Exception &error) = 0;

private:
    void reportSafely(const Exception &error) noexcept
    {
        try {
            handleException(error);
        } catch (...) {
            // Nothing is left that could show a second failure; the event loop goes on.
        }
    }
};

} // namespace calc
