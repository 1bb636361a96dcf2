local s = "Pack my box with five dozen liquor jugs!"
local sum = 0.0
local sub, upper, find, byte = string.sub, string.upper, string.find, string.byte
for i = 1, 2000000 do
  local k = i % 40
  sum = sum + (byte(sub(s, k + 1, k + 3)) or 0) + #sub(s, 1, k)
    + (find(s, sub(s, k + 1, k + 2), 1, true) or 0) + (byte(sub(upper(s), k + 1, k + 1)) or 0)
end
print(string.format("string_funcs %d", sum))
