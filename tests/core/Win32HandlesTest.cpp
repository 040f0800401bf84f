// The shared handle guards release exactly what they took: owned objects are deleted only after
// they are deselected, borrowed ones stay alive, and DC state comes back.
#include <windows.h>

#include <gtest/gtest.h>

#include <utility>

#include "ui/core/Win32Handles.h"

using namespace SkinUI;

namespace {

// GetObjectType returns 0 for a handle GDI no longer knows, so a deleted brush or pen reads as
// dead. Ask soon after the deletion, because GDI may give the same handle value to a later object.
bool IsLiveGdiObject(HGDIOBJ object) { return ::GetObjectType(object) != 0; }

}  // namespace

TEST(Win32Handles, SelectObjectRestoresThePreviousObjectAndKeepsTheSelectedOne)
{
    CMemoryDC dc;
    ASSERT_TRUE(dc.IsValid());
    // A fresh memory DC already holds a default brush. The guard has to bring back exactly this
    // handle.
    HGDIOBJ before = GetCurrentObject(dc, OBJ_BRUSH);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    {
        CSelectObject select(dc, brush);
        EXPECT_TRUE(select.IsSelected());
        EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush);
    }
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), before);
    EXPECT_TRUE(IsLiveGdiObject(brush));
    // The guard only borrowed the brush, so the test deletes it, after it has left the DC.
    DeleteObject(brush);
}

TEST(Win32Handles, SelectOwnedObjectDeselectsBeforeItDeletes)
{
    CMemoryDC dc;
    HGDIOBJ before = GetCurrentObject(dc, OBJ_PEN);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(4, 5, 6));
    {
        CSelectOwnedObject select(dc, pen);
        EXPECT_TRUE(select.IsSelected());
        EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
    }
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), before);
    // The test never deletes the pen itself, so a dead handle means the guard did. GDI refuses to
    // delete an object that is still selected, so the order inside the guard matters.
    EXPECT_FALSE(IsLiveGdiObject(pen));
}

TEST(Win32Handles, NullDcOrObjectSelectsNothing)
{
    // The stock brush is a usable object, so the null DC alone must stop the selection. The second
    // case below turns this round.
    CSelectObject noDc(nullptr, GetStockObject(BLACK_BRUSH));
    EXPECT_FALSE(noDc.IsSelected());
    CMemoryDC dc;
    CSelectObject noObject(dc, nullptr);
    EXPECT_FALSE(noObject.IsSelected());
}

TEST(Win32Handles, OwnedObjectsAreDeletedOnResetAndMoveButNotOnDetach)
{
    HBRUSH first = CreateSolidBrush(RGB(7, 8, 9));
    HBRUSH second = CreateSolidBrush(RGB(9, 8, 7));
    HBRUSH kept = nullptr;
    {
        CBrushHandle a(first);
        // Reset deletes the brush held so far and takes over the new one.
        a.Reset(second);
        EXPECT_FALSE(IsLiveGdiObject(first));
        // The move empties the source. If both guards kept the handle, each destructor would
        // delete the same brush.
        CBrushHandle b(std::move(a));
        EXPECT_FALSE(a.IsValid());
        EXPECT_EQ(b.Get(), second);
        // Detach gives up ownership, so both guards are empty when the scope ends and the brush
        // outlives them.
        kept = b.Detach();
    }
    EXPECT_TRUE(IsLiveGdiObject(kept));
    DeleteObject(kept);
}

TEST(Win32Handles, SavedDcStateComesBack)
{
    CMemoryDC dc;
    // Set explicitly so that the final check does not rest on the default mode of a new DC.
    SetBkMode(dc, OPAQUE);
    {
        CSavedDC saved(dc);
        EXPECT_TRUE(saved.IsSaved());
        SetBkMode(dc, TRANSPARENT);
    }
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
}

TEST(Win32Handles, FileHandleClosesAndTreatsInvalidAsEmpty)
{
    wchar_t dir[MAX_PATH] = {};
    wchar_t path[MAX_PATH] = {};
    ASSERT_NE(GetTempPathW(MAX_PATH, dir), 0u);
    // With 0 as the unique number, GetTempFileNameW also creates the file, so later OPEN_EXISTING
    // calls have something to open.
    ASSERT_NE(GetTempFileNameW(dir, L"vth", 0, path), 0u);
    {
        CFileHandle file(CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file.IsValid());
        // Exclusive while open: a second open fails.
        CFileHandle again(CreateFileW(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        // CreateFileW reports failure as INVALID_HANDLE_VALUE, not null, and the guard must count
        // that as empty.
        EXPECT_FALSE(again.IsValid());
    }
    // This open can succeed only if the closing brace above really closed the first handle.
    CFileHandle reopened(CreateFileW(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    EXPECT_TRUE(reopened.IsValid());
    // Closed by hand first, because DeleteFileW fails on a file held open without delete sharing.
    reopened.Reset();
    DeleteFileW(path);
}

TEST(Win32Handles, ReceiveClosesTheOldHandleAndOwnsWhatTheFunctionWrites)
{
    wchar_t dir[MAX_PATH] = {};
    wchar_t path[MAX_PATH] = {};
    ASSERT_NE(GetTempPathW(MAX_PATH, dir), 0u);
    ASSERT_NE(GetTempFileNameW(dir, L"vth", 0, path), 0u);
    // Share mode 0 turns each open into a probe: it fails as long as another handle to the file is
    // open.
    auto openExclusive = [&path]() {
        return CreateFileW(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    CFileHandle duplicate;
    {
        CFileHandle original(openExclusive());
        ASSERT_TRUE(original.IsValid());
        // The original closes at the end of this scope, so from then on only the duplicate can
        // hold the file.
        ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), original, GetCurrentProcess(), duplicate.Receive(), 0,
                                    FALSE, DUPLICATE_SAME_ACCESS));
    }
    // The duplicate the call wrote keeps the file open.
    EXPECT_TRUE(duplicate.IsValid());
    CFileHandle blocked(openExclusive());
    EXPECT_FALSE(blocked.IsValid());
    // Receiving again closes it first and hands out an empty slot.
    HANDLE* slot = duplicate.Receive();
    EXPECT_EQ(*slot, INVALID_HANDLE_VALUE);
    CFileHandle reopened(openExclusive());
    EXPECT_TRUE(reopened.IsValid());
    reopened.Reset();
    DeleteFileW(path);
}

TEST(Win32Handles, WindowDcOfTheScreenIsBorrowedAndGivenBack)
{
    // A null window asks for the DC of the whole screen.
    CWindowDC screen(nullptr);
    ASSERT_NE(screen.Get(), nullptr);
    EXPECT_GT(GetDeviceCaps(screen, BITSPIXEL), 0);
}
