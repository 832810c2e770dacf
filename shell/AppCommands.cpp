#include "App.h"

bool App::Event_CancelClose() {
    return false;
}
bool App::WindowManual_Action() {
    return false;
}
bool App::WindowMainwindow_Action() {
    return false;
}
bool App::WindowAboutLiramond_Action() {
    return false;
}
