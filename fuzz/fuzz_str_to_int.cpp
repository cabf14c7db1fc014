// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every input is read as field text and checked against the reference model, the one the event
// storm checks the window against: the same value, or a ConvertError with exactly the expected
// message. Its first bytes also serve as integers for the round trip through IntToStr and for
// the four operations. A mismatch aborts.

#include "arith/int_ops.h"
#include "arith/int_text.h"
#include "base/exception.h"
#include "support/reference_model.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The bytes with anything unprintable escaped, cut short, so that a report stays readable.
std::string printable(std::string_view bytes)
{
    // The limit counts input bytes, not output characters: an escaped byte takes four, so 256
    // bytes can give up to 1024 characters before the size note.
    constexpr std::size_t shownAtMost = 256;
    std::string out;
    for (const char c : bytes.substr(0, shownAtMost)) {
        // Where plain char is signed, a byte such as 0xE2 would reach %02X as a negative int and
        // print as FFFFFFE2; the unsigned copy keeps it to two digits.
        const auto byte = static_cast<unsigned char>(c);
        // The backslash and the quote are escaped too, so an escape in the report can't be
        // mistaken for the same characters typed in the input, nor a quote for the end of the
        // text.
        if (byte >= 0x20 && byte < 0x7F && c != '\\' && c != '"') {
            out += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        }
    }
    if (bytes.size() > shownAtMost)
        out += "... (" + std::to_string(bytes.size()) + " bytes)";
    return out;
}

[[noreturn]] void mismatch(
    const char *what, std::string_view input, const std::string &got, const std::string &expected)
{
    std::fprintf(stderr,
        "MISMATCH in %s\n  input:    \"%s\"\n  got:      \"%s\"\n  expected: \"%s\"\n", what,
        printable(input).c_str(), printable(got).c_str(), printable(expected).c_str());
    std::abort();
}

// Outcomes are compared as text, so that a report shows both sides the same way.
std::string valueOutcome(std::int64_t value)
{
    return "value " + calc::test::formatDecimal(value);
}

std::string errorOutcome(std::string_view kind, std::string_view message)
{
    return std::string(kind) + ": " + std::string(message);
}

// Runs the operation and turns either ending, a returned value or a thrown calc::Exception, into
// text. An exception of another type is not caught here and passes on to the caller.
template<typename Operation> std::string outcomeOf(Operation operation)
{
    try {
        return valueOutcome(operation());
    } catch (const calc::Exception &error) {
        return errorOutcome(error.kindName(), error.message());
    }
}

// The model reads the text first and its answer becomes the expected outcome, so a wrong error
// kind or message fails just as a wrong number does.
void checkConversion(std::string_view text)
{
    const std::optional<std::int64_t> value = calc::test::readField(text);
    const std::string expected = value
        ? valueOutcome(*value)
        : errorOutcome("ConvertError", calc::test::notAnIntegerMessage(text));
    const std::string got = outcomeOf([text] { return calc::StrToInt(text); });
    if (got != expected)
        mismatch("StrToInt", text, got, expected);

    // This variant reports failure without a message, so only presence and value are compared. The
    // values are read only once both sides are known to hold one.
    const std::optional<calc::Integer> tried = calc::tryStrToInt(text);
    if (tried.has_value() != value.has_value() || (tried && *tried != *value))
        mismatch("tryStrToInt", text, tried ? valueOutcome(*tried) : "nothing",
            value ? valueOutcome(*value) : "nothing");
}

// The text is checked against the model before it is read back, so errors in IntToStr and StrToInt
// that cancel out still show. The input serves the report only.
void checkRoundTrip(calc::Integer value, std::string_view input)
{
    const std::string text = calc::IntToStr(value);
    const std::string expected = calc::test::formatDecimal(value);
    if (text != expected)
        mismatch("IntToStr", input, text, expected);
    const std::string back = outcomeOf([&text] { return calc::StrToInt(text); });
    if (back != valueOutcome(value))
        mismatch("StrToInt of IntToStr", input, back, valueOutcome(value));
}

void checkOperations(calc::Integer a, calc::Integer b, std::string_view input)
{
    // The model's result for one operator, in the same text form as outcomeOf gives, so an
    // operation that should fail must throw the expected kind and message.
    const auto expected = [a, b](char op) {
        const calc::test::Outcome outcome = calc::test::operate(op, a, b);
        return outcome.value ? valueOutcome(*outcome.value)
                             : errorOutcome(outcome.errorKind, outcome.message);
    };
    const auto check
        = [input](const char *what, const std::string &got, const std::string &expected) {
              if (got != expected)
                  mismatch(what, input, got, expected);
          };

    check("wrappingAdd", outcomeOf([=] { return calc::wrappingAdd(a, b); }), expected('+'));
    check("wrappingSub", outcomeOf([=] { return calc::wrappingSub(a, b); }), expected('-'));
    check("wrappingMul", outcomeOf([=] { return calc::wrappingMul(a, b); }), expected('X'));
    check("truncatingDiv", outcomeOf([=] { return calc::truncatingDiv(a, b); }), expected(':'));
}

// The caller must make sure that sizeof(calc::Integer) bytes are there. They are copied because
// the data may not be aligned for an Integer, and they are read in the machine's own byte order.
calc::Integer integerAt(const std::uint8_t *data)
{
    calc::Integer value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);

    checkConversion(input);
    if (const std::optional<calc::Integer> value = calc::tryStrToInt(input))
        checkRoundTrip(*value, input);

    constexpr std::size_t width = sizeof(calc::Integer);
    if (size >= width)
        checkRoundTrip(integerAt(data), input);
    // With a four-byte Integer this needs eight bytes: a comes from bytes 0 to 3, b from bytes 4
    // to 7. Shorter inputs skip the operations.
    if (size >= 2 * width)
        checkOperations(integerAt(data), integerAt(data + width), input);
    return 0;
}
