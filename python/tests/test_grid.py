"""The map: every cell's totals equal the season run for that cell alone;
identical bits serially, on two threads, on two worker processes and
chunked differently; sea cells and gaps stay NaN; NetCDF in and out."""
import numpy as np
import pytest
import xarray as xr

import chlorvex
import chlorvex.grid
from conftest import example

DAYS = 20


def small_grid():
    """4 x 5 cells of 20 summer days, each cell's weather shifted by its
    place; two sea cells all NaN, one land cell with a gap."""
    rng = np.random.default_rng(7)
    time = np.arange("2025-06-01", "2025-06-21", dtype="datetime64[D]")
    lat = np.array([40.0, 44.5, 49.0, 53.5])
    lon = np.array([0.0, 1.0, 2.0, 3.0, 4.0])
    shape = (DAYS, len(lat), len(lon))
    tmean = 18 + rng.normal(0, 3, shape) - 0.3 * (lat[None, :, None] - 40)
    ds = xr.Dataset(
        {"radiation_MJ": (("time", "lat", "lon"), rng.uniform(8, 28, shape)),
         "tmax": (("time", "lat", "lon"), tmean + 5),
         "tmin": (("time", "lat", "lon"), tmean - 5),
         "vapour_pressure_kPa": (("time", "lat", "lon"), rng.uniform(0.8, 1.6, shape)),
         "wind_m_s": (("time", "lat", "lon"), rng.uniform(1, 5, shape))},
        coords={"time": time, "lat": lat, "lon": lon})
    for v in ds.data_vars:
        ds[v][:, 0, 0] = np.nan
        ds[v][:, 3, 4] = np.nan
    ds["wind_m_s"][7, 2, 1] = np.nan
    return ds


@pytest.fixture(scope="module")
def sims():
    return [chlorvex.open(example("crop.cxp")), chlorvex.open(example("canopy-energy.cxe"))]


@pytest.fixture(scope="module")
def serial(sims):
    return chlorvex.grid.run(sims, small_grid(), scheduler="synchronous", chunks=2)


def bits(ds):
    return np.stack([ds[v].values for v in chlorvex.grid.TOTALS]).view(np.uint64)


def test_each_cell_is_the_season_of_its_own_weather(serial, sims):
    ds = small_grid()
    for i in range(ds.sizes["lat"]):
        for j in range(ds.sizes["lon"]):
            cell = ds.isel(lat=i, lon=j)
            if np.isnan(cell.to_array().values).any():
                assert all(np.isnan(serial[v].values[i, j]) for v in chlorvex.grid.TOTALS)
                continue
            cols = {"date": cell["time"].values, **{v: cell[v].values for v in cell.data_vars}}
            t = chlorvex.season(sims, cols, latitude=float(ds["lat"][i]))["totals"]
            for v in chlorvex.grid.TOTALS:
                assert serial[v].values[i, j] == t[v], v
    assert serial["dW"].attrs["units"] == "mol C / m2"
    assert int(np.isnan(serial["dW"].values).sum()) == 3


def test_identical_bits_however_it_runs(serial, sims, tmp_path):
    from distributed import Client, LocalCluster
    ds = small_grid()
    assert np.array_equal(bits(serial), bits(chlorvex.grid.run(sims, ds, scheduler="synchronous", chunks=(3, 4))))
    assert np.array_equal(bits(serial), bits(chlorvex.grid.run(sims, ds, scheduler="threads", chunks=1)))
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=False, dashboard_address=None) as cluster, \
            Client(cluster) as client:
        assert np.array_equal(bits(serial), bits(chlorvex.grid.run(sims, ds, client=client, chunks=3)))
    # Two worker processes: the simulations travel as their files' bytes.
    path = tmp_path / "grid.nc"
    ds.to_netcdf(path)
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True, host="127.0.0.1",
                      dashboard_address=None) as cluster, Client(cluster) as client:
        out = chlorvex.grid.run(sims, str(path), client=client, output=tmp_path / "totals.nc")
    assert np.array_equal(bits(serial), bits(out))
    assert np.array_equal(bits(serial), bits(xr.open_dataset(tmp_path / "totals.nc")))


def test_one_model_and_refusals(sims):
    ds = small_grid()
    energy = chlorvex.grid.run(sims[1], ds, scheduler="synchronous")
    assert np.isnan(energy["dW"].values).all()
    assert np.array_equal(energy["E"].values, chlorvex.grid.run(sims, ds, scheduler="synchronous")["E"].values,
                          equal_nan=True)
    with pytest.raises(ValueError, match="not consecutive"):
        chlorvex.grid.run(sims, ds.isel(time=[0, 1, 3]), scheduler="synchronous")
    with pytest.raises(ValueError, match="no dimension 'lat'"):
        chlorvex.grid.run(sims, ds.rename(lat="y"), scheduler="synchronous")
    bad = ds.copy(deep=True)
    bad["radiation_MJ"][4, 1, 1] = -3
    with pytest.raises(ValueError, match="radiation cannot be negative"):
        chlorvex.grid.run(sims, bad, scheduler="synchronous")
