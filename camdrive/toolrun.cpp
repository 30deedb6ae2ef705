// The headless tool runner: the commands' one input loader, the option
// table read against the arguments, the --set values over the profile,
// the --select of layers, and the headless host of the tool contract.
#include "camdrive/toolrun.h"

#include <cstdio>
#include <unordered_set>
#include <utility>

#include "camdrive/camdrive_nc.h"
#include "document/orvanedoc.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/strings.h"

namespace camdrive {

using vorplex::BeamList;
using vorplex::COrvaneBeam;
using vorplex::COrvaneDoc;

// A false result means that nothing usable was read, except for Gerber input, where the loader
// reports no failure; ToolSession::Load therefore tests that the files exist before it calls this.
bool LoadInputs(COrvaneDoc& doc, const std::vector<std::string>& inputs, InputFiles kind) {
  using namespace vorplex;
  if (inputs.empty()) return false;
  // A single .cam file is opened as a database whatever kind was asked for. With kInputDatabase
  // only the first input is opened.
  if (kind == kInputDatabase || (inputs.size() == 1 && EqualsNoCase(PathExtension(inputs[0]), "cam")))
    return doc.OnOpenDocument(inputs[0]);
  if (kind == kInputGerber) {
    ImportGerberFiles(doc, inputs, -1);
    return true;
  }
  doc.OnNewDocument();
  std::string log;
  // One unread file fails the whole load: three inputs of which two were read give false. The
  // default options set no Given flag, so a format stated in a drill file is taken in full.
  return ImportNcFiles(doc, inputs, kind == kInputRout, NcImportOptions(), log) == static_cast<int>(inputs.size());
}

void PrintMessages(const vorplex::ui::HeadlessHost& host) {
  for (const std::string& m : host.Messages()) std::fprintf(stderr, "camdrive: message: %s\n", m.c_str());
}

// RunTool acts on --set and checks --select, Load makes the selection, and Finish carries out
// --save; --out is left for the tool to fetch through Out().
const std::vector<ToolOption>& BuiltInToolOptions() {
  static const std::vector<ToolOption> options = {
      {"--select", true, "LAYERS: \"all\" or a list such as 1,3-5; their objects are selected"},
      {"--set", true, "Section/Key=Value: the profile key reads as Value for this run only"},
      {"--out", true, "FILE: the tool's output"},
      {"--save", true, "OUT.cam: the document saved after the tool"},
  };
  return options;
}

bool ParseLayerList(const std::string& text, std::vector<int>& layers, std::string& error) {
  using vorplex::kMaxLayer;
  layers.clear();
  // The text is set before parsing so that each early return has it. It is also there after
  // success, so callers must go by the return value.
  error = "LAYERS: all, or layers 1-" + std::to_string(kMaxLayer) + " such as 1,3-5";
  if (text == "all") {
    for (int l = 1; l <= kMaxLayer; ++l) layers.push_back(l);
    return true;
  }
  // Marking layers instead of appending them removes duplicates and sorts: "3-5,1,4" gives 1, 3,
  // 4, 5.
  std::vector<char> taken(static_cast<size_t>(kMaxLayer) + 1, 0);
  size_t at = 0;
  // The test is <= so that an empty last item is seen too: for "1," the second pass starts at the
  // text's end, finds an empty item and refuses the list. Empty text fails the same way.
  while (at <= text.size()) {
    size_t comma = text.find(',', at);
    if (comma == std::string::npos) comma = text.size();
    const std::string item = text.substr(at, comma - at);
    int first = 0, last = 0;
    char end = 0;
    const int n = vorplex::StrScan(item.c_str(), "%d-%d%c", &first, &last, &end);
    // A single number stands for a range of one. "3-" also yields one item but contains a dash, so
    // it is refused, and "3-5x" yields three.
    if (n == 1 && item.find('-') == std::string::npos) last = first;
    else if (n != 2) return false;
    // Digits only: no sign, no blank.
    for (char c : item)
      if (!(c >= '0' && c <= '9') && c != '-') return false;
    // The range check must come before the marking loop, which uses the numbers as indexes into
    // taken.
    if (first < 1 || last > kMaxLayer || first > last) return false;
    for (int l = first; l <= last; ++l) taken[static_cast<size_t>(l)] = 1;
    at = comma + 1;
  }
  for (int l = 1; l <= kMaxLayer; ++l)
    if (taken[static_cast<size_t>(l)]) layers.push_back(l);
  return true;
}

// The headless host's undo: the view's Edit > Undo on the document.
void HeadlessFabHost::EditUndo() {
  COrvaneDoc& doc = m_record.m_doc;
  // State 1 means there is a step to undo. EditUndo leaves state 2, so calling it twice does not
  // redo; a retire call sets 1 again.
  if (doc.m_nUndoState != 1) return;
  // Both groups are gathered before any list changes, because the beams taken out go into
  // m_listDeleted, the same list the restored ones come from. Added beams that have since left the
  // object list are not taken out again.
  std::vector<COrvaneBeam*> takenOut, restored;
  for (COrvaneBeam* p : doc.m_listAdded)
    if (doc.m_listBeams.Contains(p)) takenOut.push_back(p);
  for (COrvaneBeam* p : doc.m_listDeleted) restored.push_back(p);
  doc.m_listAdded.RemoveAll();
  for (COrvaneBeam* p : restored) doc.m_listBeams.AddTail(p);
  for (COrvaneBeam* p : takenOut) doc.m_listDeleted.AddTail(p);
  // After the swap the restored beams count as added and the removed ones as deleted, so the two
  // lists describe the opposite step.
  for (COrvaneBeam* p : restored) doc.m_listAdded.AddTail(p);
  m_record.m_CreatedList.RemoveAll();
  doc.m_nUndoState = 2;
  doc.RecalcExtents();
}

// A null beam or one not in the object list is ignored and leaves the undo state as it was. The
// beam is not deleted here; it waits in m_listDeleted for an undo or for the next OpenUndoStep.
void HeadlessFabHost::RetireObject(COrvaneBeam* pBeam) {
  COrvaneDoc& doc = m_record.m_doc;
  if (!pBeam || !doc.m_listBeams.Contains(pBeam)) return;
  doc.m_listDeleted.AddTail(pBeam);  // leaves the object list
  doc.m_nUndoState = 1;
}

void HeadlessFabHost::RetireObjectList(const BeamList& list) {
  COrvaneDoc& doc = m_record.m_doc;
  for (COrvaneBeam* p : list)
    if (doc.m_listBeams.Contains(p)) doc.m_listDeleted.AddTail(p);
  // Set even if nothing was retired, unlike in RetireObject, so that a step which only adds
  // objects can be undone as well.
  doc.m_nUndoState = 1;
}

// Takes the beams out of the tool's created and selected lists and clears the pick if it is one of
// them. The document's own lists stay untouched.
void HeadlessFabHost::ForgetObjects(const BeamList& list) {
  if (list.IsEmpty()) return;
  // A set lets each list be filtered in one pass, instead of searching the whole argument for
  // every beam.
  std::unordered_set<const COrvaneBeam*> gone;
  for (COrvaneBeam* p : list) gone.insert(p);
  for (BeamList* l : {&m_record.m_CreatedList, &m_record.m_SelectList})
    l->RemoveIf([&gone](const COrvaneBeam* p) { return gone.count(p) != 0; });
  if (m_record.m_pPickObject && gone.count(m_record.m_pPickObject)) m_record.m_pPickObject = nullptr;
}

void HeadlessFabHost::DiscardObjects(BeamList& list) {
  if (list.IsEmpty()) return;
  // The record must drop its pointers before the beams are deleted, or the tool could follow one
  // to a beam that is gone.
  ForgetObjects(list);
  m_record.m_doc.DeleteBeamList(list);
}

// Only one step is kept: opening a new one discards for good what the previous step retired and
// forgets what it added.
void HeadlessFabHost::OpenUndoStep(const BeamList& retire) {
  COrvaneDoc& doc = m_record.m_doc;
  doc.m_listAdded.RemoveAll();
  m_record.m_CreatedList.RemoveAll();
  // This must come before the retiring below, which fills the same list; in the other order the
  // newly retired beams would be deleted with the old ones and could not be restored.
  DiscardObjects(doc.m_listDeleted);
  RetireObjectList(retire);
}

namespace {

// The tool's own table is searched first, so an entry there hides a built-in option of the same
// name. The pointer leads into the table and is valid only as long as that table.
const ToolOption* FindOption(const Tool& tool, const std::string& name) {
  for (const std::vector<ToolOption>* table : {&tool.options, &BuiltInToolOptions()})
    for (const ToolOption& o : *table)
      if (name == o.name) return &o;
  return nullptr;
}

// "camdrive TOOL --help": the usage line, then the option table.
int PrintToolHelp(const Tool& tool) {
  std::printf("usage: camdrive %s %s\n%s\n\noptions:\n", tool.name, tool.usage, tool.summary);
  for (const std::vector<ToolOption>* table : {&tool.options, &BuiltInToolOptions()})
    for (const ToolOption& o : *table)
      std::printf("  %-16s %s%s\n", o.name, o.takesValue ? "" : "(no value) ", o.help);
  return 0;
}

// All arguments are read and the --set and --select values checked before the session exists, so a
// usage error comes before any input is loaded.
int RunTool(const Tool& tool, const std::vector<std::string>& args) {
  const std::string prefix = std::string(tool.name) + ": ";
  if (args.size() == 1 && args[0] == "--help") return PrintToolHelp(tool);
  std::vector<std::pair<std::string, std::string>> options;
  std::vector<std::string> inputs;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const ToolOption* o = FindOption(tool, a);
    // An option that needs a value but stands last falls through to the unknown option message.
    // Otherwise the next argument is taken as the value even if it starts with a dash.
    if (o && (!o->takesValue || i + 1 < args.size())) {
      options.emplace_back(a, o->takesValue ? args[++i] : std::string());
    } else if (!a.empty() && a[0] == '-') {
      return UsageError(prefix + "unknown option " + a);
    } else {
      inputs.push_back(a);
    }
  }
  std::vector<std::unique_ptr<vorplex::ProfileValueForRun>> settings;
  for (const auto& [name, value] : options) {
    if (name == "--set") {
      const size_t slash = value.find('/');
      // The equals sign is sought after the slash, and the first one ends the key: "Sec/Key=a=b"
      // gives section Sec, key Key and value "a=b". An empty section or key is refused, an empty
      // value is allowed.
      const size_t eq = value.find('=', slash == std::string::npos ? 0 : slash);
      if (slash == 0 || slash == std::string::npos || eq == std::string::npos || eq == slash + 1)
        return UsageError(prefix + "--set Section/Key=Value");
      settings.push_back(std::make_unique<vorplex::ProfileValueForRun>(
          value.substr(0, slash), value.substr(slash + 1, eq - slash - 1), value.substr(eq + 1)));
    } else if (name == "--select") {
      std::vector<int> layers;
      std::string error;
      // The layers are thrown away here; this only reports a bad list early, and Load parses the
      // text again.
      if (!ParseLayerList(value, layers, error)) return UsageError(prefix + "--select " + error);
    }
  }
  ToolSession session(tool, std::move(options), std::move(inputs), std::move(settings));
  return session.Finish(tool.run(session));
}

}  // namespace

void RegisterTool(const Tool& tool) {
  // The lambda holds its own copy of the tool, so the command does not depend on the caller's
  // object staying alive.
  RegisterCommand({tool.name, tool.usage, tool.summary, [tool](const std::vector<std::string>& args) {
                     return RunTool(tool, args);
                   }});
}

ToolSession::ToolSession(const Tool& tool, std::vector<std::pair<std::string, std::string>> options,
                         std::vector<std::string> inputs,
                         std::vector<std::unique_ptr<vorplex::ProfileValueForRun>> settings)
    : m_tool(tool),
      m_options(std::move(options)),
      m_inputs(std::move(inputs)),
      m_settings(std::move(settings)),
      m_doc(DocumentUntilExit()),
      m_record(m_doc, m_created, m_selected),
      m_fab(m_record) {
  vorplex::Profile& profile = vorplex::AppProfile();
  // The former mode is read before it is switched, so that the destructor can put it back.
  m_wasInMemory = profile.WritesInMemory();
  profile.KeepWritesInMemory(true);
  vorplex::ui::SetHost(&m_host);
}

// Reverses the constructor. The global host pointer must be cleared here because m_host is a
// member and ends with the session.
ToolSession::~ToolSession() {
  m_created.RemoveAll();
  m_selected.RemoveAll();
  vorplex::ui::SetHost(nullptr);
  vorplex::AppProfile().KeepWritesInMemory(m_wasInMemory);
}

bool ToolSession::Has(const std::string& option) const {
  for (const auto& o : m_options)
    if (o.first == option) return true;
  return false;
}

// When an option is repeated the last one wins. An absent option and an empty value both give an
// empty string; Has tells them apart.
std::string ToolSession::Value(const std::string& option) const {
  std::string value;
  for (const auto& o : m_options)
    if (o.first == option) value = o.second;
  return value;
}

const std::string& ToolSession::Out() const {
  // Static, so the returned reference stays valid when no --out was given.
  static const std::string none;
  for (auto it = m_options.rbegin(); it != m_options.rend(); ++it)
    if (it->first == "--out") return it->second;
  return none;
}

int ToolSession::UsageError(const std::string& message) const {
  // The qualified name is needed because this member hides the namespace's function of the same
  // name.
  return camdrive::UsageError(std::string(m_tool.name) + ": " + message);
}

int ToolSession::Failure(const std::string& message) const {
  return camdrive::Failure(std::string(m_tool.name) + ": " + message);
}

// Returns 0 or the exit code for the tool to pass on, with the error already printed.
int ToolSession::Load() {
  using namespace vorplex;
  if (m_inputs.empty()) return UsageError("no input");
  for (const std::string& f : m_inputs)
    if (!FileExists(f)) return Failure("cannot read " + f);
  const bool database =
      m_tool.input == kInputDatabase || (m_inputs.size() == 1 && EqualsNoCase(PathExtension(m_inputs[0]), "cam"));
  if (!LoadInputs(m_doc, m_inputs, m_tool.input)) {
    if (database) PrintMessages();  // the loader's reason
    return Failure("cannot read " + m_inputs[0]);
  }
  if (Has("--select")) {
    std::vector<int> layers;
    std::string error;
    // The result can be ignored because RunTool let no invalid --select through.
    ParseLayerList(Value("--select"), layers, error);  // checked when the arguments were read
    std::vector<char> wanted(static_cast<size_t>(kMaxLayer) + 1, 0);
    for (int l : layers) wanted[static_cast<size_t>(l)] = 1;
    // As Select All: shown layers only; a group's members go with its head.
    auto takes = [&](const COrvaneBeam* p) {
      const int l = p->m_nLayer;
      return l >= 1 && l <= kMaxLayer && m_doc.m_anLayerHidden[static_cast<size_t>(l)] == 0 &&
             wanted[static_cast<size_t>(l)];
    };
    m_selected.RemoveAll();
    // This relies on a group's members following their head in the list. With --select 3, a head
    // on layer 3 brings along its member on layer 5, while a member on layer 3 stays out if its
    // head was not taken.
    bool headTaken = false;
    for (COrvaneBeam* p : m_doc.m_listBeams) {
      if (p->m_nGroup == kGroupMember) {
        if (headTaken) m_selected.AddTail(p);
        continue;
      }
      // Any beam that is not a member resets the flag, so a group's choice does not carry over to
      // members after the next beam.
      headTaken = p->m_nGroup == kGroupHead && takes(p);
      if (takes(p)) m_selected.AddTail(p);
    }
  }
  return 0;
}

void ToolSession::PrintMessages() {
  camdrive::PrintMessages(m_host);
  m_host.shown.clear();
}

// A tool that failed keeps its own exit code and nothing is saved; a failed save turns a success
// into exit code 1.
int ToolSession::Finish(int rc) {
  if (rc != 0 || !Has("--save")) return rc;
  const std::string path = Value("--save");
  if (!m_doc.OnSaveDocument(path)) {
    PrintMessages();
    return Failure("cannot write " + path);
  }
  return 0;
}

}  // namespace camdrive
