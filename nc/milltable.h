// The NC tool table as the Tool Table dialog edits it: a toolkit-free model
// of its grid (99 rows, row r is tool r + 1) over the document's DrillTool
// table, with the validation of every column, storing on OK, Clear, and
// the tool-table settings file (*.mts).
//
// Cells hold texts as the grid shows them, in the document's unit (inch or
// millimetre, four decimals; feed and speed with one decimal, unconverted).
// The document changes only when Store runs (the dialog's OK); the one
// exception is the "Round" aperture a new tool size gets from D500 up while
// its cell is validated, so that its D-code can be chosen at once.
//
// The *.mts file, text with CR LF line ends:
//   Vorplex 2000 Mill/Route Table Settings
//   VER=2
//   UNITS=INCH                 (or UNITS=MM: the unit of the numbers)
//   TOOL=#,SIZE,COMP,FEED,SPEED,ZAXIS,TAB,DCODE,PLATE,COMMENTS
//   ----------------------------------------------------------
//   TOOL=1,0.0350,0.0350,200.0,55.0,0,0,500,1,drill1        (tools 1..99)
// Empty cells are written "0", TAB always "0"; the comment is the rest of
// the line after the ninth comma, so commas in it survive.  A file without
// the UNITS line has the numbers in the unit of the document opening it.
// Reading takes lines of up to 197 characters and needs "VER=<n>" on the
// second; tool lines that do not read (missing fields, numbers that are
// not numbers, a tool outside 1..99, a D-code outside 10..999) are
// skipped.  An opened file fills the grid only; its tab widths are kept
// and reach the document on OK with the rest.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "document/records.h"

namespace vorplex {

class COrvaneDoc;

enum MillTableColumn : int {
  kMillNumber = 0,  // "#": the tool number, read-only
  kMillSize,
  kMillComp,
  kMillFeed,
  kMillSpeed,
  kMillDepth,
  kMillPlated,  // check box "1" / "0"
  kMillDcode,   // choice of the apertures from D500 up
  kMillComment,
  kMillColumnCount,
};

class MillTableModel {
 public:
  static constexpr int kRows = kDrillToolCount - 1;
  static constexpr size_t kMaxLineLength = 197;
  // The title line above the D-code choices.
  static const char* const kDcodeChoiceTitle;
  static const char* const kUniqueDcodeWarning;
  static const char* const kNoVersionMessage;

  explicit MillTableModel(COrvaneDoc& doc);

  COrvaneDoc& Document() const { return m_doc; }
  // Header texts for the document's unit, and the tooltips of the header
  // and of the cells of each column.
  std::string HeaderText(int nCol) const;
  static const char* HeaderTip(int nCol);
  static const char* CellTip(int nCol);

  // The cell texts; row 0 is tool 1.  Out-of-range cells read empty and
  // ignore writes.
  const std::string& Cell(int nRow, int nCol) const;
  void SetCell(int nRow, int nCol, const std::string& strText);

  // Every row from the document's tools.
  void Fill();
  // Clear Table: every row empty and plated; the document is not changed.
  void Clear();

  // The D-code choices: "%d\t%s  %.4lf : %.4lf" (D-code, shape, X and Y
  // size in the unit) for every slot D500..D999 with a shape other than
  // "" and "Custom".
  const std::vector<std::string>& DcodeChoices() const { return m_astrChoices; }
  void BuildDcodeChoices(int nDecimals);

  // What the grid does with a value left in a cell.
  struct CellCheck {
    bool accepted = true;
    std::string text;            // what the cell keeps
    std::string message;         // shown when refused
    std::vector<int> changed;    // other columns of the row rewritten
    bool choicesRebuilt = false; // the D-code choices changed
  };
  // Validates `typed` for the cell and, when accepted, stores it (and the
  // cells it rewrites).  A size above 0 is written with four decimals, sets
  // an unset compensation to the same text and, for a row without a
  // D-code, makes a "Round" aperture of that size from D500 up and puts its
  // D-code in the row.  Compensation and depth above 0 get four decimals,
  // feed and speed one.  A D-code another row holds is refused with
  // kUniqueDcodeWarning.
  CellCheck ValidateCell(int nRow, int nCol, const std::string& typed);

  // OK: the rows into the document's tools (tab widths untouched unless a
  // file gave them); then every tool bound to a D-code from D500 up that is
  // that D-code's tool sets its aperture to the tool size (whole
  // ten-thousandths) and reshapes the objects of that D-code as "Round".
  void Store();

  // The file text of the rows (CR LF line ends).
  std::string SaveText() const;
  // Reads file text into the rows: the number of tools read, or -1 (and
  // nothing read) without a version line.
  int ReadText(const std::string& bytes);
  // Save... and Open... on a chosen path, with the messages of a file that
  // cannot be written or read or has no version line; false after one.
  bool Save(const std::string& path) const;
  bool Open(const std::string& path);

 private:
  void FillRow(int nRow, const DrillTool& tool);

  COrvaneDoc& m_doc;
  std::array<std::array<std::string, kMillColumnCount>, kRows> m_cells;
  std::array<double, kRows> m_adTab{};        // tab widths read from a file
  std::array<bool, kRows> m_abTabFromFile{};
  std::vector<std::string> m_astrChoices;
};

}  // namespace vorplex
