local n = 200000
local a = {}
local state = 0
-- state * 134775813 + 1 (mod 2^32), with the multiplier split at bit 16 so that
-- no intermediate reaches 2^53: LuaJIT computes in doubles.
local mul_high, mul_low = 2056, 33797  -- 2056 * 65536 + 33797 = 134775813
for i = 0, n - 1 do
  state = ((state * mul_high % 65536) * 65536 + state * mul_low + 1) % 4294967296
  a[i] = state / 4294967296
end

local function quicksort(low, high)
  if low >= high then return end
  local pivot, i, j = a[low], low, high
  while i < j do
    while i < j and a[j] >= pivot do j = j - 1 end
    a[i] = a[j]
    while i < j and a[i] <= pivot do i = i + 1 end
    a[j] = a[i]
  end
  a[i] = pivot
  quicksort(low, i - 1)
  quicksort(i + 1, high)
end

quicksort(0, n - 1)
local disorder = 0
for i = 1, n - 1 do
  if a[i - 1] > a[i] then disorder = disorder + 1 end
end
print(string.format("array_sort %d %d %d %d", disorder, math.floor(a[1000] * 1000000),
  math.floor(a[100000] * 1000000), math.floor(a[n - 1] * 1000000)))
