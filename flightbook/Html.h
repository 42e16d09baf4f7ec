// HTML as the book's pages and report write it: markup is a type of its own,
// and text becomes markup only by being escaped.
//
// Markup comes from two places alone: string literals of the program
// (HtmlLiteral converts only a constant, so "<td>" is markup but a
// std::string, or a const char* known only at run time, does not compile
// where markup is wanted), and text escaped by Html::Escape. Nothing
// converts a std::string to Html, so a forgotten escape is a build error.
//
//     Html row = "<tr><td>" + Html::Escape(site.name) + "</td></tr>";
#pragma once

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace ventrix {

// Markup written into the program: made only from a constant expression.
class HtmlLiteral {
  public:
    consteval HtmlLiteral(const char* markup) : markup_(markup) {}

    std::string_view View() const { return markup_; }
    const char* CString() const { return markup_.data(); }  // ends in '\0', as a literal does

  private:
    std::string_view markup_;
};

class Html {
  public:
    Html() = default;
    Html(HtmlLiteral markup) : bytes_(markup.View()) {}

    // Text of any bytes as markup that shows it, safe in an element and in a
    // quoted attribute alike: the five markup characters as references;
    // control characters, format characters (a bidirectional override) and
    // bytes that are not printable UTF-8 as visible "\xNN" escapes, as the
    // command-line tool shows them; printable UTF-8 as it is.
    static Html Escape(std::string_view text);

    // Text as the value of a form's field (a textarea, an input's value), so
    // that the browser shows it and sends it back as it is: only the five
    // markup characters as references, every other byte as it is (line
    // breaks, tabs and format characters among them).
    static Html FormValue(std::string_view text);

    // A whole number in decimal digits.
    static Html Number(std::integral auto value) {
        return WholeNumber(static_cast<long long>(value));
    }

    // One number through a printf format of the program's ("%.1f km"). The
    // caller holds a CLocaleScope, so that a decimal comma of the process
    // locale never reaches the page.
    static Html Number(HtmlLiteral format, double value);

    Html& operator+=(const Html& more) {
        bytes_ += more.bytes_;
        return *this;
    }
    Html& operator+=(HtmlLiteral more) {
        bytes_ += more.View();
        return *this;
    }
    friend Html operator+(Html html, const Html& more) { return html += more; }
    friend Html operator+(Html html, HtmlLiteral more) { return html += more; }
    friend Html operator+(HtmlLiteral markup, const Html& more) { return Html(markup) += more; }

    bool operator==(const Html&) const = default;
    bool Empty() const { return bytes_.empty(); }
    void Reserve(std::size_t bytes) { bytes_.reserve(bytes); }

    // The markup, to send or to write.
    const std::string& Bytes() const& { return bytes_; }
    std::string Bytes() && { return std::move(bytes_); }

  private:
    static Html WholeNumber(long long value);

    std::string bytes_;
};

}  // namespace ventrix
