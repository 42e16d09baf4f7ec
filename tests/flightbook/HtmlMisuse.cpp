// Text that would reach a page as markup without its escape: each case must
// fail to compile (CMakeLists.txt compiles each with its VENTRIX_CASE), and
// the file without a case must compile, so that a failure is the case's own.
#include <string>

#include "flightbook/Html.h"

using ventrix::Html;

Html page(const std::string& text, const char* runtimeText) {
    Html html = "<p>" + Html::Escape(text) + "</p>";
#if defined(VENTRIX_CASE_APPEND_STRING)
    html += text;
#elif defined(VENTRIX_CASE_CONCATENATE_STRING)
    html = html + text;
#elif defined(VENTRIX_CASE_STRING_BEFORE)
    html = text + html;
#elif defined(VENTRIX_CASE_RUNTIME_CHARS)
    html += runtimeText;
#elif defined(VENTRIX_CASE_HTML_OF_STRING)
    html = Html(text);
#elif defined(VENTRIX_CASE_LITERAL_OF_RUNTIME_CHARS)
    html = Html(ventrix::HtmlLiteral(runtimeText));
#else
    (void)runtimeText;
#endif
    return html;
}
