#include "tools/shared/DownloadToBook.h"

#include "flightbook/BookLocation.h"
#include "tools/shared/BookEntries.h"

namespace ventrix {

namespace {

constexpr const char* kLinePrefix = "flight book: ";
constexpr const char* kNotAddedPrefix = "not added to the flight book: ";

AddedDownload notAdded(const FlightBookError& error) {
    return {false, std::nullopt, std::string(kNotAddedPrefix) + error.what()};
}

}  // namespace

std::optional<AddedDownload> AddDownloadToBook(FlightBook& book, const std::vector<char>& received,
                                               const std::optional<std::string>& glider) {
    std::optional<FlightEntry> entry =
        RawFlightEntry(std::string(received.begin(), received.end()), FlightSource::Download);
    if (!entry) return std::nullopt;
    if (glider && !glider->empty()) entry->glider = glider;
    try {
        const AddResult result = book.Add(*entry);
        return AddedDownload{true, result.id,
                             kLinePrefix + AddedLine(result, FlightSource::Download)};
    } catch (const FlightBookError& error) {
        return notAdded(error);
    }
}

std::optional<AddedDownload> AddDownloadToBookAt(const std::string& bookOption,
                                                 const std::vector<char>& received,
                                                 const std::optional<std::string>& glider) {
    if (!RawFlightEntry(std::string(received.begin(), received.end()), FlightSource::Download))
        return std::nullopt;
    try {
        FlightBook book(FlightBookPath(bookOption));
        return AddDownloadToBook(book, received, glider);
    } catch (const FlightBookError& error) {
        return notAdded(error);
    }
}

}  // namespace ventrix
