// The 2D curve library, all of it.
#pragma once

#include "geometry/curves/curve_base.h"
#include "geometry/curves/curve_block.h"
#include "geometry/curves/curve_chain.h"
#include "geometry/curves/curve_hits.h"
#include "geometry/curves/curve_intersect.h"
#include "geometry/curves/curve_list.h"
#include "geometry/curves/curve_math.h"
#include "geometry/curves/curve_object.h"
#include "geometry/curves/curve_polyline.h"
#include "geometry/curves/curve_roots.h"
#include "geometry/curves/curve_segment.h"
