#include "Application.h"

#include "Runtime.h"

Application::~Application() = default;

void Application::AddMenuHandler(const QString& itemName, MenuHandler handler) {
    m_menuHandlers.emplace_back(itemName, std::move(handler));
}

bool Application::HandleMenuCommand(const QString& itemName) {
    for (const auto& [name, handler] : m_menuHandlers)
        if (name == itemName && handler())
            return true;
    return false;
}

QStringList Application::MenuHandlerNames() const {
    QStringList names;
    for (const auto& entry : m_menuHandlers)
        names << entry.first;
    return names;
}

FolderItem Application::ExecutableFile() const {
    return FolderItem(Runtime::ExecutablePath());
}
