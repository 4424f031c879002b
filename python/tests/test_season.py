"""The season from Python: the command line's totals, the totals as sums of
the days, weather as columns equal to the table, and bad weather refused
naming the row."""
import csv
import json
import math

import numpy as np
import pytest

import chlorvex
from conftest import cli, example

WEATHER = example("weather-synthetic.csv")


def read_columns(path):
    with open(path) as f:
        rows = list(csv.DictReader(line for line in f if not line.startswith("#")))
    cols = {k: [r[k] for r in rows] for k in rows[0]}
    return {k: (v if k == "date" else np.array(v, dtype=float)) for k, v in cols.items()}


def test_a_season_of_both_models_equals_the_command_line():
    p, e = chlorvex.open(example("crop.cxp")), chlorvex.open(example("canopy-energy.cxe"))
    r = chlorvex.season([p, e], WEATHER, set=2)
    want = json.loads(cli("season", example("crop.cxp"), example("canopy-energy.cxe"), "--weather", WEATHER,
                          "--sets", "2", "--json"))
    assert r["latitude"] == want["latitude"] == 48
    for k, v in want["sets"][0]["totals"].items():
        assert float("%.9g" % r["totals"][k]) == v, k
    days = r["days"]
    assert len(days["date"]) == 365 and days["date"][0] == "2025-01-01"
    # The totals are the days' values summed in order.
    for k in ("dW", "Pg", "Rm", "E"):
        total = 0.0
        for v in days[k]:
            total += float(v)
        assert r["totals"][k] == total, k
    assert r["totals"]["wue"] == 1000 * r["totals"]["dW"] / r["totals"]["E"]


def test_weather_as_columns_gives_the_tables_season():
    p = chlorvex.open(example("crop.cxp"))
    from_file = p.season(WEATHER)
    cols = read_columns(WEATHER)
    from_columns = p.season(cols, latitude=48)
    for k in ("dW", "Pg", "Rm"):
        assert np.array_equal(from_file["days"][k], from_columns["days"][k])
    assert math.isnan(from_file["totals"]["E"])
    # A day's own CO2 when given; NaN keeps the set's.
    cols["co2_ppm"] = np.full(365, np.nan)
    cols["co2_ppm"][200] = 700
    more = p.season(cols, latitude=48)
    assert more["days"]["Pg"][200] != from_file["days"]["Pg"][200]
    assert more["days"]["Pg"][201] == from_file["days"]["Pg"][201]


@pytest.mark.parametrize("change,message", [
    (lambda c: c.update(radiation_MJ=np.where(np.arange(365) == 3, -1.0, c["radiation_MJ"])),
     "weather day 3 (2025-01-04): radiation_MJ is -1; radiation cannot be negative"),
    (lambda c: c.update(date=c["date"][:40] + c["date"][41:],
                        **{k: np.delete(v, 40) for k, v in c.items() if k != "date"}),
     "weather day 40 (2025-02-11) does not follow 2025-02-09"),
    (lambda c: (c.pop("vapour_pressure_kPa"), c.update(rh_percent=np.full(365, 101.0))),
     "weather day 0 (2025-01-01): rh_percent is 101; relative humidity is 0 to 100 %"),
])
def test_bad_weather_columns_are_refused_naming_the_day(change, message):
    cols = read_columns(WEATHER)
    change(cols)
    with pytest.raises(ValueError) as e:
        chlorvex.season(chlorvex.new("photosynthesis"), cols, latitude=48)
    assert message in str(e.value)


def test_a_bad_table_names_its_line(tmp_path):
    bad = tmp_path / "w.csv"
    bad.write_text("date,radiation_MJ,tmax,tmin,rh_percent,wind_m_s\n2025-05-01,20,25,12,60,2\n"
                   "2025-05-02,sunny,25,12,60,2\n")
    with pytest.raises(ValueError, match="w.csv line 3: radiation_MJ is 'sunny', not a number"):
        chlorvex.season(chlorvex.new("energy"), bad)
    good = tmp_path / "good.csv"
    good.write_text("date,radiation_MJ,tmax,tmin,rh_percent,wind_m_s\n2025-05-01,20,25,12,60,2\n")
    with pytest.raises(ValueError, match="latitude is not known"):
        chlorvex.season(chlorvex.new("photosynthesis"), good)
    assert chlorvex.season(chlorvex.new("photosynthesis"), good, latitude=40)["totals"]["days"] == 1
    with pytest.raises(ValueError, match="at most one simulation of each model"):
        chlorvex.season([chlorvex.new("energy"), chlorvex.new("energy")], WEATHER)
