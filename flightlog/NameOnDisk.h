// A file name made of a log header's bytes, as the file system stores it, in
// UTF-8: the form the programs give every name to the system in, and print.
// Windows reads a narrow name in the ANSI code page, so a header byte such as
// 0xE9 names "é" there; elsewhere the bytes are the name as they are.
#pragma once

#include <string>

namespace ventrix {

std::string NameOnDisk(const std::string& name);

}  // namespace ventrix
