#pragma once
// The texts the window tells when a month file fails it.

#include <QString>

#include "sheets/MonthFile.h"

namespace numexa {

// A month file that could not be read or written is news to the user; a
// sheet that is not to be stored (no valid ID, nothing to write) or not
// found is no failure to tell.
bool IsFileFailure(const StoreResult& r);

// "<what> the month file", the file and the cause, on three lines.
QString FileFailureText(const char* what, const StoreResult& r);

} // namespace numexa
