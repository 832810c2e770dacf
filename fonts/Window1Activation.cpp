#include "Window1.h"

void Window1::PbActivate_Action(PushButton&) {}
void Window1::PbActivate_Open(PushButton&) {}
void Window1::ActivateButton() {}
void Window1::Event_Open() {}
