#!/usr/bin/python3
"""A season at a site and a small map, from Python.

    PYTHONPATH=build/python python3 examples/season_and_map.py [OUTDIR]

1. The year of synthetic weather in weather-synthetic.csv through the example
   simulations' daily balances: the season's totals.
2. A synthetic 20 x 20-cell grid of 90 days (a made-up region of 40-49.5 N
   with a sea in one corner, written as NetCDF; not a record of any place)
   through the same simulations on a local Dask cluster: the season's growth
   per cell, saved as season-map.nc and drawn as season-map.png.
"""
import os
import sys

import numpy as np
import xarray as xr

import chlorvex
import chlorvex.grid

HERE = os.path.dirname(os.path.abspath(__file__))


def synthetic_grid(path, n=20, days=90, seed=3):
    rng = np.random.default_rng(seed)
    time = np.arange("2025-05-01", np.datetime64("2025-05-01") + days, dtype="datetime64[D]")
    lat = 40 + 0.5 * np.arange(n)
    lon = 10 + 0.5 * np.arange(n)
    t = np.arange(days)[:, None, None]
    north = (lat - 40)[None, :, None] / 10
    east = (lon - 10)[None, None, :] / 10
    shape = (days, n, n)
    cloud = np.clip(rng.normal(0.4 + 0.2 * east, 0.2, shape), 0, 0.95)
    radiation = (26 - 4 * north + 3 * np.sin(np.pi * t / 180)) * (1 - 0.7 * cloud)
    tmean = 17 - 6 * north + 4 * np.sin(np.pi * t / 120) + rng.normal(0, 2, shape)
    spread = 6 + 5 * (1 - cloud)
    tmin = tmean - spread / 2
    vp = 0.6108 * np.exp(17.27 * tmin / (tmin + 237.3)) * np.clip(rng.normal(0.9, 0.05, shape), 0.6, 1)
    wind = np.maximum(0.5, rng.gamma(3.0, 1.0, shape))
    ds = xr.Dataset({"radiation_MJ": (("time", "lat", "lon"), radiation, {"units": "MJ / m2.d"}),
                     "tmax": (("time", "lat", "lon"), tmean + spread / 2, {"units": "degC"}),
                     "tmin": (("time", "lat", "lon"), tmin, {"units": "degC"}),
                     "vapour_pressure_kPa": (("time", "lat", "lon"), vp, {"units": "kPa"}),
                     "wind_m_s": (("time", "lat", "lon"), wind, {"units": "m / s"})},
                    coords={"time": time, "lat": lat, "lon": lon},
                    attrs={"title": "SYNTHETIC weather grid (made up; not a record of any place)"})
    # The sea: a corner of cells without weather.
    sea = (np.arange(n)[:, None] + np.arange(n)[None, :]) > 1.6 * n
    for v in ds.data_vars:
        ds[v] = ds[v].where(~sea[None, :, :])
    ds.to_netcdf(path)
    return path


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(out, exist_ok=True)
    crop = chlorvex.open(os.path.join(HERE, "crop.cxp"))
    canopy = chlorvex.open(os.path.join(HERE, "canopy-energy.cxe"))

    r = chlorvex.season([crop, canopy], os.path.join(HERE, "weather-synthetic.csv"))
    t = r["totals"]
    print("Season at %g N, %d days: growth %.1f mol C/m2, transpiration %.0f mm, WUE %.2f mmol C/mol H2O"
          % (r["latitude"], t["days"], t["dW"], t["E_mm"], t["wue"]))

    grid = synthetic_grid(os.path.join(out, "weather-grid.nc"))
    totals = chlorvex.grid.run([crop, canopy], grid, output=os.path.join(out, "season-map.nc"), progress=True)
    print("\nMap: %d land cells, growth %.1f to %.1f mol C/m2"
          % (int(np.isfinite(totals["dW"]).sum()), float(totals["dW"].min()), float(totals["dW"].max())))

    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    fig, ax = plt.subplots(figsize=(6, 5))
    totals["dW"].plot(ax=ax, cmap="YlGn", cbar_kwargs={"label": "Season growth dW, mol C / m2"})
    ax.set_title("Season growth, 90 days (synthetic weather)")
    ax.set_facecolor("#cfe3f3")  # the sea
    fig.tight_layout()
    png = os.path.join(out, "season-map.png")
    fig.savefig(png, dpi=100)
    print("Saved", png)


if __name__ == "__main__":
    main()
