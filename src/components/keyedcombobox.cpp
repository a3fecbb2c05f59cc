/*
 * Implements the key list, the helper that keeps combo texts and keys aligned, and the keyed combo
 * box itself. KeyedComboBox owns a KeyList and a KeyedItems child. KeyedItems holds plain pointers
 * to that list and to the combo, and every add, remove or clear goes through it, so key i always
 * belongs to item i. The combo's activated signal feeds picked, which turns the chosen index into
 * keyValue. KeyList reports a bad index by throwing EListError.
 */
#include "components/keyedcombobox.h"

#include <algorithm>

namespace brevanta
{

// ---------------------------------------------------------------- KeyList

KeyList::~KeyList()
{
    clear();
}

void KeyList::raiseIndexError() const
{
    throw EListError(QStringLiteral("Invalid index"));
}

void KeyList::grow()
{
    const int c = capacity();
    // Worked: the capacity runs 0, 4, 8, 16, 32, 48 and so on, because 4 is not above 4 and 8 is
    // not above 8.
    const int delta = c > 8 ? 16 : (c > 4 ? 8 : 4);
    setCapacity(c + delta);
}

int KeyList::add(qint32 item)
{
    if (m_count == capacity())
        grow();
    const int index = m_count;
    m_list[static_cast<size_t>(index)] = item;
    ++m_count;
    return index;
}

void KeyList::insert(int index, qint32 item)
{
    if (index < 0 || index > m_count)
        raiseIndexError();
    if (m_count == capacity())
        grow();
    // The shift runs from the top down, so each item moves before its slot is overwritten.
    for (int i = m_count; i > index; --i)
        m_list[static_cast<size_t>(i)] = m_list[static_cast<size_t>(i - 1)];
    m_list[static_cast<size_t>(index)] = item;
    ++m_count;
}

void KeyList::remove(int index)
{
    if (index < 0 || index >= m_count)
        raiseIndexError();
    for (int i = index; i < m_count - 1; ++i)
        m_list[static_cast<size_t>(i)] = m_list[static_cast<size_t>(i + 1)];
    --m_count;
}

qint32 KeyList::at(int index) const
{
    if (index < 0 || index >= m_count)
        raiseIndexError();
    return m_list[static_cast<size_t>(index)];
}

void KeyList::put(int index, qint32 item)
{
    if (index < 0 || index >= m_count)
        raiseIndexError();
    m_list[static_cast<size_t>(index)] = item;
}

int KeyList::indexOf(qint32 item) const
{
    for (int i = 0; i < m_count; ++i)
        if (m_list[static_cast<size_t>(i)] == item)
            return i;
    return -1;
}

qint32 KeyList::last() const
{
    return at(m_count - 1);
}

void KeyList::clear()
{
    // The count drops first because setCapacity refuses a capacity below the current count.
    setCount(0);
    setCapacity(0);
}

void KeyList::setCount(int newCount)
{
    if (newCount < 0 || newCount > MaxListSize)
        raiseIndexError();
    if (newCount > capacity())
        setCapacity(newCount);
    // Only slots newly brought into use are zeroed. Shrinking lowers the count and keeps the
    // capacity.
    for (int i = m_count; i < newCount; ++i)
        m_list[static_cast<size_t>(i)] = 0;
    m_count = newCount;
}

void KeyList::setCapacity(int newCapacity)
{
    if (newCapacity < m_count || newCapacity > MaxListSize)
        raiseIndexError();
    if (newCapacity == capacity())
        return;
    // The new vector starts zero-filled at exactly newCapacity slots. Only the first m_count
    // values are copied over.
    std::vector<qint32> list(static_cast<size_t>(newCapacity));
    std::copy(m_list.begin(), m_list.begin() + m_count, list.begin());
    m_list.swap(list);
}

// ----------------------------------------------------------------- KeyedItems

KeyedItems::KeyedItems(QObject *owner) : QObject(owner) {}

void KeyedItems::setLists(KeyList *keys, QComboBox *items)
{
    m_keys = keys;
    m_items = items;
}

void KeyedItems::add(qint32 idKey, const QString &sText)
{
    // Adding an item selects nothing: a combo that showed no item still shows none.
    const int selected = m_items->currentIndex();
    // The combo's "sorted" Q_PROPERTY is read through QObject::property, since m_items points at
    // the keyed combo.
    const bool sorted = m_items->property("sorted").toBool();
    if (sorted) {
        int index = 0;
        // This stops at the first text that sorts after sText, ignoring case, so equal texts go
        // after existing ones. For example, with "apple" and "Cherry" present, "banana" goes to
        // index 1.
        while (index < m_items->count() && QString::compare(m_items->itemText(index), sText, Qt::CaseInsensitive) <= 0)
            ++index;
        m_items->insertItem(index, sText);
        // The key is inserted at the same index as its text, which keeps the two lists aligned.
        m_keys->insert(index, idKey);
    } else {
        m_items->addItem(sText);
        m_keys->add(idKey);
    }
    if (selected < 0)
        m_items->setCurrentIndex(-1);
}

void KeyedItems::clear()
{
    m_items->QComboBox::clear();
    m_keys->clear();
}

void KeyedItems::remove(qint32 idKey)
{
    const int index = m_keys->indexOf(idKey);
    if (index < 0)
        return;
    m_items->removeItem(index);
    m_keys->remove(index);
}

QStringList KeyedItems::items() const
{
    QStringList texts;
    for (int i = 0; i < m_items->count(); ++i)
        texts << m_items->itemText(i);
    return texts;
}

// -------------------------------------------------------------- KeyedComboBox

KeyedComboBox::KeyedComboBox(QWidget *parent)
    : QComboBox(parent), m_keys(std::make_unique<KeyList>()), m_codedItems(new KeyedItems(this))
{
    setEditable(false);
    m_codedItems->setLists(m_keys.get(), this);
    // Connected first, so keyValue is up to date before any other handler of the pick runs.
    connect(this, &QComboBox::activated, this, &KeyedComboBox::picked);
}

KeyedComboBox::~KeyedComboBox() = default;

void KeyedComboBox::setKeyValue(int key)
{
    const int index = m_keys->indexOf(key);
    if (index >= 0) {
        m_keyValue = key;
        // For duplicate keys, indexOf gives the first item holding the key.
        setCurrentIndex(index);
    } else {
        m_keyValue = -1;
        setCurrentIndex(-1);
    }
    // keyChanged fires on every call, even for an absent key or an unchanged one. The changed
    // signal is sent only from picked.
    emit keyChanged(m_keyValue);
}

void KeyedComboBox::selectFirst()
{
    // On an empty combo, at(0) throws EListError.
    setKeyValue(m_keys->at(0));
}

void KeyedComboBox::clear()
{
    m_codedItems->clear();
    // The combo is emptied without emitting keyChanged.
    m_keyValue = -1;
}

void KeyedComboBox::picked(int index)
{
    // An index of -1, or one beyond the key list, gives -1.
    m_keyValue = index >= 0 && index < m_keys->count() ? m_keys->at(index) : -1;
    emit keyChanged(m_keyValue);
    emit changed();
}

} // namespace brevanta
