#!/usr/bin/python3
"""The book's pages in headless Chromium through WebDriver, against the real
server and the real simulated logger: add a file through the page, remove a
flight after its confirmation, download from the logger with the bar moving
and the flight then in the list, and the keyboard alone reaching every
control, each labelled. Leaves a screenshot of the season page.

Usage: serve_browser_test.py VENTRIX_CLI VENTRIX_LOGGER GOLDEN_DIR ARTIFACT_DIR"""

import json
import os
import subprocess
import sys

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.common.exceptions import NoSuchElementException, StaleElementReferenceException

sys.path.insert(0, os.path.dirname(__file__))
from serve_support import (Run, Server, browser, check, download_from_page,  # noqa: E402
                           exit_status, run_steps, wait_for)

CLI, LOGGER, GOLDEN, ARTIFACTS = [os.path.abspath(a) for a in sys.argv[1:5]]


def main_text_has(driver, words):
    """Whether the page's <main> shows words; false while a new page replaces
    the old one (its elements are then gone)."""
    try:
        return words in driver.find_element(By.TAG_NAME, "main").text
    except (NoSuchElementException, StaleElementReferenceException):
        return False


def start_logger(run, *args):
    out = os.path.join(run.dir, "logger.out")
    process = subprocess.Popen([LOGGER, *args], env=run.env, stdout=open(out, "wb"),
                               stderr=subprocess.STDOUT)
    wait_for(lambda: b"COM1 is " in open(out, "rb").read(), 10, "the logger's port")
    return process


def ids(run):
    return [flight["id"] for flight in run.flights()]


def describe(element):
    return (element.tag_name + "#" + (element.get_attribute("id") or "") + " " +
            (element.text or element.get_attribute("value") or "")[:30])


def test_keyboard(driver, server, path):
    """Tab from the page's start reaches every control, in turn, then wraps."""
    driver.get(server.origin + path)
    controls = driver.find_elements(By.CSS_SELECTOR, "a[href], button, input, select, textarea")
    check(controls, f"{path}: no controls")
    for control in controls:
        tag = control.tag_name
        if tag in ("input", "select", "textarea"):
            labels = driver.find_elements(By.CSS_SELECTOR,
                                          f"label[for='{control.get_attribute('id')}']")
            check(labels and labels[0].text.strip(), f"{path}: {describe(control)} has no label")
        else:
            check(control.text.strip(), f"{path}: {describe(control)} has no words")
    # A page just loaded: the first Tab goes to its first control.
    reached = []
    for _ in range(len(controls) * 3 + 10):
        ActionChains(driver).send_keys(Keys.TAB).perform()
        active = driver.switch_to.active_element
        if active.tag_name == "body" or (reached and active == reached[0]):
            break
        reached.append(active)
    missing = [describe(c) for c in controls if c not in reached]
    check(not missing, f"{path}: the keyboard does not reach {missing}")


def test_edit(driver, server, run):
    """The flight's form, filled in and sent with the keyboard: the book
    then holds what it says, and the page shows it."""
    driver.get(server.origin + "/flights/1")
    for field, value in (("site", "Brauneck <Süd>"), ("airtime", "1h35"),
                         ("glider", "Ozone Rush")):
        element = driver.find_element(By.ID, field)
        element.clear()
        element.send_keys(value)
    driver.find_element(By.ID, "notes").send_keys("Thermals & a <b>sea</b> breeze")
    driver.find_element(By.ID, "save").send_keys(Keys.ENTER)
    wait_for(lambda: flight_field(run, 1, "airtime_s") == 5700, 10, "the airtime in the book")
    shown = json.loads(run.book_command("show", "1", "--json"))
    check((shown["site"], shown["airtime_s"], shown["glider"], shown["notes"]) ==
          ("Brauneck <Süd>", 5700, "Ozone Rush", "Thermals & a <b>sea</b> breeze"),
          f"book show --json after the form: {shown!r}")
    wait_for(lambda: driver.current_url.endswith("/flights/1"), 10, "the flight's page again")
    check(driver.find_element(By.ID, "site").get_attribute("value") == "Brauneck <Süd>" and
          driver.find_element(By.ID, "airtime").get_attribute("value") == "1h35",
          "the flight's page does not show what was saved")
    check(not driver.find_elements(By.CSS_SELECTOR, "main b"), "the notes became an element")
    # The season's list by that site, and the site renamed on its page.
    driver.get(server.origin + "/sites")
    site = shown["site_id"]
    name = driver.find_element(By.ID, f"name-{site}")
    name.clear()
    name.send_keys("Brauneck Nord", Keys.ENTER)
    wait_for(lambda: json.loads(run.book_command("show", "1", "--json"))["site"] ==
             "Brauneck Nord", 10, "the site's new name in the book")


def test_notes_kept(driver, server, run):
    """Notes of every kind, shown in the form and saved with nothing changed,
    are byte for byte what they were."""
    notes = "\nFirst line\n\tindented <b>&amp;</b> \"quoted\" 'single'\n\u202eevil\U0001FA82 end"
    run.book_command("edit", "1", "--notes", notes)
    before = run.book_command("show", "1", "--json")
    driver.get(server.origin + "/flights/1")
    check(driver.find_element(By.ID, "notes").get_attribute("value") == notes,
          f"the form shows {driver.find_element(By.ID, 'notes').get_attribute('value')!r}")
    page = driver.find_element(By.TAG_NAME, "html")
    driver.find_element(By.ID, "save").send_keys(Keys.ENTER)

    def reloaded():
        try:
            page.tag_name
            return False
        except StaleElementReferenceException:
            return True

    wait_for(reloaded, 10, "the flight's page after Save")
    after = run.book_command("show", "1", "--json")
    check(after == before, f"Save with nothing changed changed the flight: {after!r}")


def flight_field(run, flight, name):
    return json.loads(run.book_command("show", str(flight), "--json"))[name]


def test_add_file(driver, server, run):
    before = ids(run)
    driver.get(server.origin + "/add")
    driver.find_element(By.ID, "files").send_keys(os.path.join(GOLDEN, "equal-highest.log"))
    driver.find_element(By.CSS_SELECTOR, "main button[type=submit]").send_keys(Keys.ENTER)
    wait_for(lambda: main_text_has(driver, "added as"), 10,
             "the add's line")
    line = driver.find_element(By.CSS_SELECTOR, "ul.lines li").text
    added = [i for i in ids(run) if i not in before]
    check(len(added) == 1 and line.startswith(f"equal-highest.log: added as {added[0]}"),
          f"the page said {line!r}; the book gained {added}")
    return added[0]


def test_remove(driver, server, run, flight):
    driver.get(f"{server.origin}/flights/{flight}")
    driver.find_element(By.LINK_TEXT, f"Remove flight {flight}...").click()
    check(flight in ids(run), "the flight went before the confirmation")
    driver.find_element(By.LINK_TEXT, "Keep it").click()
    check(driver.current_url.endswith(f"/flights/{flight}") and flight in ids(run),
          "Keep it did not keep the flight")
    driver.find_element(By.LINK_TEXT, f"Remove flight {flight}...").click()
    driver.find_element(By.ID, "confirm-remove").click()
    wait_for(lambda: main_text_has(driver, f"removed flight {flight}"),
             10, "the removal's line")
    check(flight not in ids(run), "the flight is still in the book after the confirmation")


def test_download(driver, server, run):
    folder = os.path.join(run.dir, "home", "flights")
    os.makedirs(folder)
    before = ids(run)
    seen, line, book_line = download_from_page(driver, server.origin, "COM1", folder, 120)
    check(any(0 < v < 100 for v in seen) and seen[-1] == 100,
          f"the bar did not move from 0 to 100: {seen}")
    check(line == f"wrote {folder}/1435150608.kml (100 points)", f"the last line is {line!r}")
    added = [i for i in ids(run) if i not in before]
    check(len(added) == 1 and book_line.startswith(f"flight book: added as {added[0]}"),
          f"the book line is {book_line!r}; the book gained {added}")
    check(os.path.exists(os.path.join(folder, "1435150608.kml")), "no KML file in the folder")
    driver.find_element(By.LINK_TEXT, f"Flight {added[0]}").click()
    check(driver.find_elements(By.CSS_SELECTOR, "svg.track") and
          driver.find_elements(By.CSS_SELECTOR, "svg.profile"), "the flight's page has no drawings")
    driver.get(server.origin + "/")
    check(driver.find_elements(By.LINK_TEXT, f"Flight {added[0]}"),
          "the downloaded flight is not in the season's list")


def main():
    run = Run(CLI)
    os.makedirs(ARTIFACTS, exist_ok=True)
    failures = []
    logger = server = driver = None
    try:
        for log in ("sample-1435150608.log", "negative-and-rounding.log", "odd-header.log"):
            run.book_command("add", os.path.join(GOLDEN, log))
        # A port map with COM1 only: the logger's.
        for n in range(2, 17):
            os.symlink(os.path.join(run.dir, "none"),
                       os.path.join(run.env["XDG_CONFIG_HOME"], "ventrix", "ports", f"COM{n}"))
        logger = start_logger(run, "--pad")
        server = Server(run)
        driver = browser(run)
        driver.get(server.url)  # the address with its token: sets the cookie
        check(driver.title == "Season - Flight book", f"the first page is {driver.title!r}")
        steps = [
            ("keyboard", lambda: [test_keyboard(driver, server, path) for path in
                                  ("/", "/flights/1", "/flights/1/remove", "/add", "/download",
                                   "/sites")]),
            ("edit", lambda: test_edit(driver, server, run)),
            ("notes kept", lambda: test_notes_kept(driver, server, run)),
            ("add and remove", lambda: test_remove(driver, server, run,
                                                   test_add_file(driver, server, run))),
            ("download", lambda: test_download(driver, server, run)),
        ]
        run_steps(steps, failures)
        driver.get(server.origin + "/")
        shot = os.path.join(ARTIFACTS, "flightbook-serve.png")
        driver.save_screenshot(shot)
        print(f"screenshot {shot}")
    finally:
        if driver:
            driver.quit()
        if server:
            server.stop()
        if logger:
            logger.terminate()
            logger.wait(timeout=10)
        run.remove()
    return exit_status(failures)


if __name__ == "__main__":
    sys.exit(main())
