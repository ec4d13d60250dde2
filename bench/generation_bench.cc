// Benchmarks of the generation engine: the prepared procedure against the
// literal reference on the window's initial template, a template with ten
// placeholders and fractional start numbers; one block of a 10 MB template,
// ordinary and of the "{{1}}" family; the pieces for writers; measuring a run;
// and NumberToText's fast paths against the exact expansion.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "generation/number.h"
#include "generation/run_plan.h"
#include "tests/support/literal_procedure.h"

namespace cmdgen {
namespace {

using test_support::GenerateCommands;

constexpr std::string_view kInitialTemplate = "vlan {1}\r\nport Ethernet0/0/{2}\r\nquit";

// An access port with its address plan: ten placeholders, one of them twice.
constexpr std::string_view kTenPlaceholders =
    "interface GigabitEthernet{1}/{2}/{3}\r\n"
    " description access-{4} rack {5}\r\n"
    " switchport access vlan {6}\r\n"
    " ip address 10.{7}.{8}.1 255.255.255.0\r\n"
    " ip helper-address 10.{9}.0.{10}\r\n"
    " standby {6} ip 10.{7}.{8}.254\r\n"
    "exit";

using Procedure = void (*)(std::string_view, std::string_view, std::string_view, BlockConsumer,
                           Encoding);

// One iteration generates `blocks` blocks; the consumer only sums the bytes, so
// that the figure is the engine's own cost.
void RunGenerate(benchmark::State& state, Procedure procedure, std::string_view template_text,
                 std::string_view start_list, std::int64_t first) {
  const std::int64_t blocks = state.range(0);
  const std::string end = std::to_string(first + blocks - 1);
  std::int64_t bytes = 0;
  for (auto _ : state) {
    std::int64_t sum = 0;
    procedure(
        template_text, start_list, end,
        [&sum](std::string_view block) {
          benchmark::DoNotOptimize(block.data());
          sum += static_cast<std::int64_t>(block.size());
        },
        Encoding::kUtf8);
    benchmark::DoNotOptimize(sum);
    bytes += sum;
  }
  state.SetItemsProcessed(state.iterations() * blocks);
  state.SetBytesProcessed(bytes);
  state.counters["blocks/s"] = benchmark::Counter(static_cast<double>(state.iterations() * blocks),
                                                  benchmark::Counter::kIsRate);
}

void BM_Initial(benchmark::State& state, Procedure procedure) {
  RunGenerate(state, procedure, kInitialTemplate, "1124,1", 1124);
}

void BM_TenPlaceholders(benchmark::State& state, Procedure procedure) {
  RunGenerate(state, procedure, kTenPlaceholders, "1,0,1,1001,1,100,16,0,200,1", 1);
}

void BM_Fractional(benchmark::State& state, Procedure procedure) {
  RunGenerate(state, procedure, kInitialTemplate, "1124.5,0.25", 1124);
}

BENCHMARK_CAPTURE(BM_Initial, prepared, &GenerateCommands)->Arg(4094)->Arg(100000);
BENCHMARK_CAPTURE(BM_Initial, literal, &test_support::GenerateCommandsLiteral)
    ->Arg(4094)
    ->Arg(100000);
BENCHMARK_CAPTURE(BM_TenPlaceholders, prepared, &GenerateCommands)->Arg(4094);
BENCHMARK_CAPTURE(BM_TenPlaceholders, literal, &test_support::GenerateCommandsLiteral)->Arg(4094);
BENCHMARK_CAPTURE(BM_Fractional, prepared, &GenerateCommands)->Arg(4094);
BENCHMARK_CAPTURE(BM_Fractional, literal, &test_support::GenerateCommandsLiteral)->Arg(4094);

// One block of a large template, `state.range(0)` KiB or a little more, made
// of one line repeated. The "{{1}}" family's line holds placeholders whose
// numbers complete other placeholders: "{{1}}" becomes "{2}", then 7.
std::string LargeTemplate(std::string_view line, std::int64_t kib) {
  std::string text;
  const auto size = static_cast<std::size_t>(kib) * 1024;
  text.reserve(size + line.size());
  while (text.size() < size) text += line;
  return text;
}

constexpr std::string_view kOrdinaryLine = "vlan {1}\r\nport Ethernet0/0/{2}\r\nquit\r\n";
constexpr std::string_view kBracedLine = "vlan {{1}}\r\nport Ethernet0/0/{2}\r\nquit\r\n";

void BM_OneLargeBlock(benchmark::State& state, Procedure procedure, std::string_view line) {
  const std::string template_text = LargeTemplate(line, state.range(0));
  std::int64_t bytes = 0;
  for (auto _ : state) {
    procedure(
        template_text, "2,7", "2",
        [&bytes](std::string_view block) {
          benchmark::DoNotOptimize(block.data());
          bytes += static_cast<std::int64_t>(block.size());
        },
        Encoding::kUtf8);
  }
  state.SetBytesProcessed(bytes);
}

BENCHMARK_CAPTURE(BM_OneLargeBlock, ordinary_prepared, &GenerateCommands, kOrdinaryLine)
    ->Arg(10 * 1024)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OneLargeBlock, braced_prepared, &GenerateCommands, kBracedLine)
    ->Arg(10 * 1024)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OneLargeBlock, braced_literal, &test_support::GenerateCommandsLiteral,
                  kBracedLine)
    ->Arg(100)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond);

// The plan's pieces of 64 KiB with CR LF after each block, beside
// GenerateCommands whose consumer appends each block and CR LF to a buffer of
// the same size, as a writer without pieces would.
void BM_InitialPieces(benchmark::State& state) {
  const std::int64_t blocks = state.range(0);
  const std::string end = std::to_string(1124 + blocks - 1);
  std::int64_t bytes = 0;
  for (auto _ : state) {
    RunPlan(kInitialTemplate, "1124,1", end)
        .GeneratePieces(LineEnd::kCrLf, [&bytes](std::string_view piece) {
          benchmark::DoNotOptimize(piece.data());
          bytes += static_cast<std::int64_t>(piece.size());
          return true;
        });
  }
  state.SetBytesProcessed(bytes);
  state.SetItemsProcessed(state.iterations() * blocks);
}

void BM_InitialCopiedBlocks(benchmark::State& state) {
  const std::int64_t blocks = state.range(0);
  const std::string end = std::to_string(1124 + blocks - 1);
  std::string buffer;
  buffer.reserve(64 * 1024);
  std::int64_t bytes = 0;
  for (auto _ : state) {
    GenerateCommands(kInitialTemplate, "1124,1", end, [&](std::string_view block) {
      if (buffer.size() + block.size() + 2 > 64 * 1024) {
        benchmark::DoNotOptimize(buffer.data());
        bytes += static_cast<std::int64_t>(buffer.size());
        buffer.clear();
      }
      buffer.append(block);
      buffer.append("\r\n");
    });
    bytes += static_cast<std::int64_t>(buffer.size());
    buffer.clear();
  }
  state.SetBytesProcessed(bytes);
  state.SetItemsProcessed(state.iterations() * blocks);
}

BENCHMARK(BM_InitialPieces)->Arg(1000000);
BENCHMARK(BM_InitialCopiedBlocks)->Arg(1000000);

// The measure before a Generate: the initial template up to the largest end
// number, fractional start numbers, and a small "{{1}}" run that is measured
// by making it.
void BM_Measure(benchmark::State& state, std::string_view template_text,
                std::string_view start_list, std::string_view end_number) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        RunPlan(template_text, start_list, end_number).Measure(LineEnd::kCrLf));
  }
}

BENCHMARK_CAPTURE(BM_Measure, initial_to_2147483647, kInitialTemplate, "1124,1", "2147483647")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Measure, fractions_to_2147483647, kInitialTemplate, "1124.5,0.25",
                  "2147483647")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Measure, braced_1000_blocks, "vlan {{1}}\r\nquit", "2,7", "1001")
    ->Unit(benchmark::kMicrosecond);

// --count of a whole step other than 1 at the largest run: summed stretch by
// stretch of values of one length, not walked.
void BM_MeasureWholeStep(benchmark::State& state) {
  const RunOptions options{.placeholders = {{.step = 2}, {.step = 7, .width = 4}},
                           .blocks = kMaxBlocks};
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        RunPlan(kInitialTemplate, "1,-5000", "", Encoding::kUtf8, options).Measure(LineEnd::kCrLf));
  }
}

BENCHMARK(BM_MeasureWholeStep)->Unit(benchmark::kMicrosecond);

// NumberToText on 4096 values of one kind per iteration.
std::vector<double> Values(std::string_view kind) {
  std::vector<double> values;
  for (int i = 0; i < 4096; ++i) {
    if (kind == "whole") {
      values.push_back(1124.0 + i);
    } else if (kind == "fraction") {
      values.push_back(1124.5 + i * 0.25);
    } else if (kind == "tiny_step") {
      values.push_back(1.0 + i * 1e-9);  // --step 1e-9: digits beyond a short decimal
    } else {
      values.push_back((1.0 + i) * 1.2345e17);  // the exponent form
    }
  }
  return values;
}

using Formatter = Text (*)(double);

void BM_NumberToText(benchmark::State& state, Formatter format, std::string_view kind) {
  const std::vector<double> values = Values(kind);
  for (auto _ : state) {
    for (double value : values) benchmark::DoNotOptimize(format(value));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

Text Fast(double value) { return NumberToText(value); }

BENCHMARK_CAPTURE(BM_NumberToText, whole_fast, &Fast, "whole");
BENCHMARK_CAPTURE(BM_NumberToText, whole_exact, &detail::NumberToTextExact, "whole");
BENCHMARK_CAPTURE(BM_NumberToText, fraction_fast, &Fast, "fraction");
BENCHMARK_CAPTURE(BM_NumberToText, fraction_exact, &detail::NumberToTextExact, "fraction");
BENCHMARK_CAPTURE(BM_NumberToText, tiny_step_fast, &Fast, "tiny_step");
BENCHMARK_CAPTURE(BM_NumberToText, tiny_step_exact, &detail::NumberToTextExact, "tiny_step");
BENCHMARK_CAPTURE(BM_NumberToText, exponent_fast, &Fast, "exponent");
BENCHMARK_CAPTURE(BM_NumberToText, exponent_exact, &detail::NumberToTextExact, "exponent");

}  // namespace
}  // namespace cmdgen

BENCHMARK_MAIN();
