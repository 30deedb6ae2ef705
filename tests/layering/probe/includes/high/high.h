// Include probe: a library high in the order naming one below it.
#pragma once
#include "tests/layering/probe/includes/low/low_own.h"
