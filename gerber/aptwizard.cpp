// Aperture wizard templates: shape numbers, the line-format compile step,
// the scan matcher, template files and folders, the built-in templates, the
// wizard template files, and the document's template loader and list.
#include "gerber/aptwizard.h"

#include <algorithm>
#include <cctype>

#include "document/orvanedoc.h"
#include "platform/format.h"
#include "platform/initext.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/strings.h"
#include "platform/ui/uihost.h"

namespace vorplex {

// Compiles sample line formats into scan strings, matches text lines against them, and stores and
// loads the templates that hold them. A format yields search text, identifying text and a count of
// numbers, kept as numbered keys in an APTWIZ section. WizardTemplateKeys reads those keys from an
// .awr file or from a generated built-in text, and LoadWizardTemplate copies them into the
// document, longest identifying text first. A scan matcher has to be compiled before it can match.
// ReadWizardTemplateFile reads another, line-by-line kind of template, whose formats are still
// uncompiled.
const char* const kBuiltInWizardInch = "Vorplex!";
const char* const kBuiltInWizardMetric = "Vorplex!  Metric";

namespace {

// The three names of one shape differ for some shapes: number 7 is "Poex" in the aperture table
// but "Polygon" in the dialog and in template files.
struct ShapeNames {
  const char* table;
  const char* dialog;
  const char* file;
};
// The position gives the shape number, counted from 1. Templates store these numbers in their
// SHAPE keys, so reordering the rows would change what existing templates mean.
const ShapeNames kShapes[13] = {
    {"Custom", "Custom", "Custom"},          {"RoundRect", "RoundRect", "RoundRect"},
    {"Diamond", "Diamond", "Diamond"},       {"Donut", "Donut", "Donut"},
    {"Oblong", "Oblong", "Oblong"},          {"Octagon", "Octagon", "Octagon"},
    {"Poex", "Polygon", "Polygon"},          {"Poin", "Polygon Void", "PolygonVoid"},
    {"Round", "Round", "Round"},             {"Rect", "Rectangle", "Rectangle"},
    {"Square", "Square", "Square"},          {"Target", "Target", "Target"},
    {"Thermal", "Thermal", "Thermal"},
};

// Covers the blank and the codes 9 to 13. It takes a plain char, even a negative one, which
// std::isspace would need converted first.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Longest text the document's loader takes from a key.
constexpr size_t kLoaderTextMax = 199;

std::string Cut(std::string s, size_t max) {
  if (s.size() > max) s.resize(max);
  return s;
}

bool IsTemplateFileName(const std::string& name) {
  size_t dot = name.rfind('.');
  return dot != std::string::npos && EqualsNoCase(std::string_view(name).substr(dot + 1), "awr");
}

// The line formats of the built-in templates: one rule per shape that the
// program's list can hold, read from rows "D-code, shape, X:Y".
struct BuiltInRule {
  int shape;
  const char* lineFormat;
};
// The quoted words are the table names of kShapes, as the aperture list prints them, so shape 7 is
// "Poex" here and not "Polygon". Shape 1, "Custom", has no rule.
const BuiltInRule kBuiltInRules[] = {
    {2, "<D>  \"RoundRect\"  <X>:<Y>"}, {3, "<D>  \"Diamond\"  <X>:<Y>"}, {4, "<D>  \"Donut\"  <X>:<Y>"},
    {5, "<D>  \"Oblong\"  <X>:<Y>"},    {6, "<D>  \"Octagon\"  <X>:<Y>"}, {7, "<D>  \"Poex\"  <X>:<Y>"},
    {8, "<D>  \"Poin\"  <X>:<Y>"},      {9, "<D>  \"Round\"  <X>:<Y>"},   {10, "<D>  \"Rect\"  <X>:<Y>"},
    {11, "<D>  \"Square\"  <X>:<Y>"},   {12, "<D>  \"Target\"  <X>:<Y>"}, {13, "<D>  \"Thermal\"  <X>:<Y>"},
};

// Produces the same keys that a template file holds, so a built-in template takes the same way
// through Parse and LoadWizardTemplate as one from disk.
std::string MakeBuiltInText(bool metric) {
  std::string t = "[APTWIZ]\n";
  t += "Extension=LST\n";
  // The units line of the list decides which of the two reads it; the
  // three lines after it (blank, column heads, hyphens) are passed over.
  t += metric ? "MoveTo=UNITS: Metric (mm)\n" : "MoveTo=UNITS: English (In.)\n";
  t += "StopAt=\nMoveToAdditional=3\nLineFormat=0\n";
  t += metric ? "Units=2\n" : "Units=0\n";
  t += "Multiple=0\nScale=1.0\n";
  int n = 0;
  for (const BuiltInRule& r : kBuiltInRules) {
    ++n;
    CompiledWizardRule c;
    std::string msg;
    // The result is not tested because the formats are the constants above, with paired quotes and
    // complete type casts.
    CompileWizardRule(r.lineFormat, c, msg);
    t += StrFormat("SHAPE%d=%d\n", n, r.shape);
    t += StrFormat("EDIT%d=%s\n", n, r.lineFormat);
    t += StrFormat("ENDSHAPE%d=%s\n", n, c.m_strIdentify.c_str());
    // For shape 9 the keys become ENDSHAPE8=Round, SEARCH8=%lf  Round  %lf:%lf and SSVAL8=3.
    t += StrFormat("SEARCH%d=%s\n", n, c.m_strSearch.c_str());
    t += StrFormat("SSVAL%d=%d\n", n, c.m_nValues);
  }
  t += StrFormat("TotalShapes=%d\n", n);
  return t;
}

// The first word of a line and the text after it.
struct Words {
  std::vector<std::string> words;
  std::string rest;  // after the first word and the one character after it, trailing white space cut
  bool hasRest = false;
};
// Gives both views of a line: separate words, for fields of one word, and the untouched rest, for
// texts that may hold blanks. With two blanks after the tag, the second one stays at the front of
// rest.
Words SplitAwtLine(const std::string& line) {
  Words w;
  size_t i = 0;
  while (i < line.size() && IsSpace(line[i])) ++i;
  size_t firstEnd = i;
  while (firstEnd < line.size() && !IsSpace(line[firstEnd])) ++firstEnd;
  if (firstEnd > i) {
    size_t after = firstEnd < line.size() ? firstEnd + 1 : firstEnd;
    w.rest = TrimRight(std::string_view(line).substr(after));
    // Set for every line that has a first word, even when nothing follows it. A tag on its own
    // therefore empties its field, while a blank line leaves the field alone.
    w.hasRest = true;
  }
  size_t p = 0;
  while (p < line.size()) {
    while (p < line.size() && IsSpace(line[p])) ++p;
    size_t s = p;
    while (p < line.size() && !IsSpace(line[p])) ++p;
    if (p > s) w.words.push_back(line.substr(s, p - s));
  }
  return w;
}

}  // namespace

// ---- Shape numbers ----

std::string WizardShapeTableName(int nShape) { return nShape >= 1 && nShape <= 13 ? kShapes[nShape - 1].table : ""; }
std::string WizardShapeDialogName(int nShape) {
  return nShape >= 1 && nShape <= 13 ? kShapes[nShape - 1].dialog : "";
}
std::string WizardShapeFileName(int nShape) { return nShape >= 1 && nShape <= 13 ? kShapes[nShape - 1].file : ""; }
// Ignores case and returns 0 for an unknown name; the name functions give an empty string for 0,
// and SaveWizardRules skips such a rule.
int WizardShapeFromFileName(const std::string& name) {
  for (int i = 0; i < 13; ++i)
    if (EqualsNoCase(name, kShapes[i].file)) return i + 1;
  return 0;
}

std::string COrvaneDoc::WizardShapeName(int nShape) { return WizardShapeTableName(nShape); }

// ---- Compile step ----

bool CheckWizardLineFormat(const std::string& f, std::string& message) {
  // Only the presence of a quote is tested here; CompileWizardRule finds out whether each one has
  // a partner.
  if (f.find('"') == std::string::npos) {
    message = StrFormat("Missing  End User Shape Definition on Standard Line Format\n%s", f.c_str());
    return false;
  }
  // The type casts are compared with case, so "<d>" does not count as "<D>".
  if (f.find("<A>") == std::string::npos && f.find("<D>") == std::string::npos) {
    message = StrFormat(
        "Missing  Aperture or Dcode Number TypeCast on Standard Line Format\n%s\n\nExample:  <A> or <D>", f.c_str());
    return false;
  }
  if (f.find("<I>") == std::string::npos && f.find("<O>") == std::string::npos &&
      f.find("<X>") == std::string::npos && f.find("<Y>") == std::string::npos) {
    message = StrFormat(
        "Missing  Aperture Size Value TypeCast on Standard Line Format\n%s\n\nExample:  <I> <O> <X> <Y>", f.c_str());
    return false;
  }
  return true;
}

// Walks the format once and builds both texts side by side. For example, <A> "Round" <S> <X> gives
// the search text "%lf Round %*s %lf", the identifying text "Round" and 2 values. On failure, out
// may hold the part done so far, so use it only after true.
bool CompileWizardRule(const std::string& f, CompiledWizardRule& out, std::string& message) {
  out = CompiledWizardRule();
  size_t i = 0;
  while (i < f.size()) {
    char c = f[i];
    if (c == '"') {
      size_t close = f.find('"', i + 1);
      if (close == std::string::npos) {
        message = StrFormat("Invalid Shape Definition:\nMissing Matching Quotation\n%s", f.c_str());
        return false;
      }
      std::string part = f.substr(i + 1, close - i - 1);
      out.m_strSearch += part;
      out.m_strIdentify += part;
      i = close + 1;
    } else if (c == '<') {
      if (i + 2 >= f.size() || f[i + 2] != '>') {
        message = StrFormat(
            "Incorrect TypeCast Line Format\n%s\n\nMust be one of these: <A> <D> <I> <O> <R> <S> <X> <Y>", f.c_str());
        return false;
      }
      // <S> passes over a word without storing it, so it must not raise m_nValues, which has to
      // agree with the count of numbers that Match returns.
      if (f[i + 1] == 'S') {
        out.m_strSearch += "%*s";
      } else {
        out.m_strSearch += "%lf";
        ++out.m_nValues;
      }
      i += 3;
    } else {
      // A "%" of the sample line stands for itself in the scan.
      out.m_strSearch += c == '%' ? std::string("%%") : std::string(1, c);
      ++i;
    }
  }
  return true;
}

// Writes each rule under its position plus one, so a skipped rule leaves a gap in the numbers,
// which LoadWizardTemplate steps over. It stops at the first bad rule after telling the user; keys
// already written stay. TotalShapes, the loader's limit, is not written here.
bool SaveWizardRules(Profile& p, const std::vector<WizardRuleInput>& rules) {
  const int n = std::min(static_cast<int>(rules.size()), kWizardShapeRules);
  for (int k = 0; k < n; ++k) {
    const WizardRuleInput& r = rules[static_cast<size_t>(k)];
    if (r.m_strLineFormat.empty() || r.m_nShape <= 0) continue;
    std::string message;
    if (!CheckWizardLineFormat(r.m_strLineFormat, message)) {
      ui::AfxMessageBox(message, ui::MB_OK);
      return false;
    }
    WriteWizardKeyString(p, StrFormat("EDIT%d", k + 1), r.m_strLineFormat);
    p.WriteInt("APTWIZ", StrFormat("SHAPE%d", k + 1), r.m_nShape);
    CompiledWizardRule c;
    if (!CompileWizardRule(r.m_strLineFormat, c, message)) {
      ui::AfxMessageBox(message, ui::MB_OK);
      return false;
    }
    WriteWizardKeyString(p, StrFormat("ENDSHAPE%d", k + 1), c.m_strIdentify);
    WriteWizardKeyString(p, StrFormat("SEARCH%d", k + 1), c.m_strSearch);
    p.WriteInt("APTWIZ", StrFormat("SSVAL%d", k + 1), c.m_nValues);
  }
  return true;
}

// ---- Scan matcher ----

bool WizardScanMatcher::Compile(const std::string& search) {
  // Cleared first, so that after a failed compile Match refuses every line instead of using the
  // former pattern.
  items_.clear();
  numbers_ = 0;
  valid_ = false;
  for (size_t i = 0; i < search.size(); ++i) {
    char c = search[i];
    if (IsSpace(c)) {
      // A run of white space becomes one item, since one kSpace already matches a run of any
      // length.
      if (items_.empty() || items_.back().kind != kSpace) items_.push_back({kSpace, ' '});
    } else if (c == '%') {
      if (search.compare(i, 3, "%lf") == 0) {
        items_.push_back({kNumber, 0});
        ++numbers_;
        // Together with the loop's own step this passes the three characters of "%lf".
        i += 2;
      } else if (search.compare(i, 3, "%*s") == 0) {
        items_.push_back({kWord, 0});
        i += 2;
      } else if (search.compare(i, 2, "%%") == 0) {
        items_.push_back({kLiteral, '%'});
        i += 1;
      } else {
        // Any other use of "%" rejects the whole search text.
        items_.clear();
        numbers_ = 0;
        return false;
      }
    } else {
      items_.push_back({kLiteral, c});
    }
  }
  valid_ = true;
  return true;
}

namespace {
// A decimal number at pos: sign, digits with one point, exponent.
bool ScanNumber(const std::string& s, size_t& pos, double& value) {
  size_t p = pos;
  if (p < s.size() && (s[p] == '+' || s[p] == '-')) ++p;
  size_t digits = 0;
  while (p < s.size() && std::isdigit(static_cast<unsigned char>(s[p]))) ++p, ++digits;
  if (p < s.size() && s[p] == '.') {
    ++p;
    while (p < s.size() && std::isdigit(static_cast<unsigned char>(s[p]))) ++p, ++digits;
  }
  // Counting digits on both sides of the point accepts "5", "5." and ".5" but refuses a lone sign
  // or point.
  if (digits == 0) return false;
  if (p < s.size() && (s[p] == 'e' || s[p] == 'E')) {
    // The exponent is tried on a second position and taken only if a digit follows: "2e" reads as
    // 2 and leaves the "e" for the next item.
    size_t q = p + 1;
    if (q < s.size() && (s[q] == '+' || s[q] == '-')) ++q;
    if (q < s.size() && std::isdigit(static_cast<unsigned char>(s[q]))) {
      while (q < s.size() && std::isdigit(static_cast<unsigned char>(s[q]))) ++q;
      p = q;
    }
  }
  // Only the characters checked above are converted, so StrToDouble cannot take in more text than
  // pos moves over.
  std::string text = s.substr(pos, p - pos);
  value = StrToDouble(text.c_str());
  // A number beyond what a double holds is no number.
  if (!(value == value) || value > 1e300 || value < -1e300) return false;
  pos = p;
  return true;
}
}  // namespace

// Works through the items from the start of the line, much as sscanf does. The search text "%lf
// Round  %lf:%lf" on "10\t\tRound\t\t0.0600:0.0600\t" gives 10, 0.06 and 0.06. A line that ends
// right after the last item fails, so pass it with its line feed. After false, values may hold the
// numbers read up to that point.
bool WizardScanMatcher::Match(const std::string& line, std::vector<double>& values) const {
  values.clear();
  if (!valid_) return false;
  size_t pos = 0;
  auto skipSpace = [&]() {
    while (pos < line.size() && IsSpace(line[pos])) ++pos;
  };
  for (const Item& it : items_) {
    switch (it.kind) {
      case kSpace:
        // Matches no white space at all as well as a long run, so tabs in the list fit the blanks
        // in the format.
        skipSpace();
        break;
      case kLiteral:
        // Literals are compared with case and skip no white space by themselves, unlike numbers
        // and words.
        if (pos >= line.size() || line[pos] != it.c) return false;
        ++pos;
        break;
      case kNumber: {
        skipSpace();
        double v = 0;
        if (!ScanNumber(line, pos, v)) return false;
        values.push_back(v);
        break;
      }
      case kWord: {
        skipSpace();
        size_t s = pos;
        while (pos < line.size() && !IsSpace(line[pos])) ++pos;
        if (pos == s) return false;
        break;
      }
    }
  }
  // One more character (usually the line feed).
  return pos < line.size();
}

// ---- Template files ----

void WizardTemplateKeys::Parse(const std::string& text) {
  keys_.clear();
  // Keys ahead of the first section or in other sections are ignored; a second APTWIZ section adds
  // to the first.
  bool inSection = false;
  ParseIniText(
      text, [&](const std::string& name) { inSection = EqualsNoCase(name, "APTWIZ"); },
      [&](const std::string& key, const std::string& value) {
        if (!inSection) return;
        for (const auto& kv : keys_)
          if (EqualsNoCase(kv.first, key)) return;  // the first of two equal keys is the one the profile functions find
        keys_.emplace_back(key, value);
      });
}

// A file takes precedence over a built-in template of the same name, and an unreadable one falls
// back to it. After false there are no keys, so the getters return their defaults.
bool WizardTemplateKeys::Load(const std::string& programFolder, const std::string& name) {
  keys_.clear();
  std::string path = WizardTemplatePath(programFolder, name);
  std::string text;
  if (FileExists(path) && ReadFileBytes(path, text)) {
    Parse(text);
    return true;
  }
  text = BuiltInWizardTemplateText(name);
  if (text.empty()) return false;
  Parse(text);
  return true;
}

// The pointer leads into keys_ and holds only until the next Parse or Load.
const std::string* WizardTemplateKeys::Find(const std::string& key) const {
  for (const auto& kv : keys_)
    if (EqualsNoCase(kv.first, key)) return &kv.second;
  return nullptr;
}

// Takes off one pair of enclosing quotes, the counterpart of the pair that WriteWizardKeyString
// adds.
std::string WizardTemplateKeys::GetString(const std::string& key, const std::string& def) const {
  const std::string* v = Find(key);
  if (!v) return def;
  if (v->size() >= 2 && v->front() == '"' && v->back() == '"') return v->substr(1, v->size() - 2);
  return *v;
}

// The default is for a missing key only; a value that is present is converted whatever it holds,
// with its quotes left on.
int WizardTemplateKeys::GetInt(const std::string& key, int def) const {
  const std::string* v = Find(key);
  return v ? AsciiToInt(v->c_str()) : def;
}

// A value that itself starts and ends with a quote gets a second pair, because reading strips one.
// The format "A" <X> "B" would otherwise come back without its outer quotes and no longer compile
// as before.
bool WriteWizardKeyString(Profile& p, const std::string& key, const std::string& value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    return p.WriteString("APTWIZ", key, "\"" + value + "\"");
  return p.WriteString("APTWIZ", key, value);
}

// Finds the folder in any case of its name and passes over a plain file so named. With no such
// folder it still returns a path, so the result need not exist.
std::string WizardTemplateFolder(const std::string& programFolder) {
  std::string base = programFolder.empty() ? std::string(".") : PathToNative(programFolder);
  std::vector<std::string> found =
      FolderEntries(base, [](const std::string& n) { return EqualsNoCase(n, "APTWIZ"); });
  for (const std::string& n : found) {
    std::string full = PathJoin(base, n);
    if (FolderExists(full)) return full;
  }
  return PathJoin(base, "APTWIZ");
}

std::string WizardTemplatePath(const std::string& programFolder, const std::string& name) {
  std::string folder = WizardTemplateFolder(programFolder);
  std::string want = name + ".awr";
  // A name with a separator cannot equal a folder entry, so the search is skipped and the path is
  // simply joined.
  if (name.find('/') == std::string::npos && name.find('\\') == std::string::npos) {
    for (const std::string& n : FolderEntries(folder, IsTemplateFileName)) {
      // The name must agree in case but the extension need not: "Foo" finds "Foo.AWR". Equal
      // length and the filter on the extension leave only ".awr" after the name.
      if (n.size() == want.size() && n.compare(0, name.size(), name) == 0) return PathJoin(folder, n);
    }
  }
  return PathJoin(folder, want);
}

// Files come first, and a built-in name is added only if no file has it, in line with the
// precedence in Load.
std::vector<std::string> ListWizardTemplateNames(const std::string& programFolder) {
  std::vector<std::string> names;
  for (const std::string& n : FolderEntries(WizardTemplateFolder(programFolder), IsTemplateFileName))
    names.push_back(n.substr(0, n.rfind('.')));
  for (const char* b : {kBuiltInWizardInch, kBuiltInWizardMetric}) {
    if (std::find(names.begin(), names.end(), b) == names.end()) names.push_back(b);
  }
  return names;
}

// An empty result means that the name is not built in, which Load relies on.
std::string BuiltInWizardTemplateText(const std::string& name) {
  if (name == kBuiltInWizardInch) return MakeBuiltInText(false);
  if (name == kBuiltInWizardMetric) return MakeBuiltInText(true);
  return std::string();
}

// ---- The document's copy of a template ----

void COrvaneDoc::LoadWizardTemplate(const std::string& strName) {
  // Every rule slot is emptied and the lists get their full length, so nothing of the former
  // template remains and the insertion below can index up to kWizardRules - 1.
  for (auto& a : m_astrWizardRules) a.assign(kWizardRules, std::string());
  m_anWizardRules.fill(0);
  WizardTemplateKeys keys;
  // The result can be ignored: without a template all keys take their defaults, the total is 0 and
  // the loop below does not run.
  keys.Load(m_strProgramFolder, strName);
  m_strWizardText1 = Cut(keys.GetString("MoveTo", ""), kLoaderTextMax);
  m_strWizardText2 = Cut(keys.GetString("StopAt", ""), kLoaderTextMax);
  m_nWizardMoveToAdditional = keys.GetInt("MoveToAdditional", 0);
  m_nWizardUnits = keys.GetInt("Units", 0);
  m_nWizardTotalShapes = keys.GetInt("TotalShapes", 0);
  m_nWizardMultiple = keys.GetInt("Multiple", 0);
  std::string scale = Cut(keys.GetString("Scale", "1.0"), kLoaderTextMax);
  m_dWizardScale = AsciiToDouble(scale.c_str());

  // Rules are placed by decreasing length of their identifying text;
  // equal lengths keep the order of their numbers.
  int loaded = 0;
  // n counts key numbers and loaded counts rules found, so gaps in the numbering do not use up the
  // total.
  for (int n = 1; n <= kWizardRules && loaded < m_nWizardTotalShapes; ++n) {
    std::string ident = Cut(keys.GetString(StrFormat("ENDSHAPE%d", n), ""), kLoaderTextMax);
    if (ident.empty()) continue;
    std::string shape = WizardShapeTableName(keys.GetInt(StrFormat("SHAPE%d", n), 0));
    std::string search = Cut(keys.GetString(StrFormat("SEARCH%d", n), ""), kLoaderTextMax);
    std::string edit = Cut(keys.GetString(StrFormat("EDIT%d", n), ""), kLoaderTextMax);
    int values = keys.GetInt(StrFormat("SSVAL%d", n), 0);
    // Insertion from the end. With the built-in inch rules, "Oblong" (6) arrives after "RoundRect"
    // (9), "Diamond" (7) and "Donut" (5); it passes "Donut" and lands at index 2. Longer texts
    // must lead because "Rect" and "Round" also occur inside "RoundRect".
    int at = loaded;
    while (at > 0 && m_astrWizardRules[1][static_cast<size_t>(at - 1)].size() < ident.size()) --at;
    // Runs downwards so that no rule is overwritten before it is copied. The value counts have to
    // move along with the four text lists, as one index stands for one rule.
    for (int k = loaded; k > at; --k) {
      for (auto& a : m_astrWizardRules) a[static_cast<size_t>(k)] = a[static_cast<size_t>(k - 1)];
      m_anWizardRules[static_cast<size_t>(k)] = m_anWizardRules[static_cast<size_t>(k - 1)];
    }
    m_astrWizardRules[0][static_cast<size_t>(at)] = shape;
    m_astrWizardRules[1][static_cast<size_t>(at)] = ident;
    m_astrWizardRules[2][static_cast<size_t>(at)] = search;
    m_astrWizardRules[3][static_cast<size_t>(at)] = edit;
    m_anWizardRules[static_cast<size_t>(at)] = values;
    ++loaded;
  }
}

int COrvaneDoc::ListWizardTemplates(std::vector<std::string>& names) {
  names = ListWizardTemplateNames(m_strProgramFolder);
  return static_cast<int>(names.size());
}

// ---- Text pieces ----

bool TextPieceReader::Open(const std::string& path) {
  // Closes a file still open from before, so one reader can be used for several files in turn.
  Close();
  if (path.empty()) return false;
  // Opened in binary so that Get alone decides about line ends, the same on every platform.
  file_ = std::fopen(path.c_str(), "rb");
  pending_ = -1;
  return file_ != nullptr;
}

void TextPieceReader::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  pending_ = -1;
}

// Turns CR LF into one line feed. After a lone CR the character already read is held in pending_
// for the next call: "a\rb" comes out as its three characters unchanged.
int TextPieceReader::Get() {
  if (pending_ >= 0) {
    int c = pending_;
    pending_ = -1;
    return c;
  }
  if (!file_) return -1;
  int c = std::fgetc(file_);
  if (c == '\r') {
    int d = std::fgetc(file_);
    if (d == '\n') return '\n';
    if (d != EOF) pending_ = d;
  }
  return c == EOF ? -1 : c;
}

// Returns a line with its line feed, or a piece of maxChars if the line is longer: at 117, a line
// of 200 characters comes as 117, then 83 and the line feed. A blank line is still "\n", so false
// marks the end of the file and not an empty line.
bool TextPieceReader::Next(int maxChars, std::string& line) {
  line.clear();
  if (!file_ || maxChars < 1) return false;
  while (static_cast<int>(line.size()) < maxChars) {
    int c = Get();
    if (c < 0) break;
    line += static_cast<char>(c);
    if (c == '\n') break;
  }
  return !line.empty();
}

// ---- Wizard template files ----

bool ReadWizardTemplateFile(const std::string& path, WizardTemplateFileData& data) {
  TextPieceReader in;
  if (!in.Open(PathToNative(path))) return false;
  // Only the rules are reset; the other fields keep the caller's values where the file has no
  // usable line for them.
  for (int k = 0; k < kWizardShapeRules; ++k) {
    data.m_anShape[k] = 0;
    data.m_astrLineFormat[k].clear();
  }
  std::string line;
  bool found = false;
  // Bounded by the file: every piece holds at least one character.
  while (in.Next(117, line)) {
    if (line.find("WizardName:") != std::string::npos) {
      found = true;
      break;
    }
  }
  if (!found) return false;
  int n = 1;
  do {
    Words w = SplitAwtLine(line);
    const bool two = w.words.size() >= 2;
    if (n == 1) {
      if (w.hasRest) data.m_strName = w.rest;
    } else if (n == 2) {
      if (two) data.m_strExtension = w.words[1];
    } else if (n == 3) {
      if (w.hasRest) data.m_strMoveTo = w.rest;
    } else if (n == 4) {
      if (w.hasRest) data.m_strStopAt = w.rest;
    } else if (n == 5) {
      if (two) data.m_nMoveToAdditional = AsciiToInt(w.words[1].c_str());
    } else if (n == 6) {
      if (two) {
        // An unknown unit word leaves m_nUnits as it was.
        if (EqualsNoCase(w.words[1], "Inch")) data.m_nUnits = 0;
        if (EqualsNoCase(w.words[1], "MILS")) data.m_nUnits = 1;
        if (EqualsNoCase(w.words[1], "mm.")) data.m_nUnits = 2;
      }
    } else if (n >= 8 && n <= 57) {
      int rule = (n - 8) / 2;
      if (n % 2 == 0) {
        if (two) data.m_anShape[rule] = WizardShapeFromFileName(w.words[1]);
      } else if (w.hasRest) {
        data.m_astrLineFormat[rule] = w.rest;
      }
    }
    ++n;
  } while (n <= 57 && in.Next(117, line));
  return true;
}

}  // namespace vorplex
