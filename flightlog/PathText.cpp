#include "flightlog/PathText.h"

namespace ventrix {

namespace {

bool isSeparator(char c, PathStyle style) {
    return c == '/' || (style == PathStyle::Windows && c == '\\');
}

char separatorOf(PathStyle style) { return style == PathStyle::Windows ? '\\' : '/'; }

// "C:" and the like: a drive letter and its colon.
bool isBareDrive(std::string_view path) {
    return path.size() == 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// How many characters begin path before its folders: "\\" of a UNC path,
// "C:" of a drive, then its root separator if any.
std::size_t rootLength(std::string_view path, PathStyle style) {
    if (style == PathStyle::Posix) return path.starts_with('/') ? 1 : 0;
    std::size_t length = 0;
    if (path.size() >= 2 && isSeparator(path[0], style) && isSeparator(path[1], style)) return 2;
    if (path.size() >= 2 && isBareDrive(path.substr(0, 2))) length = 2;
    if (length < path.size() && isSeparator(path[length], style)) ++length;
    return length;
}

}  // namespace

std::string PathText(std::string_view path, PathStyle style) {
    if (style == PathStyle::Posix) return std::string(path);
    std::string text;
    const bool unc = path.size() >= 2 && isSeparator(path[0], style) && isSeparator(path[1], style);
    if (unc) text = "\\\\";
    for (std::size_t at = unc ? 2 : 0; at < path.size(); ++at) {
        if (!isSeparator(path[at], style)) {
            text += path[at];
        } else if (!text.ends_with('\\')) {
            text += '\\';
        }
    }
    return text;
}

std::string JoinPath(std::string_view folder, std::string_view name, PathStyle style) {
    if (folder.empty()) return std::string(name);
    std::string path = PathText(folder, style);
    if (!path.ends_with(separatorOf(style)) && !(style == PathStyle::Windows && isBareDrive(path)))
        path += separatorOf(style);
    return path + std::string(name);
}

PathParts SplitPath(std::string_view path, PathStyle style) {
    const std::size_t root = rootLength(path, style);
    std::size_t end = path.size();
    while (end > root && !isSeparator(path[end - 1], style)) --end;
    const std::string name(path.substr(end));
    while (end > root && isSeparator(path[end - 1], style)) --end;
    return {std::string(path.substr(0, end)), name};
}

std::filesystem::path PathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8OfPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string_view StoredName(std::string_view name, PathStyle style) {
    if (style == PathStyle::Posix || name == "." || name == "..") return name;
    while (name.ends_with('.') || name.ends_with(' ')) name.remove_suffix(1);
    return name;
}

}  // namespace ventrix
