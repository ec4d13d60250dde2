// The engine as the page's script sees it: a few C functions over one planned
// run, with the pieces of the run handed to the script as they are made.
#include "web/glue.h"

#include <emscripten/emscripten.h>

#include <new>
#include <string>

#include "generation/run_plan.h"

// The script's piece handler: copies or decodes the bytes at once, since they
// are valid only during the call; 0 ends the run, anything else goes on.
EM_JS(int, cmdgen_take_piece, (const char* data, std::size_t size),
      { return Module["cmdgenTakePiece"](HEAPU8.subarray(data, data + size)); });

namespace cmdgen::web {
namespace {

// The start list and the end number are read once, when the plan is made.
struct Run {
  RunPlan plan;
};

// Where cmdgen_measure writes its figures for the script to read.
double measure_figures[kMeasureFigures];

Run* AsRun(RunHandle handle) { return static_cast<Run*>(handle); }

}  // namespace
}  // namespace cmdgen::web

using cmdgen::web::AsRun;
using cmdgen::web::Run;

extern "C" {

EMSCRIPTEN_KEEPALIVE RunHandle cmdgen_plan(const char* template_text, std::size_t template_size,
                                           const char* start_list, std::size_t start_size,
                                           const char* end_number, std::size_t end_size) {
  // Built without exceptions: where memory runs out the handle is null, or
  // deeper in the engine the module stops; the page reports either and keeps
  // the boxes as they are.
  return new (std::nothrow) Run{cmdgen::RunPlan({template_text, template_size},
                                                {start_list, start_size}, {end_number, end_size})};
}

EMSCRIPTEN_KEEPALIVE void cmdgen_plan_free(RunHandle run) { delete AsRun(run); }

EMSCRIPTEN_KEEPALIVE const double* cmdgen_measure(RunHandle run) {
  using cmdgen::web::measure_figures;
  const cmdgen::RunPlan& plan = AsRun(run)->plan;
  const cmdgen::RunMeasure measure = plan.Measure(cmdgen::LineEnd::kCrLf);
  measure_figures[kMeasureBlocks] = static_cast<double>(measure.blocks);
  measure_figures[kMeasureBytes] = static_cast<double>(measure.bytes);
  measure_figures[kMeasureLineBreaks] = static_cast<double>(measure.line_breaks);
  measure_figures[kMeasureExact] = measure.exact ? 1.0 : 0.0;
  double why = kNoBlockNone;
  if (const std::optional<cmdgen::NoBlock> no_block = plan.why_no_block()) {
    switch (no_block->cause) {
      case cmdgen::NoBlock::Cause::kNoStartMember:
        why = kNoBlockNoStartMember;
        break;
      case cmdgen::NoBlock::Cause::kEndBeforeFirst:
        why = kNoBlockEndBeforeFirst;
        break;
      case cmdgen::NoBlock::Cause::kNoneAsked:
        why = kNoBlockNoneAsked;
        break;
    }
  }
  measure_figures[kMeasureWhyNoBlock] = why;
  return measure_figures;
}

EMSCRIPTEN_KEEPALIVE int cmdgen_generate(RunHandle run, std::size_t piece_size) {
  bool finished = true;
  AsRun(run)->plan.GeneratePieces(
      cmdgen::LineEnd::kCrLf,
      [&finished](std::string_view piece) {
        if (cmdgen_take_piece(piece.data(), piece.size()) != 0) return true;
        finished = false;
        return false;
      },
      piece_size);
  return finished ? 1 : 0;
}

}  // extern "C"
