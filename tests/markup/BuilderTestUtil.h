#pragma once
// What the builder's tests share: a factory for the probe control and the fixture folder as the
// resource path.
#include <cwchar>

#include "tests/controls/ControlTestUtil.h"
#include "ui/core/WindowManager.h"
#include "ui/markup/DialogBuilder.h"

namespace BuilderTest {

// Makes a ControlTest::Probe for the element name "Probe".
class ProbeFactory : public SkinUI::IDialogBuilderCallback
{
public:
    SkinUI::CControlUI* CreateControl(LPCWSTR pstrClass) override
    {
        return wcscmp(pstrClass, L"Probe") == 0 ? new ControlTest::Probe : nullptr;
    }
};

// Points the resource path at the fixtures for one test and puts the old path back.
class FixturePath
{
public:
    FixturePath() : m_saved(SkinUI::CWindowManagerUI::GetResourcePath())
    {
        SkinUI::CWindowManagerUI::SetResourcePath(SKINUI_FIXTURES_DIR);
    }
    ~FixturePath() { SkinUI::CWindowManagerUI::SetResourcePath(m_saved.GetData()); }

private:
    SkinUI::CUIString m_saved;
};

} // namespace BuilderTest
