def main():
    s = 0.0
    for i in range(1, 10000001):
        s = s + (i * 2) % 7
    print("loop_arith %d" % s)


main()
