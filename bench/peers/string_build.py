def main():
    s = ""
    for i in range(1, 200001):
        s = s + chr(97 + i % 3)
    count = 0
    for i in range(len(s)):
        if s[i] == "b":
            count = count + 1
    print("string_build %d %d" % (len(s), count))


main()
