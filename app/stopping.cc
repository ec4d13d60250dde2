#include "app/stopping.h"

namespace cmdgen {
namespace {

// One thread does everything, so a plain flag is enough.
bool stopping = false;

}  // namespace

bool IsStopping() { return stopping; }

void SetStopping() { stopping = true; }

}  // namespace cmdgen
