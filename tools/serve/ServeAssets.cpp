#include "tools/serve/ServeAssets.h"

#include "flightbook/ReportStyle.h"

namespace ventrix::serve {

namespace {

constexpr const char* kPageStyle = R"css(
header.bar { display: flex; justify-content: space-between; align-items: center; gap: 12px;
  border-bottom: 1px solid #d9dee4; padding-bottom: 10px; margin-bottom: 18px; }
header.bar nav { display: flex; gap: 18px; }
a { color: #1d4ed8; }
a:focus, button:focus, input:focus, select:focus { outline: 3px solid #f59e0b; outline-offset: 2px; }
button { font: inherit; padding: 4px 12px; }
form.filter { display: flex; flex-wrap: wrap; align-items: center; gap: 6px 10px; margin: 8px 0; }
table.flights { border-collapse: collapse; width: 100%; }
.flights td:nth-child(-n+2) { white-space: nowrap; }
.flights th, .flights td { padding: 4px 10px; border-bottom: 1px solid #d9dee4; text-align: right; }
.flights th:nth-child(-n+3), .flights td:nth-child(-n+3) { text-align: left; }
.flights td:nth-child(10), .flights td:nth-child(11) { text-align: left; }
form.edit input[type=text] { width: 24em; }
.totals tfoot td { font-weight: bold; border-top: 2px solid #1d2733; border-bottom: none; }
.danger { color: #a33b20; }
.failed { color: #a33b20; }
progress { width: 100%; max-width: 520px; height: 20px; }
ul.exports { display: flex; gap: 16px; list-style: none; padding: 0; }
)css";

}  // namespace

std::string ServeStyle() { return std::string(kReportStyle) + kPageStyle; }

// Asks the server after the download every few tenths of a second and shows
// it; the page says the same without the script once reloaded.
const char* const kServeScript = R"js("use strict";
(function () {
  var job = document.getElementById("job");
  if (!job) return;
  var id = job.getAttribute("data-job");
  var bar = document.getElementById("progress");
  function text(elementId, value) { document.getElementById(elementId).textContent = value; }
  function show(state) {
    bar.value = state.progress;
    bar.textContent = state.progress + " %";
    text("phase", state.phase);
    text("line", state.line);
    if (state.done && !state.written) document.getElementById("line").className = "failed";
    var bookLine = document.getElementById("book-line");
    bookLine.textContent = state.book_line;
    if (state.flight !== null) {
      var link = document.createElement("a");
      link.href = "/flights/" + state.flight;
      link.textContent = "Flight " + state.flight;
      bookLine.appendChild(document.createTextNode(" "));
      bookLine.appendChild(link);
    }
    if (state.done) {
      var reload = document.querySelector(".reload");
      if (reload) reload.remove();
    }
  }
  function poll() {
    fetch("/api/downloads/" + id, { credentials: "same-origin" })
      .then(function (answer) { return answer.json(); })
      .then(function (state) {
        show(state);
        if (!state.done) setTimeout(poll, 250);
      })
      .catch(function () { setTimeout(poll, 1000); });
  }
  if (!document.querySelector(".reload")) return;
  poll();
})();
)js";

}  // namespace ventrix::serve
