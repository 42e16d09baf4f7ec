// A file name as the file system stores it, in UTF-8 for printing. On Windows
// a narrow name is read in the ANSI code page, so a header byte such as 0xE9
// names "é" there; elsewhere the bytes are the name as they are.
#pragma once

#include <string>

std::string NameOnDisk(const std::string& name);
