// Include probe: a library low in the order naming a header of one above it,
// a toolkit header, and a header of no library.
#pragma once
#include "tests/layering/probe/includes/high/high.h"
#include <wx/string.h>
#include "tests/peer/peer_samples.h"
#include "low_own.h"
