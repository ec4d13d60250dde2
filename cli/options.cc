#include "cli/options.h"

#include <algorithm>

#include "generation/run_plan.h"

namespace cmdgen::cli {
namespace {

// Where the help's paragraphs begin, and how wide its lines may be.
constexpr std::size_t kHelpColumn = 28;
constexpr std::size_t kHelpWidth = 78;

// A space that the wrapping keeps, so that a form and its example stay on one
// line.
constexpr char kKeptSpace = '\x1f';

// The address forms as the help names them: "ip4 as an IPv4 address
// (10.0.0.1); MAC addresses: mac (00:1a:2b:3c:4d:5e), ..., in capitals MAC,
// ...".
std::string AddressFormsText() {
  std::string ip4;
  std::string lower;
  std::string upper;
  for (const AddressForm& form : kAddressForms) {
    if (form.base == NumberBase::kIp4) {
      ip4 = std::string(form.name) + " as an IPv4 address" + kKeptSpace + "(" +
            std::string(form.example) + ")";
    } else if (form.upper_case) {
      upper += (upper.empty() ? "in capitals " : ", ") + std::string(form.name);
    } else {
      lower += (lower.empty() ? "" : ", ") + std::string(form.name) + kKeptSpace + "(" +
               std::string(form.example) + ")";
    }
  }
  return ip4 + "; MAC addresses: " + lower + ", " + upper;
}

void Replace(std::string& text, std::string_view marker, std::string_view by) {
  const std::size_t at = text.find(marker);
  if (at != std::string::npos) text.replace(at, marker.size(), by);
}

}  // namespace

const OptionInfo* FindLongOption(std::string_view name) {
  const auto* found = std::find_if(kOptions.begin(), kOptions.end(),
                                   [&](const OptionInfo& o) { return o.long_name == name; });
  return found == kOptions.end() ? nullptr : found;
}

const OptionInfo* FindShortOption(char name) {
  const auto* found = std::find_if(kOptions.begin(), kOptions.end(), [&](const OptionInfo& o) {
    return o.short_name != '\0' && o.short_name == name;
  });
  return found == kOptions.end() ? nullptr : found;
}

std::string OptionName(OptionId id) {
  const auto* found = std::find_if(kOptions.begin(), kOptions.end(),
                                   [&](const OptionInfo& o) { return o.id == id; });
  return "--" + std::string(found->long_name);
}

std::string OptionHelpLines(const OptionInfo& option) {
  std::string line = "  ";
  line += option.short_name != '\0' ? std::string{'-', option.short_name, ',', ' '} : "    ";
  line += "--";
  line += option.long_name;
  if (option.takes_value()) {
    line += ' ';
    line += option.value_name;
  }
  // A name too long for the column puts the paragraph on the next line.
  std::string lines;
  if (line.size() + 2 > kHelpColumn) {
    lines = line + "\n";
    line.clear();
  }
  line.resize(kHelpColumn, ' ');

  std::string paragraph(option.help);
  Replace(paragraph, "@WIDTH@", std::to_string(kMaxWidth));
  Replace(paragraph, "@ADDRESS_FORMS@", AddressFormsText());
  // Greedy wrapping at the spaces; a word longer than a line stands alone.
  bool line_empty = true;
  std::size_t at = 0;
  while (at < paragraph.size()) {
    std::size_t end = paragraph.find(' ', at);
    if (end == std::string::npos) end = paragraph.size();
    const std::string_view word = std::string_view(paragraph).substr(at, end - at);
    if (!line_empty && line.size() + 1 + word.size() > kHelpWidth) {
      lines += line + "\n";
      line.assign(kHelpColumn, ' ');
      line_empty = true;
    }
    if (!line_empty) line += ' ';
    line += word;
    line_empty = false;
    at = end + 1;
  }
  lines += line + "\n";
  std::replace(lines.begin(), lines.end(), kKeptSpace, ' ');
  return lines;
}

}  // namespace cmdgen::cli
