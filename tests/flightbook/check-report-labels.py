#!/usr/bin/python3
"""Opens the flight book's page in headless Chromium through WebDriver and
measures, as the browser lays them out, the boxes of the labels of every
drawing's marks: Launch, Land and High-point in each track drawing, and each
site's label in the map of the launch sites. No label may cover another, and
each lies inside its drawing. Also checks what the page says before the
flights: one map with a mark per site, and each card titled by its site.

Usage: check-report-labels.py PAGE.html PROFILE_DIR SITES"""

import sys

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

# Every drawing with its viewBox and its marks' labels, as the browser measured them.
MEASURE = """
return Array.from(document.querySelectorAll('svg.track, svg.sitemap')).map(svg => {
  const view = svg.viewBox.baseVal;
  const article = svg.closest('article');
  return {
    name: article ? article.id + ' ' + article.querySelector('h2').textContent : 'the site map',
    width: view.width, height: view.height,
    labels: Array.from(svg.querySelectorAll('g.mark text, g.site text')).map(text => {
      const box = text.getBBox();
      return {text: text.textContent, x: box.x, y: box.y, w: box.width, h: box.height};
    }),
  };
});
"""


def overlap(a, b):
    return a["x"] < b["x"] + b["w"] and b["x"] < a["x"] + a["w"] and \
        a["y"] < b["y"] + b["h"] and b["y"] < a["y"] + a["h"]


def problems_of(drawing):
    labels = drawing["labels"]
    found = []
    for i, a in enumerate(labels):
        if a["w"] <= 0 or a["h"] <= 0:
            found.append(f"{drawing['name']}: the label {a['text']!r} has no size")
        if a["x"] < 0 or a["y"] < 0 or a["x"] + a["w"] > drawing["width"] or \
                a["y"] + a["h"] > drawing["height"]:
            found.append(f"{drawing['name']}: the label {a['text']!r} leaves the drawing: {a}")
        for b in labels[i + 1:]:
            if overlap(a, b):
                found.append(f"{drawing['name']}: {a['text']!r} {a} covers {b['text']!r} {b}")
    return found


def browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--disable-dev-shm-usage", "--window-size=1200,1000",
                     "--host-resolver-rules=MAP * ~NOTFOUND", f"--user-data-dir={profile}"):
        options.add_argument(argument)
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def main():
    page, profile, sites = sys.argv[1], sys.argv[2], int(sys.argv[3])
    driver = browser(profile)
    try:
        driver.get("file://" + page)
        drawings = driver.execute_script(MEASURE)
        titles = driver.execute_script(
            "return Array.from(document.querySelectorAll('article.flight h2'), h => h.textContent)")
        marks = driver.execute_script(
            "return document.querySelectorAll('svg.sitemap g.site circle').length")
    finally:
        driver.quit()
    problems = []
    maps = [d for d in drawings if d["name"] == "the site map"]
    if len(maps) != 1:
        problems.append(f"{len(maps)} site maps, expected 1")
    if marks != sites:
        problems.append(f"{marks} site marks on the map, expected {sites}")
    for title in titles:
        if ", " not in title or title.startswith("Flight "):
            problems.append(f"a card titled {title!r}, not by its site and start")
    for drawing in drawings:
        problems += problems_of(drawing)
    for problem in problems:
        print("report labels: " + problem, file=sys.stderr)
    if not problems:
        labels = sum(len(d["labels"]) for d in drawings)
        print(f"report labels: {labels} labels in {len(drawings)} drawings, none over another")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
