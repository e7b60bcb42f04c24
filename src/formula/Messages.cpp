/*
 * Decides how a numbered message is presented and supplies its text. The two functions share no
 * state and do not call each other: the mode alone selects the action, and the code alone selects
 * the lines, with the row limit used just for code 9.
 */
#include "formula/Messages.h"

namespace numexa {

MessageAction MessageActionFor(int calcMode, int subMode)
{
    if (calcMode == 9) return MessageAction::RecordOnly;
    // Mode 10 depends on subMode: 1 also shows the panel, any other value only records the code.
    // Mode 9 above ignores subMode.
    if (calcMode == 10) return subMode == 1 ? MessageAction::RecordAndShowRight : MessageAction::RecordOnly;
    return MessageAction::Show;
}

std::vector<std::string> MessageLines(unsigned code, int maxRows)
{
    switch (code) {
    case 0: return {"Root of a negative value, no calculation !"};
    case 1: return {"Floating point overflow !"};
    case 2: return {"No logarithm for zero or negative value !"};
    // The one code with two lines, so callers cannot assume a single entry.
    case 3: return {"Arc sine definition range: -1 to 1", "Arc cosine definition range: -1 to 1"};
    case 4: return {"Even root of negative value, no calculation !"};
    case 5: return {"Divided by zero !"};
    case 8: return {"This column already contains data for calculation !"};
    case 9: return {"Table grid contains maximum " + std::to_string(maxRows) + " rows"};
    case 10: return {"The mathematic expression should not include a table column containing text info"};
    case 11: return {"Current field is not empty !"};
    case 12: return {"Data of text can not be used here !"};
    case 13: return {"Do not delete a calibration which has been used by some application sheet(s)"};
    case 14: return {"At least 3 data points for fitting"};
    case 15: return {"Here Y is not simply increasing (or decreasing). Some fitting modes can not be used"};
    // A hex escape runs on through following hex digits; here a space or the closing quote ends
    // each one.
    case 16: return {" tan(x) is not defined (infinitive) as x= 90\xB0 or -90\xB0"};
    case 18: return {"Only the inputted data columns can accept the paste data"};
    case 19: return {"The corresponding table column has already been activated"};
    case 20: return {"Please click Time button to input or modify Date/Time"};
    case 21: return {"Calculated data can not be modified"};
    case 22: return {"The first term must be 2 months less than the whole term"};
    default: return {}; // 6, 7, 17 and unknown codes: an empty memo
    }
}

} // namespace numexa
