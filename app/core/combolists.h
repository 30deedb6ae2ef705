// The four combo boxes of the main frame's toolbars: aperture or NC tool
// (123), layer (122), units (125) and object snap (126).  Each normally
// holds one entry written by the view; dropping it down fills the full
// list, a choice changes the document, closing it without a choice puts
// the previous text back.
#pragma once

#include <string>
#include <vector>

namespace vorplex {

class COrvaneDoc;

// The lists, as the boxes show them.
std::vector<std::string> ApertureComboEntries(const COrvaneDoc& doc);
std::vector<std::string> LayerComboEntries(const COrvaneDoc& doc);
// The index of the first entry that begins with `text` (case ignored),
// searching from entry 1 round to entry 0; -1 when none does.
int FindComboPrefix(const std::vector<std::string>& entries, const std::string& text);
// The slot (0..989) an aperture entry names ("D12 ..." or "Tool# 3: ..."),
// or -1.
int ApertureSlotOfEntry(const COrvaneDoc& doc, const std::string& text);
// The layer an entry "L%d: ..." names, or -1.
int LayerOfEntry(const std::string& text);

// What a box is to the handlers.
class ComboBoxControl {
 public:
  virtual ~ComboBoxControl() = default;
  virtual std::string GetText() const = 0;
  virtual void SetEntries(const std::vector<std::string>& entries) = 0;
  virtual void Select(int index) = 0;  // -1 selects nothing
  virtual std::string SelectedText() const = 0;
};

// The handlers of one box.  `doc` null: nothing happens.  The aperture
// and layer boxes remember their text when dropped down.
class FrameCombos {
 public:
  void OnDropDown(int controlId, ComboBoxControl& box, COrvaneDoc* doc);
  // Returns true when the document changed.
  bool OnSelectionChange(int controlId, ComboBoxControl& box, COrvaneDoc* doc);
  void OnCloseUp(int controlId, ComboBoxControl& box, COrvaneDoc* doc);
  void Reset() {
    m_strApertureText.clear();
    m_strLayerText.clear();
  }
  const std::string& ApertureText() const { return m_strApertureText; }
  const std::string& LayerText() const { return m_strLayerText; }

 private:
  std::string m_strApertureText;
  std::string m_strLayerText;
};

}  // namespace vorplex
