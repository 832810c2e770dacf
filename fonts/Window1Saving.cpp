#include "Window1.h"

void Window1::PBExtractFontFiles_Action(PushButton&) {}
bool Window1::FileSavethefontfiles_Action() {
    return false;
}
