#pragma once

#include "framework/Picture.h"

// The pictures the application carries; each is opened on first use and then kept. One that
// cannot be opened is looked for again next time.
Picture canvashandwriting();
Picture i1x();
Picture tessilonbutton();
