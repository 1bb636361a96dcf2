def main():
    s = "Pack my box with five dozen liquor jugs!"
    total = 0.0
    for i in range(1, 2000001):
        k = i % 40
        three = s[k:k + 3]
        upper_char = s.upper()[k:k + 1]
        total = (total + (ord(three[0]) if three else 0) + len(s[:k])
                 + (s.find(s[k:k + 2]) + 1)
                 + (ord(upper_char[0]) if upper_char else 0))
    print("string_funcs %d" % total)


main()
