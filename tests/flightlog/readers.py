#!/usr/bin/env python3
"""Reads the golden GPX, GeoJSON and CSV documents back with real readers:
GDAL's ogrinfo for all three, GPSBabel for GPX, Python's XML parser for the
GPX metadata. Each must give the coordinates GDAL reads from the KML golden
of the same log, position by position, and Launch, Land and High-point where
the format has them.

    readers.py GOLDEN_DIR
"""
import re
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ElementTree
from pathlib import Path

GOLDEN = Path(sys.argv.pop(1)) if len(sys.argv) > 1 else Path(__file__).parent / "golden"
LOGS = ["one-point", "no-altitude-above-zero", "equal-highest",
        "sample-1435150608", "negative-and-rounding", "odd-header", "not-positions"]
GPX = "{http://www.topografix.com/GPX/1/1}"

# The track name GPX readers must see: the header text, and for the header
# that is no UTF-8 its Latin-1 byte read as such and its control byte as U+FFFD.
TRACK_NAMES = {"odd-header": "0905000199&<\u00fc\ufffd\""}
# The header GeoJSON readers must see: JSON can hold the control byte.
JSON_HEADERS = {"odd-header": "0905000199&<\u00fc\x01\""}
# The flight's start in metadata/time; none where the header is no real date.
STARTS = {"one-point": "2099-01-03T09:05:00Z", "no-altitude-above-zero": "2024-01-01T12:00:00Z",
          "equal-highest": "2023-11-12T08:30:00Z", "sample-1435150608": "2008-06-15T14:35:00Z",
          "negative-and-rounding": "2000-09-05T05:07:00Z", "odd-header": None,
          "not-positions": "2008-06-15T14:35:00Z"}
# Where the KML golden shows points that are no positions (it writes every
# point as it reads), the positions the other formats give instead, each with
# its point's number in the log, and the marks among them.
POSITIONS = {"not-positions": {
    "track": [(8.5, 46.9, 1000.0), (8.8, 47.0, 1500.0), (8.9, 47.1, 1250.0)],
    "numbers": [2, 6, 8],
    "marks": {"Launch": (8.5, 46.9, 1000.0), "Land": (8.9, 47.1, 1250.0),
              "High-point": (8.8, 47.0, 1500.0)}}}


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def positions(wkt):
    """The (lon, lat[, alt]) tuples of a WKT geometry as floats."""
    inner = wkt[wkt.index("(") :].strip("() ")
    return [tuple(float(n) for n in p.split()) for p in re.split(r"\)?\s*,\s*\(?", inner)]


def ogr_features(path, *options, layer=None):
    """Each feature as a dict of its fields and its WKT geometry under "wkt"."""
    args = ["ogrinfo", "-ro", "-q", "-geom=ISO_WKT", *options, str(path)]
    args += [layer] if layer else []
    if not layer:
        args.insert(1, "-al")
    features = []
    for line in run(*args).splitlines():
        if line.startswith("OGRFeature("):
            features.append({})
        elif features and re.match(r"\s+[A-Z]+( Z)? \(", line):
            features[-1]["wkt"] = line.strip()
        elif features and " = " in line:
            name, value = line.strip().split(" = ", 1)
            features[-1][name.split(" (")[0]] = value
    return features


def named_points(features):
    return {f["name" if "name" in f else "Name"]: positions(f["wkt"])[0]
            for f in features if f.get("wkt", "").startswith("POINT")}


def kml(name):
    """The track and the named points as GDAL reads them from the KML golden."""
    features = ogr_features(GOLDEN / f"{name}.kml")
    lines = [f for f in features if f["wkt"].startswith("LINESTRING")]
    return positions(lines[0]["wkt"]), named_points(features)


def header_text(name):
    log = (GOLDEN / f"{name}.log").read_bytes()
    return log[log.index(b"<\n") + 2 :].split(b"\n", 1)[0].decode("ascii")


class Readers(unittest.TestCase):
    def each_log(self, check):
        for name in LOGS:
            with self.subTest(log=name):
                if name in POSITIONS:
                    check(name, POSITIONS[name]["track"], POSITIONS[name]["marks"])
                else:
                    check(name, *kml(name))

    def test_gpx_by_gdal(self):
        def check(name, track, _):
            path = GOLDEN / f"{name}.gpx"
            (line,) = ogr_features(path, layer="tracks")
            self.assertEqual(line["name"], TRACK_NAMES.get(name) or header_text(name))
            self.assertEqual(positions(line["wkt"]), [p[:2] for p in track])
            points = ogr_features(path, layer="track_points")
            self.assertEqual([float(p["ele"]) for p in points], [p[2] for p in track])
        self.each_log(check)

    def test_gpx_by_gpsbabel(self):
        def check(name, track, _):
            rows = run("gpsbabel", "-t", "-i", "gpx", "-f", str(GOLDEN / f"{name}.gpx"),
                       "-o", "unicsv", "-F", "-").splitlines()
            self.assertEqual(rows[0], "No,Latitude,Longitude,Altitude")
            read = [tuple(float(n) for n in row.split(",")[1:4]) for row in rows[1:]]
            self.assertEqual(read, [(lat, lon, alt) for lon, lat, alt in track])
        self.each_log(check)

    def test_gpx_start_time(self):
        def check(name, *_):
            root = ElementTree.parse(GOLDEN / f"{name}.gpx").getroot()
            self.assertEqual(root.tag, GPX + "gpx")
            self.assertEqual((root.get("version"), root.get("creator")), ("1.1", "Ventrix"))
            time = root.find(f"{GPX}metadata/{GPX}time")
            self.assertEqual(None if time is None else time.text, STARTS[name])
            self.assertEqual(len(root.findall(f"{GPX}trk/{GPX}trkseg")), 1)
            self.assertEqual(root.findall(f".//{GPX}trkpt/{GPX}time"), [])
        self.each_log(check)

    def test_geojson_by_gdal(self):
        def check(name, track, marks):
            features = ogr_features(GOLDEN / f"{name}.geojson")
            line = positions(features[0]["wkt"])
            # A LineString holds two positions at least: one position, twice.
            self.assertEqual(line, track * 2 if len(track) == 1 else track)
            self.assertEqual(features[0]["header"], JSON_HEADERS.get(name) or header_text(name))
            self.assertEqual(named_points(features[1:]), marks)
            self.assertEqual(list(named_points(features[1:])), ["Launch", "Land", "High-point"])
        self.each_log(check)

    def test_csv_by_gdal(self):
        def check(name, track, _):
            features = ogr_features(GOLDEN / f"{name}.csv", "-oo", "X_POSSIBLE_NAMES=longitude",
                                    "-oo", "Y_POSSIBLE_NAMES=latitude",
                                    "-oo", "Z_POSSIBLE_NAMES=altitude_m")
            numbers = POSITIONS.get(name, {}).get("numbers") or list(range(1, len(track) + 1))
            self.assertEqual([int(f["point"]) for f in features], numbers)
            self.assertEqual([positions(f["wkt"])[0] for f in features], track)
        self.each_log(check)


if __name__ == "__main__":
    unittest.main(verbosity=2)
