// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The one error type of the program: a message for the user and the kind name that the
// start-up failure box prints. Each kind of failure derives from it.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace calc {

// Where a message quotes a text of the user's own (a field's text), in bytes, so that what
// shows the message can keep that text apart from the message's own words.
struct Quoted {
    std::size_t offset = 0;
    std::size_t size = 0;
};

class Exception {
public:
    // Not inlined, so that the return address is the code that raised the error.
    [[gnu::noinline]] explicit Exception(std::string message, Quoted quoted = {})
        : m_message(std::move(message))
        , m_quoted(quoted)
        , m_address(__builtin_return_address(0))
    {
    }
    virtual ~Exception() = default;
    Exception(const Exception &) = default;
    Exception &operator=(const Exception &) = default;

    const std::string &message() const noexcept { return m_message; }
    Quoted quoted() const noexcept { return m_quoted; }
    virtual std::string_view kindName() const noexcept = 0;
    // Where the error was raised, for the start-up failure report.
    const void *address() const noexcept { return m_address; }

private:
    std::string m_message;
    Quoted m_quoted;
    const void *m_address = nullptr;
};

// The text of a field is not a whole number.
class ConvertError final : public Exception {
public:
    using Exception::Exception;
    std::string_view kindName() const noexcept override { return "ConvertError"; }
};

// A quotient with a divisor of zero.
class DivByZeroError final : public Exception {
public:
    using Exception::Exception;
    std::string_view kindName() const noexcept override { return "DivByZeroError"; }
};

// A quotient that does not fit in 32 bits.
class IntOverflowError final : public Exception {
public:
    using Exception::Exception;
    std::string_view kindName() const noexcept override { return "IntOverflowError"; }
};

// The window system refused a resource, such as a timer.
class OutOfResourcesError final : public Exception {
public:
    using Exception::Exception;
    std::string_view kindName() const noexcept override { return "OutOfResourcesError"; }
};

// An error of the standard library that reached an event handler, such as running out of
// memory while copying a huge field.
class StandardError final : public Exception {
public:
    using Exception::Exception;
    std::string_view kindName() const noexcept override { return "StandardError"; }
};

} // namespace calc
