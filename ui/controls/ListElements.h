#pragma once

#include "ui/controls/Control.h"
#include "ui/controls/Container.h"

namespace SkinUI {

// State shared by the text rows of a list.
class CListElementUI : public CControlUI
{
public:
    // "ListElement".
    LPCWSTR GetClass() const override;
    // This control for "ListElement", else the base answer.
    LPVOID GetInterface(LPCWSTR pstrName) override;
};

// A list row with one text.
class CListLabelElementUI : public CListElementUI
{
public:
    // "ListLabelElement".
    LPCWSTR GetClass() const override;
    // This control for "ListLabelElement", else the base answer.
    LPVOID GetInterface(LPCWSTR pstrName) override;
};

// A list row with one text per column.
class CListTextElementUI : public CListLabelElementUI
{
public:
    // "ListTextElement".
    LPCWSTR GetClass() const override;
    // This control for "ListTextElement", else the base answer.
    LPVOID GetInterface(LPCWSTR pstrName) override;
};

// A list row holding any child controls.
class CListContainerElementUI : public CContainerUI
{
public:
    // "ListContainerElement".
    LPCWSTR GetClass() const override;
    // This control for "ListContainerElement", else the base answer.
    LPVOID GetInterface(LPCWSTR pstrName) override;
};

// A list row placing its children in the columns.
class CListHBoxElementUI : public CListContainerElementUI
{
public:
    // "ListHBoxElement".
    LPCWSTR GetClass() const override;
    // This control for "ListHBoxElement", else the base answer.
    LPVOID GetInterface(LPCWSTR pstrName) override;
};

} // namespace SkinUI
