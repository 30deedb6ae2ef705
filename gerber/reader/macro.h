// RS-274-X aperture macros: the statement parser that turns one %AM
// statement into a record of the macro text, the expansion of a macro with
// the modifiers of one %AD block, and the evaluation of macro primitives
// into custom aperture definitions.
//
// A macro text (ApertureMacroText) is the macro name and "*", then one
// record per accepted statement, each ending with "*", fields separated by
// single blanks.  A variable definition is stored as "#n=(expression)*".
//
// A custom aperture definition (CustomAperturePrimitives) is a name and "*",
// then records "code,field,...*" with four decimals, lengths in inches:
//   0,exposure,n,x1,y1,...,xn,yn*   filled polygon
//   1,exposure,diameter,x,y*        filled circle
//   3,exposure,width,x1,y1,x2,y2*   line of that width
// Exposure 1 is dark, 0 clear.
#pragma once

#include <string>
#include <string_view>

namespace vorplex {

// The variables $1..$50 of one %AD block; entry 0 is unused.
constexpr int kMacroVariableCount = 50;
struct MacroValues {
  double v[kMacroVariableCount + 1] = {};
};

// "(" field ")" when the field holds "$" and is longer than 3 characters.
std::string BracketMacroField(const std::string& field);

// Normalises one macro statement and appends its record to `work`, or a
// complaint to `log`.
void ParseApertureMacro(std::string& work, std::string& log, std::string_view statement);

// Evaluates an arithmetic expression of a macro: numbers, $n variables,
// unary signs, "+", "-", "x" or "X" (multiply), "/" and parentheses, with
// the usual precedence.  False when the expression is malformed.
bool EvalMacroExpression(std::string_view expression, const MacroValues& values, double& result);
// The same, 0.0 for a malformed expression.
double EvalMacroExpression(std::string_view expression, const MacroValues& values);

// The macro text with its variable definitions applied and removed, and
// every field that refers to a variable or holds arithmetic replaced by its
// value ("%.4f").  Empty on a malformed definition, reference or expression.
std::string ExpandMacroVariables(std::string_view text, MacroValues& values);

// Appends the definition records of one primitive (RS-274-X primitive text
// with "," between its fields) to `work`.  `metric` divides every length by
// 25.4.  An outline of more than 2500 or fewer than 2 points is logged.
// A primitive of zero size adds nothing; with `zeroLogged` (one flag per
// macro, false at its start) the first such primitive of the macro is
// logged with @@11.  Every primitive of positive size is kept, however
// thin.
void MacroToPrimitives(std::string& work, std::string& log, bool metric, std::string_view record,
                       bool* zeroLogged = nullptr);

}  // namespace vorplex
