// The book's schema as the steps that made it, one per change from the first:
// step N brings a book of user_version N to N + 1. A step, once released, is
// never changed. Some steps fill a new column, or compute columns again under
// a changed rule, from what the rows hold.
#pragma once

#include "flightbook/Sqlite.h"

namespace ventrix {

// The user_version of a book this release makes.
int BookSchemaVersion();

// Runs the step from version to version + 1, inside the caller's transaction.
void RunSchemaStep(SqliteDatabase& db, int version);

}  // namespace ventrix
