// Actions as lines of text: a kind, then key=value pairs (a value with spaces
// in double quotes). This is the form of the log and of a replayed file.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kestrova::soak {

struct Action {
  std::string kind;
  std::vector<std::pair<std::string, std::string>> values;

  std::string Get(const std::string& key, const std::string& fallback = {}) const {
    for (const auto& [k, v] : values) {
      if (k == key) return v;
    }
    return fallback;
  }
  int Int(const std::string& key, int fallback = 0) const {
    const std::string v = Get(key);
    return v.empty() ? fallback : std::stoi(v, nullptr, 0);
  }
  Action& Set(const std::string& key, const std::string& value) {
    values.emplace_back(key, value);
    return *this;
  }
  Action& Set(const std::string& key, long long value) { return Set(key, std::to_string(value)); }

  // The action as one line.
  std::string Text() const;
  // The action a line holds; none for a comment, a note, or whatever else a
  // pasted failure report holds. Throws on a malformed line.
  static std::optional<Action> Parse(const std::string& text);
};

}  // namespace kestrova::soak
