// Inspect > Status...: the dialog of memory, disk and extents figures, and
// the figures of this machine it shows.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

namespace vorplex {

class COrvaneDoc;

// The machine's figures as the Status dialog counts them.
struct SystemFigures {
  long long nDiskFree = 0;    // free space of the current folder's file system, units of 1,024,000 bytes
  long long nTotalMemory = 0;  // physical memory, units of 1,024,000 bytes
  int nMemoryFree = 0;         // percent of the physical memory available
  int nVirtualFree = 0;        // percent of memory and swap together available
  std::string strCurrentPath;  // the current folder, at most 150 characters
};
// statvfs of ".", /proc/meminfo (MemTotal, MemAvailable, SwapTotal,
// SwapFree) and the current folder; figures that cannot be read stay 0.
SystemFigures ReadSystemFigures();
// The same from the texts of /proc/meminfo and the statvfs counts (tests).
void ParseMemInfo(const std::string& strMemInfo, SystemFigures& figures);
long long DiskFreeUnits(unsigned long long nBlocksAvailable, unsigned long long nBlockSize);

class CStatus : public ui::CDialog {
 public:
  explicit CStatus(ui::CWnd* pParent = nullptr);

  std::string m_strDiskFree;
  std::string m_strTotalMemory;
  std::string m_strMemoryFree;
  std::string m_strSizeX;
  std::string m_strSizeY;
  std::string m_strExtentMin;
  std::string m_strExtentMax;
  std::string m_strCurrentPath;
  std::string m_strVirtualFree;
  int m_nMemoryFree = 0;
  int m_nVirtualFree = 0;

  // The texts of the figures and of the document's extents (RecalcExtents
  // run first by the caller).
  void Fill(const SystemFigures& figures, const COrvaneDoc& doc);

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(ui::CDataExchange* pDX) override;
};

}  // namespace vorplex
