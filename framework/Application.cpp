#include "Application.h"

#include "Runtime.h"

Application::~Application() = default;

FolderItem Application::ExecutableFile() const {
    return FolderItem(Runtime::ExecutablePath());
}
