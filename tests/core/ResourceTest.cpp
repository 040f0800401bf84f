// Fonts, images, default attribute lists, multi-language texts and the process-wide resource settings.
#include <gtest/gtest.h>

#include <string>

#include "tests/core/WindowManagerTestHost.h"
#include "ui/core/WindowManager.h"
#include "ui/draw/DrawEngine.h"
#include "ui/draw/ImageData.h"

using namespace SkinUI;
using SkinUITest::CoreFixtures;
using SkinUITest::ManagerHost;

namespace {

// The structure is zeroed first, so a handle that is not a font gives all-zero fields and not
// leftover stack data.
LOGFONTW FontOf(HFONT hFont)
{
    LOGFONTW lf = {};
    ::GetObjectW(hFont, sizeof(lf), &lf);
    return lf;
}

// GetObjectType answers 0 for a deleted handle, which makes it possible to ask about a font that
// should be gone.
bool IsLiveFont(HFONT hFont) { return hFont != nullptr && ::GetObjectType(hFont) == OBJ_FONT; }

// Points the resource path at the core fixtures for one test and puts the old path back.
class FixturePath
{
public:
    // The old path is copied in the initialiser list, before the body overwrites it. The path is
    // process-wide, so a test that left it changed would affect the tests after it.
    FixturePath() : m_old(CWindowManagerUI::GetResourcePath()) { CWindowManagerUI::SetResourcePath(CoreFixtures().c_str()); }
    ~FixturePath() { CWindowManagerUI::SetResourcePath(m_old.GetData()); }

private:
    CUIString m_old;
};

} // namespace

TEST(ResourceFonts, SecondFontUnderAnIdReplacesTheFirst)
{
    CWindowManagerUI pm;
    HFONT first = pm.AddFont(1, L"Tahoma", 12, false, false, false);
    HFONT second = pm.AddFont(1, L"Tahoma", 20, false, false, false);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The table still holds one entry: the second call took over the id instead of adding a record
    // beside the first.
    EXPECT_EQ(pm.GetOwnResources().fonts.GetSize(), 1);
    EXPECT_EQ(pm.GetFont(1), second);
    EXPECT_EQ(pm.GetFontInfo(1)->size, 20);
    EXPECT_FALSE(IsLiveFont(first)) << "the replaced font handle is deleted";
}

TEST(ResourceFonts, UnknownOrNegativeIdsGiveTheDefaultFont)
{
    CWindowManagerUI pm;
    pm.AddFont(1, L"Tahoma", 12, false, false, false);
    HFONT def = pm.GetDefaultFontInfo()->hFont;
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(pm.GetFont(-1), def);
    EXPECT_EQ(pm.GetFont(99), def);
    // Compares record addresses, so an unknown id must yield the default record itself and not a
    // copy with equal values.
    EXPECT_EQ(pm.GetFontInfo(99), pm.GetDefaultFontInfo());
}

// Whatever the flags do not set comes from the stock GUI font, so the expected weight is read from
// that font at run time and not written down as a number.
TEST(ResourceFonts, StyleFlagsBuildTheLogFont)
{
    struct Case
    {
        bool bold, underline, italic;
        LONG weight;
    };
    HFONT stock = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    LONG stockWeight = FontOf(stock).lfWeight;
    const Case cases[] = {
        {false, false, false, stockWeight},
        {true, false, false, FW_BOLD}, // stock weight + 700 would be 1100, outside the valid range
        {false, true, false, stockWeight},
        {false, false, true, stockWeight},
        {true, true, true, FW_BOLD},
    };
    CWindowManagerUI pm;
    // Each case gets an id of its own, so no font replaces, and thereby deletes, the one before
    // it.
    int id = 10;
    for (const Case& c : cases) {
        HFONT hFont = pm.AddFont(id++, L"Tahoma", 15, c.bold, c.underline, c.italic);
        ASSERT_NE(hFont, nullptr);
        LOGFONTW lf = FontOf(hFont);
        EXPECT_EQ(lf.lfWeight, c.weight);
        EXPECT_EQ(lf.lfUnderline, c.underline ? 1 : 0);
        EXPECT_EQ(lf.lfItalic, c.italic ? 1 : 0);
        // A negative height asks for a character height of 15 units. A positive one would mean the
        // cell height, which includes internal leading.
        EXPECT_EQ(lf.lfHeight, -15);
        EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);
        EXPECT_STREQ(lf.lfFaceName, L"Tahoma");
    }
}

TEST(ResourceFonts, LongFaceNameIsCutTo31Units)
{
    CWindowManagerUI pm;
    // A LOGFONTW face name has room for 32 units including the terminator, so 40 letters must be
    // cut to 31.
    std::wstring face(40, L'F');
    HFONT hFont = pm.AddFont(1, face.c_str(), 12, false, false, false);
    ASSERT_NE(hFont, nullptr);
    EXPECT_EQ(std::wstring(FontOf(hFont).lfFaceName), std::wstring(31, L'F'));
}

TEST(ResourceFonts, OwnSetIsSearchedBeforeTheSharedSet)
{
    CWindowManagerUI pm;
    // The last argument puts the font into the set that all managers share. The unusual id keeps
    // it apart from fonts of other tests.
    HFONT shared = pm.AddFont(4301, L"Tahoma", 11, false, false, false, true);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(pm.GetFont(4301), shared) << "found in the shared set";
    CWindowManagerUI other;
    EXPECT_EQ(other.GetFont(4301), shared) << "shared fonts serve every manager";

    HFONT own = pm.AddFont(4301, L"Tahoma", 13, false, false, false);
    EXPECT_EQ(pm.GetFont(4301), own);
    EXPECT_EQ(other.GetFont(4301), shared);

    // Searching by description looks through both sets: size 13 matches the own font, and size 11
    // still finds the shared one although its id is now hidden by the own entry.
    EXPECT_EQ(pm.GetFont(L"Tahoma", 13, false, false, false), own);
    EXPECT_EQ(pm.GetFont(L"Tahoma", 11, false, false, false), shared);
    EXPECT_EQ(pm.GetFont(L"tahoma", 13, false, false, false), nullptr) << "face names compare case-sensitively";
    // A description without a match gives null, unlike an unknown id, which falls back on the
    // default font.
    EXPECT_EQ(pm.GetFont(L"Tahoma", 13, true, false, false), nullptr);
    // The shared set outlives this manager, so the test takes its font out again. The record must
    // be fetched before Remove, since afterwards the id no longer leads to it; handle and record
    // are then released separately.
    FontData* record = static_cast<FontData*>(pm.GetSharedResources().fonts.Find(L"4301"));
    pm.GetSharedResources().fonts.Remove(L"4301");
    ::DeleteObject(shared);
    delete record;
}

// The call does not ask for sharing itself. The manager's setting alone has to redirect the font,
// which the empty own table confirms.
TEST(ResourceFonts, ForcedSharingSendsFontsToTheSharedSet)
{
    CWindowManagerUI pm;
    pm.SetForceUseSharedRes(true);
    HFONT hFont = pm.AddFont(4302, L"Tahoma", 11, false, false, false);
    ASSERT_NE(hFont, nullptr);
    EXPECT_EQ(pm.GetOwnResources().fonts.GetSize(), 0);
    FontData* font = static_cast<FontData*>(pm.GetSharedResources().fonts.Find(L"4302"));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->hFont, hFont);
    pm.GetSharedResources().fonts.Remove(L"4302");
    ::DeleteObject(hFont);
    delete font;
}

TEST(ResourceFonts, FontInfoByUnknownHandleIsTheDefaultRecord)
{
    CWindowManagerUI pm;
    HFONT own = pm.AddFont(2, L"Tahoma", 12, false, false, false);
    EXPECT_EQ(pm.GetFontInfo(own)->hFont, own);
    // A valid GDI font that was never registered, so the lookup fails for lack of a record and not
    // because of a bad handle.
    HFONT stray = ::CreateFontW(-9, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, L"Tahoma");
    EXPECT_EQ(pm.GetFontInfo(stray), pm.GetDefaultFontInfo());
    ::DeleteObject(stray);
}

TEST(ResourceFonts, OwnDefaultFontServesOnlyItsManager)
{
    CWindowManagerUI withOwn;
    CWindowManagerUI without;
    FontData* sharedDefault = without.GetDefaultFontInfo();
    ASSERT_NE(sharedDefault->hFont, nullptr);
    EXPECT_EQ(withOwn.GetDefaultFontInfo(), sharedDefault);

    // The final false keeps the new default in this manager. The other one must go on returning
    // the very record it returned before.
    withOwn.SetDefaultFont(L"Tahoma", 17, true, false, false, false);
    FontData* own = withOwn.GetDefaultFontInfo();
    EXPECT_NE(own, sharedDefault);
    EXPECT_EQ(own->faceName, L"Tahoma");
    EXPECT_EQ(own->size, 17);
    EXPECT_TRUE(own->bold);
    EXPECT_EQ(FontOf(own->hFont).lfWeight, FW_BOLD);
    EXPECT_EQ(withOwn.GetFont(-1), own->hFont);
    EXPECT_EQ(without.GetDefaultFontInfo(), sharedDefault);
}

// Measuring a font needs a device context. The host has a window and so gets real metrics, while a
// manager without one still registers the font but leaves the metrics at zero.
TEST(ResourceFonts, MetricsAreReadOnceAPaintDcExists)
{
    ManagerHost host;
    ASSERT_NE(host.hwnd(), nullptr);
    HFONT hFont = host.pm.AddFont(3, L"Tahoma", 30, false, false, false);
    ASSERT_NE(hFont, nullptr);
    FontData* font = host.pm.GetFontInfo(3);
    EXPECT_GT(font->tm.tmHeight, 20);

    CWindowManagerUI noWindow;
    noWindow.AddFont(3, L"Tahoma", 30, false, false, false);
    EXPECT_EQ(noWindow.GetFontInfo(3)->tm.tmHeight, 0) << "no paint DC yet";
}

TEST(ResourceImages, EmptyOrMissingNamesGiveNull)
{
    FixturePath path;
    CWindowManagerUI pm;
    EXPECT_EQ(pm.AddImage(nullptr), nullptr);
    EXPECT_EQ(pm.AddImage(L""), nullptr);
    // A failed load returns null and registers nothing, so the lookup below finds no half-made
    // record either.
    EXPECT_EQ(pm.AddImage(L"no-such-image.png"), nullptr);
    EXPECT_EQ(pm.GetImage(L"no-such-image.png"), nullptr);
}

// The colour key and the HSL flag are stored as they were passed in, and the type stays empty
// because none was given.
TEST(ResourceImages, RecordCarriesTheRequestAndLookupFindsIt)
{
    FixturePath path;
    CWindowManagerUI pm;
    ImageData* image = pm.AddImage(L"red.png", nullptr, 0xFFFF00FF, true);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 4);
    EXPECT_TRUE(image->useHSL);
    EXPECT_EQ(image->mask, 0xFFFF00FFu);
    EXPECT_TRUE(image->resType.IsEmpty());
    EXPECT_EQ(pm.GetImage(L"red.png"), image);
    // The image is already registered, so GetImageEx returns that record and does not load a
    // second one.
    EXPECT_EQ(pm.GetImageEx(L"red.png"), image);
}

namespace {

// A missing, empty or unreadable file gives an empty string in each case, so the caller has one
// condition to test.
std::string ReadBytes(const std::wstring& name)
{
    std::string bytes;
    HANDLE file = ::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    DWORD size = ::GetFileSize(file, nullptr);
    bytes.resize(size);
    DWORD read = 0;
    if (size == 0 || !::ReadFile(file, &bytes[0], size, &read, nullptr)) read = 0;
    // Cut to the number of bytes actually read, so a failed or short read leaves no zero padding
    // at the end.
    bytes.resize(read);
    ::CloseHandle(file);
    return bytes;
}

// A copy of a small system DLL with the fixture PNG added as resource 1200 of type "PNG",
// loaded as a data file to serve as the resource module.
HMODULE MakeResourceModule(std::wstring& path)
{
    // Null is returned as soon as a step fails, and the test then skips. On success the caller has
    // to free the module and delete the file named in path.
    wchar_t system[MAX_PATH];
    wchar_t temp[MAX_PATH];
    if (::GetSystemDirectoryW(system, MAX_PATH) == 0 || ::GetTempPathW(MAX_PATH, temp) == 0) return nullptr;
    path = std::wstring(temp) + L"skinui-resource-test.dll";
    // FALSE lets the copy overwrite one left by an earlier run. The attributes are reset
    // afterwards because a read-only flag copied with the file would block the update.
    if (!::CopyFileW((std::wstring(system) + L"\\msimg32.dll").c_str(), path.c_str(), FALSE)) return nullptr;
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    std::string png = ReadBytes(CoreFixtures() + L"blue.png");
    // FALSE keeps the resources the DLL already has and adds the image to them.
    HANDLE update = ::BeginUpdateResourceW(path.c_str(), FALSE);
    if (update == nullptr || png.empty()) return nullptr;
    BOOL ok = ::UpdateResourceW(update, L"PNG", MAKEINTRESOURCEW(1200), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                                &png[0], static_cast<DWORD>(png.size()));
    // Called even when adding the image failed, because it also closes the update handle. The
    // second argument then discards the changes instead of writing them.
    if (!::EndUpdateResourceW(update, !ok) || !ok) return nullptr;
    // Mapped as data, so its resources can be read but none of its code runs.
    return ::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

} // namespace

TEST(ResourceImages, NumericNameWithATypeIsAResourceId)
{
    FixturePath path;
    std::wstring dll;
    HMODULE module = MakeResourceModule(dll);
    if (module == nullptr) GTEST_SKIP() << "could not build a resource module here";
    // The instance is a process-wide setting, so it is remembered here and put back before the
    // module is freed; otherwise it would go on naming an unloaded module.
    HINSTANCE oldInstance = CWindowManagerUI::GetInstance();
    CWindowManagerUI::SetInstance(module);
    {
        // The inner scope ends the manager's life while its resource module is still loaded.
        CWindowManagerUI pm;
        ImageData* image = pm.AddImage(L"1200", L"PNG");
        ASSERT_NE(image, nullptr) << "resource id 1200 of type PNG";
        EXPECT_EQ(image->width, 4);
        EXPECT_STREQ(image->resType.GetData(), L"PNG");
        EXPECT_EQ(pm.GetImage(L"1200"), image);
        // Without a type the same text is a file name, and there is no such file.
        EXPECT_EQ(pm.AddImage(L"1201"), nullptr);
    }
    CWindowManagerUI::SetInstance(oldInstance);
    ::FreeLibrary(module);
    ::DeleteFileW(dll.c_str());
}

TEST(ResourceImages, ColourNamesStayTextEvenWhenTheyStartWithADigit)
{
    CWindowManagerUI pm;
    // The same colour with and without the number sign. The second form begins with digits and
    // could be taken for a resource id if the type were ignored.
    const wchar_t* names[] = {L"#80FF0000", L"80FF0000"};
    for (const wchar_t* name : names) {
        ImageData* image = pm.AddImage(name, L"*COLOR*");
        ASSERT_NE(image, nullptr) << "colour " << std::string(name, name + wcslen(name));
        EXPECT_EQ(image->width, 1);
        ::GdiFlush();
        // The stored pixel is pre-multiplied: alpha 0x80 is 128, and red becomes 255 * 128 / 255 =
        // 128, so 0x80FF0000 turns into 0x80800000.
        EXPECT_EQ(image->pBits[0], 0x80800000u);
        EXPECT_TRUE(image->alphaChannel);
        EXPECT_STREQ(image->resType.GetData(), L"*COLOR*");
    }
}

TEST(ResourceImages, ReplacedRecordStaysAliveForControlsThatHoldIt)
{
    FixturePath path;
    CWindowManagerUI pm;
    // What an "Include" with a count above 1 does: the same image element is registered again.
    ImageData* first = pm.AddImage(L"red.png");
    ASSERT_NE(first, nullptr);
    // Saved separately, because the record is freed by RemoveAllImages and must not be read after
    // that.
    HBITMAP firstBitmap = first->hBitmap;
    ImageData* second = pm.AddImage(L"red.png");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(pm.GetImage(L"red.png"), second) << "new lookups get the newest record";
    // The replaced record is kept outside the lookup table, so the count stays at 1 while both
    // records are alive.
    EXPECT_EQ(pm.GetOwnResources().images.GetSize(), 1);
    // The first record is still intact: its bitmap can be drawn.
    EXPECT_EQ(first->hBitmap, firstBitmap);
    EXPECT_EQ(::GetObjectType(firstBitmap), static_cast<DWORD>(OBJ_BITMAP));
    EXPECT_EQ(first->width, 4);

    pm.RemoveAllImages(false);
    EXPECT_EQ(pm.GetImage(L"red.png"), nullptr);
    EXPECT_EQ(::GetObjectType(firstBitmap), 0u) << "retired records are freed with their table";
}

// The name is the same but the path now leads nowhere, so the second load fails. The old entry may
// only give way once a new image exists, or controls would lose a working one.
TEST(ResourceImages, FailedLoadKeepsTheRegisteredImage)
{
    CWindowManagerUI pm;
    ImageData* image = nullptr;
    {
        FixturePath path;
        image = pm.AddImage(L"red.png");
        ASSERT_NE(image, nullptr);
    }
    CWindowManagerUI::SetResourcePath(L"Z:\\no\\such\\folder\\");
    EXPECT_EQ(pm.AddImage(L"red.png"), nullptr);
    EXPECT_EQ(pm.GetImage(L"red.png"), image);
    CWindowManagerUI::SetResourcePath(L"");
}

TEST(ResourceImages, OwnSetBeforeSharedAndGetImageExLoadsIntoTheOwnSet)
{
    FixturePath path;
    CWindowManagerUI pm;
    CWindowManagerUI other;
    // The last argument registers the image in the shared set, where the second manager finds it
    // without loading anything.
    ImageData* shared = pm.AddImage(L"blue.png", nullptr, 0, false, true);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(other.GetImage(L"blue.png"), shared);
    ImageData* own = pm.AddImage(L"blue.png");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(pm.GetImage(L"blue.png"), own);
    EXPECT_EQ(other.GetImage(L"blue.png"), shared);

    ImageData* loaded = other.GetImageEx(L"red.png");
    ASSERT_NE(loaded, nullptr);
    // Looked up directly in the own table, which shows where GetImageEx stored the image. A second
    // call must then return the same record.
    EXPECT_EQ(other.GetOwnResources().images.Find(L"red.png"), loaded);
    EXPECT_EQ(pm.GetImage(L"red.png"), nullptr) << "GetImageEx never shares";
    EXPECT_EQ(other.GetImageEx(L"red.png"), loaded);

    // The managers do not clear the shared set when they go, so the test removes the entry and
    // frees the image itself.
    pm.GetSharedResources().images.Remove(L"blue.png");
    CDrawEngine::FreeImage(shared);
}

TEST(ResourceDefaults, LastListWinsAndOwnSetComesFirst)
{
    CWindowManagerUI pm;
    pm.AddDefaultAttributeList(L"Button", L"width=\"10\"");
    pm.AddDefaultAttributeList(L"Button", L"width=\"20\"");
    EXPECT_STREQ(pm.GetDefaultAttributeList(L"Button"), L"width=\"20\"");
    EXPECT_EQ(pm.GetDefaultAttributeList(L"button"), nullptr) << "class names compare exactly";
    EXPECT_EQ(pm.GetDefaultAttributeList(L"Label"), nullptr);

    pm.AddDefaultAttributeList(L"TestOnlyShared", L"a=\"1\"", true);
    CWindowManagerUI other;
    EXPECT_STREQ(other.GetDefaultAttributeList(L"TestOnlyShared"), L"a=\"1\"");
    // An own list under the same class name hides the shared one for this manager only; the first
    // manager still reads the shared text.
    other.AddDefaultAttributeList(L"TestOnlyShared", L"a=\"2\"");
    EXPECT_STREQ(other.GetDefaultAttributeList(L"TestOnlyShared"), L"a=\"2\"");
    EXPECT_STREQ(pm.GetDefaultAttributeList(L"TestOnlyShared"), L"a=\"1\"");
    // The table stores plain pointers to strings. Find must come before Remove, since the key is
    // the only way to the string that has to be deleted.
    delete static_cast<CUIString*>(pm.GetSharedResources().defaultAttributes.Find(L"TestOnlyShared"));
    pm.GetSharedResources().defaultAttributes.Remove(L"TestOnlyShared");
}

TEST(ResourceMultiLanguage, TokensExpand)
{
    // The texts live in a process-wide table and stay there after the test, so an id used here is
    // also visible to later tests.
    CWindowManagerUI::AddMultiLanguageString(5, L"Next");
    CWindowManagerUI::AddMultiLanguageString(0, L"Zero");
    CWindowManagerUI::AddMultiLanguageString(61, L"outer %{62}");
    CWindowManagerUI::AddMultiLanguageString(62, L"inner");
    // Ten digits, but still below 2147483647, the largest signed 32-bit number, so it is a valid
    // id. The eleven-digit number among the cases is not, and its token must stay as written.
    CWindowManagerUI::AddMultiLanguageString(2000000000, L"big");
    CWindowManagerUI::AddMultiLanguageString(999999999, L"nines");
    struct Case
    {
        const wchar_t* in;
        const wchar_t* out;
    };
    const Case cases[] = {
        {L"%{5} >", L"Next >"},
        {L"%{7}", L"%{7}"},          // no text 7
        {L"%{}", L"Zero"},           // no digits: text 0
        {L"%{5}/%{5}", L"Next/Next"}, // every occurrence
        {L"%{61}", L"outer inner"},  // inserted tokens expand in turn
        {L"100% {5}", L"100% {5}"},
        {L"%{5", L"%{5"},
        {L"%", L"%"},
        {L"a%{5x}", L"a%{5x}"},
        {L"%%{5}", L"%Next"},
        {L"%{2000000000}", L"big"},                // ten digits
        {L"%{99999999999}", L"%{99999999999}"},    // beyond any id: not text 999999999
        {L"%{0999999999}", L"nines"},
    };
    for (const Case& c : cases) {
        // Tokens are replaced in the string itself, so every case works on its own copy.
        CUIString text(c.in);
        CWindowManagerUI::ProcessMultiLanguageTokens(text);
        EXPECT_STREQ(text.GetData(), c.out) << "input: " << std::string(c.in, c.in + wcslen(c.in));
    }
    // Adding a text under a known id replaces the old one.
    CWindowManagerUI::AddMultiLanguageString(5, L"Weiter");
    EXPECT_STREQ(CWindowManagerUI::GetMultiLanguageString(5), L"Weiter");
    EXPECT_EQ(CWindowManagerUI::GetMultiLanguageString(123456), nullptr);
}

TEST(ResourceMultiLanguage, SelfReferringTextsStop)
{
    CWindowManagerUI::AddMultiLanguageString(71, L"x%{71}");          // grows by one each round
    CWindowManagerUI::AddMultiLanguageString(72, L"%{72}%{72}");      // doubles each round
    CWindowManagerUI::AddMultiLanguageString(73, L"a%{74}");          // a cycle through two texts
    CWindowManagerUI::AddMultiLanguageString(74, L"b%{73}");
    const wchar_t* inputs[] = {L"%{71}", L"%{72}", L"%{73}"};
    for (const wchar_t* in : inputs) {
        CUIString text(in);
        CWindowManagerUI::ProcessMultiLanguageTokens(text);
        // The inputs are 5 characters long, so a longer result proves that expansion ran before it
        // was stopped. The upper bound proves that it did stop.
        EXPECT_GT(text.GetLength(), 5);
        EXPECT_LT(text.GetLength(), 200000);
    }

    // A long self-referring text: the replacement count alone would let it reach a megabyte.
    std::wstring longSelf(1000, L'x');
    longSelf += L"%{75}";
    CWindowManagerUI::AddMultiLanguageString(75, longSelf.c_str());
    CUIString text(L"%{75}");
    CWindowManagerUI::ProcessMultiLanguageTokens(text);
    EXPECT_GT(text.GetLength(), 5000);
    EXPECT_LT(text.GetLength(), 70000);
}

TEST(ResourceMultiLanguage, LongTextsWithoutTokensComeBackUnchanged)
{
    // Each of these once cost a scan of the rest of the text per percent sign: 65,536 of them took
    // over a minute to build and paint.
    CWindowManagerUI::AddMultiLanguageString(5, L"Next");
    // One opener with neither digits nor a closing brace, followed only by percent signs that
    // might each start a token.
    const std::wstring percents = L"%{" + std::wstring(65536, L'%');
    std::wstring openers;
    for (int i = 0; i < 30000; ++i) openers += L"%{";
    std::wstring tokens;
    // Ten thousand valid tokens in a row. The guard against self-referring texts must not cut
    // these short, since none of them refers to itself.
    for (int i = 0; i < 10000; ++i) tokens += L"%{5}";
    const std::wstring expanded = [] {
        std::wstring text;
        for (int i = 0; i < 10000; ++i) text += L"Next";
        return text;
    }();
    struct Case
    {
        const std::wstring* in;
        const std::wstring* out;
    } cases[] = {{&percents, &percents}, {&openers, &openers}, {&tokens, &expanded}};
    for (const Case& c : cases) {
        CUIString text(c.in->c_str());
        CWindowManagerUI::ProcessMultiLanguageTokens(text);
        // A plain truth check, so a failure reports the length and does not print tens of
        // thousands of characters.
        EXPECT_TRUE(std::wstring(text.GetData()) == *c.out) << "length " << c.in->size();
    }
}

TEST(ResourceSettings, ResourcePathGetsOneTrailingSeparator)
{
    CUIString old = CWindowManagerUI::GetResourcePath();
    struct Case
    {
        const wchar_t* in;
        const wchar_t* out;
    };
    // Either kind of slash counts as a separator and is kept as written; a backslash is added only
    // when a non-empty path ends in neither.
    const Case cases[] = {
        {L"skin", L"skin\\"},
        {L"skin/", L"skin/"},
        {L"skin\\", L"skin\\"},
        {L"", L""},
        {nullptr, L""},
    };
    for (const Case& c : cases) {
        CWindowManagerUI::SetResourcePath(c.in);
        EXPECT_STREQ(CWindowManagerUI::GetResourcePath().GetData(), c.out);
    }
    CWindowManagerUI::SetResourcePath(old.GetData());
}

TEST(ResourceSettings, HslIsNeutralAndOff)
{
    // Zeroed first, so the checks prove that the function fills in the neutral values even though
    // it returns false.
    short h = 0, s = 0, l = 0;
    EXPECT_FALSE(CWindowManagerUI::GetHSL(&h, &s, &l));
    EXPECT_EQ(h, 180);
    EXPECT_EQ(s, 100);
    EXPECT_EQ(l, 100);
}

// Nothing is set on this manager, so each value must come from the shared defaults. The colours
// are 0xAARRGGBB and fully opaque.
TEST(ResourceSettings, OwnColoursStartFromTheSharedOnes)
{
    CWindowManagerUI pm;
    EXPECT_EQ(pm.GetDefaultDisabledColor(), 0xFFA7A6AAu);
    EXPECT_EQ(pm.GetDefaultFontColor(), 0xFF000000u);
    EXPECT_EQ(pm.GetDefaultLinkFontColor(), 0xFF0000FFu);
    EXPECT_EQ(pm.GetDefaultLinkHoverFontColor(), 0xFFD3215Fu);
    EXPECT_EQ(pm.GetDefaultSelectedBkColor(), 0xFFBAE4FFu);
}
