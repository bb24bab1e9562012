#pragma once
// A fixture of the layer check: the data layer must not include the shell.
#include "shell/constants_dialog.h"
