/*
 * Builds the example skin once per language file and checks that the trees agree. Each round has
 * its own manager, callback and builder, and only the control count of the first file is carried
 * over for comparison. The resource path is shared by the whole process, so it is switched before
 * the loop and put back after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "ui/controls/Container.h"
#include "ui/core/WindowManager.h"
#include "ui/markup/DialogBuilder.h"

using namespace SkinUI;

namespace {

// Stands in for the skin's own custom control.
class CustomAsControl : public IDialogBuilderCallback
{
public:
    CControlUI* CreateControl(LPCWSTR pstrClass) override
    {
        lastTag = pstrClass;
        return new CControlUI;
    }
    // Keeps only the latest class asked for, so the check below sees the last request of a build.
    std::wstring lastTag;
};

// Returning null tells FindControl that nothing matched, so the walk goes on through the whole
// tree.
CControlUI* CALLBACK CountAll(CControlUI*, LPVOID data)
{
    ++*static_cast<int*>(data);
    return nullptr;
}

TEST(BuilderDemo, EveryLanguageOfTheDemoSkinBuildsTheSameTree)
{
    const CUIString saved(CWindowManagerUI::GetResourcePath());
    CWindowManagerUI::SetResourcePath((std::wstring(SKINUI_FIXTURES_DIR) + L"..\\..\\examples\\skin\\").c_str());
    const wchar_t* files[] = {L"layout-1033.xml", L"layout-1028.xml", L"layout-1041.xml", L"layout-2052.xml",
                              L"layout-1031.xml"};
    int firstCount = -1;
    for (const wchar_t* file : files) {
        SCOPED_TRACE(std::string(file, file + wcslen(file)));
        CWindowManagerUI manager;
        CustomAsControl callback;
        CDialogBuilder builder;
        CControlUI* root = builder.Create(file, &callback, &manager, nullptr);
        ASSERT_NE(nullptr, root);
        EXPECT_STREQ(L"HorizontalLayout", root->GetClass());
        EXPECT_EQ(L"BrandImage", callback.lastTag);
        // Has to come before the lookups by name, which ask the manager and not the tree.
        ASSERT_TRUE(manager.InitControls(root));
        const wchar_t* required[] = {L"next", L"back", L"close", L"title", L"progress", L"path", L"brandLogo"};
        for (const wchar_t* name : required) EXPECT_NE(nullptr, manager.FindControlByName(name));
        EXPECT_STREQ(L"logo.png", manager.FindControlByName(L"brandLogo")->GetCustomAttribute(L"source"));
        int count = 0;
        root->FindControl(CountAll, &count, 0);
        if (firstCount < 0) firstCount = count;
        EXPECT_EQ(firstCount, count);
        EXPECT_GT(count, 60);
        root->Delete();
    }
    CWindowManagerUI::SetResourcePath(saved.GetData());
}

} // namespace
