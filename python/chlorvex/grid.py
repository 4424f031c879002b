"""A season over every cell of a gridded weather dataset, on Dask.

    import chlorvex, chlorvex.grid
    sims = [chlorvex.open("crop.cxp"), chlorvex.open("canopy-energy.cxe")]
    totals = chlorvex.grid.run(sims, "weather.nc", output="season.nc")

`weather` is an xarray Dataset (or a NetCDF file's path) over (time, lat, lon)
with the season's variable names: radiation_MJ, tmax and tmin (or tday and
tnight), vapour_pressure_kPa (or rh_percent), wind_m_s and optionally
co2_ppm, in the units of the weather table (chlorvex-cli season --help).
Days are consecutive; lat is the cell's latitude in degrees north. A cell
with any missing value (NaN: the sea, a gap) is left NaN in every result.

The result is a Dataset over (lat, lon) with the season's totals: dW, Pg, Rm
(mol C / m2), E (mol H2O / m2), E_mm (mm), wue (mmol C / mol H2O), Tc_day_mean
and Tc_night_mean (°C); a model not run gives NaN.

The cells are computed in chunks by Dask (chunks= cells per chunk along lat
and lon). Where:
  scheduler="synchronous"    serially in this process (no cluster)
  client=a dask.distributed.Client
                             on that client's cluster, local or remote
  scheduler="tcp://host:8786"
                             on the cluster at that scheduler's address: start
                             it with `python3 -m distributed.cli.dask_scheduler`
                             and on each machine `python3 -m
                             distributed.cli.dask_worker tcp://host:8786
                             --nthreads 1` with this module importable there
                             (installed, or PYTHONPATH)
  nothing                    a local cluster of one single-threaded worker
                             process per core, closed afterwards
Each cell's season depends on its own weather alone and runs the same
instructions wherever it runs: the results are identical bit for bit whether
run serially, on any number of workers or chunked differently.
"""
import os

import numpy as np

from . import _core, _pair

TOTALS = ["dW", "Pg", "Rm", "E", "E_mm", "wue", "Tc_day_mean", "Tc_night_mean"]
UNITS = {"dW": "mol C / m2", "Pg": "mol C / m2", "Rm": "mol C / m2", "E": "mol H2O / m2", "E_mm": "mm",
         "wue": "mmol C / mol H2O", "Tc_day_mean": "degC", "Tc_night_mean": "degC"}
WEATHER = ["radiation_MJ", "tmax", "tmin", "tday", "tnight", "vapour_pressure_kPa", "rh_percent", "wind_m_s",
           "co2_ppm"]


def _dates(time):
    days = np.asarray(time).astype("datetime64[D]")
    if len(days) > 1 and not np.all(np.diff(days) == np.timedelta64(1, "D")):
        gap = int(np.argmax(np.diff(days) != np.timedelta64(1, "D")))
        raise ValueError("The weather's days are not consecutive: %s follows %s" % (days[gap + 1], days[gap]))
    ymd = days.astype(object)
    return [d.year for d in ymd], [d.month for d in ymd], [d.day for d in ymd]


def _block(lat, *arrays, names, phys, energy, set, optimum, dates):
    """The totals of one chunk: arrays (lat, lon, time) per variable, lat
    (lat, lon); returns (lat, lon, totals)."""
    shape = lat.shape
    cells = int(np.prod(shape))
    columns = {n: np.ascontiguousarray(a, dtype=np.float64).reshape(cells, -1) for n, a in zip(names, arrays)}
    out = _core.season_cells(phys._core if phys else None, set, energy._core if energy else None, set,
                             dates[0], dates[1], dates[2], np.ascontiguousarray(lat, dtype=np.float64).ravel(),
                             columns, optimum)
    return out.reshape(shape + (len(TOTALS),))


def run(sims, weather, client=None, scheduler=None, chunks=None, set=1, optimum=False, output=None,
        progress=False):
    """The season's totals at every cell (see the module's text). `sims`
    one simulation or a pair (one of each model); `chunks` cells per chunk
    along lat and lon (an int or a pair; default about four chunks per
    worker); `optimum` runs each day with the leaf-protein profile that
    maximises its growth; `output` writes the result to that NetCDF file;
    `progress` shows Dask's progress bar."""
    import dask
    import xarray as xr

    phys, energy = _pair(sims)
    ds = xr.open_dataset(os.fspath(weather)) if isinstance(weather, (str, os.PathLike)) else weather
    for dim in ("time", "lat", "lon"):
        if dim not in ds.dims:
            raise ValueError("The weather grid has no dimension '%s' (it is over time, lat and lon)" % dim)
    names = [n for n in WEATHER if n in ds.data_vars]
    dates = _dates(ds["time"].values)

    own_cluster = own_client = None
    if client is None and scheduler is None:
        from distributed import Client, LocalCluster
        own_cluster = LocalCluster(n_workers=os.cpu_count() or 1, threads_per_worker=1, processes=True,
                                   dashboard_address=None)
        client = own_client = Client(own_cluster)
    elif client is None and isinstance(scheduler, str) and "://" in scheduler:
        from distributed import Client
        client = own_client = Client(scheduler)
    try:
        workers = len(client.scheduler_info()["workers"]) if client is not None else 1
        if chunks is None:
            per = max(1, int(np.ceil(np.sqrt(ds.sizes["lat"] * ds.sizes["lon"] / (4.0 * max(workers, 1))))))
            chunks = (per, per)
        elif isinstance(chunks, int):
            chunks = (chunks, chunks)
        grid = ds[names].transpose("lat", "lon", "time").chunk({"time": -1, "lat": chunks[0], "lon": chunks[1]})
        lat2d = xr.broadcast(ds["lat"].astype(np.float64), ds["lon"])[0].transpose("lat", "lon")
        lat2d = lat2d.chunk({"lat": chunks[0], "lon": chunks[1]})
        result = xr.apply_ufunc(
            _block, lat2d, *[grid[n] for n in names],
            input_core_dims=[[]] + [["time"]] * len(names), output_core_dims=[["total"]],
            dask="parallelized", output_dtypes=[np.float64],
            dask_gufunc_kwargs={"output_sizes": {"total": len(TOTALS)}},
            kwargs=dict(names=names, phys=phys, energy=energy, set=int(set), optimum=bool(optimum), dates=dates))
        if client is not None:
            future = client.compute(result)
            if progress:
                from distributed import progress as bar
                bar(future)
            values = future.result()
        else:
            if progress:
                from dask.diagnostics import ProgressBar
                with ProgressBar():
                    values = result.compute(scheduler=scheduler)
            else:
                values = result.compute(scheduler=scheduler)
    finally:
        if own_client is not None:
            own_client.close()
        if own_cluster is not None:
            own_cluster.close()
    out = xr.Dataset({name: values.isel(total=i, drop=True).assign_attrs(units=UNITS[name])
                      for i, name in enumerate(TOTALS)})
    out.attrs["days"] = len(dates[0])
    out.attrs["first_day"] = "%04d-%02d-%02d" % (dates[0][0], dates[1][0], dates[2][0])
    out.attrs["models"] = " and ".join(m for m, s in (("photosynthesis", phys), ("energy balance", energy)) if s)
    if output is not None:
        out.to_netcdf(os.fspath(output))
    return out
