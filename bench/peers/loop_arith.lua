local s = 0.0
for i = 1, 10000000 do
  s = s + (i * 2) % 7
end
print(string.format("loop_arith %d", s))
