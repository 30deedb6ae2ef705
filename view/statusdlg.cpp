// The Status dialog and the figures of this machine.
#include "view/statusdlg.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <sstream>
#include <vector>

#include "document/orvanedoc.h"
#include "platform/format.h"
#include "resources/resource.h"

namespace vorplex {

namespace {

constexpr long long kUnit = 1024000;  // the dialog's "megabyte"
constexpr size_t kPathMax = 150;

// Rounds down and stays within 0 to 100: 1 of 3 gives 33, and a part larger than the whole gives
// 100. A whole of 0 gives 0, which avoids the division by zero.
int Percent(long long part, long long whole) {
  if (whole <= 0 || part <= 0) return 0;
  return static_cast<int>(std::min<long long>(100, part * 100 / whole));
}

}  // namespace

// The product is tested by a division before it is formed; one too large for 64 bits gives the
// largest signed count of units instead of a wrapped one. 1,000,000 blocks of 4096 bytes give
// 4,096,000,000 / 1,024,000 = 4000.
long long DiskFreeUnits(unsigned long long nBlocksAvailable, unsigned long long nBlockSize) {
  // 64-bit throughout: a file system of more than 4 GB must not wrap.
  if (nBlockSize != 0 && nBlocksAvailable > ULLONG_MAX / nBlockSize) return LLONG_MAX / kUnit;
  return static_cast<long long>(nBlocksAvailable * nBlockSize / kUnit);
}

// Sets the three memory figures and leaves the path and disk figures as they are. A key that does
// not appear in the text counts as 0.
void ParseMemInfo(const std::string& strMemInfo, SystemFigures& figures) {
  long long total = 0, available = 0, swapTotal = 0, swapFree = 0;  // kB
  std::istringstream in(strMemInfo);
  std::string line;
  while (std::getline(in, line)) {
    long long value = 0;
    char name[64] = {};
    // The width of 63 leaves room for the terminating zero in name. A line that does not yield
    // both a name and a number is skipped, and the unit after the number is not read.
    if (StrScan(line.c_str(), "%63[^:]: %lld", name, &value) != 2 || value < 0) continue;
    const std::string key = name;
    if (key == "MemTotal") total = value;
    else if (key == "MemAvailable") available = value;
    else if (key == "SwapTotal") swapTotal = value;
    else if (key == "SwapFree") swapFree = value;
  }
  // From kB this works out as a division by 1000: 16,384,000 kB give 16384.
  figures.nTotalMemory = total * 1024 / kUnit;
  // The load is what is in use, in whole percent; free is what is left.
  const int load = total > 0 ? Percent(total - std::min(available, total), total) : 100;
  // Since the load is rounded down, the free share is rounded up: with 1000 of 3000 kB available
  // the load is 66 and the free share 34. An unknown total gives 0.
  figures.nMemoryFree = total > 0 ? 100 - load : 0;
  // Both parts are capped at their totals before adding. With 4000 of 8000 kB memory and 2000 of
  // 2000 kB swap free, the result is 6000 of 10000, or 60.
  figures.nVirtualFree = Percent(std::min(available, total) + std::min(swapFree, swapTotal), total + swapTotal);
}

// The three sources are read independently, so a failure of one leaves its defaults and does not
// stop the others.
SystemFigures ReadSystemFigures() {
  SystemFigures f;
  std::vector<char> buffer(4096);
  // getcwd fails when the path and its terminating zero do not fit the buffer; the path then stays
  // empty.
  if (getcwd(buffer.data(), buffer.size())) {
    f.strCurrentPath = buffer.data();
    if (f.strCurrentPath.size() > kPathMax) f.strCurrentPath.resize(kPathMax);
  }
  struct statvfs fs {};
  // f_bavail counts the blocks open to ordinary users, in units of f_frsize. f_bsize stands in
  // where the file system reports a fragment size of 0.
  if (statvfs(".", &fs) == 0) f.nDiskFree = DiskFreeUnits(fs.f_bavail, fs.f_frsize ? fs.f_frsize : fs.f_bsize);
  std::ifstream mem("/proc/meminfo");
  if (mem) {
    std::stringstream text;
    text << mem.rdbuf();
    ParseMemInfo(text.str(), f);
  }
  return f;
}

CStatus::CStatus(ui::CWnd* pParent) : CDialog(res::IDD_STATUS, pParent) {}

// Sets members only. The texts reach the controls through DoDataExchange and the two percentages
// reach the bars in OnInitDialog, so this has to run before the dialog is opened.
void CStatus::Fill(const SystemFigures& figures, const COrvaneDoc& doc) {
  m_strCurrentPath = figures.strCurrentPath;
  m_strDiskFree = StrFormat("%ld\tMegabyte(s) free", static_cast<long>(figures.nDiskFree));
  m_strTotalMemory = StrFormat("%ldmb\t(32mb Min. Reccommended)", static_cast<long>(figures.nTotalMemory));
  m_nMemoryFree = figures.nMemoryFree;
  m_strMemoryFree = StrFormat("%ld%%", static_cast<long>(m_nMemoryFree));
  m_nVirtualFree = figures.nVirtualFree;
  m_strVirtualFree = StrFormat("%ld%%", static_cast<long>(m_nVirtualFree));
  // An empty drawing shows plain zeros, without the origin added.
  if (doc.m_listBeams.IsEmpty()) {
    m_strSizeX = m_strSizeY = "0.000";
    m_strExtentMin = m_strExtentMax = "0.000,0.000";
    return;
  }
  // Extents are in thousandths of an inch. The origin shifts the corners but not the size: left
  // 1000, right 3500 and origin 500 give a size of 2.500, a minimum of 1.500 and a maximum of
  // 4.000 inch.
  const double f = doc.m_nUnits == 1 ? 0.0254 : 0.001;
  const CRect& e = doc.m_rectExtents;
  m_strSizeX = StrFormat("%.3f", (e.right - e.left) * f);
  m_strSizeY = StrFormat("%.3f", (e.bottom - e.top) * f);
  m_strExtentMin = StrFormat("%.3f, %.3f", (e.left + doc.m_dOriginX) * f, (e.top + doc.m_dOriginY) * f);
  m_strExtentMax = StrFormat("%.3f, %.3f", (e.right + doc.m_dOriginX) * f, (e.bottom + doc.m_dOriginY) * f);
}

bool CStatus::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  if (ui::DialogWindow* w = Window()) {
    for (const auto& [bar, percent] : {std::pair{res::IDC_STATUS_VIRTUALBAR, m_nVirtualFree},
                                       std::pair{res::IDC_STATUS_MEMORYBAR, m_nMemoryFree}}) {
      w->SetRange(bar, 0, 100);
      w->SetPos(bar, std::clamp(percent, 0, 100));
    }
  }
  AttachBitmapButton(ui::IDOK, 303);
  return true;
}

// The two integer percentages are not exchanged here; they only feed the bars.
void CStatus::DoDataExchange(ui::CDataExchange* pDX) {
  ui::DDX_Text(pDX, res::IDC_STATUS_DISK, m_strDiskFree);
  ui::DDX_Text(pDX, res::IDC_STATUS_TOTALMEMORY, m_strTotalMemory);
  ui::DDX_Text(pDX, res::IDC_STATUS_MEMORYFREE, m_strMemoryFree);
  ui::DDX_Text(pDX, res::IDC_STATUS_SIZEX, m_strSizeX);
  ui::DDX_Text(pDX, res::IDC_STATUS_SIZEY, m_strSizeY);
  ui::DDX_Text(pDX, res::IDC_STATUS_EXTMIN, m_strExtentMin);
  ui::DDX_Text(pDX, res::IDC_STATUS_EXTMAX, m_strExtentMax);
  ui::DDX_Text(pDX, res::IDC_STATUS_PATH, m_strCurrentPath);
  ui::DDX_Text(pDX, res::IDC_STATUS_VIRTUALFREE, m_strVirtualFree);
}

}  // namespace vorplex
