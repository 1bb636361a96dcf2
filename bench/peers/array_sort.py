import math
import sys


def main():
    n = 200000
    a = [0.0] * n
    state = 0
    for i in range(n):
        state = (state * 134775813 + 1) % 4294967296
        a[i] = state / 4294967296

    def quicksort(low, high):
        if low >= high:
            return
        pivot, i, j = a[low], low, high
        while i < j:
            while i < j and a[j] >= pivot:
                j = j - 1
            a[i] = a[j]
            while i < j and a[i] <= pivot:
                i = i + 1
            a[j] = a[i]
        a[i] = pivot
        quicksort(low, i - 1)
        quicksort(i + 1, high)

    quicksort(0, n - 1)
    disorder = 0
    for i in range(1, n):
        if a[i - 1] > a[i]:
            disorder = disorder + 1
    print("array_sort %d %d %d %d" % (disorder, math.floor(a[1000] * 1000000),
          math.floor(a[100000] * 1000000), math.floor(a[n - 1] * 1000000)))


# Random data keeps the recursion shallow; the limit is only a safety margin.
sys.setrecursionlimit(10000)
main()
