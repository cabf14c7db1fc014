// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Runs event handlers so that no error ever unwinds through the toolkit's own frames: an
// error that escapes a handler ends that handler and is passed to HandleException, which the
// owner of the guard implements: the application shows it, tests record it.

#include "base/exception.h"

#include <exception>
#include <functional>
#include <new>
#include <utility>

namespace calc {

class EventGuard {
public:
    virtual ~EventGuard() = default;

    // Calls `handler` with `args`, as std::invoke does: a function, or a member function
    // and the object to call it on.
    template<typename Handler, typename... Args>
    void run(Handler &&handler, Args &&...args) noexcept
    {
        try {
            std::invoke(std::forward<Handler>(handler), std::forward<Args>(args)...);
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
    virtual void HandleException(const Exception &error) = 0;

private:
    void reportSafely(const Exception &error) noexcept
    {
        try {
            HandleException(error);
        } catch (...) {
            // Nothing is left that could show a second failure; the event loop goes on.
        }
    }
};

} // namespace calc
