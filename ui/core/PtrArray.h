#pragma once

namespace SkinUI {

// Growable array of untyped pointers; never owns what they designate.
class CPtrArrayUI
{
public:
    // Empty array; storage for `preallocate` elements when it is positive.
    explicit CPtrArrayUI(int preallocate = 0);
    // Empty array, then every element of `other` added in order.
    CPtrArrayUI(const CPtrArrayUI& other);
    // Frees the storage (not the elements).
    ~CPtrArrayUI();
    // Replaces the elements by those of `other`.
    CPtrArrayUI& operator=(const CPtrArrayUI& other);

    // Frees the storage; the array becomes empty with no slots.
    void Empty();
    // Empty, then `count` null elements.
    void Resize(int count);
    // True when there are no elements.
    bool IsEmpty() const { return m_nCount == 0; }
    // Index of the first element equal to `p`, or -1.
    int Find(void* p) const;
    // Appends `p`; false (array unchanged) when the storage cannot grow.
    bool Add(void* p);
    // Replaces the element at `index`; false when out of range.
    bool SetAt(int index, void* p);
    // Inserts `p` at `index` (0 ... count); false when out of range or the storage cannot grow.
    bool InsertAt(int index, void* p);
    // Removes `count` elements from `index`; false when the range is not inside the array.
    bool Remove(int index, int count = 1);
    // Number of elements.
    int GetSize() const { return m_nCount; }
    // The element storage (may be null).
    void** GetData() const { return m_ppVoid; }
    // The element at `index`, or null when out of range.
    void* GetAt(int index) const { return (index < 0 || index >= m_nCount) ? nullptr : m_ppVoid[index]; }
    // The element at `index` without a bounds test.
    void* operator[](int index) const { return m_ppVoid[index]; }

private:
    // Raises the count by one, growing the slots by the doubling rule; false when that fails.
    bool Grow();

    void** m_ppVoid;
    int m_nCount;
    int m_nAllocated;
};

} // namespace SkinUI
