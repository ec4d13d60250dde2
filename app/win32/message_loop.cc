#include "app/win32/message_loop.h"

#include "app/stopping.h"

namespace cmdgen::win32 {

int RunMessageLoop(MainWindow& window) {
  MSG message{};
  int exit_code = -1;
  for (;;) {
    const BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got == 0) {
      exit_code = static_cast<int>(message.wParam);
      break;
    }
    // -1 comes only from invalid arguments, which this call does not pass.
    if (got == -1) break;
    if (window.PreTranslateMessage(message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  SetStopping();
  return exit_code;
}

}  // namespace cmdgen::win32
