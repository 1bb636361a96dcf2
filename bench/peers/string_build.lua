local s = ""
for i = 1, 200000 do
  s = s .. string.char(97 + i % 3)
end
local count = 0
for i = 1, #s do
  if string.sub(s, i, i) == "b" then count = count + 1 end
end
print(string.format("string_build %d %d", #s, count))
