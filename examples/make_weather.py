#!/usr/bin/python3
"""Writes weather-synthetic.csv: a made-up year of daily weather at a
mid-latitude site (48 N), for trying the season and the map. The values
follow smooth annual courses with fixed pseudo-random day-to-day scatter;
they are not measurements of any place.

    python3 make_weather.py [OUT.csv]
"""
import math
import random
import sys
from datetime import date, timedelta


def year(start=date(2025, 1, 1), days=365, seed=20251):
    rng = random.Random(seed)
    for i in range(days):
        d = start + timedelta(days=i)
        doy = d.timetuple().tm_yday
        season = -math.cos(2 * math.pi * (doy - 15) / 365)  # -1 mid-winter, +1 mid-summer
        cloud = min(max(rng.gauss(0.45, 0.22), 0.0), 0.95)
        clear = 19.0 + 13.0 * season  # MJ / m2.d under a clear sky
        radiation = clear * (1 - 0.7 * cloud)
        tmean = 10.0 + 9.5 * season + rng.gauss(0, 2.0)
        spread = 6.0 + 5.0 * (1 - cloud)
        tmax, tmin = tmean + spread / 2, tmean - spread / 2
        # Vapour pressure near saturation at the minimum temperature.
        es_min = 0.6108 * math.exp(17.27 * tmin / (tmin + 237.3))
        vp = es_min * min(max(rng.gauss(0.9, 0.06), 0.6), 1.0)
        wind = max(0.5, rng.gammavariate(3.0, 1.0))
        yield d, radiation, tmax, tmin, vp, wind


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "weather-synthetic.csv"
    with open(out, "w") as f:
        f.write("# SYNTHETIC weather: a made-up year at a mid-latitude site, written by\n"
                "# make_weather.py from smooth annual courses and pseudo-random scatter.\n"
                "# It is not a record of any real place.\n"
                "# latitude: 48\n")
        f.write("date,radiation_MJ,tmax,tmin,vapour_pressure_kPa,wind_m_s\n")
        for d, rad, tmax, tmin, vp, wind in year():
            f.write(f"{d.isoformat()},{rad:.2f},{tmax:.1f},{tmin:.1f},{vp:.3f},{wind:.1f}\n")


if __name__ == "__main__":
    main()
