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

}  // namespace

// The text arguments are read with TextArg: a string variable given alone is
// read where it lies, so that mid(s, i, 1) on a long s copies one character.

void fn_asc(Runtime& rt, EvalState& s) {
  const TextArg arg(rt);
  s.push_number(first_code(arg.text()));
}

void fn_len(Runtime& rt, EvalState& s) {
  const TextArg arg(rt);
  s.push_number(static_cast<double>(arg.text().size()));
}

// The counts are evaluated before the text is taken: a routine they call may
// change a variable the text is read from, and then hands the argument a copy.
void fn_left(Runtime& rt, EvalState& s) {
  const TextArg arg(rt);
  const int32_t length = eval_round(rt);
  s.push_string(text_part(arg.text(), 1, length));
}

void fn_right(Runtime& rt, EvalState& s) {
  const TextArg arg(rt);
  const int32_t length = eval_round(rt);
  s.push_string(right_part(arg.text(), length));
}

void fn_mid(Runtime& rt, EvalState& s) {
  const TextArg arg(rt);
  const int32_t start = eval_round(rt);
  const int32_t length = eval_round(rt);
  s.push_string(text_part(arg.text(), start, length));
}

void fn_chr(Runtime& rt, EvalState& s) {
  const char c = static_cast<char>(eval_round(rt) & 255);
  s.push_string(std::string_view(&c, 1));
}

void fn_ucase(Runtime& rt, EvalState& s) {
  const TextArg arg(rt);
  change_case(s.push_string_slot(), arg.text(), 'a', 'z');
}

void fn_lcase(Runtime& rt, EvalState& s) {
  const TextArg arg(rt);
  change_case(s.push_string_slot(), arg.text(), 'A', 'Z');
}

void fn_ltrim(Runtime& rt, EvalState& s) {
  const TextArg arg(rt);
  s.push_string(without_leading_spaces(arg.text()));
}

void fn_rtrim(Runtime& rt, EvalState& s) {
  const TextArg arg(rt);
  s.push_string(without_trailing_spaces(arg.text()));
}

// n copies of a character: a number gives its code (mod 256), a text its
// first character; an empty text gives nothing to repeat.
void fn_string(Runtime& rt, EvalState& s) {
  const int32_t n = eval_round(rt);
  const TextArg c(rt);
  if (c.is_string()) {
    s.push_string(c.text().empty() ? std::string() : repeated(rt, n, c.text()[0]));
  } else {
    s.push_string(repeated(rt, n, static_cast<char>(round32(c.number()) & 255)));
  }
}

void fn_space(Runtime& rt, EvalState& s) { s.push_string(repeated(rt, eval_round(rt), ' ')); }

void fn_deltext(Runtime& rt, EvalState& s) {
  const TextArg arg(rt);
  const int32_t start = eval_round(rt);
  const int32_t n = eval_round(rt);
  std::string& text = s.push_string_slot();
  text.assign(arg.text());
  delete_text(text, start, n);
}

void fn_insert(Runtime& rt, EvalState& s) {
  const TextArg inserted(rt);
  const TextArg arg(rt);
  const int32_t p = eval_round(rt);
  std::string& text = s.push_string_slot();
  text.assign(arg.text());
  insert_text(inserted.text(), text, p);
}

void fn_overwrite(Runtime& rt, EvalState& s) {
  const TextArg arg(rt);
  const TextArg replacement(rt);
  const int32_t p = eval_round(rt);
  std::string& text = s.push_string_slot();
  text.assign(arg.text());
  delete_text(text, p, static_cast<int64_t>(replacement.text().size()));
  insert_text(replacement.text(), text, p);
}

void fn_field(Runtime& rt, EvalState& s) {
  const TextArg text(rt);
  const TextArg delimiter(rt);
  const int32_t number = eval_round(rt);
  s.push_string(field_of(text.text(), delimiter.text(), number));
}

void fn_replace(Runtime& rt, EvalState& s) {
  const TextArg text(rt);
  const TextArg search(rt);
  const TextArg replacement(rt);
  s.push_string(replace_all(text.text(), search.text(), replacement.text()));
}

void fn_reverse(Runtime& rt, EvalState& s) {
  const TextArg arg(rt);
  const std::string_view from = arg.text();
  s.push_string_slot().assign(from.rbegin(), from.rend());
}

// Two forms, told apart by the kind of the third argument: (start, text, part)
// when it is a text, else (text, part) with the third unused. A start below 1
// counts as 1.
void fn_instr(Runtime& rt, EvalState& s) {
  const TextArg a(rt);
  const TextArg b(rt);
  const TextArg c(rt);
  if (!c.is_string()) {
    s.push_number(static_cast<double>(position_of(b.text(), a.text())));
    return;
  }
  s.push_number(static_cast<double>(position_from(round32(a.number()), b.text(), c.text())));
}

// Two forms as for instr: (limit, text, part) searches the first `limit`
// characters (a limit of 0 counts as 1), (text, part) the whole text.
void fn_instrrev(Runtime& rt, EvalState& s) {
  const TextArg a(rt);
  const TextArg b(rt);
  const TextArg c(rt);
  if (!c.is_string()) {
    s.push_number(static_cast<double>(last_position_of(b.text(), a.text())));
    return;
  }
  int32_t limit = round32(a.number());
  if (limit == 0) limit = 1;
  s.push_number(static_cast<double>(last_position_of(c.text(), text_part(b.text(), 1, limit))));
}

void fn_count(Runtime& rt, EvalState& s) {
  const TextArg text(rt);
  const TextArg part(rt);
  s.push_number(static_cast<double>(occurrences_of(part.text(), text.text())));
}

}  // namespace tailrun
