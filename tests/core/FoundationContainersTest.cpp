/*
 * Exercises the pointer array, the string-keyed map, the rectangle helpers and the event records
 * through their public interface. Small integers cast to pointers serve as elements, so values
 * compare directly and nothing is dereferenced. The array bounds tests start each case from a
 * fresh array and compare the return value and the whole contents, which also shows that a refused
 * call changes nothing. The map tests depend on the hash choosing the bucket, on new keys entering
 * at the head of a chain, and on lookups moving a key to the front.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ui/core/PtrArray.h"
#include "ui/core/StringMap.h"
#include "ui/core/UIEvent.h"
#include "ui/core/UIGeometry.h"

using SkinUI::CPtrArrayUI;
using SkinUI::CStringMapUI;

namespace {

// Goes through intptr_t so the integer has pointer width before the cast. P(0) is the null pointer
// and can't be told apart from the null that GetAt gives for a bad index.
void* P(int i) { return reinterpret_cast<void*>(static_cast<intptr_t>(i)); }

// Reverses P for every element, so whole arrays compare as plain integers; a null element reads
// back as 0.
std::vector<int> Contents(const CPtrArrayUI& a)
{
    std::vector<int> v;
    for (int i = 0; i < a.GetSize(); ++i)
        v.push_back(static_cast<int>(reinterpret_cast<intptr_t>(a[i])));
    return v;
}

// Each value equals its index, so the result of a removal names the survivors: { 0, 3, 4 } means
// indexes 1 and 2 went.
CPtrArrayUI FiveElements()
{
    CPtrArrayUI a;
    for (int i = 0; i < 5; ++i)
        a.Add(P(i));
    return a;
}

} // namespace

TEST(FoundationPtrArray, InsertAtBounds)
{
    struct Case { int index; bool ok; std::vector<int> expected; };
    // An index equal to the size (5) appends; 6 and -1 are refused rather than clamped.
    const Case cases[] = {
        { 5, true, { 0, 1, 2, 3, 4, 9 } },
        { 6, false, { 0, 1, 2, 3, 4 } },
        { -1, false, { 0, 1, 2, 3, 4 } },
        { 0, true, { 9, 0, 1, 2, 3, 4 } },
        { 2, true, { 0, 1, 9, 2, 3, 4 } },
    };
    for (const Case& c : cases) {
        CPtrArrayUI a = FiveElements();
        EXPECT_EQ(c.ok, a.InsertAt(c.index, P(9))) << c.index;
        EXPECT_EQ(c.expected, Contents(a)) << c.index;
    }
}

TEST(FoundationPtrArray, RemoveBounds)
{
    struct Case { int index; int count; bool ok; std::vector<int> expected; };
    // The range must lie wholly inside the array and hold at least one element. From 3, a count of
    // 3 would end at 6, past the size of 5, so nothing is removed, not even the two elements that
    // exist. From 0, a count of 5 ends exactly at the size and passes.
    const Case cases[] = {
        { 1, 2, true, { 0, 3, 4 } },
        { 0, 5, true, {} },
        { 4, 1, true, { 0, 1, 2, 3 } },
        { 3, 3, false, { 0, 1, 2, 3, 4 } },
        { -1, 1, false, { 0, 1, 2, 3, 4 } },
        { 0, 0, false, { 0, 1, 2, 3, 4 } },
        { 2, -1, false, { 0, 1, 2, 3, 4 } },
        { 5, 1, false, { 0, 1, 2, 3, 4 } },
    };
    for (const Case& c : cases) {
        CPtrArrayUI a = FiveElements();
        EXPECT_EQ(c.ok, a.Remove(c.index, c.count)) << c.index << "," << c.count;
        EXPECT_EQ(c.expected, Contents(a)) << c.index << "," << c.count;
    }
}

TEST(FoundationPtrArray, GrowthKeepsASpareSlotAndElementsSurvive)
{
    CPtrArrayUI a;
    EXPECT_EQ(nullptr, a.GetData());
    // Storing i + 1 keeps each element non-null, so a slot lost while growing can't pass for a
    // stored value.
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(a.Add(P(i + 1)));
    EXPECT_EQ(1000, a.GetSize());
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(P(i + 1), a.GetAt(i));
    EXPECT_EQ(nullptr, a.GetAt(-1));
    EXPECT_EQ(nullptr, a.GetAt(1000));
    // P(500) was added when i was 499, hence the index one lower.
    EXPECT_EQ(499, a.Find(P(500)));
    EXPECT_EQ(-1, a.Find(P(5000)));
    // The copy must own its storage: it still reports 1000 elements after the source is emptied.
    CPtrArrayUI copy(a);
    EXPECT_EQ(Contents(a), Contents(copy));
    a.Empty();
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(nullptr, a.GetData());
    EXPECT_EQ(1000, copy.GetSize());
}

TEST(FoundationPtrArray, ResizeAndPreallocation)
{
    // The argument reserves storage without adding elements: the size is 0 although GetData is
    // already non-null.
    CPtrArrayUI a(4);
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_NE(nullptr, a.GetData());
    a.Add(P(1));
    // Resize doesn't keep old elements: P(1) at index 0 is replaced by null along with the two new
    // slots.
    a.Resize(3);
    EXPECT_EQ(3, a.GetSize());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(nullptr, a.GetAt(i));
    // Resize leaves no spare slot: the next Add must grow and keep the nulls.
    EXPECT_TRUE(a.Add(P(7)));
    EXPECT_EQ((std::vector<int>{ 0, 0, 0, 7 }), Contents(a));
    EXPECT_TRUE(a.SetAt(0, P(5)));
    // The size is 4 here, so index 4 is one past the end; SetAt overwrites but doesn't extend.
    EXPECT_FALSE(a.SetAt(4, P(5)));
    a.Resize(0);
    EXPECT_TRUE(a.IsEmpty());
}

TEST(FoundationStringMap, HashKeyTakesUnitsFromTheEnd)
{
    // The last unit is taken first: h = 98, then 98 * 33 + 97 = 3331. With 83 buckets that gives
    // 3331 - 40 * 83 = 11.
    EXPECT_EQ(98u * 33u + 97u, CStringMapUI::HashKey(L"ab"));
    EXPECT_EQ(11u, CStringMapUI::HashKey(L"ab") % 83u);
    EXPECT_EQ(0u, CStringMapUI::HashKey(L""));
    // Unsigned wrap-around, not saturation or sign trouble.
    unsigned h = 0;
    // The running value passes 32 bits at the fifth unit, so 40 units wrap many times.
    const std::wstring key(40, L'\xffff');
    for (size_t i = key.size(); i > 0; --i)
        h = h * 33u + 0xffffu;
    EXPECT_EQ(h, CStringMapUI::HashKey(key.c_str()));
}

TEST(FoundationStringMap, BucketCountAndBasicOperations)
{
    struct Case { int requested; int buckets; };
    // Requests below 16, including zero and negatives, are raised to 16; 83 is used as given,
    // without rounding.
    const Case cases[] = { { 5, 16 }, { 0, 16 }, { -3, 16 }, { 16, 16 }, { 83, 83 } };
    for (const Case& c : cases)
        EXPECT_EQ(c.buckets, CStringMapUI(c.requested).GetBucketCount()) << c.requested;

    CStringMapUI map(83);
    EXPECT_EQ(nullptr, map.Find(L"a"));
    EXPECT_TRUE(map.Insert(L"a", P(1)));
    // Insert refuses an existing key and keeps its value, while Set replaces it and returns the
    // previous one, or null when the key is new.
    EXPECT_FALSE(map.Insert(L"a", P(2)));
    EXPECT_EQ(P(1), map.Find(L"a"));
    EXPECT_EQ(P(1), map.Set(L"a", P(3)));
    EXPECT_EQ(P(3), map.Find(L"a"));
    EXPECT_EQ(nullptr, map.Set(L"b", P(4)));
    EXPECT_EQ(P(4), map.Find(L"b"));
    EXPECT_EQ(nullptr, map.Find(L"A")); // case-sensitive
    EXPECT_EQ(2, map.GetSize());
    EXPECT_TRUE(map.Remove(L"a"));
    EXPECT_FALSE(map.Remove(L"a"));
    EXPECT_EQ(nullptr, map.Find(L"a"));
    EXPECT_EQ(1, map.GetSize());
    map.RemoveAll();
    EXPECT_EQ(0, map.GetSize());
    // RemoveAll drops the entries but keeps the bucket table, so the map can be filled again.
    EXPECT_EQ(83, map.GetBucketCount());
    EXPECT_EQ(nullptr, map.GetAt(0));
}

TEST(FoundationStringMap, NoBucketsStoresNothing)
{
    CStringMapUI map(16);
    // Unlike the constructor, which turns -3 into 16 buckets, Resize with a negative count leaves
    // no table at all.
    map.Resize(-1);
    EXPECT_EQ(0, map.GetBucketCount());
    EXPECT_FALSE(map.Insert(L"a", P(1)));
    // With nowhere to store it, Set hands back the very value it was given, so a non-null result
    // doesn't always mean an older entry was replaced.
    EXPECT_EQ(P(2), map.Set(L"a", P(2)));
    EXPECT_EQ(nullptr, map.Find(L"a"));
    EXPECT_FALSE(map.Remove(L"a"));
    EXPECT_EQ(nullptr, map.GetAt(0));
}

TEST(FoundationStringMap, IterationOrderLastBucketFirstChainFromHead)
{
    // In 16 buckets: "a" (97) -> 1, "q" (113) -> 1, "o" (111) -> 15, "b" (98) -> 2.
    CStringMapUI map(16);
    map.Insert(L"a", P(1));
    map.Insert(L"o", P(2));
    map.Insert(L"q", P(3)); // head of bucket 1, before "a"
    map.Insert(L"b", P(4));
    // Buckets are walked 15, 2, 1, and within bucket 1 the later insert "q" precedes "a".
    const wchar_t* expected[] = { L"o", L"b", L"q", L"a" };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(std::wstring(expected[i]), map.GetAt(i)) << i;
    EXPECT_EQ(nullptr, map.GetAt(4));
    EXPECT_EQ(nullptr, map.GetAt(-1));
    // Move-to-front changes the chain order that GetAt reports.
    map.Find(L"a");
    EXPECT_EQ(std::wstring(L"a"), map.GetAt(2));
    EXPECT_EQ(std::wstring(L"q"), map.GetAt(3));
    // Passing false looks the key up without moving it, so "a" keeps index 2.
    map.Find(L"q", false);
    EXPECT_EQ(std::wstring(L"a"), map.GetAt(2));
}

TEST(FoundationStringMap, LoopWithFindVisitsEveryKeyOnce)
{
    // Few buckets so that chains are long and move-to-front reorders them mid-loop.
    CStringMapUI map(16);
    std::set<std::wstring> keys;
    for (int i = 0; i < 300; ++i) {
        const std::wstring key = L"key" + std::to_wstring(i * 7);
        keys.insert(key);
        ASSERT_TRUE(map.Insert(key.c_str(), P(i + 1)));
    }
    for (int pass = 0; pass < 3; ++pass) {
        std::set<std::wstring> seen;
        for (int i = 0; i < map.GetSize(); ++i) {
            const wchar_t* key = map.GetAt(i);
            ASSERT_NE(nullptr, key);
            EXPECT_TRUE(seen.insert(key).second) << "twice: " << key;
            // Moving the current key to the front shifts only keys of its chain that were already
            // visited, so the next index still yields a new one.
            EXPECT_NE(nullptr, map.Find(key));
            // Since 33 % 16 is 1, the bucket is the unit sum modulo 16: for "key7", 384 % 16 = 0,
            // the bucket walked last. The lookup at i == 0 puts it at the head before the loop
            // arrives there; pulling an unvisited key forward within the chain being walked would
            // repeat one key and skip another.
            if (pass == 2 && i % 5 == 0)
                map.Find(L"key7"); // an unrelated lookup moving another node
        }
        EXPECT_EQ(keys, seen) << "pass " << pass;
    }
    // Removing while iterating from the end stays consistent.
    while (map.GetSize() > 0)
        ASSERT_TRUE(map.Remove(map.GetAt(map.GetSize() - 1)));
}

TEST(FoundationGeometry, RectangleHelpers)
{
    SkinUI::CUIRect rc(10, 20, 110, 70);
    EXPECT_EQ(100, rc.GetWidth());
    EXPECT_EQ(50, rc.GetHeight());
    // Offset moves both corners, giving (5, 25, 105, 75); ResetOffset then shifts the rectangle to
    // the origin with its size intact.
    rc.Offset(-5, 5);
    EXPECT_EQ(5, rc.left);
    EXPECT_EQ(75, rc.bottom);
    rc.ResetOffset();
    EXPECT_EQ(0, rc.left);
    EXPECT_EQ(0, rc.top);
    EXPECT_EQ(100, rc.right);
    EXPECT_EQ(50, rc.bottom);
    // Union treats an empty rectangle like any other.
    RECT a = SkinUI::MakeRect(10, 10, 20, 20);
    // The empty rectangle at the origin still pulls the left and top edges from 10 to 0.
    SkinUI::JoinRect(a, SkinUI::MakeRect(0, 0, 0, 0));
    EXPECT_EQ(0, a.left);
    EXPECT_EQ(0, a.top);
    EXPECT_EQ(20, a.right);
    EXPECT_EQ(20, a.bottom);
    SkinUI::CUIRect b(-5, 3, 8, 40);
    b.Join(SkinUI::MakeRect(-7, 4, 2, 50));
    EXPECT_EQ(-7, b.left);
    EXPECT_EQ(3, b.top);
    EXPECT_EQ(8, b.right);
    EXPECT_EQ(50, b.bottom);
    EXPECT_EQ(47, SkinUI::RectHeight(b));
    SIZE sz = SkinUI::MakeSize(3, 4);
    EXPECT_EQ(3, sz.cx);
    EXPECT_EQ(4, sz.cy);
}

TEST(FoundationEvent, KindBoundsAndZeroedRecords)
{
    // The literal ranges pin the numeric values of the event kinds, so inserting or reordering
    // kinds fails here.
    for (int t = SkinUI::EventKeyBegin; t <= SkinUI::EventTimer; ++t) {
        EXPECT_EQ(t >= 3 && t <= 6, SkinUI::IsKeyEvent(t)) << t;
        EXPECT_EQ(t >= 9 && t <= 18, SkinUI::IsMouseEvent(t)) << t;
    }
    // Declared without an initializer, so the zeros must come from the type itself.
    SkinUI::UIEvent e;
    EXPECT_EQ(0, e.type);
    EXPECT_EQ(nullptr, e.sender);
    EXPECT_EQ(0, e.mousePos.x);
    EXPECT_EQ(0u, e.wParam);
    SkinUI::UINotify n;
    EXPECT_TRUE(n.type.IsEmpty());
    EXPECT_EQ(nullptr, n.sender);
}
