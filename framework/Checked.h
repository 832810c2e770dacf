/*
 * A nullable shared reference that throws NilObjectException on access while empty. Copies share
 * one object, and a Checked<U> converts wherever shared_ptr<U> converts to shared_ptr<T>.
 */
#pragma once

#include "framework/Exceptions.h"

#include <memory>
#include <utility>

// A shared reference that may be none. Using none throws NilObjectException instead of
// dereferencing a null pointer.
template <class T> class Checked {
public:
    Checked() = default;
    Checked(std::nullptr_t) {}
    explicit Checked(std::shared_ptr<T> object)
        : m_object(std::move(object)) {}
    // This is implicit, which lets a Checked of a derived type be passed where a Checked of its
    // base is expected.
    template <class U>
    Checked(const Checked<U>& other)
        : m_object(other.Shared()) {}

    template <class... Args> static Checked Make(Args&&... args) {
        return Checked(std::make_shared<T>(std::forward<Args>(args)...));
    }

    T* operator->() const { return &Get(); }
    T& operator*() const { return Get(); }
    T& Get() const {
        // The arrow, star and Get all come here, so each of them throws on none.
        if (!m_object)
            throw NilObjectException();
        return *m_object;
    }
    bool IsNone() const { return !m_object; }
    explicit operator bool() const { return static_cast<bool>(m_object); }
    const std::shared_ptr<T>& Shared() const { return m_object; }
    // Equality is identity: two values are equal only when they share the same object, or when
    // both are none.
    bool operator==(const Checked& other) const { return m_object == other.m_object; }

private:
    std::shared_ptr<T> m_object;
};
