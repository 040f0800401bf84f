/*
 * Keeps pointers in one malloc block that Add and InsertAt enlarge through Grow, while Remove
 * closes gaps in place and leaves the slots allocated. Grow raises the count before its callers
 * write the new element, so they index from the new count. Copying and assignment go through Add,
 * so a copy gets its own block but shares the pointed-to objects.
 */
#include "ui/core/PtrArray.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace SkinUI {

CPtrArrayUI::CPtrArrayUI(int preallocate) : m_ppVoid(nullptr), m_nCount(0), m_nAllocated(0)
{
    if (preallocate > 0 && static_cast<size_t>(preallocate) <= SIZE_MAX / sizeof(void*)) {
        m_ppVoid = static_cast<void**>(malloc(sizeof(void*) * static_cast<size_t>(preallocate)));
        if (m_ppVoid != nullptr)
            m_nAllocated = preallocate;
    }
}

CPtrArrayUI::CPtrArrayUI(const CPtrArrayUI& other) : m_ppVoid(nullptr), m_nCount(0), m_nAllocated(0)
{
    for (int i = 0; i < other.m_nCount; ++i)
        Add(other.m_ppVoid[i]);
}

CPtrArrayUI::~CPtrArrayUI()
{
    free(m_ppVoid);
}

CPtrArrayUI& CPtrArrayUI::operator=(const CPtrArrayUI& other)
{
    if (this != &other) {
        Empty();
        for (int i = 0; i < other.m_nCount; ++i)
            Add(other.m_ppVoid[i]);
    }
    return *this;
}

void CPtrArrayUI::Empty()
{
    free(m_ppVoid);
    m_ppVoid = nullptr;
    m_nCount = 0;
    m_nAllocated = 0;
}

void CPtrArrayUI::Resize(int count)
{
    Empty();
    if (count <= 0 || static_cast<size_t>(count) > SIZE_MAX / sizeof(void*))
        return;
    m_ppVoid = static_cast<void**>(calloc(static_cast<size_t>(count), sizeof(void*)));
    if (m_ppVoid == nullptr)
        return;
    m_nCount = count;
    m_nAllocated = count;
}

int CPtrArrayUI::Find(void* p) const
{
    for (int i = 0; i < m_nCount; ++i) {
        if (m_ppVoid[i] == p)
            return i;
    }
    return -1;
}

bool CPtrArrayUI::Grow()
{
    // Growth happens while one slot is still free: 0 slots become 11, and the eleventh element (11
    // >= 11) already doubles them to 22.
    const int newCount = m_nCount + 1;
    if (newCount >= m_nAllocated) {
        if (m_nAllocated > INT_MAX / 2 || static_cast<size_t>(m_nAllocated) * 2 > SIZE_MAX / sizeof(void*))
            return false;
        const int slots = m_nAllocated == 0 ? 11 : m_nAllocated * 2;
        // The result goes to a local first because a failed realloc leaves the old block valid,
        // and m_ppVoid must go on pointing at it.
        void** grown = static_cast<void**>(realloc(m_ppVoid, sizeof(void*) * static_cast<size_t>(slots)));
        if (grown == nullptr)
            return false;
        m_ppVoid = grown;
        m_nAllocated = slots;
    }
    m_nCount = newCount;
    return true;
}

bool CPtrArrayUI::Add(void* p)
{
    if (!Grow())
        return false;
    m_ppVoid[m_nCount - 1] = p;
    return true;
}

bool CPtrArrayUI::SetAt(int index, void* p)
{
    if (index < 0 || index >= m_nCount)
        return false;
    m_ppVoid[index] = p;
    return true;
}

bool CPtrArrayUI::InsertAt(int index, void* p)
{
    if (index == m_nCount)
        return Add(p);
    if (index < 0 || index > m_nCount)
        return false;
    if (!Grow())
        return false;
    // Grow has already counted the new element: inserting at 1 into 4 elements gives m_nCount 5,
    // so 5 - 1 - 1 = 3 pointers move up.
    memmove(&m_ppVoid[index + 1], &m_ppVoid[index], sizeof(void*) * static_cast<size_t>(m_nCount - 1 - index));
    m_ppVoid[index] = p;
    return true;
}

bool CPtrArrayUI::Remove(int index, int count)
{
    // Subtracting keeps the test free of the overflow that index + count could have.
    if (index < 0 || count <= 0 || count > m_nCount - index)
        return false;
    const int tail = m_nCount - index - count;
    if (tail > 0)
        memmove(&m_ppVoid[index], &m_ppVoid[index + count], sizeof(void*) * static_cast<size_t>(tail));
    m_nCount -= count;
    return true;
}

} // namespace SkinUI
