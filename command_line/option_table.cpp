/*
 * Parses arguments and lays out the usage text by walking the same table of options. The parser
 * finds an option by name, collects its value if it takes one and hands that to the option's
 * `apply`, which may refuse it. The first refusal ends the parse, and options applied before it
 * keep their effect. The flag, help and version options hold the caller's bool by reference, so it
 * must outlive them.
 */
#include "command_line/option_table.h"

#include <algorithm>
#include <utility>

#include "command_line/version.h"

namespace ruitvlk {
namespace {

constexpr std::size_t kUsageWidth = 92;

std::string optionWithValue(const CommandOption& option) {
  std::string text(option.name);
  if (!option.valueName.empty()) {
    text += ' ';
    text += option.valueName;
  }
  return text;
}

// The option as its line in the list names it: "--help, -h".
std::string listedOption(const CommandOption& option) {
  std::string text = optionWithValue(option);
  if (!option.shortName.empty()) {
    text += ", ";
    text += option.shortName;
  }
  return text;
}

// The synopsis, "[--a X] [--b]", wrapped under the program's name.
std::string synopsis(std::string_view program, std::span<const CommandOption> table) {
  const std::string lead = "usage: " + std::string(program);
  std::string text = lead;
  std::size_t lineStart = 0;
  for (const CommandOption& option : table) {
    const std::string item = "[" + optionWithValue(option) + "]";
    // The 1 is the space before the item. An item too wide for any line still gets one of its own
    // and runs past the limit.
    if (text.size() - lineStart + 1 + item.size() > kUsageWidth) {
      text += '\n';
      lineStart = text.size();
      text += std::string(lead.size(), ' ');
    }
    text += ' ';
    text += item;
  }
  return text + '\n';
}

}  // namespace

namespace detail {

std::string notAWholeNumber(std::string_view name, std::string_view text, const std::string& low,
                            const std::string& high) {
  const std::string range = high.empty() ? "of at least " + low : "from " + low + " to " + high;
  return std::string(name) + " must be a whole number " + range + ", not '" + std::string(text) +
         "'";
}

std::string tooLarge(std::string_view name, std::string_view text, const std::string& high) {
  return std::string(name) + " " + std::string(text) + " is too large: at most " + high;
}

std::string tooSmall(std::string_view name, std::string_view text, const std::string& low) {
  return std::string(name) + " " + std::string(text) + " is too small: at least " + low;
}

}  // namespace detail

std::string printableText(std::string_view text) {
  std::string printable;
  for (const char c : text) {
    // Unsigned, because where char is signed the bytes from 0x80 up would be negative, pass the
    // test below and be escaped; this way UTF-8 text stays as it is.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < ' ' || byte == 0x7f) {
      constexpr char kHex[] = "0123456789abcdef";
      printable += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
    } else {
      printable += c;
    }
  }
  return printable;
}

std::optional<std::string> parseCommandLine(std::span<const CommandOption> table,
                                            const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    // "--name=value" gives the value in the same argument.
    const std::size_t equals = args[i].starts_with("--") ? args[i].find('=') : std::string::npos;
    // Without '=' `equals` is npos and the whole argument is the name. A short form is not split,
    // so "-h=1" is looked up as it stands.
    const std::string name = args[i].substr(0, equals);
    const auto option = std::find_if(table.begin(), table.end(), [&](const CommandOption& o) {
      return o.name == name || (!o.shortName.empty() && o.shortName == name);
    });
    if (option == table.end()) {
      return printableText("unknown option '" + name + "' (see --help)");
    }
    std::string value;
    if (equals != std::string::npos) {
      // Tests for the '=' and not for the text after it, so "--help=" is refused too.
      if (option->valueName.empty()) {
        return printableText(name + " takes no value");
      }
      value = args[i].substr(equals + 1);
    } else if (!option->valueName.empty()) {
      if (i + 1 >= args.size()) {
        return printableText(name + " needs a value");
      }
      // The next argument is taken whatever it looks like: "--passes --help" gives "--help" as the
      // value. The increment keeps it from being read as an option.
      value = args[++i];
    }
    if (auto refused = option->apply(value)) {
      return printableText(*refused);
    }
    if (option->endsCommandLine) {
      break;
    }
  }
  return std::nullopt;
}

std::string usageText(std::string_view program, std::string_view description,
                      std::span<const CommandOption> table) {
  std::size_t column = 0;
  for (const CommandOption& option : table) {
    // With "--passes N" and "--help, -h", both 10 long, the help texts start at column 14.
    column = std::max(column, listedOption(option).size());
  }
  column += 4;  // two spaces of indent, two of gap
  std::string text = synopsis(program, table);
  text += description;
  for (const CommandOption& option : table) {
    std::string line = "  " + listedOption(option);
    std::string_view help = option.help;
    for (;;) {
      // The column is wider than the longest entry, so this only pads and never cuts; on a
      // continuation line it makes the whole indent.
      line.resize(column, ' ');
      const std::size_t end = help.find('\n');
      line += help.substr(0, end);
      text += line + '\n';
      if (end == std::string_view::npos) {
        break;
      }
      help.remove_prefix(end + 1);
      line.clear();
    }
  }
  return text;
}

CommandOption flagOption(std::string_view name, std::string help, bool& asked,
                         bool endsCommandLine) {
  // The name is kept as a view, so its characters must outlive the option.
  return {name, "", std::move(help),
          [&asked](const std::string&) -> std::optional<std::string> {
            asked = true;
            return std::nullopt;
          },
          endsCommandLine};
}

CommandOption helpOption(bool& asked) {
  CommandOption option =
      flagOption("--help", "print this text and exit", asked, /*endsCommandLine=*/true);
  option.shortName = "-h";
  return option;
}

CommandOption versionOption(bool& asked) {
  return flagOption("--version", "print the version and exit", asked, /*endsCommandLine=*/true);
}

std::string versionText(std::string_view program) {
  return std::string(program) + " " + std::string(kVersion) + "\n";
}

}  // namespace ruitvlk
