#pragma once
// Faults a run finds without crashing: an exception leaving a place none may leave.

namespace Fuzz {

// Tells the current handler of a finding.
void ReportFinding(const char* what);

// Who hears of findings (the driver saves the input that made it); by default they are printed.
void SetFindingHandler(void (*handler)(const char* what));

}  // namespace Fuzz
