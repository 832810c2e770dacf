#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

// Menu handlers bound by menu-item name, run in the order they were added until one handles
// the command. The application, each window and each control keep a set.
class MenuHandlers {
public:
    using Handler = std::function<bool()>;

    void Add(const QString& itemName, Handler handler) {
        m_handlers.emplace_back(itemName, std::move(handler));
    }

    // True when a handler for the item took the command.
    bool Handle(const QString& itemName) const {
        for (const auto& [name, handler] : m_handlers)
            if (name == itemName && handler())
                return true;
        return false;
    }

    QStringList Names() const {
        QStringList names;
        for (const auto& entry : m_handlers)
            names << entry.first;
        return names;
    }

private:
    std::vector<std::pair<QString, Handler>> m_handlers;
};
