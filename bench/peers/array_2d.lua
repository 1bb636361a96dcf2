local a = {}
for i = 0, 299 do a[i] = {} end
local sum = 0.0
for r = 1, 100 do
  for i = 0, 299 do
    local row = a[i]
    for j = 0, 299 do row[j] = i * 0.5 + j * 0.25 + r end
  end
  for i = 0, 299 do
    local row = a[i]
    for j = 0, 299 do sum = sum + row[j] end
  end
  for j = 0, 299 do
    for i = 0, 299 do sum = sum + a[i][j] end
  end
end
print(string.format("array_2d %d", sum / 1000))
