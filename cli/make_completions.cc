// Writes the bash, zsh and fish completions of cmdgen-cli from its table of
// options; the build runs it, and the files it writes are the ones installed.
//
// Usage: make_completions FOLDER
//   writes FOLDER/cmdgen-cli.bash, FOLDER/_cmdgen-cli and FOLDER/cmdgen-cli.fish
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"

namespace cmdgen::cli {
namespace {

// Joins the words with single spaces and no space at either end; an empty span gives "".
std::string Words(std::span<const std::string_view> words) {
  std::string text;
  for (const std::string_view word : words) {
    if (!text.empty()) text += ' ';
    text += word;
  }
  return text;
}

// The option's spellings as the shells take them: "-t --template".
std::vector<std::string> Spellings(const OptionInfo& option) {
  std::vector<std::string> spellings;
  // A short_name of '\0' means the option has only a long spelling, so only "--name" is listed.
  if (option.short_name != '\0') spellings.push_back(std::string{'-', option.short_name});
  spellings.push_back("--" + std::string(option.long_name));
  return spellings;
}

// Puts the separator only between parts, so {"-t", "--template"} with " | " gives "-t |
// --template", which is the form a bash case pattern needs.
std::string Joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string text;
  for (const std::string& part : parts) {
    if (!text.empty()) text += separator;
    text += part;
  }
  return text;
}

// A text between single quotes for bash, zsh and fish alike.
std::string SingleQuoted(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'') {
      // A quote cannot appear inside single quotes, so the text closes the quotes, adds an escaped
      // quote and reopens them: it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// Builds a bash function that first decides by the previous word: each option that takes a value
// gets a case branch chosen by its hint. Outside those branches, a current word that starts with
// "-" is completed from every spelling in the table.
std::string Bash() {
  std::string text =
      "# bash completion for cmdgen-cli, made from its table of options when it is\n"
      "# built. Loaded by the bash-completion package, whose functions it uses;\n"
      "# sourced without that package, it falls back to bash's own completion of\n"
      "# file names.\n"
      "\n"
      "_cmdgen_cli() {\n"
      "  local cur prev words cword\n"
      "  if declare -F _init_completion >/dev/null; then\n"
      "    _init_completion -s || return\n"
      "  else\n"
      "    cur=${COMP_WORDS[COMP_CWORD]}\n"
      "    prev=${COMP_WORDS[COMP_CWORD - 1]}\n"
      "    # Bash splits --name=value at the \"=\".\n"
      "    if [[ $cur == = ]]; then\n"
      "      cur=\n"
      "    elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then\n"
      "      prev=${COMP_WORDS[COMP_CWORD - 2]}\n"
      "    fi\n"
      "  fi\n"
      "\n"
      "  case $prev in\n";
  // Options with free text are collected here so that one shared branch near the end covers them
  // all.
  std::vector<std::string> free_text;
  for (const OptionInfo& option : kOptions) {
    // The word after an option without a value is not its value, so such an option needs no case
    // branch.
    if (!option.takes_value()) continue;
    const std::string pattern = Joined(Spellings(option), " | ");
    switch (option.hint) {
      case ValueHint::kText:
        free_text.push_back(pattern);
        break;
      case ValueHint::kFile:
        text += "    " + pattern +
                ")\n"
                "      if declare -F _filedir >/dev/null; then\n"
                "        _filedir\n"
                "      else\n"
                "        COMPREPLY=($(compgen -f -- \"$cur\"))\n"
                "      fi\n"
                "      return\n"
                "      ;;\n";
        break;
      case ValueHint::kWord:
        text += "    " + pattern + ")\n      COMPREPLY=($(compgen -W " +
                SingleQuoted(Words(option.words)) +
                " -- \"$cur\"))\n"
                "      return\n"
                "      ;;\n";
        break;
      case ValueHint::kKeyedFile:
        // K=FILE: the file's name after the placeholder number.
        text += "    " + pattern +
                ")\n"
                "      if [[ $cur == *=* ]]; then\n"
                "        COMPREPLY=($(compgen -f -P \"${cur%%=*}=\" -- \"${cur#*=}\"))\n"
                "      fi\n"
                "      return\n"
                "      ;;\n";
        break;
      case ValueHint::kList:
        // The items before the last comma stay as typed; the last one is
        // completed.
        text += "    " + pattern +
                ")\n"
                "      local items=\n"
                "      [[ $cur == *,* ]] && items=${cur%,*},\n"
                "      COMPREPLY=($(compgen -P \"$items\" -W " +
                SingleQuoted(Words(option.words)) +
                " -- \"${cur##*,}\"))\n"
                "      return\n"
                "      ;;\n";
        break;
    }
  }
  // This branch returns with nothing in COMPREPLY, so after a free-text option the shell offers
  // neither option names nor files.
  text += "    " + Joined(free_text, " | ") +
          ")\n"
          "      return\n"
          "      ;;\n"
          "  esac\n"
          "\n"
          "  if [[ $cur == -* ]]; then\n";
  // Every short and long spelling of every option, including options without values, goes into one
  // word list for compgen -W.
  std::vector<std::string> all;
  for (const OptionInfo& option : kOptions) {
    for (std::string& spelling : Spellings(option)) all.push_back(std::move(spelling));
  }
  text += "    COMPREPLY=($(compgen -W " + SingleQuoted(Joined(all, " ")) +
          " -- \"$cur\"))\n"
          "  fi\n"
          "} &&\n"
          "  complete -F _cmdgen_cli cmdgen-cli\n";
  return text;
}

// A description between zsh's brackets: "[" and "]" need a backslash there.
std::string ZshDescription(std::string_view summary) {
  std::string text = "[";
  for (const char c : summary) {
    if (c == '[' || c == ']') text += '\\';
    text += c;
  }
  text += ']';
  return text;
}

// Builds one _arguments call with a spec per option. In zsh's _arguments, -s lets single-letter
// options be stacked in one word, and -S stops option completion after "--".
std::string Zsh() {
  std::string text =
      "#compdef cmdgen-cli\n"
      "# zsh completion for cmdgen-cli, made from its table of options when it is built\n"
      "\n"
      "_arguments -s -S";
  for (const OptionInfo& option : kOptions) {
    // What the option excludes: the other options of its group, or every
    // other argument for --help and --version.
    std::string excluded;
    if (ShowsInformation(option.id)) {
      // In zsh, "- *" excludes all other options and the remaining arguments, so nothing more is
      // offered after --help or --version.
      excluded = "- *";
    } else if (option.group != 0) {
      std::vector<std::string> members;
      for (const OptionInfo& other : kOptions) {
        if (other.group != option.group) continue;
        for (std::string& spelling : Spellings(other)) members.push_back(std::move(spelling));
      }
      excluded = Joined(members, " ");
    }
    std::string value;
    if (option.takes_value()) {
      // The spec takes the form ":message:action". The summary is both the message and the
      // description, and kText leaves the action empty, so zsh shows only the message.
      value = ":" + std::string(option.summary) + ":";
      switch (option.hint) {
        case ValueHint::kText:
          break;
        case ValueHint::kFile:
          value += "_files";
          break;
        case ValueHint::kWord:
          value += "(" + Words(option.words) + ")";
          break;
        case ValueHint::kKeyedFile:
          // The file's name after the placeholder number and "=".
          value += "{compset -P \"*=\"; _files}";
          break;
        case ValueHint::kList:
          // Items after commas, each item any of the words, again and again.
          value += "_sequence -d compadd - " + Words(option.words);
          break;
      }
    }
    const std::string description = ZshDescription(option.summary);
    std::string prefix;
    if (!excluded.empty()) {
      prefix += '(';
      prefix += excluded;
      prefix += ')';
    }
    // A leading "*" lets zsh offer the option again after it has already been used.
    if (option.repeatable) prefix += '*';
    text += " \\\n  ";
    if (option.short_name != '\0') {
      // -t+ takes its value in the same word or the next, --template= after
      // "=" or in the next word.
      const std::string suffix = option.takes_value() ? "+" : "";
      const std::string long_suffix = option.takes_value() ? "=" : "";
      // The exclusion prefix and the description are quoted separately so that zsh expands the
      // bare braces into two specs that share them, for example
      // '(…)'{-t+,--template=}'[summary]:summary:_files'.
      text += SingleQuoted(prefix) + "{-" + std::string{option.short_name} + suffix + ",--" +
              std::string(option.long_name) + long_suffix + "}" + SingleQuoted(description + value);
    } else {
      // A long-only option needs no braces, so its whole spec is one quoted word.
      text += SingleQuoted(prefix + "--" + std::string(option.long_name) +
                           (option.takes_value() ? "=" : "") + description + value);
    }
  }
  // The closing newline ends the last continued line of the _arguments call.
  return text + "\n";
}

std::string Capitalized(std::string_view text) {
  std::string capitalized(text);
  // Only an ASCII lower-case first byte is raised; any other first byte, including the lead byte
  // of a multi-byte character, is left unchanged.
  if (!capitalized.empty() && capitalized[0] >= 'a' && capitalized[0] <= 'z') {
    capitalized[0] = static_cast<char>(capitalized[0] - 'a' + 'A');
  }
  return capitalized;
}

std::string Fish() {
  // The helper takes the current token, keeps everything up to its last comma, strips a leading
  // "-x=" or "--name=" part and prints each word after those items. The "-f" line then turns off
  // file completion for every option that does not ask for files.
  std::string text =
      "# fish completion for cmdgen-cli, made from its table of options when it is built\n"
      "\n"
      "# The words of a comma-separated list, each after the items already typed.\n"
      "function __cmdgen_cli_list_items\n"
      "    set -l items (string match -r '.*,' -- (commandline -ct) | string replace -r '^-[^=]*=' "
      "'')\n"
      "    printf '%s\\n' \"$items\"$argv\n"
      "end\n"
      "\n"
      "complete -c cmdgen-cli -f\n";
  for (const OptionInfo& option : kOptions) {
    text += "complete -c cmdgen-cli";
    if (option.short_name != '\0') text += " -s " + std::string{option.short_name};
    text += " -l " + std::string(option.long_name);
    if (option.takes_value()) {
      switch (option.hint) {
        case ValueHint::kText:
          // In fish, -x means the option needs a value and offers no file names, so free text gets
          // no candidates.
          text += " -x";
          break;
        case ValueHint::kFile:
          // "-r" requires a value, and "-F" brings back file names for this option despite the
          // "complete -c cmdgen-cli -f" line.
          text += " -r -F";
          break;
        case ValueHint::kWord:
          text += " -x -a " + SingleQuoted(Words(option.words));
          break;
        case ValueHint::kKeyedFile:
          // fish completes no file name after a prefix of its own: the
          // value is left to the user.
          text += " -x";
          break;
        case ValueHint::kList:
          // The call is quoted so that fish runs the helper when completing, not when the file is
          // loaded.
          text += " -x -a " + SingleQuoted("(__cmdgen_cli_list_items " + Words(option.words) + ")");
          break;
      }
    }
    text += " -d " + SingleQuoted(Capitalized(option.summary)) + "\n";
  }
  return text;
}

bool Write(const std::string& path, const std::string& text) {
  // Binary mode keeps "\n" from turning into CR LF on Windows, since the shells read these scripts
  // with LF line ends.
  std::ofstream file(path, std::ios::binary);
  file << text;
  // The stream is checked after close, so an error while flushing the last bytes also counts as a
  // failed write.
  file.close();
  if (!file) {
    std::fprintf(stderr, "make_completions: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace
}  // namespace cmdgen::cli

int main(int argc, char** argv) {
  using namespace cmdgen::cli;
  if (argc != 2) {
    std::fputs("usage: make_completions FOLDER\n", stderr);
    // A wrong number of arguments exits with 2, apart from the 1 that means a write failed.
    return 2;
  }
  const std::string folder = argv[1];
  // The && chain stops at the first failed write, so the later files are not written at all.
  const bool written = Write(folder + "/cmdgen-cli.bash", Bash()) &&
                       Write(folder + "/_cmdgen-cli", Zsh()) &&
                       Write(folder + "/cmdgen-cli.fish", Fish());
  return written ? 0 : 1;
}
