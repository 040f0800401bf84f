#pragma once

#include <windows.h>

#include <cstddef>

#include "ui/core/PtrArray.h"
#include "ui/core/UIEvent.h"

namespace SkinUI {

// Receives the notifications of a window manager's controls.
class INotifyUI
{
public:
    // One notification; the record is valid only during the call.
    virtual void Notify(UINotify& msg) = 0;

protected:
    ~INotifyUI() = default;
};

// May claim a raw window message before the window manager routes it.
class IMessageFilterUI
{
public:
    // Sets handled to claim the message; the answer is then the message's result.
    virtual LRESULT MessageHandler(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) = 0;

protected:
    ~IMessageFilterUI() = default;
};

// An object and a function to call on it with one pointer argument.
class CDelegateBase
{
public:
    // Delegates compare by object and by the bytes of the function pointer, whatever its type.
    static const std::size_t kMaxFunctionSize = 16;

    // Object may be null for plain functions; function points at a function pointer of functionSize bytes.
    CDelegateBase(void* object, const void* function, std::size_t functionSize);
    // Frees nothing: the object is not owned.
    virtual ~CDelegateBase();
    // A new heap copy of the same delegate.
    virtual CDelegateBase* Copy() const = 0;
    // Calls the function with the argument and answers its result.
    virtual bool Invoke(void* param) = 0;

    // True when object and function are both equal.
    bool Equals(const CDelegateBase& other) const;

protected:
    // The object to call on.
    void* GetTarget() const { return m_object; }

private:
    void* m_object;
    unsigned char m_function[kMaxFunctionSize];
    std::size_t m_functionSize;
};

// Calls a member function bool O::fn(P*) on an object.
template <class O, class P>
class CDelegate : public CDelegateBase
{
public:
    typedef bool (O::*Function)(P*);

    // Binds the member function to the object.
    CDelegate(O* object, Function function)
        : CDelegateBase(object, &function, sizeof(function)), m_function(function)
    {
        static_assert(sizeof(Function) <= kMaxFunctionSize, "member function pointer too large");
    }
    // A heap copy.
    CDelegateBase* Copy() const override { return new CDelegate(*this); }
    // Calls the member function.
    bool Invoke(void* param) override
    {
        O* object = static_cast<O*>(GetTarget());
        return (object->*m_function)(static_cast<P*>(param));
    }

private:
    Function m_function;
};

// Calls a plain function bool fn(P*).
template <class P>
class CDelegateStatic : public CDelegateBase
{
public:
    typedef bool (*Function)(P*);

    // Binds the function.
    explicit CDelegateStatic(Function function)
        : CDelegateBase(nullptr, &function, sizeof(function)), m_function(function)
    {
    }
    // A heap copy.
    CDelegateBase* Copy() const override { return new CDelegateStatic(*this); }
    // Calls the function.
    bool Invoke(void* param) override { return m_function(static_cast<P*>(param)); }

private:
    Function m_function;
};

// Builds a member-function delegate.
template <class O, class P>
CDelegate<O, P> MakeDelegate(O* object, bool (O::*function)(P*))
{
    return CDelegate<O, P>(object, function);
}

// Builds a plain-function delegate.
template <class P>
CDelegateStatic<P> MakeDelegate(bool (*function)(P*))
{
    return CDelegateStatic<P>(function);
}

// An ordered list of owned delegate copies that can be fired together.
class CEventSource
{
public:
    // Empty.
    CEventSource();
    // Deletes every stored copy; a Fire in progress stops at once.
    ~CEventSource();
    CEventSource(const CEventSource&) = delete;
    CEventSource& operator=(const CEventSource&) = delete;

    // Appends a copy unless an equal delegate is stored already.
    void Add(const CDelegateBase& delegate);
    // Removes the stored delegate equal to the given one, if any.
    void Remove(const CDelegateBase& delegate);
    // Same as Add.
    CEventSource& operator+=(const CDelegateBase& delegate)
    {
        Add(delegate);
        return *this;
    }
    // Same as Remove.
    CEventSource& operator-=(const CDelegateBase& delegate)
    {
        Remove(delegate);
        return *this;
    }
    // True when at least one delegate is stored.
    bool HasDelegates() const;
    // Invokes the delegates in order; false at the first that answers false (the rest are skipped), else
    // true. False as well when a delegate destroyed this source (nothing of it is touched afterwards).
    bool Fire(void* param);
    // Same as Fire.
    bool operator()(void* param) { return Fire(param); }

private:
    struct FiringScope;
    void Compact();

    CPtrArrayUI m_delegates;
    // Copies removed while firing; deleted when the outermost Fire ends.
    CPtrArrayUI m_removed;
    // Liveness flag of the innermost Fire in progress, cleared by the destructor.
    bool* m_firing;
};

} // namespace SkinUI
