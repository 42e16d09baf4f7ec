// Paths as the programs print them and split them. Windows takes "\" and "/"
// alike, drive letters ("C:\x", and "C:x" in that drive's current folder) and
// UNC paths ("\\server\share\x", "\\.\COM20"); its users read "\" only, once
// each. The rule is written for both styles so that either can be tested on
// any system; the programs use the system's own.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ventrix {

enum class PathStyle { Posix, Windows };

#ifdef _WIN32
inline constexpr PathStyle kSystemPathStyle = PathStyle::Windows;
#else
inline constexpr PathStyle kSystemPathStyle = PathStyle::Posix;
#endif

// path as its users read it: on Windows every "/" a "\" and each run of
// separators one, but for the two that begin a UNC path; elsewhere as it is.
std::string PathText(std::string_view path, PathStyle style = kSystemPathStyle);

// folder and name as one path, in PathText's form: one separator between
// them, none after a bare drive ("C:"); name alone when folder is empty.
std::string JoinPath(std::string_view folder, std::string_view name,
                     PathStyle style = kSystemPathStyle);

struct PathParts {
    std::string folder;  // "" for none (the current folder), "/" or "C:\" at a root,
                         // "C:" for that drive's current folder
    std::string name;    // what follows the folder's last separator
};

// The folder path names its file in, and the file's name, as the system reads them.
PathParts SplitPath(std::string_view path, PathStyle style = kSystemPathStyle);

// The name a file named name is stored under: Windows drops the dots and
// spaces that end a name ("x.kml. " is "x.kml"); elsewhere name itself.
std::string_view StoredName(std::string_view name, PathStyle style = kSystemPathStyle);

// The path whose name is the UTF-8 text utf8. On Windows a path made from a
// plain string reads it in the ANSI code page, which turns "ü" into "Ã¼".
std::filesystem::path PathFromUtf8(std::string_view utf8);

// path's name as UTF-8 text.
std::string Utf8OfPath(const std::filesystem::path& path);

}  // namespace ventrix
