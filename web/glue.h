// The C functions that the page's script calls: plan a run from three UTF-8
// texts, measure it, and have its pieces handed to the script.
#ifndef CMDGEN_WEB_GLUE_H_
#define CMDGEN_WEB_GLUE_H_

#include <cstddef>

/// One planned run, owned by the script until cmdgen_plan_free.
using RunHandle = void*;

/// The places of the figures that cmdgen_measure writes.
enum MeasureFigure {
  kMeasureBlocks,      // the blocks of the run
  kMeasureBytes,       // the bytes of the blocks, each followed by "\r\n"
  kMeasureLineBreaks,  // the line breaks, the "\r\n" after each block included
  kMeasureExact,       // 1 when the bytes are exact, 0 when they are an upper bound
  kMeasureWhyNoBlock,  // one of NoBlockReason
  kMeasureFigures,
};

/// Why a run makes no block, as cmdgen_measure writes it.
enum NoBlockReason {
  kNoBlockNone,            // the run makes blocks
  kNoBlockNoStartMember,   // the start list holds no member
  kNoBlockEndBeforeFirst,  // the end number lies before the first start number
  kNoBlockNoneAsked,       // the run was asked for no block
};

extern "C" {

/// Plans the run of these texts (UTF-8, the template's lines broken by
/// "\r\n" as a box holds them); nullptr when memory runs out.
/// cmdgen_plan("vlan {1}", 8, "5.7", 3, "7.9", 3) -> a run of 3 blocks
RunHandle cmdgen_plan(const char* template_text, std::size_t template_size, const char* start_list,
                      std::size_t start_size, const char* end_number, std::size_t end_size);

/// Ends the run's life.
void cmdgen_plan_free(RunHandle run);

/// The run's size without making it, kMeasureFigures doubles that stay valid
/// until the next call. Counts are doubles, so that the script reads them as
/// plain numbers.
/// cmdgen_measure(run of "vlan {1}\r\nquit", "8", "11") -> {4, 58, 8, 1, kNoBlockNone}
const double* cmdgen_measure(RunHandle run);

/// Makes the run, each block followed by "\r\n", in pieces of whole blocks of
/// at most `piece_size` bytes (a longer block comes alone), each handed to
/// Module.cmdgenTakePiece as a view of the engine's memory; 1 when every
/// piece was taken, 0 when the script ended the run by returning 0.
/// cmdgen_generate(run of "{1}", "8", "11", 4) -> pieces "8\r\n", "9\r\n", "10\r\n", "11\r\n"
int cmdgen_generate(RunHandle run, std::size_t piece_size);

}  // extern "C"

#endif  // CMDGEN_WEB_GLUE_H_
