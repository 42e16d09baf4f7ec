"""The real "ventrix-cli book serve" in a folder of a test's own: start it
on a book, read its one address line, ask it over HTTP exactly as a client
chooses (its own Host, Origin and Cookie headers), and stop it."""

import http.client
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

ADDRESS = re.compile(r"http://127\.0\.0\.1:(\d+)/\?token=([0-9a-f]{64})")


def windows_path(path):
    """A Linux path as wine's programs name it: on drive Z:, the root."""
    return "Z:" + path.replace("/", "\\")


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class Run:
    """A folder of the test's own, with the book, the port map and the data home
    in it. With wine, cli is the Windows program, run under wine in the
    environment the wine test gave (its prefix and port map), and the book is
    named as Windows names it."""

    def __init__(self, cli, wine=None):
        self.command = [wine, cli] if wine else [cli]
        self.dir = tempfile.mkdtemp(prefix="ventrix-serve-")
        self.book = os.path.join(self.dir, "book.sqlite")
        self.book_name = windows_path(self.book) if wine else self.book
        self.line_end = "\r\n" if wine else "\n"
        self.env = dict(os.environ)
        if wine:
            return
        self.env["XDG_CONFIG_HOME"] = os.path.join(self.dir, "config")
        self.env["XDG_DATA_HOME"] = os.path.join(self.dir, "data")
        self.env["HOME"] = os.path.join(self.dir, "home")
        os.makedirs(os.path.join(self.env["XDG_CONFIG_HOME"], "ventrix", "ports"))
        os.makedirs(self.env["HOME"])

    def book_command(self, *args):
        done = subprocess.run([*self.command, "book", *args, "--book", self.book_name],
                              env=self.env, capture_output=True, timeout=60)
        check(done.returncode == 0, f"book {' '.join(args)} failed: {done.stderr.decode()}")
        return done.stdout

    def flights(self):
        return json.loads(self.book_command("list", "--json"))

    def write(self, name, data):
        path = os.path.join(self.dir, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def remove(self):
        shutil.rmtree(self.dir, ignore_errors=True)


class Server:
    def __init__(self, run, *args):
        self.process = subprocess.Popen(
            [*run.command, "book", "serve", "--book", run.book_name, *args], env=run.env,
            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        line = self.process.stdout.readline().decode()
        found = line.endswith(run.line_end) and ADDRESS.fullmatch(line[:-len(run.line_end)])
        if not found:
            self.process.kill()
            raise Failure(f"the server printed {line!r}, then {self.process.stderr.read()!r}")
        self.url = line.strip()
        self.port = int(found.group(1))
        self.token = found.group(2)
        self.host = f"127.0.0.1:{self.port}"
        self.origin = f"http://{self.host}"
        self.cookie = f"ventrix_book_{self.port}={self.token}"

    def request(self, method, path, headers=None, body=None, host=None):
        """One request with exactly the headers given (and Host)."""
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=30)
        connection.putrequest(method, path, skip_host=True, skip_accept_encoding=True)
        connection.putheader("Host", host or self.host)
        for name, value in (headers or {}).items():
            connection.putheader(name, value)
        if body is not None:
            connection.putheader("Content-Length", str(len(body)))
        connection.endheaders(body)
        answer = connection.getresponse()
        data = answer.read()
        connection.close()
        return answer.status, answer.headers, data

    def page(self, path, **headers):
        """A request of the page the browser holds: its cookie."""
        return self.request("GET", path, {"Cookie": self.cookie, **headers})

    def api(self, method, path, body=None, headers=None):
        """A request of a script: the bearer header, no Origin."""
        return self.request(method, path,
                            {"Authorization": f"Bearer {self.token}", **(headers or {})}, body)

    def memory_kib(self):
        with open(f"/proc/{self.process.pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        raise Failure("no VmRSS for the server")

    def stop(self, sig=signal.SIGTERM):
        if self.process.poll() is None:
            self.process.send_signal(sig)
        try:
            return self.process.wait(timeout=15)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            return None


def wait_for(condition, seconds, what):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.05)
    raise Failure(f"{what} did not happen within {seconds} s")


def browser(run):
    """Headless Chromium through Debian's chromedriver, with a profile in run's folder."""
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service

    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium refuses to run as root with it
    for argument in ("--headless", "--disable-gpu", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--disable-dev-shm-usage", "--window-size=1200,1000",
                     f"--user-data-dir={tempfile.mkdtemp(dir=run.dir, prefix='profile-')}"):
        options.add_argument(argument)
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def run_steps(steps, failures, prefix=""):
    """Runs each (name, step) in turn: a step's Failure is noted in failures
    and the next step still runs."""
    for name, step in steps:
        try:
            step()
            print(f"{prefix}ok: {name}")
        except Failure as failure:
            failures.append(f"{name}: {failure}")


def exit_status(failures, prefix=""):
    """Says each failure on standard error: 1 when there was one, else 0."""
    for failure in failures:
        print(f"{prefix}FAIL: {failure}", file=sys.stderr)
    return 1 if failures else 0


def download_from_page(driver, origin, port, folder, seconds):
    """A download of all 101 reads started from the Download page as a pilot
    starts it (the port chosen, the folder typed, "until the end" off so that
    the bar has time to move), the bar followed until the last line shows.
    Returns the bar's values in turn, the last line and the book's line."""
    from selenium.webdriver.common.by import By

    driver.get(origin + "/download")
    driver.find_element(By.CSS_SELECTOR, f"#port option[value={port}]").click()
    field = driver.find_element(By.ID, "folder")
    field.clear()
    field.send_keys(folder)
    until_end = driver.find_element(By.ID, "until_end")
    if until_end.is_selected():
        until_end.click()
    driver.find_element(By.ID, "download").click()
    seen = []
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        done = bool(driver.find_element(By.ID, "line").text)
        value = driver.execute_script("return document.getElementById('progress').value")
        if not seen or seen[-1] != value:
            seen.append(value)
        if done:
            break
        time.sleep(0.03)
    return (seen, driver.find_element(By.ID, "line").text,
            driver.find_element(By.ID, "book-line").text)


def post_pieces(server, framing, pieces, name="big.raw"):
    """POST /api/flights with the bearer token, the body's framing header
    ("Content-Length: N" or "Transfer-Encoding: chunked") and the body sent a
    piece at a time, for as long as the server takes it: the answer's status,
    headers and body, or None when the server closed without one."""
    sock = socket.create_connection(("127.0.0.1", server.port), timeout=60)
    sock.sendall((f"POST /api/flights HTTP/1.1\r\nHost: {server.host}\r\n"
                  f"Authorization: Bearer {server.token}\r\nX-File-Name: {name}\r\n"
                  f"{framing}\r\nConnection: close\r\n\r\n").encode())
    try:
        for piece in pieces:
            sock.sendall(piece)
    except (BrokenPipeError, ConnectionResetError):
        pass  # refused before the body was all sent
    answer = http.client.HTTPResponse(sock)
    try:
        answer.begin()
        return answer.status, answer.headers, answer.read()
    except (ConnectionResetError, http.client.RemoteDisconnected, socket.timeout):
        return None
    finally:
        sock.close()
