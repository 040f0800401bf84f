#pragma once

#include <windows.h>

#include "ui/core/UIString.h"
#include "ui/markup/XmlDocument.h"

namespace SkinUI {

class CControlUI;
class CWindowManagerUI;

// Creates the controls for element names the factory does not know.
class IDialogBuilderCallback
{
public:
    // A new control for the element name (the caller owns it from then on), or null.
    virtual CControlUI* CreateControl(LPCWSTR pstrClass) = 0;

protected:
    ~IDialogBuilderCallback() = default;
};

// Hears what a build leaves out and why: the layout author's mistakes, which the build itself
// passes over silently. Builds on the thread report to the receiver of the innermost ReportScope.
class IDialogBuilderReport
{
public:
    // A layout or included file did not load. `source` is its name below the resource path (empty
    // for layout text); the document's error texts, line and column tell why and where.
    virtual void OnLoadFailed(LPCWSTR source, const CXmlDocument& document) = 0;
    // No control is made for an element: it is skipped with its children.
    virtual void OnUnknownElement(LPCWSTR source, const CXmlNode& element) = 0;
    // An element's parent holds no controls: it and the siblings after it are not built.
    virtual void OnNoContainer(LPCWSTR source, const CXmlNode& element) = 0;

protected:
    ~IDialogBuilderReport() = default;
};

// Turns a layout document into a tree of controls: registers the layout's resources with a window
// manager, applies the root's window attributes, creates a control per element and hangs the
// controls into their containers. It owns none of the controls it creates.
class CDialogBuilder
{
public:
    // Deepest nesting of builds (included layouts, child layouts) that is still carried out; an
    // element that would nest deeper is skipped, so a layout including itself stops.
    enum { MaxBuildNesting = 8 };

    // Holds one level of build nesting for as long as it lives (single GUI thread).
    class NestingScope
    {
    public:
        // Enters one level.
        NestingScope();
        // Leaves it.
        ~NestingScope();
        NestingScope(const NestingScope&) = delete;
        NestingScope& operator=(const NestingScope&) = delete;
        // False once the nesting is deeper than MaxBuildNesting.
        bool IsAllowed() const;
    };

    // Sends the reports of every build on the thread to one receiver while it lives (the
    // previous receiver is back afterwards); builds made inside controls, such as child layouts
    // while a tree is attached, report there too.
    class ReportScope
    {
    public:
        // Makes `report` (null: none) the receiver.
        explicit ReportScope(IDialogBuilderReport* report);
        // Gives the previous receiver back.
        ~ReportScope();
        ReportScope(const ReportScope&) = delete;
        ReportScope& operator=(const ReportScope&) = delete;

    private:
        IDialogBuilderReport* m_pPrevious;
    };

    // Empty document, no callback.
    CDialogBuilder();
    CDialogBuilder(const CDialogBuilder&) = delete;
    CDialogBuilder& operator=(const CDialogBuilder&) = delete;

    // Loads a layout (text starting with "<", else a file name below the resource path) and
    // builds it; answers the first control created under the root, or null.
    CControlUI* Create(LPCWSTR pstrLayout, IDialogBuilderCallback* pCallback = nullptr,
                       CWindowManagerUI* pManager = nullptr, CControlUI* pParent = nullptr);
    // Builds the document already loaded.
    CControlUI* Create(IDialogBuilderCallback* pCallback, CWindowManagerUI* pManager = nullptr,
                       CControlUI* pParent = nullptr);
    // Builds the children of an element into pParent; answers the first control created, or null.
    CControlUI* BuildControls(const CXmlNode& element, CControlUI* pParent, CWindowManagerUI* pManager);

    // The document (its error texts tell why a load failed).
    CXmlDocument* GetMarkup() { return &m_xml; }

    // The factory: a new control for a tag of the control table, or null.
    static CControlUI* CreateControlByTag(LPCWSTR pstrClass);
    // Tags of the control table, in table order (i from 0); null past the end.
    static LPCWSTR GetControlTag(int i);

private:
    void RegisterResources(const CXmlNode& root, CWindowManagerUI* pManager);
    void BuildInclude(const CXmlNode& node, CControlUI* pParent, CWindowManagerUI* pManager);
    // False when the build of the current level must stop.
    bool BuildTreeNode(const CXmlNode& node, CControlUI* pParent, CWindowManagerUI* pManager);
    void ApplyElementAttributes(CControlUI* pControl, const CXmlNode& node, CWindowManagerUI* pManager);
    // Every text this builder loads is scaled for the manager's DPI before it is parsed.
    void ScaleLoadsFor(CWindowManagerUI* pManager);

    // Scales the size attributes of a layout text for a DPI.
    class DpiScaler : public IXmlTextFilter
    {
    public:
        bool FilterText(LPCWSTR text, std::wstring& filtered) override;
        int dpi = 96;
    };

    CXmlDocument m_xml;
    DpiScaler m_scaler;
    IDialogBuilderCallback* m_pCallback;
    CUIString m_sSource; // file the document came from, empty for layout text
};

} // namespace SkinUI
