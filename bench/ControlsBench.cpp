// Controls: one layout pass over a demo-size tree of nested linear layouts, and the cost of
// setting twenty labels, buttons and options to the texts they already show (the installer's
// mirroring does that ten times a second) next to setting changed texts.
#include <windows.h>

#include <string>
#include <vector>

#include "bench/Bench.h"
#include "bench/BenchHost.h"
#include "ui/controls/Button.h"
#include "ui/controls/Edit.h"
#include "ui/controls/HorizontalLayout.h"
#include "ui/controls/Label.h"
#include "ui/controls/Option.h"
#include "ui/controls/Progress.h"
#include "ui/controls/Text.h"
#include "ui/controls/VerticalLayout.h"
#include "ui/core/WindowManager.h"

using namespace SkinUI;

namespace {

// A hidden 720 x 480 window whose manager owns a tree.
struct Host : Bench::HostWindow {
    Host() : HostWindow(720, 480, false) {}
};

template <class T>
T* Sized(T* c, int cx, int cy)
{
    if (cx) c->SetFixedWidth(cx);
    if (cy) c->SetFixedHeight(cy);
    return c;
}

// The shape of an installer skin: title bar, a side bar of page options, a content column with
// texts, a path row, a progress bar, check boxes and a details text, and a button row.
CVerticalLayoutUI* DemoTree()
{
    CVerticalLayoutUI* root = new CVerticalLayoutUI();
    CHorizontalLayoutUI* title = Sized(new CHorizontalLayoutUI(), 0, 36);
    title->SetInset(RECT{8, 4, 8, 4});
    title->SetChildPadding(6);
    title->Add(Sized(new CControlUI(), 28, 28));
    title->Add(new CLabelUI());
    title->Add(Sized(new CButtonUI(), 28, 28));
    title->Add(Sized(new CButtonUI(), 28, 28));
    root->Add(title);

    CHorizontalLayoutUI* body = new CHorizontalLayoutUI();
    body->SetInset(RECT{12, 12, 12, 12});
    body->SetChildPadding(12);
    CVerticalLayoutUI* side = Sized(new CVerticalLayoutUI(), 160, 0);
    side->SetChildPadding(4);
    for (int i = 0; i < 6; ++i) {
        COptionUI* page = Sized(new COptionUI(), 0, 30);
        page->SetGroup(L"pages");
        side->Add(page);
    }
    side->Add(new CControlUI());
    body->Add(side);

    CVerticalLayoutUI* content = new CVerticalLayoutUI();
    content->SetChildPadding(8);
    content->Add(Sized(new CLabelUI(), 0, 28));
    content->Add(Sized(new CLabelUI(), 0, 40));
    CHorizontalLayoutUI* pathRow = Sized(new CHorizontalLayoutUI(), 0, 30);
    pathRow->SetChildPadding(6);
    pathRow->Add(Sized(new CEditUI(), 0, 30));
    pathRow->Add(Sized(new CButtonUI(), 90, 30));
    content->Add(pathRow);
    content->Add(Sized(new CLabelUI(), 0, 20));
    content->Add(Sized(new CProgressUI(), 0, 12));
    for (int row = 0; row < 2; ++row) {
        CHorizontalLayoutUI* checks = Sized(new CHorizontalLayoutUI(), 0, 24);
        for (int i = 0; i < 3; ++i) checks->Add(Sized(new CCheckBoxUI(), 0, 24));
        content->Add(checks);
    }
    content->Add(new CTextUI());
    body->Add(content);
    root->Add(body);

    CHorizontalLayoutUI* footer = Sized(new CHorizontalLayoutUI(), 0, 48);
    footer->SetInset(RECT{12, 8, 12, 8});
    footer->SetChildPadding(8);
    footer->Add(new CLabelUI());
    for (int i = 0; i < 3; ++i) footer->Add(Sized(new CButtonUI(), 90, 32));
    root->Add(footer);
    return root;
}

} // namespace

SKINUI_BENCH(controls_layout_demo_tree)
{
    Host host;
    CVerticalLayoutUI* root = DemoTree();
    host.pm.AttachDialog(root);
    int width = 720;
    ctx.Measure("setpos_whole_tree", 0, [&] {
        // Alternate the width so every pass really moves the children.
        width = width == 720 ? 721 : 720;
        root->SetPos(RECT{0, 0, width, 480}, false);
    });
}

SKINUI_BENCH(controls_unchanged_texts)
{
    Host host;
    CVerticalLayoutUI* root = new CVerticalLayoutUI();
    std::vector<CControlUI*> controls;
    for (int i = 0; i < 20; ++i) {
        CControlUI* c = i % 3 == 0 ? static_cast<CControlUI*>(new CLabelUI())
                      : i % 3 == 1 ? static_cast<CControlUI*>(new CButtonUI())
                                   : static_cast<CControlUI*>(new COptionUI());
        c->SetFixedHeight(20);
        c->SetText((L"Mirrored text " + std::to_wstring(i)).c_str());
        root->Add(c);
        controls.push_back(c);
    }
    host.pm.AttachDialog(root);
    ::ShowWindow(host.hwnd, SW_SHOWNOACTIVATE);
    ::UpdateWindow(host.hwnd);
    std::vector<std::wstring> same, other;
    for (int i = 0; i < 20; ++i) {
        same.push_back(L"Mirrored text " + std::to_wstring(i));
        other.push_back(L"Changed text " + std::to_wstring(i));
    }
    ctx.Measure("twenty_unchanged", 0, [&] {
        for (int i = 0; i < 20; ++i) controls[i]->SetText(same[i].c_str());
    });
    bool flip = false;
    ctx.Measure("twenty_changed", 0, [&] {
        flip = !flip;
        for (int i = 0; i < 20; ++i) controls[i]->SetText(flip ? other[i].c_str() : same[i].c_str());
    });
    ::ValidateRect(host.hwnd, nullptr);
}
