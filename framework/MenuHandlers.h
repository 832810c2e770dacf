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
    // Whether the handler would take the command now; none: it always would.
    using Availability = std::function<bool()>;

    void Add(const QString& itemName, Handler handler, Availability wouldHandle = {}) {
        m_handlers.push_back({itemName, std::move(handler), std::move(wouldHandle)});
    }

    // True when a handler for the item took the command.
    bool Handle(const QString& itemName) const {
        for (const Entry& entry : m_handlers)
            if (entry.name == itemName && entry.handler())
                return true;
        return false;
    }

    // True when a handler for the item would take the command now; it is not run.
    bool WouldHandle(const QString& itemName) const {
        for (const Entry& entry : m_handlers)
            if (entry.name == itemName && (!entry.wouldHandle || entry.wouldHandle()))
                return true;
        return false;
    }

    QStringList Names() const {
        QStringList names;
        for (const Entry& entry : m_handlers)
            names << entry.name;
        return names;
    }

private:
    struct Entry {
        QString name;
        Handler handler;
        Availability wouldHandle;
    };
    std::vector<Entry> m_handlers;
};
