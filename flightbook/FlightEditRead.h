// What "book edit" sets on a flight, read from the texts a pilot gives: the
// command's options, or the fields of a page's form or a PATCH request.
// The rules and their words are these, once.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "flightbook/FlightBook.h"

namespace ventrix {

// Each field given is set; an empty text clears it.
struct FlightEditTexts {
    std::optional<std::string> site;
    std::optional<std::string> glider;
    std::optional<std::string> notes;
    std::optional<std::string> airtime;  // as 1h35, 95m or 1:35
    std::optional<std::string> start;    // as YYYY-MM-DDTHH:MMZ
};

// What a pilot may write: names (of a site, a glider) of at most 100
// characters and no control character, notes of at most 10,000.
inline constexpr std::size_t kLongestName = 100;
inline constexpr std::size_t kLongestNotes = 10000;

// Why name cannot be one (what: "a site's name"), or empty when it can.
std::string NameRefusal(const char* what, const std::string& name);
std::string NotesRefusal(const std::string& notes);

// Why text is no airtime, or empty when it is one (or empty).
std::string AirtimeRefusal(const std::string& text);

// Why text is no start, or empty when it is one (or empty).
std::string StartRefusal(const std::string& text);

struct FlightEditRead {
    std::optional<ventrix::FlightEdit> edit;
    std::string error;  // why not, in the command's words
};

FlightEditRead ReadFlightEdit(const FlightEditTexts& texts);

// The line when the book refuses an edit it was given (no such flight).
std::string EditRefusalText(const std::string& why);

}  // namespace ventrix
