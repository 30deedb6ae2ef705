// The function fixture with a view ready for clicks: world (0, 0) at the
// window's centre at 15 mils a pixel, painted once; clicks at world
// points as the click steps read them.
#pragma once

#include "tests/view/function_fixture.h"

namespace vorplex {

class ClickTest : public FunctionTest {
 protected:
  COrvaneView& Ready() {
    COrvaneView& v = FnView();
    v.m_ptOrigin = CPoint(-7500, 5250);
    v.Invalidate();
    v.PaintStale();
    return v;
  }
  // The cursor at a world point (mils), then a click there.
  static void ClickAt(COrvaneView& v, double x, double y) {
    v.m_dCursorX = x;
    v.m_dCursorY = y;
    v.m_ptCursor = v.WorldToDevice(x, y);
    v.OnLButtonDown(0, v.m_ptCursor);
  }
};

}  // namespace vorplex
