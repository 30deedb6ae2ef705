// Include probe: the library's own header, named beside the includer.
#pragma once
