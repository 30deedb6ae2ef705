// Include probe: a standalone library naming a header of the order.
#pragma once
#include "tests/layering/probe/includes/low/low_own.h"
