// The 2D curve library, all of it.
#pragma once

#include "curves/curve_base.h"
#include "curves/curve_block.h"
#include "curves/curve_chain.h"
#include "curves/curve_hits.h"
#include "curves/curve_intersect.h"
#include "curves/curve_list.h"
#include "curves/curve_math.h"
#include "curves/curve_object.h"
#include "curves/curve_polyline.h"
#include "curves/curve_roots.h"
#include "curves/curve_segment.h"
