#pragma once

#include <QAbstractItemView>

#include <functional>
#include <utility>

// An item view of the archive list whose drags are the list's own: the view decides when a
// press and a move make a drag (keeping a multiple selection under the pointer), the list
// extracts the rows and offers the files.
template <class Vista>
class CVistaTrascinabile : public Vista {
public:
    explicit CVistaTrascinabile(QWidget* pGenitore = nullptr) : Vista(pGenitore) {}

    void ImpostaTrascinamento(std::function<void()> trascina) { m_trascina = std::move(trascina); }

protected:
    void startDrag(Qt::DropActions) override
    {
        if (m_trascina)
            m_trascina();
    }

private:
    std::function<void()> m_trascina;
};
