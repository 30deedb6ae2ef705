// The film box: the "BoxNames" records of the profile and the Film Box
// dialog that edits them.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

namespace vorplex {

// One "BoxName%d" record: width, height, corner x, corner y (inches, as
// typed) and the box name.
struct FilmBoxRecord {
  double cx = 0.0, cy = 0.0, x = 0.0, y = 0.0;
  std::string name;
};
// Reads "%lf,%lf,%lf,%lf,%s"; false unless all five fields are there.
bool ParseFilmBoxRecord(const std::string& strRecord, FilmBoxRecord* pRecord);
// The name part of a record: the text after its last comma.
std::string FilmBoxRecordName(const std::string& strRecord);

// The Film Box dialog (View > Film Box..., File > Preferences > Cutting
// Box).  After OK the four values are in mils (trunc(inches * 1000)) and
// the profile holds the box under its name.
class CBoundBox : public ui::CDialog {
 public:
  explicit CBoundBox(ui::CWnd* pParent = nullptr);

  std::string m_strName;
  std::string m_strWidth = "0.000";
  std::string m_strHeight = "0.000";
  std::string m_strCornerX = "0.000";
  std::string m_strCornerY = "0.000";
  int m_bStartUp = 0;

  // The accepted values, mils.
  int m_nWidth = 0, m_nHeight = 0, m_nCornerX = 0, m_nCornerY = 0;

  // Loads the box named strName into the four fields; false (nothing
  // changes) when no record has that name or the record does not read.
  bool LoadBox(const std::string& strName);
  // The key "BoxName%d" a box of this name is saved under: the first that
  // is empty or holds the same name.
  static std::string KeyForName(const std::string& strName);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void ShowFields();
};

}  // namespace vorplex
