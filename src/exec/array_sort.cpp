// The array sort: a quicksort with the first element of each range as pivot,
// partitioned by moving a hole, over a range of one ArrayStore.
#include <utility>
#include <vector>

#include "base/numeric.hpp"
#include "eval/evaluator.hpp"
#include "exec/handlers.hpp"
#include "image/step_budget.hpp"
#include "store/convert.hpp"
#include "store/store_limits.hpp"

namespace tailrun {

namespace {

// Elements addressed by their number in the range; get/set move keys in and out.
// A partition charges the step budget of budgeted builds one step for every 64
// elements it passes: sorted ranges take time in proportion to the square of
// their length.
template <typename Key, typename Get, typename Set>
void quicksort(Runtime& rt, int64_t count, bool descending, Get get, Set set) {
  auto before = [descending](const Key& a, const Key& x) { return descending ? x < a : a < x; };
  // Ranges still to sort; the left one of a split is sorted first, as the
  // recursive form does, without using the machine stack.
  std::vector<std::pair<int64_t, int64_t>> pending{{0, count - 1}};
  while (!pending.empty()) {
    auto [lo, hi] = pending.back();
    pending.pop_back();
    if (lo >= hi) continue;
    count_steps(rt, (hi - lo) / 64 + 1);
    const Key x = get(lo);
    int64_t i = lo, j = hi;
    for (;;) {
      while (j > i && !before(get(j), x)) --j;
      if (i >= j) {
        set(i, x);
        break;
      }
      set(i, get(j));
      ++i;
      while (i < j && before(get(i), x)) ++i;
      if (i >= j) {
        set(j, x);
        i = j;
        break;
      }
      set(j, get(i));
    }
    pending.push_back({i + 1, hi});
    pending.push_back({lo, i - 1});
  }
}

struct RangeEnd {
  uint8_t type;
  int64_t position;
};

RangeEnd read_range_end(Runtime& rt) {
  RangeEnd end{rt.code.u8(), 0};
  const int16_t number = rt.code.i16();
  const int count = std::max<int>(rt.code.u8(), 1);
  std::vector<double> subscripts;
  for (int i = 0; i < count; ++i) subscripts.push_back(eval_number(rt));
  if (end.type <= 9)
    end.position = rt.stores.element_index(static_cast<VarType>(end.type), number, subscripts);
  return end;
}

}  // namespace

Flow stmt_sort(Runtime& rt) {
  const RangeEnd first = read_range_end(rt);
  const RangeEnd last = read_range_end(rt);
  const bool descending = eval_trunc(rt) != 0;
  if (last.type > 8) return Flow::Next;  // Variants and unknown types sort nothing
  const VarType t = static_cast<VarType>(last.type);
  VarStores& arrays = rt.stores.arrays;
  if (is_numeric(t)) {
    const int64_t size = element_size(t);
    if (last.position < first.position) return Flow::Next;
    // A range that reaches past what a store can ever hold would only be
    // scanned, element by element, for nothing.
    if (last.position > kMaxStoreBytes - size) raise_store_position(last.position);
    TypedStore& store = arrays.numeric_store(t);
    const int64_t base = first.position;
    quicksort<double>(rt, (last.position - base) / size + 1, descending,
                      [&](int64_t k) { return load_number(store, t, base + k * size); },
                      [&](int64_t k, double v) { store_number(store, t, base + k * size, v); });
  } else if (t == VarType::kString) {
    if (last.position < first.position) return Flow::Next;
    arrays.strings.grow_to_hold(last.position, std::string());
    const int64_t base = first.position;
    quicksort<std::string>(rt, last.position - base + 1, descending,
                           [&](int64_t k) { return arrays.strings.at(base + k); },
                           [&](int64_t k, const std::string& v) { arrays.strings.at(base + k) = v; });
  } else {  // fixed strings exchange their texts; declared lengths stay in place
    if (last.position < first.position) return Flow::Next;
    const int64_t base = first.position;
    quicksort<std::string>(
        rt, last.position - base + 1, descending,
        [&](int64_t k) { return arrays.fixed_strings.at(base + k).text; },
        [&](int64_t k, const std::string& v) { arrays.fixed_strings.at(base + k).text = v; });
  }
  return Flow::Next;
}

}  // namespace tailrun
