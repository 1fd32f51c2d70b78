/*
 * Implements the menu calls on ShellMenu, a list of items addressed by position. Sub-menus belong
 * to their parent, so destroying the top menu destroys the tree.
 */
#include "ShellMenu.h"

#include <algorithm>
#include <utility>

ShellMenu::~ShellMenu()
{
    for (const Item& item : m_items)
        delete item.popup;
}

// Position 9 in a menu of three items is cut to 3, the end. Later items move up by one, so
// positions noted before an insertion may no longer fit.
void ShellMenu::insert(UINT position, Item item)
{
    const auto nPosizione = std::min<std::size_t>(position, m_items.size());
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(nPosizione), std::move(item));
}

bool ShellMenu::setBitmaps(UINT position, HBITMAP unchecked, HBITMAP checked)
{
    if (position >= m_items.size())
        return false;
    m_items[position].unchecked = unchecked;
    m_items[position].checked = checked;
    return true;
}

HMENU CreatePopupMenu()
{
    return new ShellMenu;
}

BOOL DestroyMenu(HMENU hMenu)
{
    if (!hMenu)
        return FALSE;
    delete hMenu;
    return TRUE;
}

// On FALSE nothing was inserted, and a sub-menu passed in still belongs to the caller.
BOOL InsertMenuW(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem)
{
    if (!hMenu || (uFlags & MF_BYPOSITION) == 0)
        return FALSE;
    ShellMenu::Item item;
    item.text = lpNewItem ? QString::fromUtf16(lpNewItem) : QString();
    if (uFlags & MF_POPUP)
        item.popup = reinterpret_cast<HMENU>(uIDNewItem);
    else
        item.id = static_cast<UINT>(uIDNewItem);
    hMenu->insert(uPosition, std::move(item));
    return TRUE;
}

BOOL SetMenuItemBitmaps(HMENU hMenu, UINT uPosition, UINT uFlags, HBITMAP hBitmapUnchecked, HBITMAP hBitmapChecked)
{
    if (!hMenu || (uFlags & MF_BYPOSITION) == 0)
        return FALSE;
    return hMenu->setBitmaps(uPosition, hBitmapUnchecked, hBitmapChecked) ? TRUE : FALSE;
}

int GetMenuItemCount(HMENU hMenu)
{
    return hMenu ? static_cast<int>(hMenu->items().size()) : -1;
}
