// The page's one style sheet, inline: a page to print as much as to look at
// (A4, a flight never split across two sheets), in the fonts of the machine
// that shows it, since nothing may be fetched.
#pragma once

namespace ventrix {

inline constexpr const char* kReportStyle = R"css(
@page { size: A4; margin: 14mm; }
* { box-sizing: border-box; }
body { margin: 0 auto; max-width: 1100px; padding: 24px; color: #1d2733; background: #fff;
  font: 14px/1.45 "DejaVu Sans", "Segoe UI", Helvetica, Arial, sans-serif; }
h1 { font-size: 26px; margin: 0 0 2px; letter-spacing: .01em; }
h2 { font-size: 17px; margin: 0; }
.lede { margin: 0 0 20px; color: #5b6776; }
table.totals { border-collapse: collapse; margin: 8px 0 28px; min-width: 460px; }
.totals th, .totals td { padding: 5px 14px; border-bottom: 1px solid #d9dee4; text-align: right; }
.totals th:first-child, .totals td:first-child { text-align: left; }
.totals thead th { font-size: 12px; text-transform: uppercase; letter-spacing: .05em; color: #5b6776; }
.totals tfoot td { font-weight: bold; border-top: 2px solid #1d2733; border-bottom: none; }
.empty { color: #5b6776; font-style: italic; }
article.flight { border: 1px solid #d9dee4; border-radius: 8px; padding: 14px 16px 12px;
  margin: 0 0 18px; break-inside: avoid; page-break-inside: avoid; }
.flight header { display: flex; flex-wrap: wrap; align-items: baseline; gap: 4px 14px;
  margin-bottom: 10px; }
.when { color: #1d2733; font-weight: normal; }
.when.unreal { color: #a33b20; }
.logheader, .number { color: #5b6776; font-size: 12px; }
.sites-map { margin: 0 0 24px; }
.sites-map svg { max-width: 720px; margin-top: 8px; }
.sitemap .frame { fill: #f5f8fa; stroke: #d9dee4; }
.site circle { fill: #1f9d55; fill-opacity: .8; stroke: #fff; stroke-width: 1.2; }
.site text { font-weight: bold; paint-order: stroke; stroke: #fff; stroke-width: 3px; }
.season-tables table { border-collapse: collapse; margin: 0 0 14px; font-size: 13px; }
.season-tables th, .season-tables td { padding: 2px 8px; text-align: right;
  border-bottom: 1px solid #d9dee4; font-variant-numeric: tabular-nums; }
.season-tables td:first-child { text-align: left; }
.flag { font-size: 12px; font-weight: bold; color: #9a3412; background: #ffedd5;
  border-radius: 3px; padding: 1px 6px; }
dl.pilot { margin: 0; display: flex; flex-wrap: wrap; gap: 2px 8px; font-size: 13px; }
.pilot dt { color: #5b6776; }
.pilot dd { margin: 0 8px 0 0; }
.logheader code { font: 12px "DejaVu Sans Mono", Consolas, monospace; color: #1d2733;
  background: #f1f3f6; padding: 1px 5px; border-radius: 3px; }
.drawings { display: grid; grid-template-columns: 190px minmax(0, 4fr) minmax(0, 6fr); gap: 16px;
  align-items: start; }
dl.figures { margin: 0; display: grid; grid-template-columns: auto auto; gap: 3px 10px;
  font-size: 13px; }
.figures dt { color: #5b6776; }
.figures dd { margin: 0; text-align: right; font-variant-numeric: tabular-nums; }
svg { width: 100%; height: auto; display: block; font-size: 11px; }
svg text { fill: #334155; }
.track .frame { fill: #f5f8fa; stroke: #d9dee4; }
.track .path { fill: none; stroke: #d4481f; stroke-width: 2; stroke-linejoin: round;
  stroke-linecap: round; }
.track .scale path { fill: none; stroke: #334155; stroke-width: 1.2; }
.mark circle { stroke: #fff; stroke-width: 1.2; }
.mark.launch circle { fill: #1f9d55; }
.mark.land circle { fill: #1d4ed8; }
.mark.high circle { fill: #b45309; }
.mark text { font-weight: bold; paint-order: stroke; stroke: #fff; stroke-width: 3px; }
.profile .grid { fill: none; stroke: #e3e7ec; stroke-width: 1; }
.profile .axis { fill: none; stroke: #334155; stroke-width: 1.2; }
.profile text.y, .profile text.end { text-anchor: end; }
.profile text.x { text-anchor: middle; }
.profile .area { fill: #d4481f; fill-opacity: .14; }
.profile .line { fill: none; stroke: #d4481f; stroke-width: 2; stroke-linejoin: round; }
@media screen and (max-width: 760px) { .drawings { grid-template-columns: 1fr; } }
@media print { body { padding: 0; max-width: none; } article.flight { border-color: #bbb; } }
)css";

}  // namespace ventrix
