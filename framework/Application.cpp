/*
 * Defines the destructor and finds the running executable as a FolderItem.
 */
#include "framework/Application.h"

#include "framework/Runtime.h"

Application::~Application() = default;

FolderItem Application::ExecutableFile() const {
    return FolderItem(Runtime::ExecutablePath());
}
