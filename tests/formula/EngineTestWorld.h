#pragma once
// A small stand-in for the main window's side of the formula engine: an
// evaluation context over its own state, a table, the result labels of the
// sixteen fields and the messages shown.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "formula/Evaluator.h"
#include "formula/NumberText.h"
#include "table/GridModel.h"

namespace numexa::test {

struct EngineWorld {
    explicit EngineWorld(int maxRows = 8000) : grid(std::make_unique<GridModel>(maxRows))
    {
        ctx.Grid = grid.get();
        *ctx.MaxRows = maxRows;
        labels.fill("?");
        ctx.ShowMessageCode = [this](unsigned code) { messages.push_back(code); };
        ctx.FieldHasResult = [this](int f) {
            return f >= 0 && f < 16 && !labels[f].empty() && labels[f].find('?') == std::string::npos;
        };
        ctx.ShowLinesIfPanelClosed = [this](const std::vector<std::string>& l) {
            panelLines.insert(panelLines.end(), l.begin(), l.end());
        };
        ctx.EditText = [this] { return editText; };
        DecimalCommaCount = 0;
    }

    // Evaluates field f as the window does and keeps its result label.
    FieldEvaluation evaluate(int f, const std::string& formula)
    {
        ctx.FormulaTexts[f] = formula;
        FieldEvaluation r = EvaluateField(ctx, f);
        show(r);
        return r;
    }

    void show(const FieldEvaluation& r)
    {
        if (r.field < 0)
            return;
        switch (r.display) {
        case FieldDisplay::Value:
        case FieldDisplay::PlainNumber: labels[r.field] = r.resultText; break;
        case FieldDisplay::Failed:
        case FieldDisplay::MissingInput: labels[r.field] = "?"; break;
        case FieldDisplay::None: break;
        }
    }

    // The working text after preparing a formula in field f.
    std::string prepared(const std::string& formula, int f = 1)
    {
        ctx.FormulaTexts[f] = formula;
        preparedOk = PrepareExpression(ctx, f);
        return ctx.WorkText;
    }

    double temp(int slot) const { return ctx.TempValues[static_cast<std::size_t>(slot)]; }

    void setCell(int col, int row, const std::string& text) { grid->setCell(col, row, text); }
    const std::string& cell(int col, int row) const { return grid->cell(col, row); }

    std::unique_ptr<GridModel> grid;
    EvaluationContext ctx;
    std::array<std::string, 16> labels;
    std::vector<unsigned> messages;
    std::vector<std::string> panelLines;
    std::string editText;
    bool preparedOk = false;
};

} // namespace numexa::test
