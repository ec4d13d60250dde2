// The fatal error report of the Windows program, shown as a message box.
#ifndef CMDGEN_APP_WIN32_FATAL_REPORT_BOX_H_
#define CMDGEN_APP_WIN32_FATAL_REPORT_BOX_H_

#include <string_view>

namespace cmdgen::win32 {

/// The report's presenter (SetFatalReportPresenter): a modal message box with
/// no owner window, the error icon and a single OK button. The UTF-8 caption
/// and text are shown in the ANSI code page.
/// ShowFatalReportBox("错误", "运行时出错!\r\n") -> a box captioned "\xB4\xED\xCE\xF3"
///   that reads "\xD4\xCB\xD0\xD0\xCA\xB1\xB3\xF6\xB4\xED!\r\n" in code page 936
void ShowFatalReportBox(std::string_view caption, std::string_view text);

}  // namespace cmdgen::win32

#endif  // CMDGEN_APP_WIN32_FATAL_REPORT_BOX_H_
