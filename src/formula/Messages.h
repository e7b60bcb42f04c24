#pragma once
// The numbered messages of the error panel.
// Texts are byte strings whose characters are Latin-1 (the degree sign is 0xB0).

#include <string>
#include <vector>

namespace numexa {

// What ShowMessageCode does with a code in the current calculation mode.
enum class MessageAction {
    RecordOnly,         // equation modules and digital integration: MessageCode only
    RecordAndShowRight, // spectrum analysis: MessageCode, panel aligned to the right
    Show,               // everywhere else: panel filling its parent
};

// The branch of ShowMessageCode for CalcMode and SubMode.
MessageAction MessageActionFor(int calcMode, int subMode);

// The memo lines of a message code; maxRows is the table's MaxRows (code 9).
// A code without a text (6 among them) gives no lines.
std::vector<std::string> MessageLines(unsigned code, int maxRows);

} // namespace numexa
