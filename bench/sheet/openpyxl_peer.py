"""Peer timing: openpyxl in read-only mode reading the first sheet into row
dicts keyed by header. Prints the median of N runs in milliseconds.
Usage: /usr/bin/python3 openpyxl_peer.py <file.xlsx> [runs]"""
import statistics
import sys
import time

import openpyxl


def read(path):
    workbook = openpyxl.load_workbook(path, read_only=True, data_only=True)
    rows = workbook.worksheets[0].iter_rows(values_only=True)
    headers = next(rows, ())
    result = [dict(zip(headers, row)) for row in rows]
    workbook.close()
    return result


runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
times = []
for _ in range(runs):
    start = time.perf_counter()
    read(sys.argv[1])
    times.append((time.perf_counter() - start) * 1000)
print(f"ms {statistics.median(times):.2f}")
