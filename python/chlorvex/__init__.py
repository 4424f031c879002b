"""Chlorvex's canopy photosynthesis and energy balance models from Python.

    import chlorvex
    s = chlorvex.open("crop.cxp")            # or chlorvex.new("photosynthesis")
    s.sets[0]["Pm_ref"] = 25                 # by catalogue name, in the shown units
    f = s.figure("leaf", x="co2", sets=[1, 2])
    f["curves"][0]["y"]                      # NumPy float32, as `chlorvex-cli data` writes it
    s.evaluate("daily-carbon", x=[200, 400], variables=["dw"])
    s.save("crop2.cxp")                      # atomic; the set names' companion beside it
    chlorvex.season([s, chlorvex.open("canopy-energy.cxe")], "weather.csv")

Values are in the units the program's controls show (`chlorvex.params()` lists
them with their ranges); results are plain dicts of NumPy arrays. Faults raise
ValueError (or KeyError for an unknown name) with the program's messages. The
long computations release the GIL: threads run them in parallel.
"""
import builtins
import json
import os
import shutil
import tempfile

import numpy as np

from . import _core

__all__ = ["new", "open", "pages", "params", "season", "Simulation", "version"]

version = _core.version


def pages():
    """Every graph page: id, model, caption, whether it evaluates at chosen
    points, and its options with their values and defaults."""
    return _core.pages()


def params(model=None):
    """Every parameter and environment input (of one model): id, caption,
    symbol, unit, scale (shown = stored x scale), min, max, step."""
    return [p for p in _core.catalogue() if model is None or p["model"] == model]


class SetView:
    """One parameter set of a simulation: values by catalogue name."""

    def __init__(self, sim, number):
        self._sim = sim
        self.number = number

    def __getitem__(self, name):
        return self._sim._core.get(self.number, name)

    def __setitem__(self, name, value):
        self._sim._core.set(self.number, name, float(value))

    def keys(self):
        return [p["id"] for p in params(self._sim.model)]

    def __iter__(self):
        return iter(self.keys())

    def items(self):
        return [(k, self[k]) for k in self.keys()]

    def to_dict(self):
        return dict(self.items())

    def update(self, values):
        for k, v in dict(values).items():
            self[k] = v

    @property
    def name(self):
        return self._sim._core.set_names()[self.number - 1]

    @name.setter
    def name(self, text):
        self._sim._core.set_name(self.number, text)

    def __repr__(self):
        label = self.name or "Set %d" % self.number
        return "<%s of a %s simulation>" % (label, self._sim.model)


def _options(x, options):
    pairs = []
    if x is not None:
        pairs.append("x=%s" % x)
    for k, v in (options or {}).items():
        if isinstance(v, bool):
            v = "on" if v else "off"
        pairs.append("%s=%s" % (k, v))
    return pairs


def _sets_text(sets):
    if sets is None:
        return ""
    if isinstance(sets, int):
        sets = [sets]
    return ",".join(str(int(s)) for s in sets)


class Simulation:
    """A photosynthesis (.cxp) or energy balance (.cxe) simulation: two
    parameter sets, `sets[0]` and `sets[1]`, and the file it came from."""

    def __init__(self, core):
        self._core = core
        self.sets = (SetView(self, 1), SetView(self, 2))

    @property
    def model(self):
        return self._core.model

    @property
    def path(self):
        return self._core.path or None

    @property
    def warning(self):
        """What the user should know of the file read (a damaged companion)."""
        return self._core.warning

    def __repr__(self):
        return "<chlorvex.Simulation %s %s>" % (self.model, self.path or "untitled")

    # Pickled as the simulation file's bytes, so that a copy can be sent to
    # another process (the map's workers) and read back by the program's own
    # reader.
    def __getstate__(self):
        return {"model": self.model, "bytes": self._core.file_bytes(), "names": self._core.set_names()}

    def __setstate__(self, state):
        folder = tempfile.mkdtemp(prefix="chlorvex-")
        try:
            path = os.path.join(folder, "copy" + (".cxp" if state["model"] == "photosynthesis" else ".cxe"))
            with builtins.open(path, "wb") as f:
                f.write(state["bytes"])
            core = _core.Simulation.open(path)
        finally:
            shutil.rmtree(folder, ignore_errors=True)
        self.__init__(core)
        for i, n in enumerate(state["names"]):
            if n:
                core.set_name(i + 1, n)

    def save(self, path=None, replace_companion=False):
        """Writes both sets atomically (the old file stays whole on failure)
        with the set names' companion beside it; returns a warning text,
        empty when all went well."""
        path = path or self.path
        if not path:
            raise ValueError("An untitled simulation needs a file name to be saved")
        return self._core.save(os.fspath(path), replace_companion)

    def figure(self, page, x=None, sets=None, options=None):
        """The page's figure as chlorvex-cli data computes it: a dict with
        the title, axis legends and curves (set, key, x and y as float32)."""
        return self._core.figure(page, _options(x, options), _sets_text(sets))

    def evaluate(self, page, x, variables=None, set=1, sweep=None, options=None, conditions=None):
        """The page's variables at chosen x (the page's x units); `sweep`
        chooses the page's x option, `conditions` a point environment
        ({"ppf": .., "temperature": .., "co2": ..}) on the photosynthesis
        pages. Returns {"x": .., variable: float32 array}."""
        if variables is None:
            variables = _default_variables(page)
        if isinstance(variables, str):
            variables = [variables]
        xs = np.asarray(x, dtype=np.float64).ravel().tolist()
        return self._core.evaluate(page, _options(sweep, options), int(set), list(variables), xs,
                                   dict(conditions or {}))

    def optimize(self, sets=(1,)):
        """The leaf-protein profile that maximises daily growth, found for
        each set as chlorvex-cli optimize finds it; the sets keep it. Returns
        one dict per set with the "optimum" values."""
        if isinstance(sets, int):
            sets = [sets]
        return self._core.optimize([int(s) for s in sets])

    def fit(self, page, data, x, y, params, set=1, sd=None, variable=None, options=None, skip=None,
            x_scale=1.0, apply=False):
        """Fits the page's parameters to measurements in a table, as
        chlorvex-cli fit does; returns its report (the JSON as a dict). With
        apply=True the set takes the estimates."""
        if isinstance(params, str):
            params = [params]
        folder = tempfile.mkdtemp(prefix="chlorvex-fit-")
        try:
            ext = ".cxp" if self.model == "photosynthesis" else ".cxe"
            src = os.path.join(folder, "simulation" + ext)
            out = os.path.join(folder, "fitted" + ext) if apply else ""
            self._core.save(src, False)
            text = _core.fit(src, page, _options(None, options), os.fspath(data), str(x), str(y),
                             "" if sd is None else str(sd), "" if variable is None else variable, int(set),
                             list(params), skip, float(x_scale), out)
            if apply:
                self._core.adopt(out)
        finally:
            shutil.rmtree(folder, ignore_errors=True)
        return json.loads(text)

    def season(self, weather, latitude=None, set=1, optimum=False):
        """A season of daily weather through this simulation's daily balance
        (see chlorvex.season)."""
        return season([self], weather, latitude=latitude, set=set, optimum=optimum)


def new(model, gmoles=True):
    """A new simulation of the system's defaults: "photosynthesis" or
    "energy" (gmoles=False: the energy conductances of the mm/s set)."""
    return Simulation(_core.Simulation(model, gmoles))


def open(path):  # noqa: A001 - the module's verb, as the program's menu names it
    """Reads a simulation file (.cxp or .cxe), its companion beside it."""
    return Simulation(_core.Simulation.open(os.fspath(path)))


def _default_variables(page):
    return {"leaf": ["gross"], "canopy": ["gross"], "daily-carbon": ["dw"],
            "energy-inst": ["transpiration"], "energy-daily": ["transpiration"]}.get(page, ["gross"])


def _pair(sims):
    if isinstance(sims, Simulation):
        sims = [sims]
    phys = energy = None
    for s in sims:
        if s.model == "photosynthesis":
            if phys is not None:
                raise ValueError("A season takes at most one simulation of each model")
            phys = s
        else:
            if energy is not None:
                raise ValueError("A season takes at most one simulation of each model")
            energy = s
    if phys is None and energy is None:
        raise ValueError("A season needs a photosynthesis or an energy balance simulation")
    return phys, energy


def weather_columns(weather):
    """A daily weather table as the module takes it: a dict of columns (or a
    pandas DataFrame, or anything with a .items()) with "date" (ISO text,
    datetime64 or date objects) and the table's column names."""
    cols = {k: weather[k] for k in weather.keys()} if hasattr(weather, "keys") else dict(weather)
    if "date" not in cols:
        raise ValueError("The weather has no date column")
    dates = np.asarray(cols.pop("date")).astype("datetime64[D]")
    ymd = dates.astype(object)
    out = {"year": [d.year for d in ymd], "month": [d.month for d in ymd], "day": [d.day for d in ymd]}
    for k, v in cols.items():
        if k in ("radiation_MJ", "tmax", "tmin", "tday", "tnight", "vapour_pressure_kPa", "rh_percent",
                 "wind_m_s", "co2_ppm"):
            out[k] = np.asarray(v, dtype=np.float64).tolist()
    return out


def season(sims, weather, latitude=None, set=1, optimum=False):
    """A season of daily weather at a site through the daily photosynthesis
    balance, the daily energy balance, or both: `sims` one simulation or a
    pair (one of each model; the water-use efficiency needs both), `weather`
    a CSV path (see chlorvex-cli season --help) or columns (a dict or
    DataFrame). Returns {"latitude", "days": {date, day_length_h, ppf, tday,
    tnight, dW, Pg, Rm, E, Tc_day, Tc_night}, "totals": {days, dW, Pg, Rm, E,
    E_mm, wue, Tc_day_mean, Tc_night_mean}} in mol C / m2(.d), mol H2O /
    m2(.d), mm, mmol C / mol H2O and °C; a model not run gives NaN."""
    phys, energy = _pair(sims)
    if isinstance(weather, (str, os.PathLike)):
        w = os.fspath(weather)
    else:
        w = weather_columns(weather)
    return _core.season(phys._core if phys else None, int(set), energy._core if energy else None, int(set), w,
                        latitude, bool(optimum))
