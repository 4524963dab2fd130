/*
 * Turns an action into one line of text and reads such a line back. Text writes the kind and then
 * the pairs in their stored order. Parse walks the line with a single index that moves past an
 * optional number, the kind and then one pair at a time. A line whose kind is unknown gives no
 * action, while a broken pair after a known kind throws, so the kind has to be checked before any
 * pair is read.
 */
#include "action.h"

#include <cctype>
#include <set>
#include <stdexcept>

namespace kestrova::soak {

std::string Action::Text() const {
  std::string line = kind;
  for (const auto& [k, v] : values) {
    line += ' ' + k + '=';
    // Quotes keep a blank inside a value from ending it: a name of a b is written as name="a b".
    if (v.empty() || v.find_first_of(" \t") != std::string::npos) {
      line += '"' + v + '"';
    } else {
      line += v;
    }
  }
  return line;
}

std::optional<Action> Action::Parse(const std::string& text) {
  std::size_t i = 0;
  const auto skip = [&] {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  };
  skip();
  // An optional action number in front ("17: ...").
  std::size_t digits = i;
  while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) {
    ++digits;
  }
  // Digits count as a number only with a colon right behind them: "17: zoom how=in" goes on at
  // zoom, while "17 zoom" keeps 17 as its kind and gives no action.
  if (digits > i && digits < text.size() && text[digits] == ':') {
    i = digits + 1;
    skip();
  }
  if (i >= text.size() || text[i] == '#' || text.compare(i, 2, "->") == 0) return std::nullopt;
  Action action;
  while (i < text.size() && text[i] != ' ' && text[i] != '\t') action.kind += text[i++];
  // Whatever else a pasted failure report holds is left out.
  static const std::set<std::string> kKinds = {
      "grid",  "swatch",        "list-click", "list-drag",  "list-key",   "button",
      "menu",  "key",           "name-type",  "name-paste", "name-leave", "clip",
      "drop",  "preview-close", "close",      "crash",      "drag",       "tool",
      "block", "mirror",        "zoom",       "goto",       "grid-keys",  "select"};
  if (!kKinds.contains(action.kind)) return std::nullopt;
  for (;;) {
    skip();
    if (i >= text.size()) break;
    std::string key;
    while (i < text.size() && text[i] != '=' && text[i] != ' ') key += text[i++];
    // A key that meets a space or the end before its equals sign is an error, so "zoom in" throws.
    if (i >= text.size() || text[i] != '=') throw std::runtime_error("bad action line: " + text);
    ++i;
    std::string value;
    if (i < text.size() && text[i] == '"') {
      const std::size_t end = text.find('"', i + 1);
      if (end == std::string::npos) throw std::runtime_error("bad action line: " + text);
      value = text.substr(i + 1, end - i - 1);
      i = end + 1;
    } else {
      while (i < text.size() && text[i] != ' ' && text[i] != '\t') value += text[i++];
    }
    action.values.emplace_back(std::move(key), std::move(value));
  }
  return action;
}

}  // namespace kestrova::soak
