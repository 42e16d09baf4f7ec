#!/usr/bin/env python3
"""ventrix-cli book serve over real HTTP: who is refused (each refusal a 403
that leaves the book as it was), the headers on every answer, markup from
logs and file names shown as text, a body too large refused without the
server's memory growing and the limit exact to the byte, the API answering as
the commands print, and the idle limit counted from the last request.

Usage: serve_http_test.py VENTRIX_CLI GOLDEN_DIR"""

import json
import os
import signal
import stat
import sqlite3
import subprocess
import sys
import threading
import time
from html.parser import HTMLParser

sys.path.insert(0, os.path.dirname(__file__))
from serve_support import (Failure, Run, Server, check, exit_status,  # noqa: E402
                           post_pieces, run_steps, wait_for)

CLI, GOLDEN = sys.argv[1], sys.argv[2]

SECURITY_HEADERS = {
    "Content-Security-Policy":
        "default-src 'none'; img-src 'self' data:; style-src 'self' 'unsafe-inline'; "
        "script-src 'self'; connect-src 'self'; form-action 'self'; frame-ancestors 'none'",
    "X-Content-Type-Options": "nosniff",
    "Referrer-Policy": "same-origin",
}

# A log whose header holds markup: it must reach the page as text.
MARKUP_LOG = b"<\n<i id=x>i</i>\n11.380000,47.210000,1200\n11.385000,47.213000,1230\n>\n"
MARKUP_FILE_NAME = '<img id="y" src=x>.raw'

# What the pilot writes down, holding markup: shown as text on every page.
MARKUP_EDIT = {"site": '<b id="s">S</b>', "glider": '<em id="g">G</em>',
               "notes": '<script id="n">alert(1)</script>\n<i id="n2">'}

EDIT = json.dumps({"site": "Evil", "glider": "Evil", "notes": "Evil", "airtime_s": 60}).encode()


class Elements(HTMLParser):
    """The elements a page's markup makes, with their ids."""

    def __init__(self, text):
        super().__init__()
        self.ids = set()
        self.tags = []
        self.feed(text)

    def handle_starttag(self, tag, attrs):
        self.tags.append(tag)
        for name, value in attrs:
            if name == "id":
                self.ids.add(value)


def has_security_headers(headers, what):
    for name, value in SECURITY_HEADERS.items():
        check(headers.get(name) == value, f"{what}: {name} is {headers.get(name)!r}")


def refused(server, run, what, answer):
    status, headers, body = answer
    check(status == 403, f"{what}: status {status}, not 403")
    has_security_headers(headers, what)
    check(b"47.21" not in body and b"1435150608" not in body,
          f"{what}: the refusal holds something of the book: {body[:200]!r}")


def test_refusals(server, run):
    before = run.flights()
    cases = {
        "no token, the season page": server.request("GET", "/"),
        "no token, the API": server.request("GET", "/api/flights"),
        "a wrong token in the address": server.request("GET", "/?token=" + "0" * 64),
        "a wrong cookie": server.request("GET", "/api/flights",
                                         {"Cookie": f"ventrix_book_{server.port}={'1' * 64}"}),
        "a wrong bearer": server.request("GET", "/api/flights",
                                         {"Authorization": "Bearer " + "2" * 64}),
        "a foreign Host (a rebound name)": server.request(
            "GET", "/api/flights", {"Authorization": f"Bearer {server.token}"},
            host=f"evil.example:{server.port}"),
        "a foreign Host on the address's token": server.request(
            "GET", f"/?token={server.token}", host=f"evil.example:{server.port}"),
        "a foreign Origin on a removal": server.request(
            "DELETE", "/api/flights/1", {"Cookie": server.cookie, "Origin": "http://evil.example"}),
        "a foreign Origin beside the bearer": server.request(
            "DELETE", "/api/flights/1",
            {"Authorization": f"Bearer {server.token}", "Origin": "http://evil.example"}),
        "Origin null on a removal": server.request(
            "POST", "/flights/1/remove", {"Cookie": server.cookie, "Origin": "null"}, b""),
        "a cookie and no Origin on a change": server.request(
            "POST", "/flights/1/remove", {"Cookie": server.cookie}, b""),
        # What a form on another site sends: its Origin, no SameSite=Strict cookie.
        "a cross-site form post": server.request(
            "POST", "/flights/1/remove",
            {"Origin": "http://evil.example", "Content-Type": "application/x-www-form-urlencoded"},
            b"x=1"),
        "a cross-site form post that adds": server.request(
            "POST", "/api/flights",
            {"Origin": "http://evil.example", "Content-Type": "text/plain",
             "X-File-Name": "a.raw"}, MARKUP_LOG),
        "the address's token on a change": server.request(
            "DELETE", f"/api/flights/1?token={server.token}", {"Origin": server.origin}),
        "a cross-site Stop": server.request(
            "POST", "/stop", {"Origin": "http://evil.example"}, b""),
        "no token on an edit": server.request(
            "PATCH", "/api/flights/1", {"Origin": server.origin}, EDIT),
        "a wrong bearer on an edit": server.request(
            "PATCH", "/api/flights/1", {"Authorization": "Bearer " + "3" * 64}, EDIT),
        "a foreign Host on an edit": server.request(
            "PATCH", "/api/flights/1", {"Authorization": f"Bearer {server.token}"}, EDIT,
            host=f"evil.example:{server.port}"),
        "a foreign Origin on an edit": server.request(
            "PATCH", "/api/flights/1", {"Cookie": server.cookie, "Origin": "http://evil.example"},
            EDIT),
        "a cookie and no Origin on an edit": server.request(
            "PATCH", "/api/flights/1", {"Cookie": server.cookie}, EDIT),
        "a cross-site form post that edits": server.request(
            "POST", "/flights/1/edit",
            {"Origin": "http://evil.example", "Content-Type": "application/x-www-form-urlencoded"},
            b"site=Evil&airtime=1h00"),
        "Origin null on the edit form": server.request(
            "POST", "/flights/1/edit",
            {"Cookie": server.cookie, "Origin": "null",
             "Content-Type": "application/x-www-form-urlencoded"}, b"site=Evil"),
        "a foreign Origin on a site's rename": server.request(
            "PATCH", "/api/sites/1", {"Cookie": server.cookie, "Origin": "http://evil.example"},
            b'{"name": "Evil"}'),
        "no token on a site's rename": server.request(
            "PATCH", "/api/sites/1", {"Origin": server.origin}, b'{"name": "Evil"}'),
        "a cross-site form post that renames a site": server.request(
            "POST", "/sites/1/rename",
            {"Origin": "http://evil.example", "Content-Type": "application/x-www-form-urlencoded"},
            b"name=Evil"),
    }
    for what, answer in cases.items():
        refused(server, run, what, answer)
    check(run.flights() == before, "a refused request changed the book")
    check(server.process.poll() is None, "a refused Stop stopped the server")


def test_cookie_and_headers(server, run):
    status, headers, body = server.request("GET", f"/?token={server.token}")
    check(status == 200, f"the address gave {status}")
    cookie = headers.get("Set-Cookie", "")
    parts = [p.strip() for p in cookie.split(";")]
    check(parts[0] == server.cookie, f"the cookie is {cookie!r}")
    for attribute in ("HttpOnly", "SameSite=Strict", "Path=/"):
        check(attribute in parts, f"the cookie lacks {attribute}: {cookie!r}")
    for path in ("/", "/flights/1", "/add", "/download", "/sites", "/static/book.css",
                 "/static/book.js", "/api/flights", "/api/flights/999", "/api/sites",
                 "/api/gliders", "/api/stats", "/no-such-page"):
        status, headers, _ = server.page(path)
        check(status in (200, 404), f"{path}: status {status}")
        has_security_headers(headers, path)
    status, headers, body = server.page("/")
    check(b"<script>" not in body and b"<script " in body, "the season page has inline script")


def test_headers_on_every_answer(server, run):
    """The security headers on what is no plain page too: exports, the answers
    to changes (the API's and the forms'), refusals, and redirects."""
    form = {"Cookie": server.cookie, "Origin": server.origin,
            "Content-Type": "application/x-www-form-urlencoded"}
    log = b"<\n0900010311\n11.400000,47.200000,1500\n11.410000,47.210000,1400\n>\n"
    add = server.api("POST", "/api/flights", log, {"X-File-Name": "headers.raw"})
    check(add[0] == 200, f"adding the flight to remove: {add[0]} {add[2]!r}")
    added = json.loads(add[2])["flight"]["id"]
    site = json.loads(run.book_command("show", "1", "--json"))["site_id"]
    boundary = "ventrixboundary"
    files = (f"--{boundary}\r\nContent-Disposition: form-data; name=\"files\"; "
             "filename=\"again.raw\"\r\nContent-Type: application/octet-stream\r\n\r\n"
             ).encode() + log + f"\r\n--{boundary}--\r\n".encode()
    answers = {
        **{f"the {kind} export": (200, server.api("GET", f"/api/flights/1/export.{kind}"))
           for kind in ("kml", "gpx", "geojson", "csv")},
        "the export of a missing flight": (404, server.api("GET", "/api/flights/999/export.gpx")),
        "an add": (200, add),
        "an add refused": (400, server.api("POST", "/api/flights", b"no positions here\n",
                                           {"X-File-Name": "empty.raw"})),
        "an edit": (200, server.api("PATCH", "/api/flights/1", b'{"notes": "headers"}')),
        "an edit refused": (400, server.api("PATCH", "/api/flights/1", b'{"pilot": "x"}')),
        "the add form": (200, server.request("POST", "/add", {
            **form, "Content-Type": f"multipart/form-data; boundary={boundary}"}, files)),
        "the edit form's redirect": (303, server.request("POST", "/flights/1/edit", form,
                                                         b"notes=headers")),
        "the rename form's redirect": (303, server.request(
            "POST", f"/sites/{site}/rename", form, b"name=Headers+Hill")),
        "the download form's redirect": (303, server.request(
            "POST", "/downloads", form,
            f"port=COM8&folder={run.dir}&until_end=on".encode())),
        "a download refused": (400, server.api("POST", "/api/downloads", b"")),
        "the remove form": (200, server.request("POST", f"/flights/{added}/remove", form, b"")),
        "a removal of a missing flight": (404, server.api("DELETE", f"/api/flights/{added}")),
    }
    for what, (expected, (status, headers, body)) in answers.items():
        check(status == expected, f"{what}: status {status}, not {expected}: {body[:200]!r}")
        has_security_headers(headers, what)


def test_markup_shown_as_text(server, run):
    status, _, body = server.api("POST", "/api/flights", MARKUP_LOG,
                                 {"X-File-Name": MARKUP_FILE_NAME})
    check(status == 200, f"adding the markup log: {status} {body!r}")
    answer = json.loads(body)
    flight = answer["flight"]["id"]
    check(answer["flight"]["header"] == "<i id=x>i</i>", f"header in JSON: {answer!r}")
    # The line as book add prints it: quotes escaped as the terminal shows them.
    check(answer["line"] == f'<img id=\\"y\\" src=x>.raw: added as {flight}',
          f"line: {answer['line']!r}")
    for path in ("/", f"/flights/{flight}", f"/flights/{flight}/remove"):
        _, _, page = server.page(path)
        text = page.decode()
        elements = Elements(text)
        check("x" not in elements.ids and "i" not in elements.tags,
              f"{path}: the header became an element")
        check("&lt;i id=x&gt;i&lt;/i&gt;" in text, f"{path}: the header is not shown as text")
    status, _, body = server.api("PATCH", f"/api/flights/{flight}",
                                 json.dumps(MARKUP_EDIT).encode())
    check(status == 200, f"the edit holding markup: {status} {body!r}")
    for path in ("/", f"/?site={MARKUP_EDIT['site']}", f"/flights/{flight}", "/sites"):
        _, _, page = server.page(path.replace(" ", "%20").replace('"', "%22"))
        text = page.decode()
        elements = Elements(text)
        made = {"s", "g", "n", "n2"} & elements.ids
        check(not made and "b" not in elements.tags and "em" not in elements.tags,
              f"{path}: what the pilot wrote became elements {made}")
        check("&lt;b id=&quot;s&quot;&gt;S&lt;/b&gt;" in text,
              f"{path}: the site's name is not shown as text")
    # The report of the same book: its cards, tables and map show them as text too.
    report = os.path.join(run.dir, "report.html")
    run.book_command("report", "--output", report)
    with open(report, encoding="utf-8") as page:
        text = page.read()
    elements = Elements(text)
    made = {"x", "s", "g", "n", "n2"} & elements.ids
    check(not made and not {"i", "b", "em", "script"} & set(elements.tags),
          f"the report: the header or what the pilot wrote became elements {made}")
    for shown in ("<code>&lt;i id=x&gt;i&lt;/i&gt;</code>",
                  "<td>&lt;b id=&quot;s&quot;&gt;S&lt;/b&gt;</td>",
                  "<td>&lt;em id=&quot;g&quot;&gt;G&lt;/em&gt;</td>",
                  "<dd>&lt;script id=&quot;n&quot;&gt;alert(1)&lt;/script&gt;\\x0A"
                  "&lt;i id=&quot;n2&quot;&gt;</dd>"):
        check(shown in text, f"the report does not show {shown!r}")
    check(text.count("&lt;b id=&quot;s&quot;&gt;S&lt;/b&gt; (1 flight)") == 2,
          "the report's map does not label the site with its name as text")
    # The same file through the page's form: its name in the result line.
    boundary = "ventrixboundary"
    form = (f"--{boundary}\r\nContent-Disposition: form-data; name=\"files\"; "
            f"filename=\"{MARKUP_FILE_NAME.replace(chr(34), '%22')}\"\r\n"
            "Content-Type: application/octet-stream\r\n\r\n").encode() + MARKUP_LOG + \
        f"\r\n--{boundary}--\r\n".encode()
    status, _, page = server.request(
        "POST", "/add", {"Cookie": server.cookie, "Origin": server.origin,
                         "Content-Type": f"multipart/form-data; boundary={boundary}"}, form)
    check(status == 200, f"the add form: {status}")
    elements = Elements(page.decode())
    check("y" not in elements.ids and "img" not in elements.tags,
          "the file name became an element")
    check(b"already in the book as" in page, f"the add form's line: {page[-400:]!r}")


def test_large_body_refused(server, run):
    before = run.flights()
    memory_before = server.memory_kib()
    size = 100 * 1024 * 1024
    answer = post_pieces(server, f"Content-Length: {size}", (b"1" * (1 << 20) for _ in range(100)))
    check(answer is not None and answer[0] == 413, f"a 100 MB body got {answer!r:.120}")
    growth = server.memory_kib() - memory_before
    check(growth < 40 * 1024, f"the server grew by {growth} KiB with a 100 MB body")
    check(run.flights() == before, "the refused body changed the book")
    check(server.process.poll() is None, "the server ended on a large body")


def post_body(server, size):
    """POST /api/flights with a body of size bytes that holds no position."""
    return post_pieces(server, f"Content-Length: {size}", [b"1" * size], "limit.raw")


def test_body_limit_boundary(server, run):
    """A body of 8 MB (8 << 20 bytes) is the largest taken: the add reads it
    and says why it is no flight; one byte more is refused with 413."""
    before = run.flights()
    limit = 8 << 20
    answer = post_body(server, limit)
    check(answer is not None, "a body of 8 MB got no answer")
    status, _, body = answer
    check(status == 400 and json.loads(body) == {
        "error": "limit.raw: not added: it holds no position"},
        f"a body of 8 MB was not read as a file: {status} {body[:200]!r}")
    answer = post_body(server, limit + 1)
    check(answer is not None, "a body of 8 MB and a byte got no answer")
    status, headers, body = answer
    check(status == 413 and json.loads(body) == {
        "error": "refused: the request is larger than the server takes"},
        f"a body of 8 MB and a byte: {status} {body[:200]!r}")
    has_security_headers(headers, "the 413 answer")
    check(run.flights() == before, "a body at the limit changed the book")
    check(server.process.poll() is None, "the server ended on a body at the limit")


def test_api_as_commands_print(server, run):
    status, _, body = server.api("GET", "/api/flights")
    check(status == 200 and json.loads(body) == run.flights(), "GET /api/flights is not book list")
    check(body.decode() == run.book_command("list", "--json").decode(),
          "GET /api/flights differs from book list --json byte for byte")
    status, _, body = server.api("GET", "/api/flights/1")
    check(body == run.book_command("show", "1", "--json"), "GET /api/flights/1 is not book show")
    status, _, body = server.api("GET", "/api/flights/999")
    check(status == 404 and json.loads(body) == {"error": "there is no flight 999 in the book"},
          f"a missing flight: {status} {body!r}")
    status, _, body = server.api("GET", "/api/flights?year=nineteen")
    check(status == 400 and "error" in json.loads(body), f"a bad year: {status} {body!r}")
    # The filter is read by the book's one rule, in the command line's words.
    for query, words in (("year=20245", 'year takes YYYY, not "20245"'),
                         ("from=2011-13-45", 'from takes YYYY-MM-DD, not "2011-13-45"'),
                         ("to=2011-02-30", 'to takes YYYY-MM-DD, not "2011-02-30"')):
        status, _, body = server.api("GET", f"/api/flights?{query}")
        check(status == 400 and json.loads(body) == {"error": words},
              f"/api/flights?{query}: {status} {body!r}")
        status, _, body = server.api("GET", f"/api/stats?{query}")
        check(status == 400 and json.loads(body) == {"error": words},
              f"/api/stats?{query}: {status} {body!r}")
        status, _, _ = server.api("GET", f"/?{query}")
        check(status == 400, f"the season page with {query}: {status}")
    status, _, body = server.api("GET", "/api/flights?year=2030")
    check(status == 200 and body == b"[]\n"
          and body == run.book_command("list", "--json", "--year", "2030"),
          f"an empty list: {body!r}")
    status, _, body = server.api("GET", "/api/flights?year=2008")
    check([f["date"]["year"] for f in json.loads(body)] == [2008] * len(json.loads(body)),
          "year=2008 kept other years")

    status, headers, body = server.api("GET", "/api/flights/1/export.gpx")
    exported = os.path.join(run.dir, "export")
    os.makedirs(exported, exist_ok=True)
    run.book_command("export", "1", "--format", "gpx", "--output-dir", exported)
    name = os.listdir(exported)[0]
    check(status == 200 and body == open(os.path.join(exported, name), "rb").read(),
          "the GPX export differs from book export's file")
    check(headers.get("Content-Disposition", "").startswith(f'attachment; filename="{name}"'),
          f"the attachment is {headers.get('Content-Disposition')!r}, not {name}")

    status, _, body = server.api("POST", "/api/flights", b"no positions here\n",
                                 {"X-File-Name": "empty.raw"})
    check(status == 400 and json.loads(body) == {
        "error": "empty.raw: not added: it holds no position"}, f"a file of no position: {body!r}")
    status, _, body = server.api("POST", "/api/flights", MARKUP_LOG)
    check(status == 400, f"an add without X-File-Name: {status}")

    # A command's change is seen by the next request: nothing is cached.
    sample = os.path.join(GOLDEN, "one-point.log")
    run.book_command("add", sample)
    _, _, body = server.api("GET", "/api/flights")
    served = json.loads(body)
    check(served == run.flights(), f"a flight added by a command is not served: {len(served)} served, {len(run.flights())} in the book")
    last = run.flights()[-1]["id"]
    status, _, body = server.api("DELETE", f"/api/flights/{last}")
    check(status == 200 and json.loads(body)["line"] == f"removed flight {last}",
          f"DELETE: {status} {body!r}")
    check(all(f["id"] != last for f in run.flights()), "DELETE left the flight in the book")
    status, _, body = server.api("DELETE", f"/api/flights/{last}")
    check(status == 404, f"a second DELETE: {status} {body!r}")

    status, _, body = server.api("GET", "/api/ports")
    ports = json.loads(body)
    check(status == 200 and [p["name"] for p in ports] == [f"COM{n}" for n in range(1, 17)],
          f"the ports: {body[:200]!r}")
    status, _, body = server.api("POST", "/api/downloads", b"")
    check(status == 400 and json.loads(body) == {"error": "missing PORT"},
          f"a download without a port: {status} {body!r}")
    as_json = {"Content-Type": "application/json"}
    status, _, body = server.api("POST", "/api/downloads", b'{"folder": "/tmp"}', as_json)
    check(status == 400 and json.loads(body) == {"error": "missing PORT"},
          f"a JSON download without a port: {status} {body!r}")
    status, _, body = server.api("POST", "/api/downloads",
                                 json.dumps({"port": "COM9", "folder": run.dir,
                                             "until_end": True}).encode(), as_json)
    started = json.loads(body)
    check(status == 201 and started["port"] == "COM9" and started["folder"] == run.dir
          and started["until_end"] is True, f"a download asked for in JSON: {status} {body!r}")


def edit(server, flight, fields):
    status, _, body = server.api("PATCH", f"/api/flights/{flight}", json.dumps(fields).encode())
    return status, json.loads(body)


def test_edit_api(server, run):
    """PATCH as book edit does it, with its words on refusal; the lists and
    totals as the commands print them."""
    logger_start = json.loads(run.book_command("show", "1", "--json"))["start"]
    status, answer = edit(server, 1, {"site": "Brauneck", "glider": "Ozone Rush",
                                      "notes": "thermals\nat noon", "airtime_s": 5700,
                                      "start": "2008-06-15T12:05Z"})
    shown = json.loads(run.book_command("show", "1", "--json"))
    check(status == 200 and answer == shown, f"PATCH gave {status} {answer!r}, show {shown!r}")
    check((shown["site"], shown["glider"], shown["notes"], shown["airtime_s"], shown["start"]) ==
          ("Brauneck", "Ozone Rush", "thermals\nat noon", 5700, "2008-06-15T12:05Z"),
          f"the edit did not set every field: {shown!r}")
    # The corrected start is the one the list's filters and the season page go by.
    check(edit(server, 1, {"start": "2010-06-15T12:05Z"})[0] == 200, "a start in 2010")
    for query, args in (("year=2010", ("--year", "2010")), ("year=2008", ("--year", "2008")),
                        ("from=2010-06-15&to=2010-06-15", ("--from", "2010-06-15",
                                                           "--to", "2010-06-15"))):
        _, _, body = server.api("GET", "/api/flights?" + query)
        check(body == run.book_command("list", *args, "--json"),
              f"/api/flights?{query} is not book list {' '.join(args)} --json")
    _, _, page = server.page("/?year=2010")
    check(b'href="/flights/1"' in page and b"2010-06-15 12:05" in page,
          "the season of 2010 does not show flight 1 at its corrected start")
    check(edit(server, 1, {"start": "2008-06-15T12:05Z"})[0] == 200, "the start back in 2008")
    status, answer = edit(server, 1, {"airtime_s": "1h05"})
    check(status == 200 and answer["airtime_s"] == 3900 and answer["glider"] == "Ozone Rush",
          f"an airtime as the command takes it: {answer!r}")

    before = run.flights()
    refusals = {
        "not JSON": (b"site=Brauneck", 400, "the body is not a JSON object; no flight was changed"),
        "a JSON array": (b"[]", 400, "the body is not a JSON object; no flight was changed"),
        "an unknown field": (b'{"site": "A", "pilot": "B"}', 400,
                             'unknown field "pilot": use site, glider, notes, airtime_s or start;'
                             ' no flight was changed'),
        "a number for a site": (b'{"site": 5}', 400,
                                "site takes a string or null; no flight was changed"),
        "an airtime of 99 minutes past the hour": (
            b'{"glider": "X", "airtime_s": "1h99"}', 400,
            '"1h99" is no airtime: use 1h35, 95m or 1:35; no flight was changed'),
        "seconds not whole minutes": (
            b'{"airtime_s": 95}', 400,
            "airtime_s 95 is no airtime: use whole minutes, in seconds; no flight was changed"),
        "a start on 30 February": (
            b'{"site": "X", "start": "2008-02-30T10:00Z"}', 400,
            '"2008-02-30T10:00Z" is no start: use YYYY-MM-DDTHH:MMZ (UTC); no flight was changed'),
    }
    for what, (body, expected_status, error) in refusals.items():
        status, _, answer = server.api("PATCH", "/api/flights/1", body)
        check(status == expected_status and json.loads(answer) == {"error": error},
              f"{what}: {status} {answer!r}")
    # The command's own words for a flight that is not there.
    command = subprocess.run([CLI, "book", "edit", "999", "--notes", "x", "--book", run.book],
                             env=run.env, capture_output=True)
    status, answer = edit(server, 999, {"notes": "x"})
    check(status == 404 and answer["error"] in command.stderr.decode() and
          answer["error"] == "there is no flight 999 in the book; no flight was changed",
          f"a missing flight: {status} {answer!r}; the command said {command.stderr!r}")
    check(run.flights() == before, "a refused edit changed the book")

    status, answer = edit(server, 1, {"notes": None, "airtime_s": None, "start": ""})
    check(status == 200 and answer["notes"] is None and answer["airtime_s"] is None and
          answer["start"] == logger_start and answer["glider"] == "Ozone Rush",
          f"null and empty clear ({logger_start} the logger's start): {answer!r}")

    # Sites: the list, a rename, and what a rename refuses.
    second = next(f["id"] for f in run.flights() if f["id"] != 1)
    check(edit(server, second, {"site": "Tegelberg"})[0] == 200, "a second site")
    status, _, body = server.api("GET", "/api/sites")
    check(status == 200 and body == run.book_command("sites", "--json"),
          f"GET /api/sites is not book sites --json: {body!r}")
    sites = {site["name"]: site["id"] for site in json.loads(body)}
    brauneck = sites["Brauneck"]
    status, _, body = server.api("PATCH", f"/api/sites/{brauneck}", b'{"name": "Brauneck Nord"}')
    renamed = json.loads(body)
    check(status == 200 and renamed["name"] == "Brauneck Nord" and renamed["id"] == brauneck and
          json.loads(run.book_command("show", "1", "--json"))["site"] == "Brauneck Nord",
          f"a rename: {status} {body!r}")
    before = run.flights()
    site_refusals = {
        "another site's name": (f"/api/sites/{brauneck}", b'{"name": "Tegelberg"}', 409,
                                f"site {sites['Tegelberg']} is named Tegelberg already;"
                                " no site was renamed"),
        "an empty name": (f"/api/sites/{brauneck}", b'{"name": ""}', 400,
                          "a site's name cannot be empty; no site was renamed"),
        "no such site": ("/api/sites/999", b'{"name": "X"}', 404,
                         "there is no site 999 in the book; no site was renamed"),
        "no name": (f"/api/sites/{brauneck}", b'{"title": "X"}', 400,
                    "the body takes one field, name, a string; no site was renamed"),
    }
    for what, (path, body, expected_status, error) in site_refusals.items():
        status, _, answer = server.api("PATCH", path, body)
        check(status == expected_status and json.loads(answer) == {"error": error},
              f"{what}: {status} {answer!r}")
    check(run.flights() == before, "a refused rename changed the book")

    status, _, body = server.api("GET", "/api/gliders")
    check(status == 200 and body == run.book_command("gliders", "--json"),
          f"GET /api/gliders is not book gliders --json: {body!r}")
    for query, args in (("", ()), ("?by=year", ("--by", "year")), ("?by=month", ("--by", "month")),
                        ("?by=site", ("--by", "site")), ("?by=glider", ("--by", "glider")),
                        ("?by=site&glider=Ozone%20Rush", ("--by", "site", "--glider", "Ozone Rush")),
                        ("?by=month&year=2008", ("--by", "month", "--year", "2008"))):
        status, _, body = server.api("GET", "/api/stats" + query)
        check(status == 200 and body == run.book_command("stats", *args, "--json"),
              f"GET /api/stats{query} is not book stats {' '.join(args)} --json: {body!r}")
    status, _, body = server.api("GET", "/api/stats?by=week")
    check(status == 400 and json.loads(body) == {
        "error": 'by takes year, month, site or glider, not "week"'}, f"by=week: {body!r}")
    status, _, body = server.api("GET", "/api/flights?glider=Ozone%20Rush")
    check([f["id"] for f in json.loads(body)] == [1], f"glider=Ozone Rush: {body!r}")
    status, _, body = server.api("GET", "/api/flights?site=Tegelberg")
    check([f["id"] for f in json.loads(body)] == [second], f"site=Tegelberg: {body!r}")


def test_edit_form(server, run):
    """The flight page's form without a script: a same-origin post, then the
    flight's page again; a refusal says why and changes nothing."""
    headers = {"Cookie": server.cookie, "Origin": server.origin,
               "Content-Type": "application/x-www-form-urlencoded"}
    status, answer_headers, _ = server.request(
        "POST", "/flights/1/edit", headers,
        b"site=Wallberg&glider=Ozone+Rush&airtime=95m&start=&notes=line+one%0D%0Aline+two")
    shown = json.loads(run.book_command("show", "1", "--json"))
    check(status == 303 and answer_headers.get("Location") == "/flights/1",
          f"the form's post: {status} {answer_headers.get('Location')!r}")
    check((shown["site"], shown["airtime_s"], shown["notes"]) ==
          ("Wallberg", 5700, "line one\nline two"), f"the form set {shown!r}")
    before = run.flights()
    status, _, page = server.request("POST", "/flights/1/edit", headers,
                                     b"site=Other&airtime=1h99")
    check(status == 400 and b"is no airtime" in page, f"a bad airtime in the form: {status}")
    status, _, page = server.request("POST", "/flights/999/edit", headers, b"site=Other")
    check(status == 404, f"the form of a missing flight: {status}")
    check(run.flights() == before, "a refused form changed the book")
    site = json.loads(run.book_command("show", "1", "--json"))["site_id"]
    status, answer_headers, _ = server.request("POST", f"/sites/{site}/rename", headers,
                                               b"name=Wallberg+S%C3%BCd")
    check(status == 303 and answer_headers.get("Location") == "/sites" and
          json.loads(run.book_command("show", "1", "--json"))["site"] == "Wallberg Süd",
          f"the rename form: {status}")


def test_concurrent_clients(server, run):
    """16 clients at once for a minute, 4 of them adding and removing flights
    of their own: every answer right, and the book sound afterwards."""
    expected_first = server.api("GET", "/api/flights/1")[2]
    stop_at = time.monotonic() + 60
    errors = []

    def reader():
        while time.monotonic() < stop_at and not errors:
            status, _, body = server.api("GET", "/api/flights")
            flights = json.loads(body)
            if status != 200 or not any(f["id"] == 1 for f in flights):
                errors.append(f"GET /api/flights: {status} {body[:100]!r}")
            status, _, body = server.page("/flights/1")
            if status != 200 or b"svg class=\"track\"" not in body:
                errors.append(f"GET /flights/1: {status}")
            status, _, body = server.api("GET", "/api/flights/1")
            if body != expected_first:
                errors.append(f"GET /api/flights/1 changed: {body[:100]!r}")

    def writer(n):
        log = (f"<\n09{n:02d}010199\n{7 + n / 100:.6f},46.000000,1000\n"
               f"{7 + n / 100:.6f},46.010000,1100\n>\n").encode()
        while time.monotonic() < stop_at and not errors:
            status, _, body = server.api("POST", "/api/flights", log, {"X-File-Name": f"{n}.raw"})
            answer = json.loads(body)
            if status != 200 or not answer["line"].startswith(f"{n}.raw: added as "):
                errors.append(f"POST by client {n}: {status} {body!r}")
                return
            flight = answer["flight"]["id"]
            status, _, body = server.request("DELETE", f"/api/flights/{flight}",
                                             {"Cookie": server.cookie, "Origin": server.origin})
            if status != 200:
                errors.append(f"DELETE {flight} by client {n}: {status} {body!r}")

    def guarded(client, *args):
        try:
            client(*args)
        except OSError as error:
            errors.append(f"{client.__name__}: {error!r}")

    threads = [threading.Thread(target=guarded, args=(reader,)) for _ in range(12)]
    threads += [threading.Thread(target=guarded, args=(writer, n)) for n in range(4)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    check(not errors, f"{len(errors)} wrong answers, the first: {errors[0] if errors else ''}")
    with sqlite3.connect(run.book) as db:
        verdict = db.execute("PRAGMA integrity_check").fetchone()[0]
    check(verdict == "ok", f"the book after 16 clients: {verdict}")
    check(server.api("GET", "/api/flights/1")[2] == expected_first, "flight 1 changed")


def test_stops(run):
    for how in ("SIGTERM", "SIGINT", "Stop"):
        server = Server(run)
        if how == "Stop":
            status, _, _ = server.request("POST", "/stop",
                                          {"Cookie": server.cookie, "Origin": server.origin}, b"")
            check(status == 200, f"Stop gave {status}")
            wait_for(lambda: server.process.poll() is not None, 10, "the end after Stop")
            status = server.process.returncode
        else:
            status = server.stop(getattr(signal, how))
        check(status == 0, f"after {how} the server exited with {status}")


def test_one_server_per_book(run):
    """A second start with --open opens the running server's page and ends;
    the address file is the user's alone and goes with the server; a file a
    dead server left starts a new one; and the server ends by itself once idle."""
    bin_dir = os.path.join(run.dir, "bin")
    runtime = os.path.join(run.dir, "runtime")
    os.makedirs(bin_dir)
    os.makedirs(runtime, mode=0o700)
    opened = os.path.join(run.dir, "opened")
    fake = os.path.join(bin_dir, "xdg-open")
    with open(fake, "w") as f:
        f.write(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{opened}"\n')
    os.chmod(fake, 0o755)
    saved = dict(run.env)
    run.env["PATH"] = bin_dir + os.pathsep + run.env["PATH"]
    run.env["XDG_RUNTIME_DIR"] = runtime
    address_file = run.book + ".serve"
    try:
        first = Server(run)
        try:
            check(open(address_file).read() == f"{first.url}\npid {first.process.pid}\n",
                  f"the address file holds {open(address_file).read()!r}")
            mode = stat.S_IMODE(os.stat(address_file).st_mode)
            check(mode == 0o600, f"the address file's mode is {mode:o}")
            second = subprocess.run([CLI, "book", "serve", "--open", "--book", run.book],
                                    env=run.env, capture_output=True, timeout=30)
            check(second.returncode == 0 and second.stdout.decode() == first.url + "\n",
                  f"the second start: {second.returncode} {second.stdout!r} {second.stderr!r}")
            wait_for(lambda: os.path.exists(opened), 10, "the browser's opening")
            page = open(open(opened).read().strip()).read()
            check(first.url in page, f"the browser was sent elsewhere: {page!r}")
            check(first.process.poll() is None, "the second start stopped the first")
        finally:
            first.stop()
        check(not os.path.exists(address_file), "the address file outlived its server")
        check(not os.listdir(runtime), f"the server left {os.listdir(runtime)}")

        # A server killed outright leaves its file: the next start serves anew.
        dead = Server(run)
        dead.process.kill()
        dead.process.wait()
        check(os.path.exists(address_file), "a killed server's file is not there to test with")
        fresh = Server(run, "--open")
        try:
            check(fresh.url != dead.url
                  and open(address_file).read() == f"{fresh.url}\npid {fresh.process.pid}\n",
                  "a dead server's file kept a new server from starting")
        finally:
            fresh.stop()

        run.env["VENTRIX_SERVE_IDLE_SECONDS"] = "2"
        idle = Server(run)
        try:
            check(idle.api("GET", "/api/flights")[0] == 200, "the idle server did not answer")
            wait_for(lambda: idle.process.poll() is not None, 60, "the end of an idle server")
            check(idle.process.returncode == 0, f"an idle end exits {idle.process.returncode}")
        finally:
            idle.stop()
    finally:
        run.env.clear()
        run.env.update(saved)


def test_requests_keep_the_server_up(run):
    """The idle limit counts from the last request: a server asked every half
    second stays up three times its limit, then ends once the requests stop,
    no sooner than the limit after the last one."""
    limit = 2
    saved = dict(run.env)
    run.env["VENTRIX_SERVE_IDLE_SECONDS"] = str(limit)
    try:
        server = Server(run)
    finally:
        run.env.clear()
        run.env.update(saved)
    try:
        start = time.monotonic()
        while time.monotonic() < start + 3 * limit:
            check(server.process.poll() is None,
                  f"the server ended {time.monotonic() - start:.1f} s into the requests")
            try:
                status = server.api("GET", "/api/flights")[0]
            except OSError as error:
                raise Failure(f"{time.monotonic() - start:.1f} s into the requests: {error!r}")
            check(status == 200, f"a request to the busy server gave {status}")
            time.sleep(0.5)
        last = time.monotonic()
        check(server.api("GET", "/api/stats")[0] == 200, "the last request was not answered")
        wait_for(lambda: server.process.poll() is not None, 60, "the end once the requests stopped")
        ended = time.monotonic()
        check(server.process.returncode == 0, f"an idle end exits {server.process.returncode}")
        check(ended - last >= limit,
              f"the server ended {ended - last:.2f} s after the last request, within its limit")
    finally:
        server.stop()


def main():
    run = Run(CLI)
    failures = []
    try:
        run.book_command("add", os.path.join(GOLDEN, "sample-1435150608.log"))
        server = Server(run)
        try:
            run_steps([(test.__name__, lambda test=test: test(server, run)) for test in (
                test_refusals, test_cookie_and_headers, test_markup_shown_as_text,
                test_api_as_commands_print, test_edit_api, test_edit_form,
                test_headers_on_every_answer, test_large_body_refused, test_body_limit_boundary,
                test_concurrent_clients)], failures)
        finally:
            server.stop()
        run_steps([(test.__name__, lambda test=test: test(run))
                   for test in (test_stops, test_one_server_per_book,
                                test_requests_keep_the_server_up)], failures)
    finally:
        run.remove()
    return exit_status(failures)


if __name__ == "__main__":
    sys.exit(main())
