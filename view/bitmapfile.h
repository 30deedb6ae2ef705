// The one size check and the one writer of the bitmaps the view exports
// (the bitmap export, camdrive render): 24-bit BMP files written whole or
// not at all.
#pragma once

#include <string>

#include "platform/draw/bitmap.h"
#include "platform/types.h"

namespace vorplex {

class CDC;

// The bitmap of a world rectangle U (mils) at dpi: U's coordinates times
// dpi / 1000 (integer arithmetic), normalised; its size is the bitmap's.
CRect ExportBitmapRect(const CRect& rcWorld, int nDpi);
// One inch of the drawing is dpi pixels, U's top-left corner at (0, 0).
void ApplyExportMapping(CDC* pDC, const CRect& rcWorld, int nDpi);

// True when a width x height bitmap can be made; otherwise *pError names
// the size that was refused.
bool CheckExportBitmapSize(long long nWidth, long long nHeight, std::string* pError);
// Writes the bitmap as a 24-bit BMP through a temporary file; the file
// at path is left as it was when the write fails.
bool WriteExportBitmap(const std::string& path, const CBitmap& bmp, std::string* pError);

}  // namespace vorplex
