#include "HostedContextMenu.h"

#include "ExtensionHost.h"
#include "IKerboShellExt.h"
#include "SelectionDataObject.h"

#include <optional>
#include <vector>

HostedContextMenu::HostedContextMenu(ExtensionHost& host) : m_host(host) {}

HostedContextMenu::~HostedContextMenu()
{
    // The menu goes first, while the object that owns the entries' pictures still exists.
    DestroyMenu(m_menu);
    if (m_contextMenu)
        m_contextMenu->Release();
}

HRESULT HostedContextMenu::open(const QString& place, const QStringList& paths)
{
    IShellExtInit* init = nullptr;
    HRESULT hr = m_host.createObject(IID_IShellExtInit, reinterpret_cast<void**>(&init));
    if (FAILED(hr))
        return hr;
    auto* selection = new SelectionDataObject(paths);
    std::optional<ItemIdList> folder;
    if (!place.isEmpty())
        folder.emplace(place);
    hr = init->Initialize(folder ? &*folder : nullptr, selection, nullptr);
    selection->Release();
    if (SUCCEEDED(hr))
        hr = init->QueryInterface(IID_IContextMenu, reinterpret_cast<void**>(&m_contextMenu));
    init->Release();
    if (FAILED(hr))
        return hr;

    m_menu = CreatePopupMenu();
    hr = m_contextMenu->QueryContextMenu(m_menu, 0, firstCommand, 0x7FFF, CMF_NORMAL);
    if (FAILED(hr))
        return hr;
    for (const ShellMenu::Item& item : m_menu->items()) {
        if (!item.popup)
            continue;
        m_title = item.text;
        m_titlePicture = item.unchecked;
        for (const ShellMenu::Item& subItem : item.popup->items()) {
            const UINT offset = subItem.id - firstCommand;
            m_entries.append({offset, subItem.text, commandString(offset, GCS_HELPTEXTW),
                              commandString(offset, GCS_VERBLINEW), subItem.unchecked});
        }
    }
    return S_OK;
}

QString HostedContextMenu::commandString(UINT offset, UINT type) const
{
    // A verb line carries every selected path: the buffer grows until the text fits.
    for (UINT size = 256; size <= (1u << 24); size *= 4) {
        std::vector<WCHAR> buffer(size, u'\0');
        const auto name = reinterpret_cast<LPSTR>(buffer.data());
        if (FAILED(m_contextMenu->GetCommandString(offset, type, nullptr, name, size)))
            return {};
        const QString text = QString::fromUtf16(buffer.data());
        // A text of size - 1 characters may have been cut: 255 in a buffer of 256 leads to a retry
        // with 1024, while 254 is accepted.
        if (static_cast<UINT>(text.size()) < size - 1)
            return text;
    }
    return {};
}

HRESULT HostedContextMenu::invoke(UINT offset)
{
    if (!m_contextMenu)
        return E_INVALIDARG;
    CMINVOKECOMMANDINFO info;
    info.lpVerb = MakeIntVerb(offset);
    info.nShow = SW_SHOWMINIMIZED;
    return m_contextMenu->InvokeCommand(&info);
}
