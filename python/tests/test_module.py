"""The module against the command line: figures bit for bit, optimum and fit
with the same results; parameters by name with the controls' ranges; files
read and written as the program does; faults as exceptions with the
program's messages."""
import csv
import io
import json
import os
import threading

import numpy as np
import pytest

import chlorvex
from conftest import cli, example


def cli_curves(path, page, count, options=(), sets=None):
    """The figure's count curves as chlorvex-cli data writes them: one
    (x, y) of text columns per curve (the x shared or each curve's own)."""
    args = ["data", str(path), "--page", page, "-o", "-"]
    for o in options:
        args += ["--option", o]
    if sets:
        args += ["--sets", sets]
    rows = list(csv.reader(io.StringIO(cli(*args).decode())))
    cols = list(zip(*rows[1:]))
    if len(cols) == 1 + count:
        return [(cols[0], c) for c in cols[1:]]
    assert len(cols) == 2 * count
    return [(cols[i], cols[i + 1]) for i in range(0, len(cols), 2)]


def same_bits(array, texts):
    """The shortest text of each float32 reads back to exactly its bits."""
    want = np.array([np.float32(t) for t in texts if t != ""], dtype=np.float32)
    return np.array_equal(array[:len(want)].view(np.uint32), want.view(np.uint32))


@pytest.mark.parametrize("page", [p["id"] for p in chlorvex.pages()])
def test_every_page_figure_equals_the_command_lines_data(page):
    model = next(p["model"] for p in chlorvex.pages() if p["id"] == page)
    path = example("crop.cxp" if model == "photosynthesis" else "canopy-energy.cxe")
    sim = chlorvex.open(path)
    figure = sim.figure(page)
    assert figure["curves"]
    curves = cli_curves(path, page, len(figure["curves"]))
    for (x, y), c in zip(curves, figure["curves"]):
        assert c["y"].dtype == np.float32
        assert same_bits(c["y"], y), c["key"]
        if not figure["date_axis"]:
            assert same_bits(c["x"], x)


@pytest.mark.parametrize("page,options,sets", [
    ("leaf", ["x=co2"], "1"),
    ("daily-carbon", ["x=temperature", "group=derived", "derived=cqy"], "2,1"),
    ("energy-daily", ["plot=energy", "x=humidity"], "1,2"),
])
def test_options_and_sets_as_on_the_command_line(page, options, sets):
    path = example("crop.cxp" if not page.startswith("energy") else "canopy-energy.cxe")
    sim = chlorvex.open(path)
    opts = dict(o.split("=") for o in options)
    x = opts.pop("x")
    figure = sim.figure(page, x=x, sets=[int(s) for s in sets.split(",")], options=opts)
    assert figure["curves"][0]["set"] == int(sets[0])
    curves = cli_curves(path, page, len(figure["curves"]), options, sets)
    for (x, y), c in zip(curves, figure["curves"]):
        assert same_bits(c["x"], x) and same_bits(c["y"], y)


def test_parameters_by_name_with_the_controls_ranges():
    s = chlorvex.new("photosynthesis")
    s.sets[0]["Pm_ref"] = 25
    assert s.sets[0]["Pm_ref"] == 25
    assert s.sets[1]["Pm_ref"] != 25
    # A percentage is shown in percent and stored as a fraction.
    s.sets[1]["day.f_day"] = 15
    assert s.sets[1]["day.f_day"] == pytest.approx(15, rel=1e-6)
    cases = [
        ("Pm_ref", 5000, ValueError, "Pmx at reference conditions (Pm_ref) is 5000, outside its limits: 0 to 100"),
        ("Pm_ref", float("nan"), ValueError, "is not a finite number"),
        ("leaf.fp", 90, ValueError, "outside its limits: 5 to 80"),
        ("glv", 0.3, KeyError, "The photosynthesis model has no parameter or input 'glv'"),
    ]
    for name, value, error, message in cases:
        with pytest.raises(error) as e:
            s.sets[0][name] = value
        assert message in str(e.value)
    # A refused value leaves the set as it was.
    assert s.sets[0]["Pm_ref"] == 25
    e = chlorvex.new("energy")
    e.sets[0]["gl_RH_implement"] = False
    assert e.sets[0]["gl_RH_implement"] == 0
    with pytest.raises(ValueError, match="a flag"):
        e.sets[0]["gl_RH_implement"] = 0.5
    assert set(s.sets[0].keys()) == {p["id"] for p in chlorvex.params("photosynthesis")}


def test_open_and_save_round_trip_keeps_the_companion(crop, tmp_path):
    s = chlorvex.open(crop)
    s.sets[0]["Pm_ref"] = 31
    s.sets[1].name = "Shaded"
    out = tmp_path / "saved.cxp"
    assert s.save(out) == ""
    assert os.path.exists(str(out) + ".cxm")
    back = chlorvex.open(out)
    assert back.path == str(out)
    assert back.sets[0]["Pm_ref"] == 31
    assert back.sets[1].name == "Shaded"
    assert back.sets[0].to_dict() == s.sets[0].to_dict()
    # What the program writes: the command line shows the value saved.
    shown = json.loads(cli("eval", str(out), "--json"))
    assert shown["sets"][1]["name"] == "Shaded"
    # The file as the program writes it: equal bytes from both.
    assert open(out, "rb").read() == s._core.file_bytes()


def test_files_that_cannot_be_read_or_written(tmp_path):
    with pytest.raises(ValueError, match="Can't find file"):
        chlorvex.open(tmp_path / "none.cxp")
    bad = tmp_path / "bad.cxp"
    bad.write_text("hello\n")
    with pytest.raises(ValueError, match="Not a valid Chlorvex file"):
        chlorvex.open(bad)
    s = chlorvex.new("energy")
    with pytest.raises(ValueError, match="Error saving file|\\.cxm"):
        s.save(tmp_path / "x.cxe.cxm")
    with pytest.raises(ValueError, match="untitled"):
        s.save()
    with pytest.raises(ValueError, match="Unknown page"):
        s.figure("leef")
    with pytest.raises(ValueError, match="is for photosynthesis simulations"):
        s.figure("leaf")


def test_evaluate_gives_the_figures_points():
    s = chlorvex.open(example("crop.cxp"))
    figure = s.figure("daily-carbon", x="ppf", sets=[1], options={"pnet": True})
    x = figure["curves"][0]["x"]
    v = s.evaluate("daily-carbon", x=x, variables=["dw", "pnet"], sweep="ppf")
    assert np.array_equal(v["dw"], figure["curves"][0]["y"])
    assert np.array_equal(v["pnet"], figure["curves"][1]["y"])
    # A point environment of its own: a warmer night costs growth.
    warm = s.evaluate("daily-carbon", x=[800], variables=["rm"], sweep="ppf", conditions={"temperature": 30})
    cool = s.evaluate("daily-carbon", x=[800], variables=["rm"], sweep="ppf", conditions={"temperature": 10})
    assert warm["rm"][0] > cool["rm"][0]
    with pytest.raises(ValueError, match="Unknown condition"):
        s.evaluate("leaf", x=[1], conditions={"wind": 2})


def test_optimize_and_fit_as_on_the_command_line(crop):
    s = chlorvex.open(crop)
    got = s.optimize([1, 2])
    want = json.loads(cli("optimize", str(crop), "--sets", "1,2", "--json"))
    for g, w in zip(got, want["sets"]):
        assert g["set"] == w["set"]
        for k, v in w["optimum"].items():
            assert float("%.9g" % g["optimum"][k]) == v, k
    # The set keeps the optimum found.
    assert s.sets[0]["fp_0"] == pytest.approx(100 * got[0]["optimum"]["fp_0"], rel=1e-6)

    fresh = chlorvex.open(crop)
    args = dict(page="leaf", data=example("leaf-light-response.csv"), x="PPF", y="A_gross", sd="sd",
                params=["Pm_ref", "al_amb_15", "th"], options={"x": "ppf"})
    fit = fresh.fit(**args, apply=True)
    want = json.loads(cli("fit", str(crop), "--page", "leaf", "--option", "x=ppf", "--data", args["data"], "--x",
                          "PPF", "--y", "A_gross", "--sd", "sd", "--set", "1", "--params", "Pm_ref,al_amb_15,th",
                          "--json"))
    assert fit == want
    assert fresh.sets[0]["Pm_ref"] == pytest.approx(want["parameters"][0]["estimate"], rel=1e-6)
    with pytest.raises(ValueError, match="nope"):
        fresh.fit(**{**args, "params": ["nope"]})


def test_threads_compute_in_parallel_with_the_same_results():
    s = [chlorvex.open(example("crop.cxp")) for _ in range(2)]
    results = [None, None]

    def run(i):
        results[i] = s[i].figure("optimal-profile")

    threads = [threading.Thread(target=run, args=(i,)) for i in range(2)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for a, b in zip(results[0]["curves"], results[1]["curves"]):
        assert np.array_equal(a["y"], b["y"])
