def main():
    a = [[0.0] * 300 for _ in range(300)]
    total = 0.0
    for r in range(1, 101):
        for i in range(300):
            row = a[i]
            for j in range(300):
                row[j] = i * 0.5 + j * 0.25 + r
        for i in range(300):
            row = a[i]
            for j in range(300):
                total = total + row[j]
        for j in range(300):
            for i in range(300):
                total = total + a[i][j]
    print("array_2d %d" % (total / 1000))


main()
