// The text functions: parts, case, trimming, repetition, editing, fields,
// replacement and searching.
#include <algorithm>

#include "base/numeric.hpp"
#include "eval/builtin_args.hpp"
#include "eval/builtin_fns.hpp"
#include "eval/text_algorithms.hpp"
#include "eval/text_edit.hpp"
#include "image/step_budget.hpp"

namespace tailrun {

namespace {

// Results of repetition are capped, so that a runaway count raises a clear
// error instead of exhausting memory.
constexpr int64_t kMaxRepeat = int64_t{1} << 28;

std::string repeated(Runtime& rt, int32_t n, char c) {
  if (n <= 0) return {};
  if (n > kMaxRepeat) raise("Out of memory");
  count_steps(rt, n / 1024);
  return std::string(static_cast<size_t>(n), c);
}

char changed_case(char c, char from, char to) {
  return c >= from && c <= to ? static_cast<char>(c ^ 0x20) : c;
}

}  // namespace

void fn_asc(Runtime& rt, EvalState& s) {
  const std::string text = eval_text(rt);
  s.push_number(text.empty() ? 0 : static_cast<unsigned char>(text[0]));
}

void fn_len(Runtime& rt, EvalState& s) { s.push_number(static_cast<double>(eval_text(rt).size())); }

void fn_left(Runtime& rt, EvalState& s) {
  const std::string text = eval_text(rt);
  s.push_string(copy_text(text, 1, eval_round(rt)));
}

void fn_right(Runtime& rt, EvalState& s) {
  const std::string text = eval_text(rt);
  const int64_t n = eval_round(rt);
  const int64_t length = static_cast<int64_t>(text.size());
  s.push_string(copy_text(text, std::max<int64_t>(length - n + 1, 0), n));
}

void fn_mid(Runtime& rt, EvalState& s) {
  const std::string text = eval_text(rt);
  const int32_t start = eval_round(rt);
  s.push_string(copy_text(text, start, eval_round(rt)));
}

void fn_chr(Runtime& rt, EvalState& s) {
  s.push_string(std::string(1, static_cast<char>(eval_round(rt) & 255)));
}

void fn_ucase(Runtime& rt, EvalState& s) {
  std::string text = eval_text(rt);
  for (char& c : text) c = changed_case(c, 'a', 'z');
  s.push_string(text);
}

void fn_lcase(Runtime& rt, EvalState& s) {
  std::string text = eval_text(rt);
  for (char& c : text) c = changed_case(c, 'A', 'Z');
  s.push_string(text);
}

void fn_ltrim(Runtime& rt, EvalState& s) {
  const std::string text = eval_text(rt);
  const size_t first = text.find_first_not_of(' ');
  s.push_string(first == std::string::npos ? std::string() : text.substr(first));
}

void fn_rtrim(Runtime& rt, EvalState& s) {
  std::string text = eval_text(rt);
  const size_t last = text.find_last_not_of(' ');
  text.resize(last == std::string::npos ? 0 : last + 1);
  s.push_string(text);
}

// n copies of a character: a number gives its code (mod 256), a text its
// first character; an empty text gives nothing to repeat.
void fn_string(Runtime& rt, EvalState& s) {
  const int32_t n = eval_round(rt);
  const ArgValue c = eval_arg(rt);
  if (c.is_string()) {
    s.push_string(c.text.empty() ? std::string() : repeated(rt, n, c.text[0]));
  } else {
    s.push_string(repeated(rt, n, static_cast<char>(round32(c.number) & 255)));
  }
}

void fn_space(Runtime& rt, EvalState& s) { s.push_string(repeated(rt, eval_round(rt), ' ')); }

void fn_deltext(Runtime& rt, EvalState& s) {
  std::string text = eval_text(rt);
  const int32_t start = eval_round(rt);
  delete_text(text, start, eval_round(rt));
  s.push_string(text);
}

void fn_insert(Runtime& rt, EvalState& s) {
  const std::string inserted = eval_text(rt);
  std::string text = eval_text(rt);
  insert_text(inserted, text, eval_round(rt));
  s.push_string(text);
}

void fn_overwrite(Runtime& rt, EvalState& s) {
  std::string text = eval_text(rt);
  const std::string replacement = eval_text(rt);
  const int32_t p = eval_round(rt);
  delete_text(text, p, static_cast<int64_t>(replacement.size()));
  insert_text(replacement, text, p);
  s.push_string(text);
}

void fn_field(Runtime& rt, EvalState& s) {
  const std::string text = eval_text(rt);
  const std::string delimiter = eval_text(rt);
  s.push_string(field_of(text, delimiter, eval_round(rt)));
}

void fn_replace(Runtime& rt, EvalState& s) {
  const std::string text = eval_text(rt);
  const std::string search = eval_text(rt);
  s.push_string(replace_all(text, search, eval_text(rt)));
}

void fn_reverse(Runtime& rt, EvalState& s) {
  std::string text = eval_text(rt);
  std::reverse(text.begin(), text.end());
  s.push_string(text);
}

// Two forms, told apart by the kind of the third argument: (start, text, part)
// when it is a text, else (text, part) with the third unused. A start below 1
// counts as 1.
void fn_instr(Runtime& rt, EvalState& s) {
  const ArgValue a = eval_arg(rt);
  const ArgValue b = eval_arg(rt);
  const ArgValue c = eval_arg(rt);
  if (!c.is_string()) {
    s.push_number(static_cast<double>(position_of(b.text, a.text)));
    return;
  }
  const int64_t start = std::max<int64_t>(round32(a.number), 1);
  const int64_t at =
      position_of(c.text, copy_text(b.text, start, static_cast<int64_t>(b.text.size())));
  s.push_number(at == 0 ? 0 : static_cast<double>(at + start - 1));
}

// Two forms as for instr: (limit, text, part) searches the first `limit`
// characters (a limit of 0 counts as 1), (text, part) the whole text.
void fn_instrrev(Runtime& rt, EvalState& s) {
  const ArgValue a = eval_arg(rt);
  const ArgValue b = eval_arg(rt);
  const ArgValue c = eval_arg(rt);
  if (!c.is_string()) {
    s.push_number(static_cast<double>(last_position_of(b.text, a.text)));
    return;
  }
  int32_t limit = round32(a.number);
  if (limit == 0) limit = 1;
  s.push_number(static_cast<double>(last_position_of(c.text, copy_text(b.text, 1, limit))));
}

void fn_count(Runtime& rt, EvalState& s) {
  const std::string text = eval_text(rt);
  s.push_number(static_cast<double>(occurrences_of(eval_text(rt), text)));
}

}  // namespace tailrun
