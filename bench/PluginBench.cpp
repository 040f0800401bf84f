// Layout scaling and accelerator stripping: the plug-in's text scanners.
#include "bench/Bench.h"

#include <string>
#include "plugin/HostStack.cpp"
#include "plugin/HostTakeover.cpp"
#include "plugin/LayoutSelect.cpp"
#include "plugin/PageMirror.cpp"
#include "plugin/PluginCore.cpp"

namespace {

// A layout of about 1 MB: many elements with scaled and unscaled attributes.
std::wstring BigLayout()
{
    std::wstring text = L"<Window size=\"720,480\" roundcorner=\"24,24\">\r\n";
    while (text.size() < 512 * 1024) {
        text += L"  <Label name=\"l\" width=\"120\" height=\"24\" padding=\"4,2,4,2\" textpadding=\"8,0,8,0\" "
                L"text=\"Some text with width=&quot;8&quot; inside\" itemtextpadding=\"1,1,1,1\" "
                L"normalimage=\"file='a.png' corner='4,4,4,4'\"/>\r\n";
    }
    return text + L"</Window>\r\n";
}

}  // namespace

SKINUI_BENCH(plugin_scale_layout_512k_chars)
{
    const std::wstring text = BigLayout();
    const double bytes = static_cast<double>(text.size() * sizeof(wchar_t));
    ctx.Measure("scale at 144 DPI", bytes,
                [&] { Bench::KeepAlive(static_cast<unsigned>(Vantrel::ScaleLayoutText(text, 144).size())); });
    ctx.Measure("copy at 96 DPI", bytes,
                [&] { Bench::KeepAlive(static_cast<unsigned>(Vantrel::ScaleLayoutText(text, 96).size())); });
}

SKINUI_BENCH(plugin_strip_mnemonic)
{
    const std::wstring shortText = L"Install (&I)";
    ctx.Measure("button text", 0,
                [&] { Bench::KeepAlive(static_cast<unsigned>(Vantrel::StripMnemonic(shortText).size())); });
    std::wstring longText;
    while (longText.size() < 64 * 1024)
        longText += L"Save && Exit (&S) ";
    ctx.Measure("64k chars", static_cast<double>(longText.size() * sizeof(wchar_t)),
                [&] { Bench::KeepAlive(static_cast<unsigned>(Vantrel::StripMnemonic(longText).size())); });
}
