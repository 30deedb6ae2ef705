// Aperture wizard templates: the template files ("<program folder>APTWIZ/
// <name>.awr", section APTWIZ), the line-format language and its compile
// step, the scan matcher the aperture list reader uses, the two built-in
// templates and the wizard template files (*.AWT).
//
// A line format is a sample line of a foreign aperture list: text between
// double quotes identifies the shape, a tag "<L>" stands for one value
// (A aperture number, D D-code, X/O and Y/I sizes, T and M third size,
// R rotation, S a word passed over), everything else stands for itself.
// Compiling a rule gives its identifying text (ENDSHAPE), its scan format
// (SEARCH, scanf notation) and its value count (SSVAL).
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace vorplex {

class Profile;

constexpr int kWizardShapeRules = 25;
// The names of the two templates that read the program's own lists.
extern const char* const kBuiltInWizardInch;    // "Vorplex!"
extern const char* const kBuiltInWizardMetric;  // "Vorplex!  Metric"

// Shape numbers 1..13: the name in the aperture table, in the wizard and
// in a wizard template file.  Any other number gives "".
std::string WizardShapeTableName(int nShape);
std::string WizardShapeDialogName(int nShape);
std::string WizardShapeFileName(int nShape);
// The shape number of a wizard-template-file name (case ignored), or 0.
int WizardShapeFromFileName(const std::string& name);

// The result of compiling one line format.
struct CompiledWizardRule {
  std::string m_strSearch;    // SEARCH
  std::string m_strIdentify;  // ENDSHAPE
  int m_nValues = 0;          // SSVAL
};
// The checks a line format must pass before its keys are written: a
// double quote, an A or D tag, a size tag.  False with the message to show.
bool CheckWizardLineFormat(const std::string& lineFormat, std::string& message);
// The walk over a line format that builds its keys.  False with the
// message to show when a quote or a tag is not closed.
bool CompileWizardRule(const std::string& lineFormat, CompiledWizardRule& out, std::string& message);

// One rule as the wizard holds it before a save.
struct WizardRuleInput {
  int m_nShape = 0;
  std::string m_strLineFormat;
};
// Compiles and writes the rules 1..25 into the template profile: for each
// rule with a line format and a shape above 0, EDIT<n> and SHAPE<n>, then
// ENDSHAPE<n>, SEARCH<n> and SSVAL<n>.  The first refused rule shows its
// message (OK only) and ends the save with false; the keys written before
// it stay.  TotalShapes is the caller's.
bool SaveWizardRules(Profile& templateFile, const std::vector<WizardRuleInput>& rules);

// The keys of one template file, read with the profile functions' rules:
// section and key names without case, white space around a value dropped,
// a value in a pair of double quotes comes back without them, a key that
// is present with an empty value gives "".
class WizardTemplateKeys {
 public:
  // Section APTWIZ of an INI text.
  void Parse(const std::string& text);
  // The template's file; a built-in template without a file of its own in
  // the folder reads from the program's copy.  False (and no keys) when
  // neither exists.
  bool Load(const std::string& programFolder, const std::string& name);
  std::string GetString(const std::string& key, const std::string& def) const;
  int GetInt(const std::string& key, int def) const;

 private:
  const std::string* Find(const std::string& key) const;
  std::vector<std::pair<std::string, std::string>> keys_;
};

// Writes a text key so that it reads back unchanged (a value that begins
// and ends with a double quote gets one more pair).
bool WriteWizardKeyString(Profile& templateFile, const std::string& key, const std::string& value);

// The folder of the templates under the program folder (an existing
// folder whose name is APTWIZ in any case, else "<folder>APTWIZ").
std::string WizardTemplateFolder(const std::string& programFolder);
// The file of a template (an existing "<name>.awr" in any case of the
// extension, else the name the program writes).
std::string WizardTemplatePath(const std::string& programFolder, const std::string& name);
// The names of the template files in the folder, in the order the folder
// lists them, then the built-in templates that have no file there.
std::vector<std::string> ListWizardTemplateNames(const std::string& programFolder);
// The text of a built-in template file, or "" for any other name.
std::string BuiltInWizardTemplateText(const std::string& name);

// The scan of one rule: literals match themselves, a run of white space
// matches any run of white space (also none), "%lf" reads a number, "%*s"
// passes over one word, "%%" matches "%".  Any other conversion makes the
// rule unusable, so a template file can never hand the scan anything but
// numbers.
class WizardScanMatcher {
 public:
  // False when the scan format holds anything else.
  bool Compile(const std::string& search);
  bool IsValid() const { return valid_; }
  int NumberCount() const { return numbers_; }
  // Scans the line from its start, then one more character.  True when
  // every number and the character were read; the numbers go to values.
  bool Match(const std::string& line, std::vector<double>& values) const;

 private:
  enum Kind { kLiteral, kSpace, kNumber, kWord };
  struct Item {
    Kind kind;
    char c;
  };
  std::vector<Item> items_;
  int numbers_ = 0;
  bool valid_ = false;
};

// Reads a text file line by line as the C library's text mode does (CR LF
// gives LF), each line in pieces of at most `maxChars` characters: a
// longer line counts as several lines.
class TextPieceReader {
 public:
  TextPieceReader() = default;
  ~TextPieceReader() { Close(); }
  TextPieceReader(const TextPieceReader&) = delete;
  TextPieceReader& operator=(const TextPieceReader&) = delete;
  bool Open(const std::string& path);
  void Close();
  // The next piece (with its line feed when the line ended in it); false
  // at the end of the file.
  bool Next(int maxChars, std::string& line);

 private:
  int Get();
  std::FILE* file_ = nullptr;
  int pending_ = -1;
};

// A wizard template file (*.AWT): the fields the wizard takes from it.
struct WizardTemplateFileData {
  std::string m_strName;
  std::string m_strExtension;
  std::string m_strMoveTo;
  std::string m_strStopAt;
  int m_nMoveToAdditional = 0;
  int m_nUnits = 0;
  int m_anShape[kWizardShapeRules] = {};
  std::string m_astrLineFormat[kWizardShapeRules];
};
// Reads the file into `data` (fields the file lacks keep their values;
// the 25 rules are cleared first).  False when the file cannot be opened
// or has no "WizardName:" line.
bool ReadWizardTemplateFile(const std::string& path, WizardTemplateFileData& data);

}  // namespace vorplex
