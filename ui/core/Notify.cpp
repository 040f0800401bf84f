#include "ui/core/Notify.h"

#include <cstring>

namespace SkinUI {

CDelegateBase::CDelegateBase(void* object, const void* function, std::size_t functionSize)
    : m_object(object), m_function(), m_functionSize(0)
{
    if (functionSize > kMaxFunctionSize)
        functionSize = kMaxFunctionSize;
    if (function != nullptr)
        std::memcpy(m_function, function, functionSize);
    m_functionSize = functionSize;
}

CDelegateBase::~CDelegateBase()
{
}

bool CDelegateBase::Equals(const CDelegateBase& other) const
{
    return m_object == other.m_object && m_functionSize == other.m_functionSize &&
           std::memcmp(m_function, other.m_function, m_functionSize) == 0;
}

CEventSource::CEventSource() : m_firing(nullptr)
{
}

CEventSource::~CEventSource()
{
    // A delegate may destroy the object that holds this source while it is being fired.
    if (m_firing != nullptr)
        *m_firing = false;
    for (int i = 0; i < m_delegates.GetSize(); ++i)
        delete static_cast<CDelegateBase*>(m_delegates.GetAt(i));
    for (int i = 0; i < m_removed.GetSize(); ++i)
        delete static_cast<CDelegateBase*>(m_removed.GetAt(i));
}

void CEventSource::Add(const CDelegateBase& delegate)
{
    for (int i = 0; i < m_delegates.GetSize(); ++i) {
        const CDelegateBase* stored = static_cast<const CDelegateBase*>(m_delegates.GetAt(i));
        if (stored != nullptr && stored->Equals(delegate))
            return;
    }
    CDelegateBase* copy = delegate.Copy();
    if (copy != nullptr && !m_delegates.Add(copy))
        delete copy;
}

void CEventSource::Remove(const CDelegateBase& delegate)
{
    for (int i = 0; i < m_delegates.GetSize(); ++i) {
        CDelegateBase* stored = static_cast<CDelegateBase*>(m_delegates.GetAt(i));
        if (stored == nullptr || !stored->Equals(delegate))
            continue;
        if (m_firing != nullptr) {
            // The copy may be the one running: keep it until the firing ends, and keep the indexes stable.
            m_delegates.GetData()[i] = nullptr;
            if (!m_removed.Add(stored))
                m_delegates.GetData()[i] = stored;
        } else {
            m_delegates.Remove(i, 1);
            delete stored;
        }
        return;
    }
}

bool CEventSource::HasDelegates() const
{
    for (int i = 0; i < m_delegates.GetSize(); ++i) {
        if (m_delegates.GetAt(i) != nullptr)
            return true;
    }
    return false;
}

// The scope links a stack flag into the source while it fires and unlinks it when done; GCC 12
// reports that link as a dangling pointer.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif

// Restores the firing state when a Fire ends, also by an exception, unless the source died meanwhile.
struct CEventSource::FiringScope
{
    FiringScope(CEventSource& source) : source(source), alive(true), outer(source.m_firing)
    {
        source.m_firing = &alive;
    }
    ~FiringScope()
    {
        if (!alive) {
            // The source is gone: touch nothing of it and tell the firings further out.
            if (outer != nullptr)
                *outer = false;
            return;
        }
        source.m_firing = outer;
        if (outer == nullptr)
            source.Compact();
    }
    CEventSource& source;
    bool alive;
    bool* const outer;
};

bool CEventSource::Fire(void* param)
{
    FiringScope scope(*this);
    for (int i = 0; i < m_delegates.GetSize(); ++i) {
        CDelegateBase* delegate = static_cast<CDelegateBase*>(m_delegates.GetAt(i));
        if (delegate == nullptr)
            continue;
        const bool answer = delegate->Invoke(param);
        // A source destroyed by its delegate answers false, so that a caller which goes on only on
        // true (an event consulted before its default handling) does not touch its dead owner.
        if (!scope.alive)
            return false;
        if (!answer)
            return false;
    }
    return true;
}

void CEventSource::Compact()
{
    for (int i = m_delegates.GetSize() - 1; i >= 0; --i) {
        if (m_delegates.GetAt(i) == nullptr)
            m_delegates.Remove(i, 1);
    }
    for (int i = 0; i < m_removed.GetSize(); ++i)
        delete static_cast<CDelegateBase*>(m_removed.GetAt(i));
    m_removed.Empty();
}

} // namespace SkinUI
