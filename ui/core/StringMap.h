#pragma once

#include "ui/core/UIString.h"

namespace SkinUI {

// Separately chained hash table from string keys to untyped pointers; owns nodes and keys, never values.
// A table that holds more than four keys per bucket doubles its buckets, so that a layout with
// thousands of names (duplicated subtrees) costs linear time, not a scan of long chains per name.
class CStringMapUI
{
public:
    // Table of `buckets` buckets (at least 16); it grows past four keys per bucket.
    explicit CStringMapUI(int buckets = 83);
    // Frees every node and the bucket array.
    ~CStringMapUI();
    CStringMapUI(const CStringMapUI&) = delete;
    CStringMapUI& operator=(const CStringMapUI&) = delete;

    // Hash of `key`: h = h * 33 + unit over the units from the last to the first.
    static unsigned int HashKey(const wchar_t* key);

    // Frees all nodes and buckets, then makes `buckets` empty buckets (negative counts as 0).
    void Resize(int buckets);
    // The value stored for `key`, or null; a found node moves to the head of its chain when asked.
    void* Find(const wchar_t* key, bool moveToFront = true);
    // Adds `key` with `value`; false when the key exists or there are no buckets.
    bool Insert(const wchar_t* key, void* value);
    // Stores `value` for `key`: the previous value, null after inserting, `value` itself when there are no buckets.
    void* Set(const wchar_t* key, void* value);
    // Removes `key`; false when it is absent.
    bool Remove(const wchar_t* key);
    // Removes every node, keeping the bucket count.
    void RemoveAll();
    // Number of stored keys.
    int GetSize() const { return m_nCount; }
    // Number of buckets.
    int GetBucketCount() const { return m_nBuckets; }
    // Key of the index-th node (last bucket first, each chain from its head), or null.
    const wchar_t* GetAt(int index) const;
    // Same as GetAt.
    const wchar_t* operator[](int index) const { return GetAt(index); }

private:
    struct Node
    {
        CUIString key;
        void* value;
        Node* prev;
        Node* next;
    };

    Node* FindNode(const wchar_t* key, int& bucket) const;
    void FreeAll();
    // Rehashes into twice the buckets (plus one); keeps the table as it is when that cannot be had.
    void Grow();

    Node** m_aT;
    int m_nBuckets;
    int m_nCount;

    // Cursor of GetAt so that a loop over all indices stays linear: the node answered for
    // m_cursorIndex lives in bucket m_cursorBucket; m_cursorNode null means no cursor.
    mutable int m_cursorIndex;
    mutable int m_cursorBucket;
    mutable Node* m_cursorNode;
};

} // namespace SkinUI
