#include "widgets/accessibledialog.h"

#include "widgets/accessibleattached.h"

void AccessibleDialog::setPopup(QObject *popup)
{
    if (popup == m_popup)
        return;
    if (m_popup)
        disconnect(m_popup, nullptr, this, nullptr);
    m_popup = popup;
    if (m_popup) {
        // Its page item exists once the popup is set up, at the latest when
        // it is about to show.
        connect(m_popup, SIGNAL(contentItemChanged()), this, SLOT(apply()));
        connect(m_popup, SIGNAL(aboutToShow()), this, SLOT(apply()));
    }
    apply();
    emit popupChanged();
}

void AccessibleDialog::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    apply();
    emit nameChanged();
}

void AccessibleDialog::apply()
{
    auto *content = m_popup ? m_popup->property("contentItem").value<QQuickItem *>() : nullptr;
    QQuickItem *page = content ? content->parentItem() : nullptr;
    if (!page)
        return;
    AccessibleAttached::describe(page, QAccessible::Dialog, m_name);
}
