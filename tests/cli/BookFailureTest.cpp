// The sentence ending a book command the book failed: per command, saying
// what was done before and never claiming a change a command does not make.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <ostream>

#include "tools/cli/BookFailure.h"

using namespace ventrix;

namespace {

struct FailureCase {
    const char* name;
    BookFailure failure;
    const char* text;
};

void PrintTo(const FailureCase& row, std::ostream* out) { *out << row.name; }

class BookFailureTextTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(BookFailureTextTest, SaysWhatWasAndWasNotDone) {
    EXPECT_EQ(BookFailureText(GetParam().failure), GetParam().text);
}

BookFailure failureOf(BookCommand command) {
    BookFailure f;
    f.command = command;
    f.book = "fb.sqlite";
    f.what = "database or disk is full";
    f.id = 7;
    return f;
}

BookFailure addAfter(std::vector<std::string> added) {
    BookFailure f = failureOf(BookCommand::Add);
    f.added = std::move(added);
    return f;
}

BookFailure exportAfter(std::size_t written) {
    BookFailure f = failureOf(BookCommand::Export);
    f.written = written;
    return f;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Commands, BookFailureTextTest, ::testing::ValuesIn(std::vector<FailureCase>{
    {"AddOfNothingYet", addAfter({}),
     "cannot add to the book fb.sqlite: database or disk is full; no file was added"},
    {"AddAfterTwoFiles", addAfter({"a.raw", "b.raw"}),
     "cannot add to the book fb.sqlite: database or disk is full; added before: a.raw, b.raw; "
     "the other files were not added"},
    {"Remove", failureOf(BookCommand::Remove),
     "cannot remove flight 7 from the book fb.sqlite: database or disk is full; the change was "
     "not made"},
    {"List", failureOf(BookCommand::List), "cannot list the book fb.sqlite: database or disk is full"},
    {"Show", failureOf(BookCommand::Show),
     "cannot show flight 7 of the book fb.sqlite: database or disk is full"},
    {"ExportAfterOneFile", exportAfter(1),
     "cannot export from the book fb.sqlite: database or disk is full; 1 file written before, "
     "the rest not"},
    {"ExportOfNothingYet", exportAfter(0),
     "cannot export from the book fb.sqlite: database or disk is full; 0 files written before, "
     "the rest not"},
    {"Report", failureOf(BookCommand::Report),
     "cannot read the book fb.sqlite: database or disk is full; no report was written"},
    {"Check", failureOf(BookCommand::Check), "cannot check the book fb.sqlite: database or disk is full"},
}), [](const auto& row) { return std::string(row.param.name); });
// clang-format on

TEST(NotAddedReason, IsPlainForAFullDiskAndTheBooksWordsOtherwise) {
    EXPECT_EQ(NotAddedReason(SQLITE_FULL, "database or disk is full"), "the disk is full");
    EXPECT_EQ(NotAddedReason(SQLITE_BUSY, "database is locked"), "database is locked");
}

}  // namespace
