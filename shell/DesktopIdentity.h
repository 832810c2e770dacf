#pragma once

// Tells the desktop which application the windows belong to: every window shows the
// application's icon, and launchers and task bars match the windows to the desktop entry named
// by the bundle identifier.
void SetDesktopIdentity();
