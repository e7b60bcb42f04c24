#pragma once
// The texts the window tells when a month file fails it.

#include <QString>

#include <set>
#include <string>
#include <vector>

#include "sheets/MonthFile.h"

class QWidget;

namespace numexa {

// A month file that could not be read or written is news to the user; a
// sheet that is not to be stored (no valid ID, nothing to write) or not
// found is no failure to tell.
bool IsFileFailure(const StoreResult& r);

// "<what> the month file", the file and the cause, on three lines; when
// the failure lies at another path (its lock file, the folder it goes
// into), that path and what it is to the month file stand before the cause.
QString FileFailureText(const char* what, const StoreResult& r);

// The failure is something other than a plain file standing at a file's
// path, or other than a folder at a folder's: no room or permission will
// mend it.
bool IsWrongKindFailure(const StoreResult& r);

// What the user can do about a failed save, to stand after "The work stays
// on screen: "; again says how to save once more ("try again").
QString SaveFailureAdvice(const StoreResult& r, const char* again);

// The one notice of a list whose month files were not all usable; recordWord
// names what the files hold ("sheet"). A problem in `told` was told before
// (the same list made again, a filter typed) and is not told again; the
// ones told now are added to it. Nothing is shown when nothing is new.
void TellListedFileProblems(QWidget* parent, const std::vector<ListedFileProblem>& problems, const char* recordWord,
                            std::set<std::string>& told);

} // namespace numexa
