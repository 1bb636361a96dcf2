// Value: what an expression yields and a variable read delivers: a number, or
// a string when is_string is set. A number leaves the text empty, so carrying
// one never allocates.
#pragma once

#include <string>
#include <utility>

namespace tailrun {

struct Value {
  double number = 0;
  std::string text;
  bool is_string = false;

  static Value from_number(double n) { return Value{n, {}, false}; }
  static Value from_text(std::string s) { return Value{0, std::move(s), true}; }
};

}  // namespace tailrun
