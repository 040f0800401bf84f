/*
 * Checks delegates and the event source that fires them without needing a window: equality, call
 * order, stopping at a false answer, and sources that are changed or destroyed in the middle of a
 * firing. Handlers append a short mark to the log in the Arg handed through Fire, so one string
 * comparison shows both which of them ran and in what order. The handlers that edit or destroy the
 * source reach it through a member of their own, which the test has to set before it fires.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ui/core/Notify.h"

using namespace SkinUI;

namespace {

struct Arg
{
    std::string log;
};

class Listener
{
public:
    explicit Listener(const char* tag, bool answer = true) : tag(tag), answer(answer) {}
    bool OnFire(Arg* arg)
    {
        arg->log += tag;
        return answer;
    }
    bool Other(Arg* arg)
    {
        arg->log += "o";
        return true;
    }
    std::string tag;
    bool answer;
};

bool StaticHandler(Arg* arg)
{
    arg->log += "s";
    return true;
}

// A holder whose event source a delegate may destroy while it is being fired.
struct Holder
{
    CEventSource source;
};

class Destroyer
{
public:
    bool Kill(Arg* arg)
    {
        arg->log += "k";
        holder.reset();
        return true;
    }
    // Recurses once: the first call finds a log of length 1 and fires again, the nested call finds
    // length 2 and goes straight to the reset. Back in the outer call the holder is already empty,
    // so its own reset does nothing.
    bool Refire(Arg* arg)
    {
        arg->log += "r";
        if (arg->log.size() < 2)
            holder->source.Fire(arg);  // nested firing of the same source
        holder.reset();
        return true;
    }
    std::unique_ptr<Holder> holder;
};

class SelfRemover
{
public:
    bool Remove(Arg* arg)
    {
        arg->log += "x";
        // A freshly made delegate is enough to name the stored one, because delegates compare by
        // object and function.
        source->Remove(MakeDelegate(this, &SelfRemover::Remove));
        return true;
    }
    CEventSource* source = nullptr;
};

}  // namespace

TEST(NotifyDelegate, EqualityIsObjectAndFunction)
{
    Listener a("a"), b("b");
    EXPECT_TRUE(MakeDelegate(&a, &Listener::OnFire).Equals(MakeDelegate(&a, &Listener::OnFire)));
    EXPECT_FALSE(MakeDelegate(&a, &Listener::OnFire).Equals(MakeDelegate(&b, &Listener::OnFire)));
    EXPECT_FALSE(MakeDelegate(&a, &Listener::OnFire).Equals(MakeDelegate(&a, &Listener::Other)));
    EXPECT_TRUE(MakeDelegate(&StaticHandler).Equals(MakeDelegate(&StaticHandler)));

    CDelegate<Listener, Arg> d(&a, &Listener::OnFire);
    // The copy belongs to the caller, hence the unique_ptr; it must equal the original and reach
    // the same target.
    std::unique_ptr<CDelegateBase> copy(d.Copy());
    EXPECT_TRUE(copy->Equals(d));
    Arg arg;
    EXPECT_TRUE(copy->Invoke(&arg));
    EXPECT_EQ(arg.log, "a");
}

TEST(NotifyDelegate, FireCallsInOrderAndStopsAtTheFirstFalse)
{
    Listener a("a"), b("b", false), c("c");
    CEventSource source;
    EXPECT_FALSE(source.HasDelegates());
    Arg empty;
    // With nobody attached the answer is true, so a missing listener does not count as a refusal.
    EXPECT_TRUE(source.Fire(&empty));

    source += MakeDelegate(&a, &Listener::OnFire);
    source += MakeDelegate(&a, &Listener::OnFire);  // same delegate twice: stored once
    source += MakeDelegate(&StaticHandler);
    source += MakeDelegate(&b, &Listener::OnFire);
    source += MakeDelegate(&c, &Listener::OnFire);
    EXPECT_TRUE(source.HasDelegates());

    Arg arg;
    EXPECT_FALSE(source.Fire(&arg));
    EXPECT_EQ(arg.log, "asb");

    b.answer = true;
    Arg again;
    EXPECT_TRUE(source(&again));
    EXPECT_EQ(again.log, "asbc");

    source -= MakeDelegate(&a, &Listener::OnFire);
    Arg removed;
    EXPECT_TRUE(source.Fire(&removed));
    EXPECT_EQ(removed.log, "sbc");
}

TEST(NotifyDelegate, DelegateMayDestroyTheSourceWhileItFires)
{
    Destroyer d;
    Listener after("z");
    d.holder.reset(new Holder);
    d.holder->source += MakeDelegate(&d, &Destroyer::Kill);
    d.holder->source += MakeDelegate(&after, &Listener::OnFire);
    Arg arg;
    // Bound before firing because holder is null afterwards; once Fire returns the reference
    // dangles and must not be used.
    CEventSource& source = d.holder->source;
    // False: whoever fired it must not go on with the owner that is gone.
    EXPECT_FALSE(source.Fire(&arg));
    EXPECT_EQ(arg.log, "k");  // the later delegate belonged to the freed source
    EXPECT_EQ(d.holder, nullptr);
}

TEST(NotifyDelegate, DestructionInsideANestedFireStopsEveryLevel)
{
    Destroyer d;
    Listener after("z");
    d.holder.reset(new Holder);
    d.holder->source += MakeDelegate(&d, &Destroyer::Refire);
    d.holder->source += MakeDelegate(&after, &Listener::OnFire);
    Arg arg;
    CEventSource& source = d.holder->source;
    EXPECT_FALSE(source.Fire(&arg));
    // Outer call: r, nested call: r, then the inner level destroys the source; nothing else runs.
    EXPECT_EQ(arg.log, "rr");
}

TEST(NotifyDelegate, DelegateMayRemoveItselfWhileFiring)
{
    SelfRemover remover;
    Listener after("z");
    CEventSource source;
    remover.source = &source;
    source += MakeDelegate(&remover, &SelfRemover::Remove);
    source += MakeDelegate(&after, &Listener::OnFire);
    Arg arg;
    // Removing the running delegate must not make the loop skip the one behind it.
    EXPECT_TRUE(source.Fire(&arg));
    EXPECT_EQ(arg.log, "xz");
    Arg second;
    EXPECT_TRUE(source.Fire(&second));
    EXPECT_EQ(second.log, "z");
}
