#pragma once

#include <windows.h>

#include "ui/core/UIString.h"

namespace SkinUI {

class CControlUI;

// Kinds of UIEvent; key kinds lie strictly between EventKeyBegin and EventKeyEnd,
// mouse kinds strictly between EventMouseBegin and EventMouseEnd.
enum UIEventType
{
    EventKeyBegin = 2,     // bound only
    EventKeyDown = 3,      // key pressed
    EventKeyUp = 4,        // key released
    EventChar = 5,         // character typed
    EventSysKey = 6,       // system key pressed
    EventKeyEnd = 7,       // bound only
    EventMouseBegin = 8,   // bound only
    EventMouseMove = 9,    // mouse moved
    EventMouseLeave = 10,  // hover left a control
    EventMouseEnter = 11,  // hover entered a control
    EventMouseHover = 12,  // mouse rested
    EventButtonDown = 13,  // left button pressed
    EventButtonUp = 14,    // left button released
    EventRButtonDown = 15, // right button pressed
    EventDblClick = 16,    // left double click
    EventContextMenu = 17, // context-menu request
    EventScrollWheel = 18, // wheel turned: wParam low word 1 towards the user, else 0; high word the delta
    EventMouseEnd = 19,    // bound only
    EventKillFocus = 20,   // focus moved away
    EventSetFocus = 21,    // focus arrived
    EventWindowSize = 22,  // window resized
    EventSetCursor = 23,   // cursor requested over a control
    EventTimer = 24,       // control timer fired
};

// keyState bit: left mouse button down.
const WORD KeyStateLeftButton = 0x01;
// keyState bit: right mouse button down.
const WORD KeyStateRightButton = 0x02;
// keyState bit: a shift key down.
const WORD KeyStateShift = 0x04;
// keyState bit: a control key down.
const WORD KeyStateControl = 0x08;
// keyState bit: an alt key down.
const WORD KeyStateAlt = 0x20;

// True for the key kinds.
inline bool IsKeyEvent(int type) { return type > EventKeyBegin && type < EventKeyEnd; }
// True for the mouse kinds.
inline bool IsMouseEvent(int type) { return type > EventMouseBegin && type < EventMouseEnd; }

// What the window manager hands to a control's Event operation; all fields zero unless set.
struct UIEvent
{
    int type = 0;                 // a UIEventType
    CControlUI* sender = nullptr; // the control concerned
    DWORD timestamp = 0;          // tick count in milliseconds when made
    POINT mousePos = { 0, 0 };    // mouse position, client coordinates of the managed window
    WORD keyChar = 0;             // character or virtual-key code for key kinds
    WORD keyState = 0;            // mouse-button and modifier bits (KeyState...)
    WPARAM wParam = 0;            // kind-specific
    LPARAM lParam = 0;            // kind-specific
};

// Notification record handed to INotifyUI receivers; owns its two strings.
struct UINotify
{
    CUIString type;               // notification type text, e.g. "click"
    CUIString virtualWindow;      // sender's virtual window name, or empty
    CControlUI* sender = nullptr; // reporting control; null once it was destroyed while queued
    DWORD timestamp = 0;          // tick count when sent
    POINT mousePos = { 0, 0 };    // the window manager's last known mouse position
    WPARAM wParam = 0;            // type-specific
    LPARAM lParam = 0;            // type-specific
};

} // namespace SkinUI
