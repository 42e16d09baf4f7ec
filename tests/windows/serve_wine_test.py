#!/usr/bin/python3
"""ventrix-cli.exe book serve under wine, reached by Chromium on Linux at
127.0.0.1 with the cookie its printed address sets. Every request of the API
is made by the page's own fetch: the flights, sites, gliders and statistics
answered as the Windows commands print them (--json), the exports byte for
byte the goldens, an edit, a site renamed, a removal, errors in the
command's words, and a download from the simulated logger on COM3 of the
prefix, started from the page, with the bar moving, the KML file byte for
byte in a Windows folder and the flight in the list.

Usage: serve_wine_test.py WINE CLI_EXE GOLDEN_DIR EXPECTED_KML ARTIFACT_DIR"""

import json
import os
import sys

from selenium.webdriver.common.by import By

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "serve"))
from serve_support import (Failure, Run, Server, browser, check,  # noqa: E402
                           download_from_page, exit_status, run_steps, wait_for,
                           windows_path)

WINE, CLI = sys.argv[1:3]
GOLDEN, EXPECTED, ARTIFACTS = [os.path.abspath(a) for a in sys.argv[3:6]]
SAMPLE = "sample-1435150608"
PREFIX = "windows serve: "

# The page's fetch, with its cookie and its own Origin; text bodies only.
FETCH = """
const [method, path, body, headers, done] = arguments;
fetch(path, {method, headers, body: body === null ? undefined : body})
  .then(async (r) => done({status: r.status, type: r.headers.get("Content-Type"),
                           disposition: r.headers.get("Content-Disposition"),
                           text: await r.text()}))
  .catch((e) => done({status: 0, text: String(e)}));
"""


def fetch(driver, method, path, body=None, headers=None):
    return driver.execute_async_script(FETCH, method, path, body, headers or {})


def fetch_json(driver, method, path, status=200, body=None, headers=None):
    answer = fetch(driver, method, path, body, headers)
    check(answer["status"] == status and answer["type"] == "application/json",
          f"{method} {path}: {answer['status']} {answer['type']} {answer['text'][:300]!r}")
    return json.loads(answer["text"])


def command_json(run, *args):
    return json.loads(run.book_command(*args, "--json"))


def test_flights(driver, run):
    """Add, list with filters, show, edit and export, each as the commands do it."""
    with open(os.path.join(GOLDEN, SAMPLE + ".log"), encoding="ascii") as log:
        added = fetch_json(driver, "POST", "/api/flights", body=log.read(),
                           headers={"X-File-Name": SAMPLE + ".log"})
    check(added["line"] == SAMPLE + ".log: added as 1" and added["flight"]["id"] == 1,
          f"the add: {added!r}")
    listed = fetch_json(driver, "GET", "/api/flights")
    check(listed == command_json(run, "list"), f"GET /api/flights is not book list: {listed!r}")
    for query, expected in (("year=2008", [1]), ("year=2009", []),
                            ("from=2008-06-15&to=2008-06-15", [1]), ("from=2008-06-16", [])):
        found = [f["id"] for f in fetch_json(driver, "GET", "/api/flights?" + query)]
        check(found == expected, f"GET /api/flights?{query}: {found}")
    shown = fetch_json(driver, "GET", "/api/flights/1")
    check(shown == command_json(run, "show", "1") and shown["header"] == "1435150608",
          f"GET /api/flights/1 is not book show: {shown!r}")

    fields = {"site": "Brauneck <Süd>", "glider": "Ozone Rush", "notes": "Thermals & a breeze",
              "airtime_s": 5700, "start": "2008-06-15T14:40Z"}
    edited = fetch_json(driver, "PATCH", "/api/flights/1", body=json.dumps(fields))
    check({k: edited[k] for k in fields} == fields, f"PATCH answered {edited!r}")
    check(command_json(run, "show", "1") == edited, "book show differs from the PATCH's answer")
    for query in ("site=Brauneck%20%3CS%C3%BCd%3E", "glider=Ozone%20Rush"):
        found = [f["id"] for f in fetch_json(driver, "GET", "/api/flights?" + query)]
        check(found == [1], f"GET /api/flights?{query}: {found}")

    # Each format as book export writes it.
    folder = os.path.join(run.dir, "exports")
    os.makedirs(folder)
    for format in ("kml", "gpx", "geojson", "csv"):
        answer = fetch(driver, "GET", f"/api/flights/1/export.{format}")
        # The export is named by the start the book shows: the corrected one.
        name = f"2008-06-15_1440_1435150608.{format}"
        run.book_command("export", "1", "--format", format, "--output-dir", windows_path(folder))
        with open(os.path.join(folder, name), encoding="utf-8", newline="") as exported:
            check(answer["status"] == 200 and answer["text"] == exported.read(),
                  f"export.{format}: {answer['status']}, not what book export writes")
        # The GPX is dated by the corrected start, the GeoJSON holds the
        # book's summary: the others are the goldens of the log itself.
        if format in ("kml", "csv"):
            with open(os.path.join(GOLDEN, f"{SAMPLE}.{format}"), encoding="utf-8",
                      newline="") as golden:
                check(answer["text"] == golden.read(), f"export.{format} is not the golden")
        check(f'filename="{name}"' in (answer["disposition"] or ""),
              f"export.{format} named {answer['disposition']!r}")


def test_sites_gliders_stats(driver, run):
    sites = fetch_json(driver, "GET", "/api/sites")
    check(sites == command_json(run, "sites"), f"GET /api/sites is not book sites: {sites!r}")
    site = fetch_json(driver, "GET", "/api/flights/1")["site_id"]
    renamed = fetch_json(driver, "PATCH", f"/api/sites/{site}", body='{"name": "Brauneck Nord"}')
    check(renamed["name"] == "Brauneck Nord", f"PATCH /api/sites/{site}: {renamed!r}")
    check(command_json(run, "show", "1")["site"] == "Brauneck Nord", "the rename is not in the book")
    gliders = fetch_json(driver, "GET", "/api/gliders")
    check(gliders == command_json(run, "gliders") and gliders[0]["name"] == "Ozone Rush",
          f"GET /api/gliders is not book gliders: {gliders!r}")
    for by in ("year", "month", "site", "glider"):
        stats = fetch_json(driver, "GET", f"/api/stats?by={by}")
        check(stats == command_json(run, "stats", "--by", by), f"GET /api/stats?by={by}: {stats!r}")


def test_errors(driver):
    for method, path, body, status, error in (
            ("GET", "/api/flights/99", None, 404, "there is no flight 99 in the book"),
            ("PATCH", "/api/flights/1", '{"airtime_s": -1}', 400, None),
            ("GET", "/api/stats?by=week", None, 400,
             'by takes year, month, site or glider, not "week"'),
            ("POST", "/api/downloads", "", 400, "missing PORT")):
        answer = fetch_json(driver, method, path, status, body)
        check(set(answer) == {"error"} and (error is None or answer["error"] == error),
              f"{method} {path}: {answer!r}")


def test_download(driver, server, run):
    """From the page, as a pilot starts it: COM3, a Windows folder, all 101 reads."""
    # Wine also gives COM1 to COM4 the machine's own /dev/ttyS0 to 3.
    ports = fetch_json(driver, "GET", "/api/ports")
    check([p["opens"] for p in ports if p["name"] == "COM3"] == [True], f"the ports: {ports!r}")
    folder = os.path.join(run.dir, "Flüge")
    os.makedirs(folder)
    seen, line, book_line = download_from_page(driver, server.origin, "COM3",
                                               windows_path(folder), 180)
    check(any(0 < v < 100 for v in seen) and seen[-1] == 100,
          f"the bar did not move from 0 to 100: {seen}")
    expected_line = f"wrote {windows_path(folder)}\\1435150608.kml (100 points)"
    check(line == expected_line, f"the last line is {line!r}, not {expected_line!r}")
    check(book_line.startswith("flight book: added as 2"), f"the book line is {book_line!r}")
    with open(os.path.join(folder, "1435150608.kml"), "rb") as written, \
            open(EXPECTED, "rb") as expected:
        check(written.read() == expected.read(), "the KML file differs from the Linux build's")
    download = fetch_json(driver, "GET", "/api/downloads/1")
    check(download["done"] and download["written"] and download["progress"] == 100 and
          download["port"] == "COM3" and download["flight"] == 2 and download["line"] == line,
          f"GET /api/downloads/1: {download!r}")
    driver.get(server.origin + "/")
    check(driver.find_elements(By.LINK_TEXT, "Flight 2"), "the download is not in the season's list")


def test_remove(driver, run):
    removed = fetch_json(driver, "DELETE", "/api/flights/2")
    check(removed["line"] == "removed flight 2", f"DELETE /api/flights/2: {removed!r}")
    check([f["id"] for f in command_json(run, "list")] == [1], "flight 2 is still in the book")
    fetch_json(driver, "DELETE", "/api/flights/2", 404)


def main():
    run = Run(CLI, wine=WINE)
    os.makedirs(ARTIFACTS, exist_ok=True)
    failures = []
    server = driver = None
    try:
        server = Server(run)
        driver = browser(run)
        driver.set_script_timeout(60)
        driver.get(server.url)  # the address with its token: sets the cookie
        check(driver.title == "Season - Flight book", f"the first page is {driver.title!r}")
        run_steps((("flights", lambda: test_flights(driver, run)),
                   ("sites, gliders, stats", lambda: test_sites_gliders_stats(driver, run)),
                   ("errors", lambda: test_errors(driver)),
                   ("download", lambda: test_download(driver, server, run)),
                   ("remove", lambda: test_remove(driver, run))), failures, PREFIX)
        driver.get(server.origin + "/")
        driver.save_screenshot(os.path.join(ARTIFACTS, "flightbook-serve-wine.png"))
        stop = fetch(driver, "POST", "/api/stop")
        check(stop["status"] == 200, f"Stop: {stop!r}")
        wait_for(lambda: server.process.poll() is not None, 20, "the server's end after Stop")
        check(server.process.returncode == 0, f"the server exited with {server.process.returncode}")
    except Failure as failure:
        failures.append(str(failure))
    finally:
        if driver:
            driver.quit()
        if server:
            server.stop()
        run.remove()
    return exit_status(failures, PREFIX)


if __name__ == "__main__":
    sys.exit(main())
