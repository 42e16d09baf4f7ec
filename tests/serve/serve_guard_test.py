#!/usr/bin/env python3
"""What keeps the book's server to this computer's user: another user's
connections closed unread (with the pilot's token and cookie), a planted
cookie that locks no one out, heads and bodies bounded before they are kept,
a stop that no connection holds up, one server per book that trusts only its
own, and files only the pilot can read. Run as root: another user (nobody)
plays the other account.
    serve_guard_test.py VENTRIX_CLI GOLDEN_DIR"""

import json
import os
import socket
import stat
import subprocess
import sys
import time

from serve_support import (Failure, Run, Server, check, exit_status, post_pieces, run_steps,
                           wait_for)

CLI, GOLDEN = sys.argv[1], sys.argv[2]
NOBODY = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]

# A client of another account: the request given, then what came back.
OTHER_CLIENT = r'''
import socket, sys
sock = socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=10)
sock.sendall(sys.argv[2].encode())
answer = b""
try:
    while True:
        part = sock.recv(4096)
        if not part:
            break
        answer += part
except OSError:
    pass
sys.stdout.write(repr(answer))
'''

# Connections of another account that send their head a byte at a time.
SLOW_CLIENTS = r'''
import socket, sys, time
socks = []
for _ in range(64):
    try:
        socks.append(socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=5))
    except OSError:
        pass
for _ in range(int(sys.argv[2])):
    for s in socks:
        try:
            s.send(b"G")
        except OSError:
            pass
    time.sleep(1)
'''


def as_other_user(script, *args, timeout=60):
    return subprocess.run([*NOBODY, sys.executable, "-c", script, *map(str, args)],
                          capture_output=True, timeout=timeout)


def raw(server, text, timeout=30):
    """text sent as it is; the whole answer."""
    sock = socket.create_connection(("127.0.0.1", server.port), timeout=timeout)
    sock.sendall(text.encode() if isinstance(text, str) else text)
    answer = b""
    try:
        while True:
            part = sock.recv(65536)
            if not part:
                break
            answer += part
    except OSError:
        pass
    sock.close()
    return answer


def test_another_user_is_closed_unread(server, run):
    before = run.flights()
    request = (f"DELETE /api/flights/1 HTTP/1.1\r\nHost: {server.host}\r\n"
               f"Authorization: Bearer {server.token}\r\nCookie: {server.cookie}\r\n"
               f"Content-Length: 0\r\n\r\n")
    done = as_other_user(OTHER_CLIENT, server.port, request)
    check(done.returncode == 0, f"the other user's client failed: {done.stderr!r}")
    check(done.stdout == b"b''", f"another user was answered: {done.stdout[:200]!r}")
    check(run.flights() == before, "another user's request changed the book")
    status, _, _ = server.api("GET", "/api/flights")
    check(status == 200, f"the pilot after another user: {status}")


def test_a_planted_cookie_locks_no_one_out(server, run):
    planted = f"ventrix_book_{server.port}=planted-by-another-page"
    status, _, _ = server.request("GET", "/", {"Cookie": f"{planted}; {server.cookie}"})
    check(status == 200, f"a planted cookie first: {status}")
    status, _, _ = server.request("GET", "/", {"Cookie": planted})
    check(status == 403, f"the planted cookie alone: {status}")


def test_the_token_in_the_address_only(server, run):
    status, _, body = server.request("GET", f"/api/flights?token={server.token}")
    check(status == 403 and "error" in json.loads(body), f"?token= on the API: {status}")
    status, headers, _ = server.request("GET", f"/?token={server.token}")
    check(status == 200 and "Set-Cookie" in headers, f"?token= on the address: {status}")


def test_heads_are_bounded(server, run):
    auth = f"Authorization: Bearer {server.token}\r\n"
    many = "".join(f"X-Line-{n}: x\r\n" for n in range(101))
    answer = raw(server, f"GET /api/flights HTTP/1.1\r\nHost: {server.host}\r\n{auth}{many}\r\n")
    check(answer.startswith(b"HTTP/1.1 431"), f"101 header lines: {answer[:60]!r}")
    body = answer.split(b"\r\n\r\n", 1)[1]
    check("error" in json.loads(body), f"a 431 under /api/ is no JSON: {body!r}")
    long_lines = "".join(f"X-Long-{n}: {'y' * 7000}\r\n" for n in range(10))
    answer = raw(server, f"GET / HTTP/1.1\r\nHost: {server.host}\r\n{auth}{long_lines}\r\n")
    check(answer.startswith(b"HTTP/1.1 431"), f"70 kB of headers: {answer[:60]!r}")
    fine = "".join(f"X-Line-{n}: x\r\n" for n in range(90))
    answer = raw(server, f"GET /api/flights HTTP/1.1\r\nHost: {server.host}\r\n{auth}{fine}\r\n")
    check(answer.startswith(b"HTTP/1.1 200"), f"90 header lines: {answer[:60]!r}")


def test_a_chunked_body_is_bounded(server, run):
    before = run.flights()
    memory_before = server.memory_kib()
    chunk = b"100000\r\n" + b"1" * 0x100000 + b"\r\n"
    pieces = [chunk] * 300 + [b"0\r\n\r\n"]
    answer = post_pieces(server, "Transfer-Encoding: chunked", pieces)
    check(answer is not None and answer[0] == 413, f"a 300 MB chunked body got {answer!r:.120}")
    growth = server.memory_kib() - memory_before
    check(growth < 20 * 1024, f"the server grew by {growth} KiB with a chunked body")
    check(run.flights() == before, "the refused body changed the book")


def test_statuses(server, run):
    auth = f"Authorization: Bearer {server.token}\r\n"
    answer = raw(server, f"POST /api/flights HTTP/1.1\r\nHost: {server.host}\r\n{auth}"
                         f"X-File-Name: a.raw\r\n\r\n")
    check(answer.startswith(b"HTTP/1.1 411"), f"a body without a length: {answer[:60]!r}")
    answer = raw(server, f"GET /api/flights HTTP/1.1\r\nHost: {server.host}\r\n"
                         f"Host: 127.0.0.1:1\r\n{auth}\r\n")
    check(answer.startswith(b"HTTP/1.1 400"), f"Host given twice: {answer[:60]!r}")


def test_others_slow_connections_hold_up_no_one(server, run):
    slow = subprocess.Popen([*NOBODY, sys.executable, "-c", SLOW_CLIENTS, str(server.port), "20"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(2)
        started = time.monotonic()
        status, _, _ = server.api("GET", "/api/flights")
        took = time.monotonic() - started
        check(status == 200 and took < 2, f"the pilot waited {took:.1f} s ({status})")
    finally:
        slow.kill()
        slow.wait()


def test_a_stop_waits_for_no_connection(run):
    server = Server(run)
    socks = []
    try:
        for _ in range(12):  # more than the workers, each stalled in its head
            sock = socket.create_connection(("127.0.0.1", server.port), timeout=5)
            sock.send(b"GET / HTTP/1.1\r\nHo")
            socks.append(sock)
        time.sleep(1)
        started = time.monotonic()
        server.process.terminate()
        server.process.wait(timeout=30)
        took = time.monotonic() - started
        check(took < 5, f"SIGTERM with stalled connections took {took:.1f} s")
        check(not os.path.exists(run.book + ".serve"), "a stop left the address file")
    finally:
        for sock in socks:
            sock.close()
        server.stop()


def test_one_server_and_no_impostor(run):
    first = Server(run)
    try:
        second = subprocess.run([CLI, "book", "serve", "--book", run.book], env=run.env,
                                capture_output=True, timeout=30)
        check(second.returncode == 0 and second.stdout.decode() == first.url + "\n",
              f"a second serve: {second.returncode} {second.stdout!r} {second.stderr!r}")
        check(first.process.poll() is None, "a second serve stopped the first")
        check(open(run.book + ".serve").read().startswith(first.url + "\n"),
              "a second serve wrote over the address file")
    finally:
        first.stop()

    # The file a killed server left, its port now another user's listener.
    impostor = subprocess.Popen(
        [*NOBODY, sys.executable, "-c",
         "import socket,sys\ns=socket.socket();s.bind(('127.0.0.1',0));s.listen(8)\n"
         "print(s.getsockname()[1],flush=True)\nc,_=s.accept()\n"
         "sys.stdout.write(repr(c.recv(65536)));sys.stdout.flush()"],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    port = int(impostor.stdout.readline())
    token = "ab" * 32
    stale = f"http://127.0.0.1:{port}/?token={token}"
    with open(run.book + ".serve", "w") as f:
        f.write(f"{stale}\npid {impostor.pid}\n")
    opened = os.path.join(run.dir, "opened")
    bin_dir = os.path.join(run.dir, "fake-bin")
    os.makedirs(bin_dir, exist_ok=True)
    with open(os.path.join(bin_dir, "xdg-open"), "w") as f:
        f.write(f'#!/bin/sh\ncat "$1" >> "{opened}"\n')
    os.chmod(os.path.join(bin_dir, "xdg-open"), 0o755)
    saved = dict(run.env)
    run.env["PATH"] = bin_dir + os.pathsep + run.env["PATH"]
    try:
        fresh = Server(run, "--open")
        try:
            check(fresh.port != port, "the stale address was trusted")
            wait_for(lambda: os.path.exists(opened) and fresh.url in open(opened).read(), 10,
                     "the browser's opening of the new server")
            page = open(opened).read()
            check(stale not in page and fresh.url in page, f"the browser was sent to {page!r}")
        finally:
            fresh.stop()
    finally:
        run.env.clear()
        run.env.update(saved)
        impostor.kill()
        seen, _ = impostor.communicate(timeout=10)
    check(token.encode() not in seen, f"the impostor was sent the token: {seen!r}")


def test_the_pilots_files_are_the_pilots(run):
    book = os.path.join(run.dir, "new-folder", "deeper", "book.sqlite")
    added = subprocess.run([CLI, "book", "add", os.path.join(GOLDEN, "one-point.log"),
                            "--book", book], env=run.env, capture_output=True, timeout=60)
    check(added.returncode == 0, f"the add: {added.stderr!r}")
    for folder in (os.path.dirname(book), os.path.dirname(os.path.dirname(book))):
        mode = stat.S_IMODE(os.stat(folder).st_mode)
        check(mode == 0o700, f"{folder} is {mode:o}")
    holder = subprocess.Popen([CLI, "book", "serve", "--book", book], env=run.env,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        holder.stdout.readline()
        for path in (book, book + "-wal", book + "-shm"):
            if os.path.exists(path):
                mode = stat.S_IMODE(os.stat(path).st_mode)
                check(mode == 0o600, f"{os.path.basename(path)} is {mode:o}")
        check(os.path.exists(book + "-wal"), "no -wal to look at")
    finally:
        holder.terminate()
        holder.wait(timeout=30)
    existing = os.path.join(run.dir, "kept.sqlite")
    open(existing, "wb").close()
    os.chmod(existing, 0o640)
    subprocess.run([CLI, "book", "list", "--book", existing], env=run.env, capture_output=True,
                   timeout=60)
    check(stat.S_IMODE(os.stat(existing).st_mode) == 0o640, "an existing book's mode changed")


def main():
    check(os.geteuid() == 0, "this test plays another user and must run as root")
    run = Run(CLI)
    os.chmod(run.dir, 0o755)  # nobody's client needs no file of it, only the port
    failures = []
    try:
        run.book_command("add", os.path.join(GOLDEN, "sample-1435150608.log"))
        server = Server(run)
        try:
            run_steps([(test.__name__, lambda test=test: test(server, run)) for test in (
                test_another_user_is_closed_unread, test_a_planted_cookie_locks_no_one_out,
                test_the_token_in_the_address_only, test_heads_are_bounded,
                test_a_chunked_body_is_bounded, test_statuses,
                test_others_slow_connections_hold_up_no_one)], failures)
        finally:
            server.stop()
        run_steps([(test.__name__, lambda test=test: test(run)) for test in (
            test_a_stop_waits_for_no_connection, test_one_server_and_no_impostor,
            test_the_pilots_files_are_the_pilots)], failures)
    finally:
        run.remove()
    return exit_status(failures)


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as failure:
        print(f"FAIL: {failure}")
        sys.exit(1)
