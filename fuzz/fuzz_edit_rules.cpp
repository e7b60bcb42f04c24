// The rules of the formula edit box: whether a text is complete, the target
// cell at its start, and the character a key must take back.
//
// The first bytes give the current field and the caret; the rest is the
// edit box's text. Nothing may crash or read outside the text; a target
// cell lies inside the table, and taking back a character shortens the text
// by one and moves the caret back by one.

#include "FuzzInput.h"

#include "formula/FormulaEditRules.h"

using namespace numexa;
using numexa::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    const int field = in.Byte() % 16;
    const int caretByte = in.Byte();
    std::string text = in.Rest();

    IsFormulaComplete(text);
    const EditTarget target = ParseEditTarget(text, 8000);
    if (target.hasTargetText) {
        Check(target.column >= 0 && target.column < 16);
        Check(target.gridRow == -1 || (target.gridRow >= 2 && target.gridRow <= 8000 + 1));
    }

    if (text.empty())
        return 0;
    int caret = 1 + caretByte % static_cast<int>(text.size());
    if (MustDeleteBeforeCaret(text, caret, field)) {
        const std::size_t before = text.size();
        const int caretBefore = caret;
        DeleteBeforeCaret(text, caret);
        Check(text.size() + 1 == before);
        Check(caret == caretBefore - 1);
    }
    return 0;
}
