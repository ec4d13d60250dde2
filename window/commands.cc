#include "window/commands.h"

#include "generation/run_plan.h"
#include "window/options_panel.h"
#include "window/run_guard.h"

namespace cmdgen {
namespace {

// The busy pointer for the length of a run, taken back however it ends.
class BusyPointer {
 public:
  BusyPointer(WindowPort& port, bool shown) : port_(shown ? &port : nullptr) {
    if (port_ != nullptr) port_->ShowBusy(true);
  }
  ~BusyPointer() {
    if (port_ != nullptr) port_->ShowBusy(false);
  }
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;

 private:
  WindowPort* port_;
};

}  // namespace

void GenerateIntoOutput(WindowPort& port) {
  const Text start_list = port.GetContent(EditBoxId::kStartList);
  const Text end_number = port.GetContent(EditBoxId::kEndNumber);
  const Text template_text = port.GetContent(EditBoxId::kTemplate);

  // The panel's options apply exactly while it is shown; closed, the run is
  // the window's plain one.
  RunOptions options;
  if (const OptionsPanelState* panel = port.RunOptionsPanel(); panel && panel->shown()) {
    PanelOptions judged =
        JudgePanel(*panel, template_text, start_list, end_number, port.TextEncoding());
    if (judged.problem) {
      port.ShowRefusal(PanelRefusal(*judged.problem));
      return;
    }
    options = std::move(judged.options);
  }

  const RunPlan plan(template_text, start_list, end_number, port.TextEncoding(), options);
  const RunMeasure size = plan.Measure(kOutputLineEnd);
  if (size.blocks <= 0) return;
  const std::optional<std::uint64_t> needed = port.OutputMemoryFor(size.bytes, size.line_breaks);
  const std::optional<std::uint64_t> available = port.AvailableMemoryBytes();
  switch (const RunDecision decision = DecideRun(size, needed, available)) {
    case RunDecision::kRefuseMemory:
    case RunDecision::kRefuseCapacity:
      port.ShowRefusal(RunRefusal(size, decision, needed, available));
      return;
    case RunDecision::kAsk:
      if (!port.AskToContinue(RunQuestion(size))) return;
      break;
    case RunDecision::kGo:
      break;
  }
  const BusyPointer busy(port, ShowsBusyPointer(size));

  // The engine builds the blocks, each followed by "\r\n", straight into
  // pieces of whole blocks. Nothing else touches the box while the command
  // runs, so appending a piece at once leaves it exactly as appending each
  // block and its line break on its own would.
  plan.GeneratePieces(
      kOutputLineEnd,
      [&port](std::string_view piece) { port.AppendText(EditBoxId::kOutput, piece); },
      kAppendPieceBytes);
}

void CopyOutputToClipboard(WindowPort& port) {
  // A clipboard that cannot be had is not reported to the user.
  static_cast<void>(port.SetClipboardText(port.GetContent(EditBoxId::kOutput)));
}

void ClearOutput(WindowPort& port) { port.SetContent(EditBoxId::kOutput, {}); }

void RunCommand(CommandId command, WindowPort& port) {
  switch (command) {
    case CommandId::kGenerateIntoOutput:
      GenerateIntoOutput(port);
      break;
    case CommandId::kCopyOutputToClipboard:
      CopyOutputToClipboard(port);
      break;
    case CommandId::kClearOutput:
      ClearOutput(port);
      break;
    case CommandId::kNone:
      break;
  }
}

}  // namespace cmdgen
