#pragma once

#include <algorithm>
// Small layout helpers of the model pages: a block of rows with the
// two sets side by side, and a column of option buttons.

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

namespace cx {

// Rows "caption | Set 1 | Set 2 | unit" under the headings "Set 1" and
// "Set 2". The block sits at (x, y) of its page and takes its natural size.
class TSetGrid {
public:
    static constexpr int CtlWidth = 60;

    TSetGrid(QWidget* page, int x, int y, const QString& objectName = {})
        : m_box(new QWidget(page))
        , m_grid(new QGridLayout(m_box))
    {
        if (!objectName.isEmpty())
            m_box->setObjectName(objectName);
        m_box->move(x, y);
        // The block always takes the size its contents need, also when a
        // control's width changes later (a spin edit's range, a caption).
        m_grid->setSizeConstraint(QLayout::SetFixedSize);
        m_grid->setContentsMargins(0, 0, 0, 0);
        m_grid->setHorizontalSpacing(6);
        m_grid->setVerticalSpacing(1);
        for (int set = 1; set <= 2; ++set) {
            auto* h = new QLabel(QStringLiteral("Set %1").arg(set), m_box);
            QFont f = h->font();
            f.setBold(true);
            h->setFont(f);
            h->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
            m_grid->addWidget(h, 0, set, Qt::AlignHCenter);
        }
        m_grid->setColumnMinimumWidth(1, CtlWidth);
        m_grid->setColumnMinimumWidth(2, CtlWidth);
    }

    // Keeps the caption column at least w wide (for captions drawn by other
    // widgets over blank row captions).
    void SetCaptionWidth(int w) { m_grid->setColumnMinimumWidth(0, w); }
    // The width the column of a set's controls needs.
    int SetColumnWidth(int set) const
    {
        int w = m_grid->columnMinimumWidth(set);
        for (int r = 0; r < m_grid->rowCount(); ++r)
            if (QLayoutItem* it = m_grid->itemAtPosition(r, set))
                w = std::max(w, it->sizeHint().width());
        return w;
    }
    void SetSetColumnWidth(int set, int w) { m_grid->setColumnMinimumWidth(set, w); }
    // The width the caption column needs.
    int CaptionWidth() const
    {
        int w = m_grid->columnMinimumWidth(0);
        for (int r = 0; r < m_grid->rowCount(); ++r)
            if (QLayoutItem* it = m_grid->itemAtPosition(r, 0))
                w = std::max(w, it->sizeHint().width());
        return w;
    }

    // A row; c1 / c2 may be null (a single control spans both columns then).
    int AddRow(const QString& caption, QWidget* c1, QWidget* c2, const QString& unit)
    {
        const int r = m_grid->rowCount();
        auto* l = new QLabel(caption, m_box);
        m_grid->addWidget(l, r, 0, Qt::AlignLeft | Qt::AlignVCenter);
        if (c1)
            m_grid->addWidget(c1, r, 1, CellAlignment(c1));
        if (c2)
            m_grid->addWidget(c2, r, 2, CellAlignment(c2));
        if (!unit.isEmpty())
            m_grid->addWidget(new QLabel(unit, m_box), r, 3, Qt::AlignLeft | Qt::AlignVCenter);
        return r;
    }

    // Adds w over the cell (row, set) at 3 pixels right and down of the cell's corner.
    void Overlay(int row, int set, QWidget* w)
    {
        w->setContentsMargins(3, 3, 0, 0);
        m_grid->addWidget(w, row, set, Qt::AlignLeft | Qt::AlignTop);
    }

    QWidget* Box() const { return m_box; }
    QGridLayout* Grid() const { return m_grid; }

    // Lays the block out at its natural size.
    void Finish()
    {
        m_grid->activate();
        m_box->adjustSize();
    }
    int Right() const { return m_box->x() + m_box->width(); }
    int Bottom() const { return m_box->y() + m_box->height(); }

private:
    // Number boxes, lists and value labels fill their column, so a column
    // is as wide as its widest box and the boxes line up; buttons keep
    // their own width at the column's left.
    static Qt::Alignment CellAlignment(QWidget* w)
    {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QLabel*>(w))
            return Qt::AlignVCenter;
        return Qt::AlignLeft | Qt::AlignVCenter;
    }

    QWidget* m_box;
    QGridLayout* m_grid;
};

// A column of buttons (radio buttons or check boxes) at (x, y); radio
// buttons in one column are exclusive among themselves.
inline QWidget* ButtonColumn(QWidget* page, int x, int y, const QString& objectName, const QList<QWidget*>& buttons)
{
    auto* box = new QWidget(page);
    if (!objectName.isEmpty())
        box->setObjectName(objectName);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    for (QWidget* b : buttons) {
        b->setParent(box);
        v->addWidget(b);
    }
    box->move(x, y);
    v->activate();
    box->adjustSize();
    return box;
}

} // namespace cx
