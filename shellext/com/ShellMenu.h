#pragma once

#include "ComTypes.h"

#include <QString>

#include <vector>

class ShellBitmap;
class ShellMenu;
using HMENU = ShellMenu*;
using HBITMAP = const ShellBitmap*;

constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_BYPOSITION = 0x0400;

// A menu the host owns and the extension fills, as a handle of the window system's menus:
// items with their command numbers, texts, pictures and sub-menus. The menu does not own the
// pictures; they belong to whoever loaded them.
class ShellMenu {
public:
    struct Item {
        UINT id = 0;  // the command number; 0 for a sub-menu
        QString text;
        HMENU popup = nullptr;  // owned by this menu
        HBITMAP unchecked = nullptr;
        HBITMAP checked = nullptr;
    };

    ShellMenu() = default;
    ~ShellMenu();
    ShellMenu(const ShellMenu&) = delete;
    ShellMenu& operator=(const ShellMenu&) = delete;

    const std::vector<Item>& items() const { return m_items; }

    // Before the item at position, or at the end when position is past the last item.
    void insert(UINT position, Item item);
    bool setBitmaps(UINT position, HBITMAP unchecked, HBITMAP checked);

private:
    std::vector<Item> m_items;
};

HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU hMenu);
// Items are placed by position only (MF_BYPOSITION); with MF_POPUP, uIDNewItem is the sub-menu,
// which the menu then owns.
BOOL InsertMenuW(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem);
BOOL SetMenuItemBitmaps(HMENU hMenu, UINT uPosition, UINT uFlags, HBITMAP hBitmapUnchecked, HBITMAP hBitmapChecked);
int GetMenuItemCount(HMENU hMenu);
