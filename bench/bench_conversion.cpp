// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// StrToInt and IntToStr per call on fixed mixes of inputs, against std::from_chars and
// std::to_chars on the decimal inputs both accept; then the ratios between them.

#include "arith/int_text.h"
#include "base/exception.h"

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

using calc::Integer;

namespace {

// Decimal text that std::from_chars reads the same way: no blanks, no plus sign, no prefix.
constexpr std::array<std::string_view, 10> kDecimal = { "0", "7", "42", "-7", "12345", "-99999",
    "1000000", "-31415926", "2147483647", "-2147483648" };

// Everything StrToInt accepts: short, long, negative, hexadecimal, with blanks and zeros.
constexpr std::array<std::string_view, 16> kMixed
    = { "0", "7", "-7", "+15", "  42", "0000012", "-0", "$1a", "0x7FFFFFFF", "x80000000",
          "$FFFFFFFF", "123456", "-123456", "2147483647", "-2147483648", "   -2147483648" };

// Text that fails, early and late in the scan; the last few fail only at the range check.
constexpr std::array<std::string_view, 16> kFailing
    = { "", "   ", "12a", "1.5", "--7", " 7 ", "-$1", "\t7", "0x", "$100000000", "$FFFFFFFFF",
          "2147483648", "-2147483649", "4294967296", "99999999999", "   -2147483649" };

// Pairs of the same length, accepted and failing only at the last step of the scan.
constexpr std::array<std::string_view, 4> kRangeValid
    = { "2147483647", "-2147483648", "$0FFFFFFFF", "   -2147483648" };
constexpr std::array<std::string_view, 4> kRangeFailing
    = { "2147483648", "-2147483649", "$100000000", "   -2147483649" };

constexpr std::array<Integer, 10> kValues
    = { 0, 7, 42, -7, 12345, -99999, 1000000, -31415926, 2147483647, -2147483647 - 1 };

// Seconds per call of one iteration over `count` inputs, shown in the table as per_call.
void setPerCall(benchmark::State &state, std::size_t count)
{
    state.counters["per_call"] = benchmark::Counter(static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template<std::size_t N>
void strToIntOver(benchmark::State &state, const std::array<std::string_view, N> &inputs)
{
    for (auto _ : state) {
        for (const std::string_view text : inputs)
            benchmark::DoNotOptimize(calc::StrToInt(text));
    }
    setPerCall(state, N);
}

template<std::size_t N>
void tryStrToIntOver(benchmark::State &state, const std::array<std::string_view, N> &inputs)
{
    for (auto _ : state) {
        for (const std::string_view text : inputs)
            benchmark::DoNotOptimize(calc::tryStrToInt(text));
    }
    setPerCall(state, N);
}

void BM_StrToInt_Decimal(benchmark::State &state)
{
    strToIntOver(state, kDecimal);
}
void BM_StrToInt_Mixed(benchmark::State &state)
{
    strToIntOver(state, kMixed);
}

void BM_FromChars_Decimal(benchmark::State &state)
{
    for (auto _ : state) {
        for (const std::string_view text : kDecimal) {
            Integer value = 0;
            const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
            benchmark::DoNotOptimize(value);
            benchmark::DoNotOptimize(result.ec);
        }
    }
    setPerCall(state, kDecimal.size());
}

// The scan alone, without the message: failing must cost no more than accepting.
void BM_Scan_Mixed(benchmark::State &state)
{
    tryStrToIntOver(state, kMixed);
}
void BM_Scan_Failing(benchmark::State &state)
{
    tryStrToIntOver(state, kFailing);
}
void BM_Scan_RangeValid(benchmark::State &state)
{
    tryStrToIntOver(state, kRangeValid);
}
void BM_Scan_RangeFailing(benchmark::State &state)
{
    tryStrToIntOver(state, kRangeFailing);
}

// The whole failure as the caller sees it: the scan, the message, the throw and the catch.
void BM_StrToInt_Failing(benchmark::State &state)
{
    for (auto _ : state) {
        for (const std::string_view text : kFailing) {
            try {
                benchmark::DoNotOptimize(calc::StrToInt(text));
            } catch (const calc::ConvertError &error) {
                benchmark::DoNotOptimize(error.message().data());
            }
        }
    }
    setPerCall(state, kFailing.size());
}

// Throwing and catching an error whose message is already made: the floor of any failure.
void BM_ThrowAlone(benchmark::State &state)
{
    const std::string message = "'12a' is not a valid integer value";
    for (auto _ : state) {
        for (std::size_t i = 0; i < kFailing.size(); ++i) {
            try {
                throw calc::ConvertError(message);
            } catch (const calc::ConvertError &error) {
                benchmark::DoNotOptimize(error.message().data());
            }
        }
    }
    setPerCall(state, kFailing.size());
}

// A long failing text: the message costs time in proportion to its length.
void BM_StrToInt_FailingLong(benchmark::State &state)
{
    const std::string text(static_cast<std::size_t>(state.range(0)), '1');
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(calc::StrToInt(text));
        } catch (const calc::ConvertError &error) {
            benchmark::DoNotOptimize(error.message().data());
        }
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_IntToStr(benchmark::State &state)
{
    for (auto _ : state) {
        for (const Integer value : kValues)
            benchmark::DoNotOptimize(calc::IntToStr(value));
    }
    setPerCall(state, kValues.size());
}

// The same result, a std::string, made by the standard library.
void BM_ToChars_String(benchmark::State &state)
{
    for (auto _ : state) {
        for (const Integer value : kValues) {
            std::array<char, 11> buffer;
            const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
            benchmark::DoNotOptimize(std::string(buffer.data(), result.ptr));
        }
    }
    setPerCall(state, kValues.size());
}

// to_chars into a buffer only: the floor, with no string at all.
void BM_ToChars_Buffer(benchmark::State &state)
{
    for (auto _ : state) {
        for (const Integer value : kValues) {
            std::array<char, 11> buffer;
            const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
            benchmark::DoNotOptimize(buffer.data());
            benchmark::DoNotOptimize(result.ptr);
        }
    }
    setPerCall(state, kValues.size());
}

BENCHMARK(BM_StrToInt_Decimal);
BENCHMARK(BM_FromChars_Decimal);
BENCHMARK(BM_StrToInt_Mixed);
BENCHMARK(BM_Scan_Mixed);
BENCHMARK(BM_Scan_Failing);
BENCHMARK(BM_Scan_RangeValid);
BENCHMARK(BM_Scan_RangeFailing);
BENCHMARK(BM_StrToInt_Failing);
BENCHMARK(BM_ThrowAlone);
BENCHMARK(BM_StrToInt_FailingLong)->RangeMultiplier(8)->Range(1 << 8, 1 << 20);
BENCHMARK(BM_IntToStr);
BENCHMARK(BM_ToChars_String);
BENCHMARK(BM_ToChars_Buffer);

// Keeps each benchmark's nanoseconds per call as the table is printed, for the ratios.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const auto perCall = run.counters.find("per_call");
            if (run.error_occurred || perCall == run.counters.end())
                continue;
            // With repetitions the median stands for the benchmark; otherwise its one run.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median || run.run_type == Run::RT_Iteration)
                m_nanosecondsPerCall[run.run_name.str()] = perCall->second.value * 1e9;
        }
    }

    void printRatio(
        const char *what, const char *numerator, const char *denominator, const char *target) const
    {
        const auto top = m_nanosecondsPerCall.find(numerator);
        const auto bottom = m_nanosecondsPerCall.find(denominator);
        if (top == m_nanosecondsPerCall.end() || bottom == m_nanosecondsPerCall.end())
            return;
        std::printf("%-44s %6.2fx  (%.2f ns / %.2f ns per call)%s%s\n", what,
            top->second / bottom->second, top->second, bottom->second, *target ? "  target " : "",
            target);
    }

private:
    std::map<std::string, double> m_nanosecondsPerCall;
};

// The comparisons mean nothing unless both sides read the decimal inputs alike.
bool decimalInputsAgree()
{
    for (const std::string_view text : kDecimal) {
        Integer expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        if (calc::tryStrToInt(text) != expected) {
            std::fprintf(stderr, "StrToInt and from_chars disagree on \"%.*s\"\n",
                static_cast<int>(text.size()), text.data());
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Ratios of a few nanoseconds drift with the machine's load: short repetitions interleaved
    // across the benchmarks, and their medians, hold them steadier. Flags given on the command
    // line come later and win.
    static char repetitions[] = "--benchmark_repetitions=9";
    static char minTime[] = "--benchmark_min_time=0.1";
    static char interleaving[] = "--benchmark_enable_random_interleaving=true";
    static char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
    std::vector<char *> args { argv[0], repetitions, minTime, interleaving, aggregatesOnly };
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);

    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()) || !decimalInputsAgree())
        return EXIT_FAILURE;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nRatios\n");
    reporter.printRatio("StrToInt / std::from_chars, decimal", "BM_StrToInt_Decimal",
        "BM_FromChars_Decimal", "<= 1.5x");
    reporter.printRatio(
        "scan of failing / of accepted text", "BM_Scan_Failing", "BM_Scan_Mixed", "<= 1x");
    reporter.printRatio("scan failing at range / accepted, same length", "BM_Scan_RangeFailing",
        "BM_Scan_RangeValid", "<= 1x");
    reporter.printRatio("StrToInt failing (message, throw) / accepted", "BM_StrToInt_Failing",
        "BM_StrToInt_Mixed", "");
    reporter.printRatio(
        "StrToInt failing / a bare throw and catch", "BM_StrToInt_Failing", "BM_ThrowAlone", "");
    reporter.printRatio(
        "IntToStr / std::to_chars + std::string", "BM_IntToStr", "BM_ToChars_String", "");
    reporter.printRatio(
        "IntToStr / std::to_chars into a buffer", "BM_IntToStr", "BM_ToChars_Buffer", "");
    return EXIT_SUCCESS;
}
