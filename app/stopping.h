// The stopping flag: set once the program has begun to stop, after which no
// click runs a command.
#ifndef CMDGEN_APP_STOPPING_H_
#define CMDGEN_APP_STOPPING_H_

namespace cmdgen {

/// True once the program has begun to stop: the fatal error report is under
/// way, or the event loop has ended.
bool IsStopping();

/// Sets the stopping flag; it is never cleared.
void SetStopping();

}  // namespace cmdgen

#endif  // CMDGEN_APP_STOPPING_H_
