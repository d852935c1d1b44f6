// A data file that reaches up into the program's windows: the layer check must refuse it.
#include "store.h"

#include "app/window.h"
