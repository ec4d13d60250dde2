// The output box at scale: the real main window, its Generate button clicked
// with QTest, timed from the click until the output box has painted its end,
// and the time to read the whole output back as Copy does. Each size runs in
// a fresh process, so that its peak memory (ru_maxrss) is its own.
//
// Usage: window_bench [--repeat R] [--literal-up-to N] [BLOCKS...]
//          (default 3 runs of 4094, 100000 and 1000000 blocks; the block by
//          block peer only up to 100000 blocks)
//        window_bench --run BLOCKS click|literal|gathered|pieces|floor   (one run, one line)
// WINDOW_BENCH_TEMPLATE, when set, replaces the initial template. A question
// before a very large run is answered Yes, and the table says it was asked.
#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <sys/resource.h>  // getrusage, the peak resident size
#include <unistd.h>        // readlink, sysconf

#include "app/dispatch.h"
#include "generation/run_plan.h"
#include "tests/support/literal_procedure.h"
#include "window/commands.h"
#include "window/layout.h"
#include "window/qt/box_text.h"
#include "window/qt/main_window.h"
#include "window/qt/qt_window_port.h"

namespace cmdgen {
namespace {

using test_support::GenerateCommands;

// The end number is set to kFirstVlan + blocks - 1, so a run counting up by one from 1124 makes
// exactly `blocks` blocks: 4094 blocks end at 5217.
constexpr std::int64_t kFirstVlan = 1124;

std::int64_t PeakKib() {
  rusage usage{};
  // Linux reports ru_maxrss in kilobytes, the peak since the process began, which is why each run
  // needs its own process.
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

std::int64_t ResidentKib() {
  long pages = 0;
  long resident = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    // The second field of statm is the resident page count; a file that cannot be opened or parsed
    // gives 0.
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  // Pages to KiB: 2500 resident pages of 4096 bytes give 2500 * 4 = 10000 KiB.
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// FNV-1a over a stream of texts.
struct Digest {
  std::uint64_t hash = 14695981039346656037u;
  std::uint64_t bytes = 0;
  void Add(std::string_view text) {
    // XOR each byte in, then multiply; the byte count kept beside the hash also tells apart texts
    // whose hashes match but whose lengths differ.
    for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
    bytes += text.size();
  }
};

// Watches the output box's viewport for the first paint that shows the end
// of the box: scrolled to the bottom.
class PaintWatch final : public QObject {
 public:
  // The filter sits on the viewport because that is the widget that receives the output box's
  // paint events.
  explicit PaintWatch(QPlainTextEdit& box) : box_(box) { box.viewport()->installEventFilter(this); }
  bool shown_end = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == box_.viewport() && event->type() == QEvent::Paint) {
      const QScrollBar* bar = box_.verticalScrollBar();
      // The end only counts as shown when the box can scroll and the bar stands at its maximum
      // during a paint.
      if (bar->maximum() > 0 && bar->value() == bar->maximum()) shown_end = true;
    }
    // Returning false lets every event, paints included, go on to the viewport.
    return false;
  }

 private:
  QPlainTextEdit& box_;
};

// What a run measures: the click on the real window, whose command has the
// engine build the blocks straight into 1 MiB pieces; the same window filled
// block by block, one AppendText of the block and its "\r\n" per step; the
// window filled with blocks that the command gathers into 1 MiB pieces itself
// (the output path before the engine made pieces); the window filled with
// the engine's pieces as the command does, without the click and the run
// guard around it, the peer of the gathered way; or the floor, the same
// pieces inserted into a bare QTextDocument with neither widget nor layout.
enum class Mode { kClick, kLiteral, kGathered, kPieces, kFloor };

// Runs one mode in this process: shows the window, times the mode, waits for the end to be
// painted, reads the text back and checks it against a fresh generation. It prints one line and
// returns 0 when exact, 1 when the window never showed, 2 otherwise.
int RunOne(std::int64_t blocks, Mode mode) {
  int argc = 1;
  char name[] = "window_bench";
  char* argv[] = {name, nullptr};
  QApplication application(argc, argv);

  QtMainWindow window;
  int asked = 0;
  bool refused = false;
  // The first callback counts each question and always answers yes; the second records a refusal
  // and prints its text so the wait below can stop.
  QtWindowPort port(window, {[&asked](QWidget*, std::string_view, std::string_view) {
                               ++asked;
                               return true;
                             },
                             [&refused](QWidget*, std::string_view, std::string_view text) {
                               refused = true;
                               std::fprintf(stderr, "refused: %.*s\n",
                                            static_cast<int>(text.size()), text.data());
                             }});
  // Routes clicks as the program does, so the click mode goes through RouteClick.
  window.SetClickHandler([&port](CommandId command) { RouteClick(command, port); });
  const std::string end_number = std::to_string(kFirstVlan + blocks - 1);
  port.SetContent(EditBoxId::kEndNumber, end_number);
  if (const char* template_text = std::getenv("WINDOW_BENCH_TEMPLATE")) {
    port.SetContent(EditBoxId::kTemplate, template_text);
  }
  window.ShowCentred();
  // Waiting for exposure keeps the first show out of the timing.
  if (!QTest::qWaitForWindowExposed(&window)) {
    std::fprintf(stderr, "the window was not shown\n");
    return 1;
  }
  auto* output = qobject_cast<QPlainTextEdit*>(window.Box(EditBoxId::kOutput));
  auto* button = window.Control(kGenerateButton);
  PaintWatch watch(*output);
  // Pending start-up events are handled before the timer starts.
  QCoreApplication::processEvents();

  // Every mode, and the check below, generates from the window's own template and start list, so
  // all modes produce the same text as the click.
  const Text template_text = port.GetContent(EditBoxId::kTemplate);
  const Text start_list = port.GetContent(EditBoxId::kStartList);
  QTextDocument bare;
  bare.setUndoRedoEnabled(false);

  // Resident size before the run, the base from which growth is measured.
  const std::int64_t base_kib = ResidentKib();
  QElapsedTimer timer;
  timer.start();
  switch (mode) {
    case Mode::kClick:
      QTest::mouseClick(button, Qt::LeftButton);
      break;
    case Mode::kLiteral:
      GenerateCommands(template_text, start_list, end_number, [&port](std::string_view block) {
        port.AppendText(EditBoxId::kOutput, block);
        port.AppendText(EditBoxId::kOutput, "\r\n");
      });
      break;
    case Mode::kGathered: {
      std::string piece;
      const auto append = [&] {
        port.AppendText(EditBoxId::kOutput, piece);
        piece.clear();
      };
      GenerateCommands(template_text, start_list, end_number, [&](std::string_view block) {
        // Reserved once, on the first block: room for a full piece plus one block and its CR LF,
        // kept across clear() so later pieces do not reallocate.
        if (piece.capacity() == 0) piece.reserve(kAppendPieceBytes + block.size() + 2);
        piece.append(block);
        piece.append("\r\n");
        // A piece is sent once it reaches kAppendPieceBytes, so it may overshoot by up to one
        // block and its line end.
        if (piece.size() >= kAppendPieceBytes) append();
      });
      // The last, shorter piece.
      if (!piece.empty()) append();
      break;
    }
    case Mode::kPieces:
      RunPlan(template_text, start_list, end_number)
          .GeneratePieces(
              kOutputLineEnd,
              [&port](std::string_view piece) { port.AppendText(EditBoxId::kOutput, piece); },
              kAppendPieceBytes);
      break;
    case Mode::kFloor: {
      QTextCursor cursor(&bare);
      std::string piece;
      const auto insert = [&] {
        cursor.insertText(QString::fromUtf8(piece.data(), static_cast<qsizetype>(piece.size())));
        piece.clear();
      };
      GenerateCommands(template_text, start_list, end_number, [&](std::string_view block) {
        piece.append(block);
        piece.append("\r\n");
        if (piece.size() >= kAppendPieceBytes) insert();
      });
      if (!piece.empty()) insert();
      // A bare document has no viewport to paint, so its end counts as shown at once.
      watch.shown_end = true;
      break;
    }
  }
  // Time for the call alone, before any queued layout or paint has run.
  const double command_ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  // Events are handled in slices of 10 ms until the end is painted, a refusal arrives, or 600000
  // ms (ten minutes) pass.
  while (!refused && !watch.shown_end && timer.elapsed() < 600000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  const double shown_ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  const std::int64_t shown_peak_kib = PeakKib();
  const std::int64_t held_kib = ResidentKib();

  timer.restart();
  // The floor mode reads its bare document; the others read the box as Copy does.
  const Text content =
      mode == Mode::kFloor ? MultiLineContent(bare) : port.GetContent(EditBoxId::kOutput);
  const double read_ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  const std::int64_t read_peak_kib = PeakKib();

  // The box must hold exactly the blocks, with the caret at the end.
  Digest expected;
  // Generated in the port's encoding so that bytes match what the box holds.
  GenerateCommands(
      template_text, start_list, end_number,
      [&](std::string_view block) {
        expected.Add(block);
        expected.Add("\r\n");
      },
      port.TextEncoding());
  Digest got;
  got.Add(content);
  // Exact needs the end shown, equal digests and byte counts, and for the window modes a caret at
  // the end with no selection and no undo history.
  const bool exact = watch.shown_end && got.hash == expected.hash && got.bytes == expected.bytes &&
                     (mode == Mode::kFloor ||
                      (output->textCursor().atEnd() && !output->textCursor().hasSelection() &&
                       !output->document()->isUndoAvailable()));
  // RunChild parses this line with a matching scanf format, so fields and their order must change
  // in both places.
  std::printf("blocks=%" PRId64 " bytes=%" PRIu64
              " lines=%d command_ms=%.1f shown_ms=%.1f "
              "read_ms=%.1f base_kib=%" PRId64 " held_kib=%" PRId64 " shown_peak_kib=%" PRId64
              " read_peak_kib=%" PRId64 " asked=%d exact=%d\n",
              blocks, got.bytes,
              mode == Mode::kFloor ? bare.blockCount() : output->document()->blockCount(),
              command_ms, shown_ms, read_ms, base_kib, held_kib, shown_peak_kib, read_peak_kib,
              asked, exact ? 1 : 0);
  return exact ? 0 : 2;
}

struct Result {
  std::int64_t blocks = 0;
  std::uint64_t bytes = 0;
  int lines = 0, asked = 0, exact = 0;
  double command_ms = 0, shown_ms = 0, read_ms = 0;
  std::int64_t base_kib = 0, held_kib = 0, shown_peak_kib = 0, read_peak_kib = 0;
};

// Indexed by static_cast<int>(Mode) and scanned 0 to 4 in main, so the order must follow the
// enumerators.
const char* const kModeNames[] = {"click", "literal", "gathered", "pieces", "floor"};

bool RunChild(const std::string& self, std::int64_t blocks, Mode mode, Result& result) {
  // The path is quoted so a space in it stays one shell word.
  const std::string command =
      "'" + self + "' --run " + std::to_string(blocks) + " " + kModeNames[static_cast<int>(mode)];
  std::FILE* child = popen(command.c_str(), "r");
  if (child == nullptr) return false;
  char line[1024] = {};
  // Only the first output line is read; it is read before pclose waits for the child.
  const bool read = std::fgets(line, sizeof line, child) != nullptr;
  const int status = pclose(child);
  if (!read) return false;
  const int fields =
      std::sscanf(line,
                  "blocks=%" SCNd64 " bytes=%" SCNu64
                  " lines=%d command_ms=%lf shown_ms=%lf read_ms=%lf "
                  "base_kib=%" SCNd64 " held_kib=%" SCNd64 " shown_peak_kib=%" SCNd64
                  " read_peak_kib=%" SCNd64 " asked=%d exact=%d",
                  &result.blocks, &result.bytes, &result.lines, &result.command_ms,
                  &result.shown_ms, &result.read_ms, &result.base_kib, &result.held_kib,
                  &result.shown_peak_kib, &result.read_peak_kib, &result.asked, &result.exact);
  // The raw line goes to stderr, kept even when parsing fails.
  std::fputs(line, stderr);
  // Success needs all 12 fields and exit status 0; a mismatch (exit 2) fails here.
  return fields == 12 && status == 0;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  // Odd counts take the middle value, even counts the mean of the two middle ones: {3,1,2} gives
  // 2, {4,1,3,2} gives 2.5.
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string Range(const std::vector<double>& values) {
  char text[96];
  // {120, 100, 110} prints as "110 ms (100-120)".
  std::snprintf(text, sizeof text, "%.0f ms (%.0f-%.0f)", Median(values),
                *std::min_element(values.begin(), values.end()),
                *std::max_element(values.begin(), values.end()));
  return text;
}

// Runs `repeat` fresh processes; false when one failed or got a wrong text.
bool Repeat(const std::string& self, std::int64_t blocks, Mode mode, int repeat,
            std::vector<Result>& results) {
  for (int i = 0; i < repeat; ++i) {
    Result result;
    // Stops at the first failed child; results already gathered stay in the vector.
    if (!RunChild(self, blocks, mode, result) || result.exact != 1) {
      std::fprintf(stderr, "the %s run of %" PRId64 " blocks failed\n",
                   kModeNames[static_cast<int>(mode)], blocks);
      return false;
    }
    results.push_back(result);
  }
  return true;
}

std::vector<double> Field(const std::vector<Result>& results, double Result::*field) {
  std::vector<double> values;
  // The member pointer picks one column of the results, such as shown_ms.
  for (const Result& result : results) values.push_back(result.*field);
  return values;
}

int RunAll(std::vector<std::int64_t> sizes, int repeat, std::int64_t literal_up_to) {
  char self[4096] = {};
  // readlink writes no terminator; the zeroed buffer and the size minus one leave one in place.
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return 1;
  if (sizes.empty()) sizes = {4094, 100000, 1000000};
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  std::printf("Qt platform: %s; %d fresh processes per size and way, median (min-max)\n\n",
              platform != nullptr ? platform : "(default)", repeat);
  std::printf(
      "| Blocks | Lines | Text | Click to end shown | The command alone | Read back "
      "| Peak memory of the process | Growth at the peak (per byte, per line) | Asked first |\n");
  std::printf("|---:|---:|---:|---:|---:|---:|---:|---:|:---:|\n");
  bool ok = true;
  std::vector<std::vector<Result>> clicks;
  for (std::int64_t blocks : sizes) {
    std::vector<Result>& results = clicks.emplace_back();
    // Repeat is called before ok is read, so every size runs even after an earlier failure.
    ok = Repeat(self, blocks, Mode::kClick, repeat, results) && ok;
    // A size whose first run failed gets no row.
    if (results.empty()) continue;
    const Result& last = results.back();
    const double mib = 1024.0 * 1024.0;
    // Growth of the last run, in bytes: a base of 100000 KiB and a peak of 300000 KiB give
    // 204800000 bytes, printed as 195 MiB.
    const double growth = static_cast<double>(last.shown_peak_kib - last.base_kib) * 1024.0;
    std::printf("| %" PRId64
                " | %d | %.1f MiB | %s | %s | %s | %.0f MiB | %.0f MiB (%.1f, %.0f) | %s |\n",
                blocks, last.lines, static_cast<double>(last.bytes) / mib,
                Range(Field(results, &Result::shown_ms)).c_str(),
                Range(Field(results, &Result::command_ms)).c_str(),
                Range(Field(results, &Result::read_ms)).c_str(),
                static_cast<double>(last.read_peak_kib) / 1024.0, growth / mib,
                growth / static_cast<double>(last.bytes), growth / static_cast<double>(last.lines),
                last.asked > 0 ? "yes" : "no");
    std::fflush(stdout);
  }

  std::printf(
      "\nThe same text into the same box block by block (AppendText of the block, then of "
      "\"\\r\\n\"), "
      "in 1 MiB pieces that the command gathers from the engine's blocks, in the engine's own "
      "1 MiB pieces without the click and the run guard, and into a bare QTextDocument in "
      "the same pieces (no widget, no layout):\n\n");
  std::printf(
      "| Blocks | Click to end shown | Block by block | Blocks gathered by the command "
      "| The engine's pieces | Bare QTextDocument | Click against the bare document |\n");
  std::printf("|---:|---:|---:|---:|---:|---:|---:|\n");
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    // Sizes with no click results are left out, since the last column compares against them.
    if (clicks[i].empty()) continue;
    std::vector<Result> literal, gathered, pieces, floor;
    // The block by block mode is costly, so it runs only up to literal_up_to and otherwise shows
    // "not run".
    if (sizes[i] <= literal_up_to)
      ok = Repeat(self, sizes[i], Mode::kLiteral, repeat, literal) && ok;
    ok = Repeat(self, sizes[i], Mode::kGathered, repeat, gathered) && ok;
    ok = Repeat(self, sizes[i], Mode::kPieces, repeat, pieces) && ok;
    ok = Repeat(self, sizes[i], Mode::kFloor, repeat, floor) && ok;
    // The row needs floor results for its ratio.
    if (floor.empty()) continue;
    const std::vector<double> click_ms = Field(clicks[i], &Result::shown_ms);
    const std::vector<double> floor_ms = Field(floor, &Result::shown_ms);
    // The last column is the median click time over the median floor time.
    std::printf("| %" PRId64 " | %s | %s | %s | %s | %s | %.2f |\n", sizes[i],
                Range(click_ms).c_str(),
                literal.empty() ? "not run" : Range(Field(literal, &Result::shown_ms)).c_str(),
                gathered.empty() ? "not run" : Range(Field(gathered, &Result::shown_ms)).c_str(),
                pieces.empty() ? "not run" : Range(Field(pieces, &Result::shown_ms)).c_str(),
                Range(floor_ms).c_str(), Median(click_ms) / Median(floor_ms));
    std::fflush(stdout);
  }
  return ok ? 0 : 1;
}

}  // namespace
}  // namespace cmdgen

int main(int argc, char** argv) {
  // Child form: argv[2] is the block count, argv[3] the mode name; an unknown name returns 1.
  if (argc == 4 && std::strcmp(argv[1], "--run") == 0) {
    for (int mode = 0; mode < 5; ++mode) {
      if (std::strcmp(argv[3], cmdgen::kModeNames[mode]) == 0) {
        return cmdgen::RunOne(std::strtoll(argv[2], nullptr, 10), static_cast<cmdgen::Mode>(mode));
      }
    }
    return 1;
  }
  int repeat = 3;
  std::int64_t literal_up_to = 100000;
  std::vector<std::int64_t> sizes;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc) {
      // At least one run; a non-numeric count, which atoi reads as 0, becomes 1.
      repeat = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--literal-up-to") == 0 && i + 1 < argc) {
      literal_up_to = std::strtoll(argv[++i], nullptr, 10);
    } else {
      // Any other argument is taken as a size; one that is not a number is read as 0.
      sizes.push_back(std::strtoll(argv[i], nullptr, 10));
    }
  }
  return cmdgen::RunAll(sizes, repeat, literal_up_to);
}
