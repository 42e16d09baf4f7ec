"""Checks the flight book's page as a browser built it (the DOM it dumped):
one article.flight per flight, each with one svg.track whose marks are
labelled Launch, Land and High-point and one svg.profile, and nothing on the
page that would load from anywhere.
Usage: check-report-dom.py DOM.html FLIGHTS"""
import sys
from html.parser import HTMLParser

LOADERS = {"script", "link", "img", "iframe", "object", "embed", "image", "use", "source"}
VOID = {"meta", "br", "img", "link", "input", "hr", "source", "wbr", "area", "base", "col"}


class Page(HTMLParser):
    def __init__(self):
        super().__init__()
        self.stack = []
        self.flights = []
        self.problems = []

    def inside(self, tag, css):
        return any(t == tag and css in c for t, c in self.stack)

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        css = (attrs.get("class") or "").split()
        if tag in LOADERS:
            self.problems.append(f"a <{tag}> element")
        for name, value in attrs.items():
            if value and ("http" in value or "//" in value or "url(" in value):
                self.problems.append(f"<{tag} {name}={value!r}>")
        if tag == "article" and "flight" in css:
            self.flights.append({"id": attrs.get("id"), "track": 0, "profile": 0, "labels": []})
        elif tag == "svg" and self.flights and self.inside("article", "flight"):
            if "track" in css:
                self.flights[-1]["track"] += 1
            if "profile" in css:
                self.flights[-1]["profile"] += 1
        if tag not in VOID:
            self.stack.append((tag, css))

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
        if tag not in VOID:
            self.stack.pop()

    def handle_endtag(self, tag):
        while self.stack:
            if self.stack.pop()[0] == tag:
                break

    def handle_data(self, data):
        if self.stack and self.stack[-1][0] == "text" and self.inside("svg", "track"):
            self.flights[-1]["labels"].append(data)
        if "http" in data:
            self.problems.append(f"text naming a network address: {data[:60]!r}")


def main():
    dom, expected = sys.argv[1], int(sys.argv[2])
    page = Page()
    with open(dom, encoding="utf-8") as f:
        page.feed(f.read())
    problems = list(page.problems)
    if len(page.flights) != expected:
        problems.append(f"{len(page.flights)} article.flight, expected {expected}")
    for flight in page.flights:
        if flight["track"] != 1 or flight["profile"] != 1:
            problems.append(f"{flight['id']}: {flight['track']} svg.track, "
                            f"{flight['profile']} svg.profile")
        for label in ("Launch", "Land", "High-point"):
            if flight["labels"].count(label) != 1:
                problems.append(f"{flight['id']}: the label {label} {flight['labels'].count(label)} times")
    for problem in problems:
        print("report dom: " + problem, file=sys.stderr)
    if not problems:
        print(f"report dom: {expected} flights, each with its track, its marks and its profile")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
