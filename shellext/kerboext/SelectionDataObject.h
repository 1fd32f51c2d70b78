#pragma once

#include "ShellTypes.h"

#include <QStringList>

#include <atomic>

// The selection as the extension asks for it: a data object with the file list format only.
class SelectionDataObject final : public IDataObject {
public:
    explicit SelectionDataObject(QStringList paths);
    SelectionDataObject(const SelectionDataObject&) = delete;
    SelectionDataObject& operator=(const SelectionDataObject&) = delete;

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;
    // A new file list each time, owned by the medium.
    HRESULT GetData(const FORMATETC* pFormat, STGMEDIUM* pMedium) override;

private:
    ~SelectionDataObject() = default;

    std::atomic<ULONG> m_references{1};
    QStringList m_paths;
};
