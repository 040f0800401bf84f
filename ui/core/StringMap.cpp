/*
 * Maps strings to untyped pointers through an array of doubly linked chains, one per bucket.
 * Lookups go through FindNode, which hashes the key and walks one chain; Find may then move the
 * hit to the chain's head, so repeated lookups of a key stay short. Insert adds at the head and
 * calls Grow when the chains get long. Iteration follows buckets and chains, so code that reorders
 * or frees nodes must also drop or re-check the cursor GetAt keeps between calls.
 */
#include "ui/core/StringMap.h"

#include <cwchar>
#include <new>

namespace SkinUI {

CStringMapUI::CStringMapUI(int buckets)
    : m_aT(nullptr), m_nBuckets(0), m_nCount(0), m_cursorIndex(0), m_cursorBucket(0), m_cursorNode(nullptr)
{
    Resize(buckets < 16 ? 16 : buckets);
}

CStringMapUI::~CStringMapUI()
{
    FreeAll();
}

unsigned int CStringMapUI::HashKey(const wchar_t* key)
{
    unsigned int h = 0;
    if (key == nullptr)
        return h;
    // For the key ab this gives 98, then 98 * 33 + 97 = 3331, which falls in bucket 11 of 83.
    // Unsigned arithmetic lets long keys wrap.
    for (size_t i = wcslen(key); i > 0; --i)
        h = h * 33u + static_cast<unsigned int>(key[i - 1]);
    return h;
}

void CStringMapUI::FreeAll()
{
    for (int i = 0; i < m_nBuckets; ++i) {
        Node* node = m_aT[i];
        while (node != nullptr) {
            Node* next = node->next;
            delete node;
            node = next;
        }
    }
    delete[] m_aT;
    m_aT = nullptr;
    m_nBuckets = 0;
    m_nCount = 0;
    m_cursorNode = nullptr;
}

void CStringMapUI::Resize(int buckets)
{
    FreeAll();
    if (buckets <= 0)
        return;
    // The parentheses set every chain head to null, which the chain walks rely on.
    m_aT = new Node*[buckets]();
    m_nBuckets = buckets;
}

void CStringMapUI::Grow()
{
    // 83 buckets become 167, then 335. An odd count lets all bits of the hash affect the bucket.
    const int buckets = m_nBuckets * 2 + 1;
    Node** table = new (std::nothrow) Node*[buckets]();
    if (table == nullptr)
        return;
    // Each chain is taken from its tail, so that keys of one old chain keep their relative order.
    for (int i = 0; i < m_nBuckets; ++i) {
        Node* tail = m_aT[i];
        while (tail != nullptr && tail->next != nullptr)
            tail = tail->next;
        for (Node* node = tail; node != nullptr;) {
            // Read before the relinking below overwrites prev.
            Node* previous = node->prev;
            const int bucket = static_cast<int>(HashKey(node->key.GetData()) % static_cast<unsigned int>(buckets));
            node->prev = nullptr;
            node->next = table[bucket];
            if (node->next != nullptr)
                node->next->prev = node;
            table[bucket] = node;
            node = previous;
        }
    }
    delete[] m_aT;
    m_aT = table;
    m_nBuckets = buckets;
    // Nodes have changed buckets, so a remembered position no longer fits.
    m_cursorNode = nullptr;
}

void CStringMapUI::RemoveAll()
{
    // The count is passed by value, so it survives FreeAll setting m_nBuckets to 0.
    Resize(m_nBuckets);
}

CStringMapUI::Node* CStringMapUI::FindNode(const wchar_t* key, int& bucket) const
{
    if (key == nullptr)
        key = L"";
    // Needs at least one bucket, or the modulo divides by zero; callers check first. The bucket is
    // handed back even when the key is absent.
    bucket = static_cast<int>(HashKey(key) % static_cast<unsigned int>(m_nBuckets));
    for (Node* node = m_aT[bucket]; node != nullptr; node = node->next) {
        if (node->key == key)
            return node;
    }
    return nullptr;
}

void* CStringMapUI::Find(const wchar_t* key, bool moveToFront)
{
    if (m_nBuckets == 0 || m_nCount == 0)
        return nullptr;
    int bucket = 0;
    Node* node = FindNode(key, bucket);
    if (node == nullptr)
        return nullptr;
    if (moveToFront && node->prev != nullptr) {
        // Moving a node changes the iteration index of the nodes ahead of it in its chain;
        // the GetAt cursor survives only when it points at a node behind it.
        if (m_cursorNode != nullptr && m_cursorBucket == bucket) {
            bool behind = false;
            for (Node* n = node->next; n != nullptr && !behind; n = n->next)
                behind = n == m_cursorNode;
            if (!behind)
                m_cursorNode = nullptr;
        }
        node->prev->next = node->next;
        if (node->next != nullptr)
            node->next->prev = node->prev;
        node->prev = nullptr;
        node->next = m_aT[bucket];
        m_aT[bucket]->prev = node;
        m_aT[bucket] = node;
    }
    return node->value;
}

bool CStringMapUI::Insert(const wchar_t* key, void* value)
{
    if (m_nBuckets == 0)
        return false;
    if (Find(key) != nullptr)
        return false;
    if (key == nullptr)
        key = L"";
    // With 83 buckets the 333rd key triggers growth. The upper limit keeps the doubling within
    // int. If Grow gets no memory, the insert goes on with longer chains.
    if (m_nCount >= m_nBuckets * 4 && m_nBuckets < (1 << 24))
        Grow();
    // Computed after Grow, which may have changed the bucket count.
    const int bucket = static_cast<int>(HashKey(key) % static_cast<unsigned int>(m_nBuckets));
    Node* node = new (std::nothrow) Node;
    if (node == nullptr)
        return false;
    node->key = key;
    node->value = value;
    node->prev = nullptr;
    node->next = m_aT[bucket];
    if (node->next != nullptr)
        node->next->prev = node;
    m_aT[bucket] = node;
    ++m_nCount;
    m_cursorNode = nullptr;
    return true;
}

void* CStringMapUI::Set(const wchar_t* key, void* value)
{
    if (m_nBuckets == 0)
        return value;
    if (m_nCount > 0) {
        int bucket = 0;
        // Looks for the node rather than its value, so a key stored with null is overwritten in
        // place. Iteration order stays the same, and the cursor with it.
        Node* node = FindNode(key, bucket);
        if (node != nullptr) {
            void* previous = node->value;
            node->value = value;
            return previous;
        }
    }
    Insert(key, value);
    return nullptr;
}

bool CStringMapUI::Remove(const wchar_t* key)
{
    if (m_nBuckets == 0 || m_nCount == 0)
        return false;
    int bucket = 0;
    Node* node = FindNode(key, bucket);
    if (node == nullptr)
        return false;
    if (node->prev != nullptr)
        node->prev->next = node->next;
    else
        m_aT[bucket] = node->next;
    if (node->next != nullptr)
        node->next->prev = node->prev;
    delete node;
    --m_nCount;
    m_cursorNode = nullptr;
    return true;
}

// Writes the cursor although const, so concurrent calls on one table need a lock. Indexes hold
// only until the table changes, and a Find that moves a node also shifts them.
const wchar_t* CStringMapUI::GetAt(int index) const
{
    if (index < 0 || index >= m_nCount || m_nBuckets == 0)
        return nullptr;
    int bucket = m_nBuckets - 1;
    Node* node = nullptr;
    // In a loop from 0 upwards each call starts at the node the previous one left here; any other
    // index is counted from the last bucket.
    if (m_cursorNode != nullptr && m_cursorIndex == index) {
        bucket = m_cursorBucket;
        node = m_cursorNode;
    } else {
        int position = 0;
        for (; bucket >= 0; --bucket) {
            for (node = m_aT[bucket]; node != nullptr; node = node->next) {
                if (position == index)
                    break;
                ++position;
            }
            if (node != nullptr)
                break;
        }
        if (node == nullptr)
            return nullptr;
    }
    // Leave the cursor on the node that follows in iteration order.
    Node* next = node->next;
    int nextBucket = bucket;
    // Skips empty buckets. After the last node next stays null, which means no cursor.
    while (next == nullptr && --nextBucket >= 0)
        next = m_aT[nextBucket];
    m_cursorIndex = index + 1;
    m_cursorBucket = nextBucket;
    m_cursorNode = next;
    return node->key.GetData();
}

} // namespace SkinUI
