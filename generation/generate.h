// The generation procedure behind the Generate command.
#ifndef CMDGEN_GENERATION_GENERATE_H_
#define CMDGEN_GENERATION_GENERATE_H_

#include <string_view>

#include "generation/consumers.h"
#include "generation/text.h"

namespace cmdgen {

/// Makes one block per step and hands each to `consume` as soon as it is
/// built. The steps run from the first start number, truncated, up to the end
/// number, truncated, both kept in 32 bits; placeholder "{k}" receives the
/// number of start member k plus the step offset. With no start member there
/// is no step. A run never makes more than 2147483648 steps. A consumer that
/// returns false ends the run at once; one that throws ends it too, and the
/// exception passes to the caller. The run's plan (generation/run_plan.h)
/// answers every other question about it.
/// GenerateCommands("vlan {1}", "5.7", "7.9", f) -> f("vlan 5.7"), f("vlan 6.7"), f("vlan 7.7")
void GenerateCommands(std::string_view template_text, std::string_view start_list,
                      std::string_view end_number, BlockConsumer consume,
                      Encoding encoding = Encoding::kUtf8);

}  // namespace cmdgen

#endif  // CMDGEN_GENERATION_GENERATE_H_
