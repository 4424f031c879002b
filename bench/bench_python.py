#!/usr/bin/python3
"""Benchmarks of the Python module (figures for the notes):

  1. a figure from Python against the same figure computed in C++ alone
     (the Python call's overhead: conversion of the curves to NumPy arrays);
  2. a season of 365 days through both daily balances;
  3. the map engine's throughput (cells x days per second) on a synthetic
     50 x 50 x 365 grid: the C++ season of every cell in one process on one
     core, and chlorvex.grid on a local cluster of one and of two
     single-threaded worker processes, as a share of the C++ throughput per
     core.

    PYTHONPATH=build/python python3 bench/bench_python.py [--cells N] [--days D]
"""
import argparse
import os
import time

import numpy as np

import chlorvex
import chlorvex.grid
from chlorvex import _core

EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples")


def best(f, repeats):
    times = []
    for _ in range(repeats):
        t = time.perf_counter()
        f()
        times.append(time.perf_counter() - t)
    return min(times)


def grid(n, days, seed=1):
    import xarray as xr
    rng = np.random.default_rng(seed)
    shape = (days, n, n)
    t = np.arange(days)[:, None, None]
    tmean = 10 + 9 * np.sin(2 * np.pi * (t - 105) / 365) + rng.normal(0, 2, shape)
    tmin = tmean - 4
    return xr.Dataset(
        {"radiation_MJ": (("time", "lat", "lon"), np.clip(17 + 11 * np.sin(2 * np.pi * (t - 80) / 365)
                                                          + rng.normal(0, 3, shape), 1, 32)),
         "tmax": (("time", "lat", "lon"), tmean + 4), "tmin": (("time", "lat", "lon"), tmin),
         "vapour_pressure_kPa": (("time", "lat", "lon"), 0.6108 * np.exp(17.27 * tmin / (tmin + 237.3)) * 0.9),
         "wind_m_s": (("time", "lat", "lon"), rng.uniform(1, 5, shape))},
        coords={"time": np.datetime64("2025-01-01") + np.arange(days),
                "lat": 40 + 0.1 * np.arange(n), "lon": 0.1 * np.arange(n)})


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cells", type=int, default=50)
    ap.add_argument("--days", type=int, default=365)
    a = ap.parse_args()
    crop = chlorvex.open(os.path.join(EXAMPLES, "crop.cxp"))
    canopy = chlorvex.open(os.path.join(EXAMPLES, "canopy-energy.cxe"))

    print("1. A figure from Python against C++ alone (best of repeats, ms)")
    for page, x, model in (("leaf", "ppf", crop), ("daily-carbon", "ppf", crop), ("energy-daily", "wind", canopy),
                           ("energy-inst", "wind", canopy)):
        n = 1000 if page != "daily-carbon" else 40
        cpp = py = float("inf")
        for _ in range(5):  # interleaved, so that both see the same load
            cpp = min(cpp, model._core._time_figure(page, ["x=" + x], "1,2", n))
            py = min(py, best(lambda: [model.figure(page, x=x, sets=[1, 2]) for _ in range(n)], 1) / n)
        print("   %-14s C++ %8.3f  Python %8.3f  ratio %.3f" % (page, 1e3 * cpp, 1e3 * py, py / cpp))

    print("2. A season of 365 days, both models (best of 5, ms)")
    weather = os.path.join(EXAMPLES, "weather-synthetic.csv")
    print("   from the CSV table   %.1f" % (1e3 * best(lambda: chlorvex.season([crop, canopy], weather), 5)))

    print("3. The map: %d x %d cells x %d days" % (a.cells, a.cells, a.days))
    import tempfile
    import threading
    folder = tempfile.mkdtemp(prefix="chlorvex-bench-")
    path = os.path.join(folder, "grid.nc")
    ds = grid(a.cells, a.days)
    ds.to_netcdf(path)
    cells = a.cells * a.cells
    names = [v for v in chlorvex.grid.WEATHER if v in ds.data_vars]
    cols = {v: np.ascontiguousarray(ds[v].transpose("lat", "lon", "time").values.reshape(cells, -1))
            for v in names}
    lat = np.repeat(ds["lat"].values, a.cells)
    dates = chlorvex.grid._dates(ds["time"].values)

    def cpp(threads):
        """Every cell's season in C++ from this process, split over threads
        (each call runs without the GIL): cell-days per second."""
        parts = np.array_split(np.arange(cells), threads)
        out = [None] * threads

        def run(k):
            idx = parts[k]
            out[k] = _core.season_cells(crop._core, 1, canopy._core, 1, *dates, lat[idx],
                                        {v: c[idx] for v, c in cols.items()}, False)

        t, c = time.perf_counter(), time.process_time()
        ts = [threading.Thread(target=run, args=(k,)) for k in range(threads)]
        for th in ts:
            th.start()
        for th in ts:
            th.join()
        wall, cpu = time.perf_counter() - t, time.process_time() - c
        return cells * a.days / wall, cells * a.days / cpu, np.concatenate(out)

    from distributed import Client, LocalCluster
    one, one_cpu, ref = cpp(1)
    print("   C++, one process, one core: %.0f cell-days/s (%.0f per CPU second)" % (one, one_cpu))

    def worker_cpu(client):
        import resource
        return sum(client.run(lambda: resource.getrusage(resource.RUSAGE_SELF).ru_utime
                              + resource.getrusage(resource.RUSAGE_SELF).ru_stime).values())
    for workers in (1, 2):
        with LocalCluster(n_workers=workers, threads_per_worker=1, processes=True, host="127.0.0.1",
                          dashboard_address=None) as cluster, Client(cluster) as client:
            chlorvex.grid.run([crop, canopy], ds.isel(lat=slice(0, 4), lon=slice(0, 4)), client=client)  # warm
            base, base_cpu, _ = cpp(workers)  # the same cores, the same moment's load
            c0 = worker_cpu(client)
            t = time.perf_counter()
            out = chlorvex.grid.run([crop, canopy], path, client=client)
            s = time.perf_counter() - t
            cpu = worker_cpu(client) - c0
        rate = cells * a.days / s
        same = np.array_equal(out["dW"].values.ravel(), ref[:, 0])
        print("   chlorvex.grid, %d worker%s: %.1f s, %.0f cell-days/s (%.0f per core); C++ on %d thread%s "
              "just before: %.0f cell-days/s: %.0f %%%s"
              % (workers, "" if workers == 1 else "s", s, rate, rate / workers, workers,
                 "" if workers == 1 else "s", base, 100 * rate / base, "" if same else "  (RESULTS DIFFER)"))
        print("      per CPU second of the workers: %.0f cell-days, %.0f %% of C++'s %.0f"
              % (cells * a.days / cpu, 100 * cells * a.days / cpu / base_cpu, base_cpu))
    print("   cores on this machine: %d; load average before: %.1f (shared with other work: figures vary)"
          % (os.cpu_count() or 1, os.getloadavg()[0]))


if __name__ == "__main__":
    main()
