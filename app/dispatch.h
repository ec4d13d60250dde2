// The routing of button clicks to their commands.
#ifndef CMDGEN_APP_DISPATCH_H_
#define CMDGEN_APP_DISPATCH_H_

#include "window/commands.h"
#include "window/layout.h"

namespace cmdgen {

/// Runs the command of a clicked button unless the program is stopping
/// (app/stopping.h). A request for memory that fails on the way ends the
/// program through the fatal error report, naming the bytes asked for.
/// RouteClick(CommandId::kClearOutput, port) -> port.SetContent(EditBoxId::kOutput, "")
void RouteClick(CommandId command, WindowPort& port);

}  // namespace cmdgen

#endif  // CMDGEN_APP_DISPATCH_H_
