#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

// Menu handlers bound by menu-item name, run in the order they were added until one handles
// the command. The application, each window and each control have a set: they derive from it.
class MenuHandlers {
public:
    using MenuHandler = std::function<bool()>;
    // Whether the handler would take the command now; none: it always would.
    using Availability = std::function<bool()>;

    void AddMenuHandler(const QString& itemName, MenuHandler handler,
                        Availability wouldHandle = {}) {
        m_handlers.push_back({itemName, std::move(handler), std::move(wouldHandle)});
    }

    // Runs the handlers registered for the item; True when one took the command.
    bool HandleMenuCommand(const QString& itemName) const {
        for (const Entry& entry : m_handlers)
            if (entry.name == itemName && entry.handler())
                return true;
        return false;
    }

    // True when a handler for the item would take the command now; it is not run.
    bool WouldHandleMenuCommand(const QString& itemName) const {
        for (const Entry& entry : m_handlers)
            if (entry.name == itemName && (!entry.wouldHandle || entry.wouldHandle()))
                return true;
        return false;
    }

    // Item names in the order their handlers were registered.
    QStringList MenuHandlerNames() const {
        QStringList names;
        for (const Entry& entry : m_handlers)
            names << entry.name;
        return names;
    }

protected:
    MenuHandlers() = default;
    ~MenuHandlers() = default;

private:
    struct Entry {
        QString name;
        MenuHandler handler;
        Availability wouldHandle;
    };
    std::vector<Entry> m_handlers;
};
