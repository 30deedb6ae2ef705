// Size check and writer of exported bitmaps.
#include "view/bitmapfile.h"

#include <algorithm>
#include <string_view>

#include "platform/draw/dc.h"
#include "platform/format.h"
#include "platform/paths.h"

namespace vorplex {

// Sizes, maps, checks and writes an exported bitmap. A caller takes the pixel rectangle from the
// world rectangle, has its width and height checked before making the bitmap, draws through the
// mapping and then writes the file.
CRect ExportBitmapRect(const CRect& rcWorld, int nDpi) {
  CRect u = rcWorld;
  u.NormalizeRect();
  // Held within +-1e9 so that a refused size still reads as one.
  auto scale = [nDpi](int v) {
    // Widened first, since v * nDpi can exceed an int. The division truncates toward zero: 1005
    // mils at 300 dpi gives 301.
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(v) * nDpi / 1000, -1000000000LL, 1000000000LL));
  };
  CRect r(scale(u.left), scale(u.top), scale(u.right), scale(u.bottom));
  r.NormalizeRect();
  return r;
}

void ApplyExportMapping(CDC* pDC, const CRect& rcWorld, int nDpi) {
  CRect u = rcWorld;
  u.NormalizeRect();
  pDC->SetMapMode(MM_ISOTROPIC);
  // After normalising, bottom is the largest y, which is the top edge in a world whose y grows
  // upward. The negative extent makes lower y values run down the bitmap.
  pDC->SetWindowOrg(u.left, u.bottom);
  pDC->SetWindowExt(1000, -1000);
  pDC->SetViewportOrg(0, 0);
  pDC->SetViewportExt(nDpi, nDpi);
}

bool CheckExportBitmapSize(long long nWidth, long long nHeight, std::string* pError) {
  // The sides are bounded before they are multiplied, so huge arguments cannot overflow the
  // product.
  if (nWidth >= 1 && nHeight >= 1 && nWidth <= kBitmapMaxSide && nHeight <= kBitmapMaxSide &&
      nWidth * nHeight <= kBitmapMaxPixels)
    return true;
  if (pError)
    *pError = StrFormat("a bitmap of %lld x %lld pixels cannot be made (at most %d pixels a side, %lld in all)",
                        nWidth, nHeight, kBitmapMaxSide, kBitmapMaxPixels);
  return false;
}

bool WriteExportBitmap(const std::string& path, const CBitmap& bmp, std::string* pError) {
  const std::vector<uint8_t> bytes = EncodeBmp(bmp, 24);
  // Tested before the file is touched, so an empty encoding leaves the path alone.
  if (bytes.empty()) {
    if (pError) *pError = "no bitmap to write";
    return false;
  }
  return WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), pError);
}

}  // namespace vorplex
