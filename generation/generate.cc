/*
 * Builds a run plan from the template, start list and end number, then lets that plan generate
 * every block.
 */
#include "generation/generate.h"

#include "generation/run_plan.h"

namespace cmdgen {

void GenerateCommands(std::string_view template_text, std::string_view start_list,
                      std::string_view end_number, BlockConsumer consume, Encoding encoding) {
  // The plan is a temporary that lives only for this call.
  RunPlan(template_text, start_list, end_number, encoding).Generate(consume);
}

}  // namespace cmdgen
